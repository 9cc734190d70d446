/*
 * Shows a paged list of properties in one of the modes PropertyListStore derives from the shared
 * flags gVenda and gIntCompra, either to rent, to sell, or matching a purchase interest. The
 * constructor wires the buttons and calls load, which picks the mode, reads the interest criteria
 * in matching mode, opens or clears the store, and calls fill to show the first page and lay out
 * the columns. Sorting re-sorts the store and refills, keeping the row count already known. The go
 * and access buttons set fields of the shared context before opening a modal screen; a state of 9
 * left by the go screen drops that property from the list.
 */
#include "search/frmConsImovel.h"

#include "ui_frmConsImovel.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/PagedQuery.h"
#include "reports/ListGridUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

namespace zorva {

namespace {
// Shown both when the first page cannot be read and when the later count of the rows fails.
const QString kMsgLeitura = QStringLiteral("Problema na leitura dos imóveis - tente de novo");
}

frmConsImovel::frmConsImovel(QWidget* parent) : Screen(parent), ui(new Ui::frmConsImovel)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsImovel"));
    setPlacedTopLeft(true);

    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pelo número de quartos"));
    // The value and go hints are functions of the store's mode rather than fixed texts, so they
    // follow whatever mode load has set.
    Inputs::hint(ui->Command3D3, [this]() { return PropertyListStore::valueHint(m_store.mode()); });
    Inputs::hint(ui->Command3D2, QStringLiteral("Acessa aos dados do imóvel"));
    Inputs::hint(ui->Command3D1, [this]() { return PropertyListStore::goHint(m_store.mode()); });
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraBotoes);

    connect(ui->Command3D5, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("endereco"), QStringLiteral("de_Logradouro")); });
    connect(ui->Command3D4, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("quartos"), QStringLiteral("qt_Quarto")); });
    connect(ui->Command3D3, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("valor"), QStringLiteral("vl_Imovel")); });
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsImovel::onAcessa);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsImovel::onGo);
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsImovel::onImprime);
    // The list into a spreadsheet; the caption follows the list shown.
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QString());
    // Leaving clears the sale and purchase-interest flags, so the next opening of this screen is
    // not put in sale or matching mode by them.
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() {
        ctx().gVenda = false;
        ctx().gIntCompra = false;
        closeScreen();
    });

    load();
}

frmConsImovel::~frmConsImovel() = default;

GridWidget* frmConsImovel::grid() const { return ui->grdImovel; }

// Returns false only when InterestMatch::fromTexts rejects the texts, after showing its message; a
// missing source screen or grid returns true with default criteria, so the list still opens.
bool frmConsImovel::readCriteria(InterestMatch::Criteria* out)
{
    *out = {};
    QString area, rooms, type, use, price;
    // From the interested-buyers list the texts come from fixed columns of its current row: 2
    // area, 3 rooms, 5 type, 7 use, 8 price.
    if (ctx().gDeConsInteressado) {
        QWidget* list = Shell::find(QStringLiteral("frmConsInteressado"));
        auto* g = list ? list->findChild<GridWidget*>(QStringLiteral("grdImovel")) : nullptr;
        if (!g)
            return true;
        const int r = g->currentRow();
        area = g->text(r, 2);
        rooms = g->text(r, 3);
        type = g->text(r, 5);
        use = g->text(r, 7);
        price = g->text(r, 8);
    } else {
        QWidget* form = Shell::find(QStringLiteral("frmInt_Compra"));
        if (!form)
            return true;
        // A box that is not found reads as empty text instead of failing.
        auto box = [form](const char* name) {
            auto* b = form->findChild<QLineEdit*>(QString::fromLatin1(name));
            return b ? b->text() : QString();
        };
        // Combo boxes give their item data, not the text shown; a box with no selection reads as
        // empty.
        auto code = [form](const char* name) {
            auto* c = form->findChild<QComboBox*>(QString::fromLatin1(name));
            return c && c->currentIndex() >= 0 ? c->currentData().toString() : QString();
        };
        area = box("txtLocal");
        rooms = box("txtQtQuartos");
        price = box("txtValor");
        type = code("CboTPImovel");
        use = code("CboFinalidade");
    }
    QString error;
    const std::optional<InterestMatch::Criteria> c = InterestMatch::fromTexts(area, rooms, type, use, price, &error);
    if (!c) {
        msgBox(error, MsgIcon::Exclamation);
        return false;
    }
    *out = *c;
    return true;
}

void frmConsImovel::load()
{
    Shell::WaitCursor wait;
    const ScreenContext& c = ctx();
    const PropertyListStore::Mode m = PropertyListStore::modeFor(c.gVenda, c.gIntCompra);
    setWindowTitle(PropertyListStore::caption(m));
    ui->Command3D1->setText(PropertyListStore::goCaption(m));

    InterestMatch::Criteria criteria;
    // Only matching mode needs criteria, and the short circuit runs readCriteria, with its
    // message, only then. A rejected interest or a missing database leaves the store cleared in
    // mode m.
    bool ok = m != PropertyListStore::Mode::Matching || readCriteria(&criteria);
    if (ok && c.gBase) {
        m_store.open(m, criteria, c.gBase->isPostgres());
    } else {
        // Nothing to list: the layout of the mode with an empty grid.
        m_store.clear(m);
    }
    fill();
}

void frmConsImovel::fill(int currentRow, bool sameRows)
{
    const PropertyListStore::Mode m = m_store.mode();
    GridWidget* g = ui->grdImovel;
    // Zeroed first, so that sort and print do nothing when this fill ends with no rows.
    m_shown = 0;
    Database* db = ctx().gBase;
    std::shared_ptr<PagedRows> rows;
    if (db && m_store.isOpen()) {
        // The first page is read now; the rest as the grid draws it, and the
        // rows are counted once the first screenful is shown.
        rows = m_store.pagedRows(*db);
        // A sort keeps the rows it had: their count too.
        m_counted = readFirstPage(*rows, currentRow, sameRows ? m_counted : -1);
        // On an unreadable first page the rows are dropped, so the grid falls to the empty layout
        // below, and the count returns to -1 so that the next fill counts again.
        if (m_counted == kUnreadable) {
            msgBox(kMsgLeitura, MsgIcon::Critical);
            rows.reset();
            m_counted = -1;
        }
    }
    // setSource gives the rows known so far; the count, run only when none was carried over, later
    // sets both m_shown and m_counted to the total.
    if (rows && rows->count() > 0) {
        m_shown = g->setSource(PropertyListStore::titles(m), rows);
        if (m_counted < 0)
            countAfterFirstScreen(g, rows, kMsgLeitura, [this](int n) { m_shown = m_counted = n; });
    } else {
        // With no rows the titles are still set, so the grid keeps the layout of the mode.
        g->setData(PropertyListStore::titles(m), std::vector<QStringList>(PropertyListStore::kCols));
    }
    const QVector<int> widths = PropertyListStore::widths(m);
    const QVector<Qt::Alignment> align = PropertyListStore::alignments();
    for (int col = 0; col < PropertyListStore::kCols; ++col) {
        g->setColWidthTwips(col, widths[col]);
        g->setColAlignment(col, align[col]);
    }
    // Amounts in full: a sale value runs to millions, a rent to tens of thousands.
    const bool sale = PropertyListStore::saleLayout(m);
    // In sale layout column 4 is sized for a sale value and column 5 gets no minimum; otherwise
    // both are sized for a rent.
    g->setColMinText(4, sale ? GridWidget::kValueSample : GridWidget::kRentSample);
    g->setColMinText(5, sale ? QString() : GridWidget::kRentSample);
    // Row 0 holds the titles, so the current row is kept between 1 and the last row: with 10 grid
    // rows, a current row of 15 becomes 9.
    g->setCurrentRow(std::clamp(currentRow, 1, g->rows() - 1));
}

void frmConsImovel::onSort(const QString& key, const QString& column)
{
    if (m_shown == 0)
        return;
    Shell::WaitCursor wait;
    // Refilled from row 1 with sameRows set, so the count already made is reused.
    m_store.sortPaged(m_sort.sortSpec(key, column));
    fill(1, true);
}

void frmConsImovel::onGo()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // An empty column 1 marks a row with no property, as in the empty grid, so nothing opens.
    if (g->text(row, 1).isEmpty())
        return;
    const int code = g->text(row, 0).toInt();
    const bool sale = PropertyListStore::saleLayout(m_store.mode());
    const QString screen = sale ? QStringLiteral("frmVendas") : QStringLiteral("frmLocacao");
    // The sale and lease screens are separate modules of the program.
    if (!Shell::screenExists(screen))
        return;
    // The opened screen reads these: no client, client type 1, the property code from column 0,
    // state 0.
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = code;
    c.gEstado = 0;
    // Marks that the lease screen came from this list; closeEvent clears it again.
    if (!sale)
        c.gDeConsImovel = true;
    // A rebuild asked for meanwhile waits until this handler is done
    // (Shell::reopen), so the list below is still this one.
    Shell::openModal(screen, this);
    // A state of 9 left by the sale or lease screen drops the property from the store and refills
    // at the same row.
    if (ctx().gEstado == 9) {
        m_store.drop(code);
        fill(row);
    }
}

void frmConsImovel::onAcessa()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    if (g->text(row, 1).isEmpty())
        return;
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gEstado = 3;
    c.gDeConsImovel = true;
    // The property screen rebuilds this list when it closes.
    Shell::openModal(QStringLiteral("frmImovel"), this);
    // Reset after the property screen returns, so that the 3 set above does not reach a later
    // screen.
    ctx().gEstado = 0;
}

void frmConsImovel::onImprime()
{
    if (m_shown == 0)
        return;
    Shell::WaitCursor wait;
    const ListParams params = PropertyListStore::printParams(m_store.mode());
    // Printed from the grid as shown, so in its current order.
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

void frmConsImovel::closeEvent(QCloseEvent* e)
{
    // The base handler may refuse the close; the flag is cleared only once the close is accepted.
    Screen::closeEvent(e);
    if (e->isAccepted())
        ctx().gDeConsImovel = false;
}

ZORVA_REGISTER_SCREEN(frmConsImovel)

} // namespace zorva
