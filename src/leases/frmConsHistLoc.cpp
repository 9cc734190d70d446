/*
 * Shows ended leases in a grid that HistLocStore's paged query fills a page at a time. Sort
 * buttons rebuild that query and reload the grid. The chosen row's property code (column 0) and
 * lease number (column 5) go into the shared screen context. The history record or the payment
 * screen then reads them. After the modal history record closes, the list is read again. Printing
 * and export work from the grid as shown.
 */
#include "leases/frmConsHistLoc.h"

#include "ui_frmConsHistLoc.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QPointer>
#include <algorithm>

namespace zorva {

frmConsHistLoc::frmConsHistLoc(QWidget* parent) : Screen(parent), ui(new Ui::frmConsHistLoc)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsHistLoc"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->Command3D2, QStringLiteral("Acessa aos dados do contrato de locação"));
    Inputs::hint(ui->Command3D1, QStringLiteral("Para apresentar dados do recibo para inquilino"));
    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os contratos pelo endereço"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pela data de locação"));
    Inputs::hint(ui->Command3D7, QStringLiteral("Classifica os imóveis pela data de desocupação"));
    Inputs::hint(ui->Command3D3, QStringLiteral("Classifica os contratos pelo nome do inquilino"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsHistLoc::onAcessa);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onAcessa(); });
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsHistLoc::onRecibos);
    connect(ui->Command3D5, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("endereco")); });
    connect(ui->Command3D4, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("locacao")); });
    connect(ui->Command3D7, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("desocup")); });
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("inquilino")); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsHistLoc::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Histórico de locações"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
}

frmConsHistLoc::~frmConsHistLoc() = default;

GridWidget* frmConsHistLoc::grid() const { return ui->grdImovel; }

void frmConsHistLoc::load()
{
    Shell::WaitCursor wait;
    // The sort state is cleared along with the query, so a reload after the history record comes
    // back in the query's default order.
    m_sort.reset();
    m_query = HistLocStore::pagedQuery();
    showRows();
}

void frmConsHistLoc::showRows()
{
    // The rows are read a page at a time as the grid shows them.
    Database* db = ctx().gBase;
    // m_count stays 0 when there is no database or the read fails. On a failed read (n < 0) the
    // message is shown. With no rows, the grid still gets its layout from showListGrid.
    m_count = 0;
    if (db) {
        const int n = showListRows(ui->grdImovel, m_store.grid(), HistLocStore::pagedRows(*db, m_query));
        if (n < 0)
            msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        m_count = std::max(n, 0);
        if (n > 0)
            return;
    }
    showListGrid(ui->grdImovel, m_store.grid());
}

void frmConsHistLoc::sortBy(const QString& button)
{
    Shell::WaitCursor wait;
    // The button's press is recorded in m_sort first, and its result goes with the button's key
    // into the paged query.
    HistLocStore::sortPaged(m_query, button, m_sort.press(button));
    showRows();
}

bool frmConsHistLoc::selectLease()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // Rows below 1, and rows with an empty column 1, leave the context untouched.
    if (row < 1 || g->text(row, 1).isEmpty())
        return false;
    ScreenContext& c = ctx();
    // gTpCliente 5 marks the history record; onRecibos overrides it with 1 for the payment screen.
    c.gCdCliente = 0;
    c.gTpCliente = 5;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 5).toInt();
    return true;
}

void frmConsHistLoc::onAcessa()
{
    if (!selectLease() || !Shell::screenExists(QStringLiteral("frmHistLocacao")))
        return;
    // gEstado is reset before and after the modal. A value the record sets, such as 8 after a
    // deletion, does not reach other screens.
    ctx().gEstado = 0;
    // The pointer turns null if this screen is destroyed while the modal runs, and the reload is
    // then skipped.
    QPointer<frmConsHistLoc> self(this);
    Shell::openModal(QStringLiteral("frmHistLocacao"), this);
    ctx().gEstado = 0;
    // The record may have deleted its lease: the list is queried afresh.
    if (self)
        self->load();
}

void frmConsHistLoc::onRecibos()
{
    if (!selectLease())
        return;
    // The receipts of an ended lease are printed again from its payment screen.
    if (!Shell::screenExists(ReportScreens::kPagamento))
        return;
    ctx().gTpCliente = 1;
    Shell::open(ReportScreens::kPagamento);
}

void frmConsHistLoc::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::LeaseHistory);
    // The grid is printed as shown, in its current sort order.
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

ZORVA_REGISTER_SCREEN(frmConsHistLoc)

} // namespace zorva
