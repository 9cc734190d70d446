/*
 * Lists the rents coming due, read a page at a time from the query that VencLocStore builds for
 * today. load() sets that query and showRows() reads the first page; when that page is full, the
 * count follows once the first screenful is shown. Opening a row puts its property and lease in
 * the shared context and runs the payment screen modally. When that screen returns, the row's due
 * date is checked against the property's latest payment, and a paid row makes the list be read
 * again.
 */
#include "reports/frmVencLoc.h"

#include "ui_frmVencLoc.h"

#include "common/Context.h"
#include "common/Dates.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/GridWidget.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/PagedQuery.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QPointer>

#include <algorithm>

namespace zorva {

frmVencLoc::frmVencLoc(QWidget* parent) : Screen(parent), ui(new Ui::frmVencLoc)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmVencLoc"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->Command3D1, QStringLiteral(" Acessa ao último recibo"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmVencLoc::onRecInq);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onRecInq(); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmVencLoc::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Aluguéis a receber"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
}

frmVencLoc::~frmVencLoc() = default;

GridWidget* frmVencLoc::grid() const { return ui->grdImovel; }

void frmVencLoc::load()
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    // The store builds its statement for the kind of database in use; without a database the query
    // stays unset.
    if (db)
        m_store.open(today(), db->isPostgres());
    showRows();
}

// Returns the number of rows shown, zero for an empty list or a failed read, so that onRecInq()
// can place the cursor.
int frmVencLoc::showRows()
{
    Database* db = ctx().gBase;
    GridWidget* g = ui->grdImovel;
    if (!db) {
        showListGrid(g, m_store.grid());
        return 0;
    }
    // The first page is read now; the rest as the grid draws it, and the
    // rows are counted once the first screenful is shown.
    std::shared_ptr<PagedRows> rows = m_store.pagedRows(*db);
    const int first = rows->readFirst(GridModel::kPageRows);
    if (first < 0) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        showListGrid(g, m_store.grid());
        return 0;
    }
    if (first == 0) {
        showListGrid(g, m_store.grid());
        return 0;
    }
    // A full first page may not be the whole list: its count stays provisional until
    // countAfterFirstScreen() counts the rest.
    if (first == GridModel::kPageRows)
        rows->setCount(first);
    const int shown = showListRows(g, m_store.grid(), rows);
    if (first == GridModel::kPageRows)
        countAfterFirstScreen(g, rows, ReportScreens::kMsgProblema);
    return shown;
}

void frmVencLoc::onRecInq()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    if (row < 1 || g->text(row, 1).isEmpty() || !Shell::screenExists(ReportScreens::kPagamento))
        return;
    // The property and the due date are taken from the grid before the payment screen opens,
    // because the check after it needs the row as it was.
    const int imovel = g->text(row, 0).toInt();
    // Text that does not parse as a date gives an invalid QDate.
    const QDate due = parseTypedDate(g->text(row, 1)).value_or(QDate());
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = imovel;
    c.gSqLocacao = g->text(row, 4).toInt();
    // The screen may be closed while the modal payment screen runs; QPointer is then null and the
    // handler stops.
    QPointer<frmVencLoc> self(this);
    Shell::openModal(ReportScreens::kPagamento, this);
    if (!self)
        return;
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    if (!db)
        return;
    bool ok = false;
    // paidOn() compares the property's latest tenant payment date with the row's due date.
    const bool paid = VencLocStore::paidOn(*db, imovel, due, &ok);
    if (!ok) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (!paid)
        return;
    // The list is read again without the row; the cursor stays on its place.
    const int shown = showRows();
    // With the cursor on row 5 and 4 rows left after the re-read, the cursor goes to row 4; with 7
    // rows left it stays on row 5.
    if (shown > 0)
        ui->grdImovel->setCurrentRow(std::min(row, shown));
}

void frmVencLoc::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::RentsReceivable);
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

ZORVA_REGISTER_SCREEN(frmVencLoc)

} // namespace zorva
