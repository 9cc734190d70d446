#include "reports/frmVencLoc.h"

#include "ui_frmVencLoc.h"

#include "common/Context.h"
#include "common/Dates.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QPointer>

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
    if (db && !m_store.load(*db, today()))
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
    showRows();
}

void frmVencLoc::showRows() { showListGrid(ui->grdImovel, m_store.grid()); }

void frmVencLoc::onRecInq()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    if (row < 1 || g->text(row, 1).isEmpty() || !Shell::screenExists(ReportScreens::kPagamento))
        return;
    const int imovel = g->text(row, 0).toInt();
    const QDate due = parseTypedDate(g->text(row, 1)).value_or(QDate());
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = imovel;
    c.gSqLocacao = g->text(row, 4).toInt();
    QPointer<frmVencLoc> self(this);
    Shell::openModal(ReportScreens::kPagamento, this);
    if (!self)
        return;
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    if (!db)
        return;
    bool ok = false;
    const bool paid = VencLocStore::paidOn(*db, imovel, due, &ok);
    if (!ok) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (!paid)
        return;
    // The row is found again by its property and due date: the list may
    // have been sorted or changed while the payment screen was open.
    for (int r = 1; r <= m_store.rows().size(); ++r) {
        const VencLocStore::Row& x = m_store.rows()[r - 1];
        if (x.cdImovel == imovel && x.due == due) {
            m_store.removeRow(r);
            break;
        }
    }
    showRows();
}

void frmVencLoc::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::RentsReceivable);
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

ZORVA_REGISTER_SCREEN(frmVencLoc)

} // namespace zorva
