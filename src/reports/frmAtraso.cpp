/*
 * Shows the rents in arrears in a grid that reads its rows a page at a time, with the sum owed in
 * a label. load() opens the store and hands over to showRows(), which reads the first page. When
 * that page is full, showRows() leaves the count and the total to finishTotals(), which the grid
 * calls back once its first screenful is on view. The sort buttons re-sort the store and call
 * showRows() again. Opening a row fills the shared screen context and sets gDeAtraso, and
 * closeEvent() clears that flag once a close goes through.
 */
#include "reports/frmAtraso.h"

#include "ui_frmAtraso.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace zorva {

// Wires each button and the grid's double-click, then reads the list at once, so the rows are read
// while the screen is being built.
frmAtraso::frmAtraso(QWidget* parent) : Screen(parent), ui(new Ui::frmAtraso)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAtraso"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->Command3D1, QStringLiteral(" Acessa ao último recibo"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmAtraso::onRecInq);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onRecInq(); });
    // Each sort button sends its key to m_sort, whose press() gives the order handed to the store
    // together with an AtrasoStore column.
    connect(ui->SSCommand1, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("data"), AtrasoStore::kSortData); });
    connect(ui->cmdSortInq, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("inquilino"), AtrasoStore::kSortInquilino); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmAtraso::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Aluguéis em atraso"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
}

frmAtraso::~frmAtraso() = default;

GridWidget* frmAtraso::grid() const { return ui->grdImovel; }

void frmAtraso::load()
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // The rows first; the count and the total over every row in arrears
    // come right after the first page is on the screen.
    if (!m_store.open(*db, today(), false)) {
        // On a failed open the grid still gets its columns, and showTotal() sets the label from
        // whatever the store holds.
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        showListGrid(ui->grdImovel, m_store.grid());
        showTotal();
        return;
    }
    showRows();
    // The no-rows message needs the total to have been read. showRows() reads it at once for a
    // list shorter than a page, and an empty list always is, so an empty list always gets the
    // message.
    if (m_store.totalsRead() && m_store.pagedCount() == 0)
        msgBox(AtrasoStore::kMsgNenhum);
    showTotal();
}

void frmAtraso::showRows()
{
    Database* db = ctx().gBase;
    GridWidget* g = ui->grdImovel;
    if (!db) {
        showListGrid(g, m_store.grid());
        return;
    }
    std::shared_ptr<PagedRows> rows = m_store.pagedRows(*db);
    // The first page is read only while the totals are unknown. After a sort with the totals
    // already read, that read is skipped and the rows keep the count they have.
    if (!m_store.totalsRead()) {
        const int first = rows->readFirst(GridModel::kPageRows);
        // A negative result means the read failed.
        if (first < 0) {
            msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
            showListGrid(g, m_store.grid());
            return;
        }
        // A list within its first page is whole: its total costs little.
        if (first < GridModel::kPageRows && !m_store.readTotals(*db))
            msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        // For a full page this count is provisional; finishTotals() later replaces it with the
        // store's count.
        rows->setCount(first);
    }
    if (rows->count() <= 0) {
        showListGrid(g, m_store.grid());
        return;
    }
    showListRows(g, m_store.grid(), rows);
    // m_rows is kept only while the count is provisional, so that finishTotals() can set the real
    // count on the same rows the grid holds.
    m_rows = m_store.totalsRead() ? nullptr : rows;
    if (m_rows)
        g->setPendingCount([this]() { finishTotals(); });
}

void frmAtraso::finishTotals()
{
    Database* db = ctx().gBase;
    // Returns at once when the totals were already read, so a repeated callback reads nothing
    // twice.
    if (!db || m_store.totalsRead())
        return;
    Shell::WaitCursor wait;
    // On failure m_rows is kept and the total label stays blank.
    if (!m_store.readTotals(*db)) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    // The rows know their count (rows far down are read from the end), then
    // the grid shows them all.
    if (m_rows)
        m_rows->setCount(m_store.pagedCount());
    m_rows.reset();
    ui->grdImovel->growSource(m_store.pagedCount());
    showTotal();
}

void frmAtraso::showTotal()
{
    // Blank until the total over every row has been read.
    ui->lblTotal->setText(m_store.totalsRead() ? formatNumber(m_store.total(), QStringLiteral("##,##0.00 "))
                                               : QString());
}

void frmAtraso::sortBy(const QString& key, const QString& column)
{
    Shell::WaitCursor wait;
    // m_sort.press(key) gives the order passed with the column, and showRows() then rebuilds the
    // grid from the re-sorted store.
    m_store.sortPaged(column, m_sort.press(key));
    showRows();
}

void frmAtraso::onRecInq()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // Row 0, a row with column 1 empty, or a missing payment screen opens nothing.
    if (row < 1 || g->text(row, 1).isEmpty() || !Shell::screenExists(ReportScreens::kPagamento))
        return;
    ScreenContext& c = ctx();
    // Columns 0, 5, 6 and 7 fill gCdImovel, gSqLocacao, gSqPagto and gCdPagto, with gCdCliente 0
    // and gTpCliente 1.
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 5).toInt();
    c.gSqPagto = g->text(row, 6).toInt();
    c.gCdPagto = g->text(row, 7).toInt();
    // gDeAtraso stays set until closeEvent() sees a close accepted.
    c.gDeAtraso = true;
    // Not modal: the payment screen, when left, closes this list and opens
    // it again, so that it reads its rows anew.
    Shell::open(ReportScreens::kPagamento);
}

void frmAtraso::onImprime()
{
    Shell::WaitCursor wait;
    // finishCount() comes first so the grid holds every row, not only the pages read so far, when
    // it is printed.
    ui->grdImovel->finishCount();
    const ListParams params = listParams(ListKind::RentsInArrears);
    // The printed total uses the label's format without its trailing space.
    const QString total = formatNumber(m_store.total(), QStringLiteral("##,##0.00"));
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel, total); });
}

void frmAtraso::showEvent(QShowEvent* e)
{
    // The flags go on the MDI subwindow that holds the screen; a screen outside one keeps its own
    // flags.
    Screen::showEvent(e);
    // A fixed border without minimise and maximise buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
}

void frmAtraso::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    // A refused close leaves gDeAtraso set.
    if (e->isAccepted())
        ctx().gDeAtraso = false;
}

ZORVA_REGISTER_SCREEN(frmAtraso)

} // namespace zorva
