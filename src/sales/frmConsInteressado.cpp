/*
 * Shows every purchase interest in a paged grid, reading the first page at once and counting the
 * remaining rows only when something needs the total. The constructor wires the buttons to sorting
 * by neighbourhood, bedrooms or value, opening the current interest in frmInt_Compra, reopening
 * the property search, printing and export, and then builds the query and calls showRows.
 * showRows, finishCount, recordCount and sortBy share m_rows and m_count: m_count stays -1 until
 * the full total is known, and sorting or printing finishes the count first. The context flags
 * gVenda, gIntCompra and gDeConsInteressado are set here for the screens this one opens, and
 * leaving clears all three.
 */
#include "sales/frmConsInteressado.h"

#include "ui_frmConsInteressado.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "sales/InteressadoList.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>

namespace zorva {

frmConsInteressado::frmConsInteressado(QWidget* parent) : Screen(parent), ui(new Ui::frmConsInteressado)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsInteressado"));
    setWindowTitle(InteressadoList::kCaption);
    setPlacedTopLeft(true);

    Inputs::hint(ui->Command3D2, QStringLiteral("Procura imóveis que correspondam aos critérios de interesse."));
    Inputs::hint(ui->Command3D1, QStringLiteral("Altera os critérios de interesse em compra do cliente."));
    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pelo número de quartos"));
    // The hint is given as a function, so its text follows gVenda each time it is shown: the sale
    // value while selling, the rent otherwise.
    Inputs::hint(ui->Command3D3, []() {
        return ctx().gVenda ? QStringLiteral("Classifica os imóveis pelo valor de venda")
                            : QStringLiteral("Classifica os imóveis pelo valor do aluguel");
    });
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());

    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsInteressado::onProcurar);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsInteressado::onAlterar);
    // A double-click on a row does the same as the change button.
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onAlterar(); });
    connect(ui->Command3D5, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("bairro")); });
    connect(ui->Command3D4, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("quartos")); });
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("valor")); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsInteressado::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Interessados em compra"));
    // Clearing the flags on leaving means a screen opened later does not behave as if it had been
    // called from this list.
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() {
        ScreenContext& c = ctx();
        c.gVenda = false;
        c.gIntCompra = false;
        c.gDeConsInteressado = false;
        Shell::setHint(QStringLiteral(" "));
        closeScreen();
    });

    // The wait cursor covers the first page read by showRows below.
    Shell::WaitCursor wait;
    m_query = InteressadoList::pagedQuery();
    showRows();
}

frmConsInteressado::~frmConsInteressado() = default;

void frmConsInteressado::closeEvent(QCloseEvent* e) { Screen::closeEvent(e); }

GridWidget* frmConsInteressado::grid() const { return ui->grdImovel; }

void frmConsInteressado::showRows()
{
    GridWidget* g = ui->grdImovel;
    std::shared_ptr<PagedRows> rows;
    int first = 0;
    if (Database* db = ctx().gBase) {
        // The first page is read now, the rest as the grid draws it.
        rows = InteressadoList::pagedRows(*db, m_query);
        // readFirst gives the number of rows read into the first page, or a negative value when
        // the read fails. On failure the message shows and first becomes 0, so m_rows is null and
        // the grid is left empty.
        first = rows->readFirst(GridModel::kPageRows);
        if (first < 0) {
            msgBox(InteressadoList::kMsgLeitura, MsgIcon::Critical);
            first = 0;
        }
    }
    // A list within its first page is whole; a longer one is counted once
    // its first screenful is shown, and a sort keeps that count.
    if (first < GridModel::kPageRows)
        m_count = first;
    // With no rows no source is kept, so recordCount answers 0 and sorting and printing do
    // nothing.
    m_rows = first > 0 ? rows : nullptr;
    if (m_rows)
        m_rows->setCount(m_count >= 0 ? m_count : first);
    g->setSource(InteressadoList::titles(), m_rows);
    const QVector<int> widths = InteressadoList::widthsTwips();
    const QVector<Qt::Alignment> aligns = InteressadoList::alignments();
    for (int c = 0; c < widths.size(); ++c) {
        g->setColWidthTwips(c, widths[c]);
        g->setColAlignment(c, aligns[c]);
    }
    // The value in full: it runs to millions.
    g->setColMinText(8, GridWidget::kValueSample);
    g->setCurrentRow(1);
    // The grid calls finishCount once it needs the total. The callback is only registered while
    // the count is still unknown.
    if (m_rows && m_count < 0)
        g->setPendingCount([this]() { finishCount(); });
}

void frmConsInteressado::finishCount()
{
    // An early return once counted, or with no rows, makes repeated calls from the grid, sortBy
    // and onImprime cost nothing.
    if (!m_rows || m_count >= 0)
        return;
    Shell::WaitCursor wait;
    m_rows->setCount(-2);
    const int n = m_rows->count();
    // A negative total is a read failure. m_count stays -1, so a later call reads again.
    if (n < 0) {
        msgBox(InteressadoList::kMsgLeitura, MsgIcon::Critical);
        return;
    }
    m_count = n;
    // The grid grows to the full number of rows now known.
    ui->grdImovel->growSource(n);
}

int frmConsInteressado::recordCount() const
{
    if (m_count >= 0)
        return m_count;
    return m_rows ? m_rows->count() : 0;
}

int frmConsInteressado::currentClient() const
{
    const GridWidget* g = ui->grdImovel;
    // An empty cell converts to 0, the value the header promises for an empty row.
    return g->text(g->currentRow(), InteressadoList::ColCliente).toInt();
}

int frmConsInteressado::currentInterest() const
{
    const GridWidget* g = ui->grdImovel;
    return g->text(g->currentRow(), InteressadoList::ColIntCompra).toInt();
}

QString frmConsInteressado::currentName() const
{
    const GridWidget* g = ui->grdImovel;
    return g->text(g->currentRow(), InteressadoList::ColNome);
}

void frmConsInteressado::sortBy(const QString& key)
{
    // An empty list has nothing to sort and needs no count.
    if (recordCount() <= 0)
        return;
    Shell::WaitCursor wait;
    // The count, if still to come, first: the sorted list keeps it.
    ui->grdImovel->finishCount();
    // press gives the direction for this key, and "desc" builds a descending term. showRows then
    // reads the first page again; when that page is full, m_count is kept.
    m_query.sortBy(InteressadoList::sortTerm(key, m_sort.press(key) == QLatin1String("desc")));
    showRows();
}

void frmConsInteressado::onAlterar()
{
    const GridWidget* g = ui->grdImovel;
    // An empty client cell means there is no row to act on.
    if (g->text(g->currentRow(), InteressadoList::ColCliente).isEmpty())
        return;
    // The flag makes frmInt_Compra open in list mode and take the client, interest number and name
    // from this screen's current row.
    ctx().gDeConsInteressado = true;
    // The interest screen brings this list back, queried afresh, when it closes.
    Shell::openModal(QStringLiteral("frmInt_Compra"), this);
}

void frmConsInteressado::onProcurar()
{
    const GridWidget* g = ui->grdImovel;
    if (g->text(g->currentRow(), InteressadoList::ColCliente).isEmpty())
        return;
    ScreenContext& c = ctx();
    c.gVenda = true;
    c.gIntCompra = true;
    c.gDeConsInteressado = true;
    // The property list is only reopened when it already exists; the flags are set before, either
    // way.
    if (Shell::screenExists(QStringLiteral("frmConsImovel")))
        Shell::reopen(QStringLiteral("frmConsImovel"));
}

void frmConsInteressado::onImprime()
{
    if (recordCount() <= 0)
        return;
    Shell::WaitCursor wait;
    // Every row is printed: the count, if still to come, first.
    ui->grdImovel->finishCount();
    const ListParams params = listParams(ListKind::InterestedBuyers);
    // The print job takes its title from the list parameters and prints the grid's rows through
    // the standard list layout.
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

ZORVA_REGISTER_SCREEN(frmConsInteressado)

} // namespace zorva
