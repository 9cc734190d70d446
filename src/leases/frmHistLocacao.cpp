/*
 * Shows one ended lease that HistLocacaoStore reads for the property and lease number in the
 * shared context. Deleting takes two steps in the in-screen fraMsg frame. onExclui shows the
 * counts and disables the buttons. onSim checks the user type, removes the lease, sets gEstado 8
 * and closes, while onNao hides the frame again. Printing builds the contract draft from the
 * controls as loaded, plus the codes kept in m_lease.
 */
#include "leases/frmHistLocacao.h"

#include "ui_frmHistLocacao.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "leases/LeaseContract.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

namespace zorva {

frmHistLocacao::frmHistLocacao(QWidget* parent) : Screen(parent), ui(new Ui::frmHistLocacao)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmHistLocacao"));
    // The yes/no frame stays hidden until a deletion is asked for.
    ui->fraMsg->setVisible(false);
    Inputs::hint(ui->cmdExclui, QStringLiteral(" Exclui este contrato da base de dados"), Inputs::kHintDelete);
    Inputs::hint(ui->Command3D2, QStringLiteral("Imprime minuta de contrato"));
    Inputs::hint(ui->Command3D3, QStringLiteral("Retorna à tela anterior"));
    connect(ui->cmdExclui, &QPushButton::clicked, this, &frmHistLocacao::onExclui);
    connect(ui->CMDSIM, &QPushButton::clicked, this, &frmHistLocacao::onSim);
    connect(ui->CMDNAO, &QPushButton::clicked, this, &frmHistLocacao::onNao);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmHistLocacao::onImprime);
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { closeScreen(); });
    // cmdExclui is also gated by mayWrite() in setButtons and onExclui.
    setWritingControls({ui->cmdExclui});
    load();
}

frmHistLocacao::~frmHistLocacao() = default;

void frmHistLocacao::load()
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    if (!db)
        return;
    const ScreenContext& c = ctx();
    HistLocacao h;
    // On NoLease or NoProperty, m_loaded stays false, so onImprime later does nothing.
    switch (HistLocacaoStore::load(*db, c.gCdImovel, c.gSqLocacao, &h)) {
    case HistLocacaoStore::Load::NoLease:
        msgBox(HistLocacaoStore::kMsgSemLocacao);
        return;
    case HistLocacaoStore::Load::NoProperty:
        msgBox(HistLocacaoStore::kMsgSemImovel);
        return;
    case HistLocacaoStore::Load::Ok:
        break;
    }
    m_lease = h;
    m_loaded = true;
    // The context's client becomes the owner of the lease being shown.
    ctx().gCdCliente = h.cdProp;
    ui->lblEndereco->setText(h.endereco);
    ui->lblProp->setText(h.locador);
    ui->lblInquilino->setText(h.locatario);
    ui->lblFiador->setText(h.fiador);
    ui->txtGarantia->setPlainText(h.garantia);
    ui->txtvalorimov->setText(h.valorImovel);
    ui->txtBonific->setText(h.bonificacao);
    ui->lblAluguel->setText(h.contratual);
    ui->txtMultaAtraso->setText(h.multaAtraso);
    ui->txtMultaResc->setText(h.multaRescisao);
    ui->txtCaucao->setText(h.caucao);
    ui->txtDiaPgto->setText(h.diaPagto);
    ui->txtDtContrato->setText(h.inicio);
    ui->txtDtTermino->setText(h.termino);
}

void frmHistLocacao::setButtons(bool on)
{
    // Re-enabling never turns on the delete button for a screen that may not write.
    ui->cmdExclui->setEnabled(on && mayWrite());
    ui->Command3D2->setEnabled(on);
    ui->Command3D3->setEnabled(on);
}

void frmHistLocacao::onExclui()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    const ScreenContext& c = ctx();
    // When no counts are returned, the frame is not shown and the buttons stay as they were.
    const auto counts = HistLocacaoStore::counts(*db, c.gCdImovel, c.gSqLocacao);
    if (!counts) {
        msgBox(HistLocacaoStore::kMsgSemImovel, MsgIcon::Critical);
        return;
    }
    ui->LBLMSG->setText(HistLocacaoStore::countsText(*counts));
    ui->fraMsg->setVisible(true);
    // While the frame is open, only CMDSIM and CMDNAO act.
    setButtons(false);
}

void frmHistLocacao::onSim()
{
    // A refused user gets the message, and the frame stays open with the buttons disabled until
    // CMDNAO.
    if (!HistLocacaoStore::mayDelete(ctx().gTpUsuario)) {
        msgBox(HistLocacaoStore::kMsgSoAdministrador);
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    if (!HistLocacaoStore::remove(*db, ctx().gCdImovel, ctx().gSqLocacao)) {
        msgBox(HistLocacaoStore::kMsgErroExclusao, MsgIcon::Critical);
        return;
    }
    // gEstado 8 reports the deletion to the caller. frmConsHistLoc resets it after the modal and
    // reloads its list.
    ctx().gEstado = 8;
    closeScreen();
}

void frmHistLocacao::onNao()
{
    ui->fraMsg->setVisible(false);
    setButtons(true);
}

void frmHistLocacao::onImprime()
{
    Database* db = ctx().gBase;
    if (!db || !m_loaded)
        return;
    // The contract of an ended lease ends on its vacating date.
    LeaseContractInput in;
    in.cdImovel = m_lease.cdImovel;
    in.cdProp = m_lease.cdProp;
    in.cdInquilino = m_lease.cdInquilino;
    in.cdFiador = m_lease.cdFiador;
    // Values come from the controls' text, so the draft shows the amounts and dates exactly as
    // load() formatted them.
    in.nmLocador = ui->lblProp->text();
    in.dtContrato = ui->txtDtContrato->text();
    in.dtTermino = ui->txtDtTermino->text();
    in.vlContrato = ui->lblAluguel->text();
    in.diaPagamento = ui->txtDiaPgto->text();
    in.txBonific = ui->txtBonific->text();
    in.multaAtraso = ui->txtMultaAtraso->text();
    in.multaRescisao = ui->txtMultaResc->text();
    in.caucao = ui->txtCaucao->text();
    in.garantia = ui->txtGarantia->toPlainText();
    // The printed contract's result is kept in m_contract.
    m_contract = printLeaseContract(*db, in, LeaseContractSource::HistoryScreen);
}

ZORVA_REGISTER_SCREEN(frmHistLocacao)

} // namespace zorva
