/*
 * Reads from the screen context which property to show and whether a new lease is being made, sets
 * the input conventions of the boxes, wires the four buttons and calls load, which fills the
 * controls from LocacaoStore's view of a new or of the active lease. Saving, cancelling and
 * printing read the controls back, through readForm or a LeaseContractInput, and hand them to
 * LocacaoStore or printLeaseContract; the members m_novo, m_cdImovel, m_owner and m_sq carry what
 * load found into these steps. Both client lists share one ClientChoices model, which holds a few
 * clients at first and every client once the user turns to either list. Closing after a lease was
 * ended or removed reopens the list screen it came from.
 */
#include "leases/frmLocacao.h"

#include "adjustments/PriceIndex.h"

#include "ui_frmLocacao.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "leases/LeaseContract.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QListView>
#include <QTimer>

namespace zorva {

namespace {

// Caption of the save button: "&Grava" when the screen makes a new lease, "&Atualiza" when it
// changes the active one.
const QString kGrava = QStringLiteral("&Grava");
const QString kAtualiza = QStringLiteral("&Atualiza");

// Losing the focus to a message box or a popup is not leaving the box.
bool leaving(QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // Only a focus-out counts, and not one caused by another window becoming active or by a popup
    // opening; a tab, a click or a shortcut elsewhere does count, so only these run the checks of
    // checkOnLeave.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

frmLocacao::frmLocacao(QWidget* parent) : Screen(parent), ui(new Ui::frmLocacao)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmLocacao"));
    setWindowTitle(QStringLiteral("LOCAÇÃO"));
    Shell::WaitCursor wait;

    const ScreenContext& c = ctx();
    // A gTpCliente of 1 makes a new lease; any other value shows the active lease of the property
    // gCdImovel.
    m_novo = c.gTpCliente == 1;
    m_cdImovel = c.gCdImovel;

    // The rent with bonus of an active lease is typed in red.
    QPalette red = ui->txtvalorimov->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    ui->txtvalorimov->setPalette(red);

    // One list of names serves both choices; no item is made per client.
    m_choices = new ClientChoices(this);
    // Both boxes are sized from a fixed length of 30 characters and their lists take every row to
    // be the same height, so neither the box nor the list has to measure each client name.
    for (QComboBox* box : {ui->cboCliente, ui->CboFiador}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(30);
        if (auto* view = qobject_cast<QListView*>(box->view()))
            view->setUniformItemSizes(true);
    }

    // Input conventions.
    for (QLineEdit* box : {ui->txtvalorimov, ui->txtBonific, ui->txtMultaAtraso, ui->txtMultaResc, ui->txtCaucao,
                           ui->txtDtContrato, ui->txtDtTermino, ui->txtDiaPgto, ui->txtJurosAtraso})
        Inputs::selectOnFocus(box);
    // The guarantee text is filtered here only so that eventFilter can select all of it when it
    // gains the focus.
    ui->txtGarantia->installEventFilter(this);
    for (QLineEdit* box : {ui->txtvalorimov, ui->txtBonific, ui->txtCaucao, ui->txtMultaAtraso, ui->txtMultaResc,
                           ui->txtJurosAtraso})
        Inputs::numericFilter(box);
    Inputs::digitsOnly(ui->txtDiaPgto);
    // The rent and bonus boxes are filtered here so that leaving them recomputes the contractual
    // rent through leaveRentBoxes.
    ui->txtvalorimov->installEventFilter(this);
    ui->txtBonific->installEventFilter(this);
    Inputs::formatOnLeave(ui->txtCaucao, LocacaoStore::kFmtValor);
    Inputs::formatOnLeave(ui->txtMultaAtraso, LocacaoStore::kFmtTaxa);
    Inputs::formatOnLeave(ui->txtMultaResc, LocacaoStore::kFmtTaxa);
    Inputs::formatOnLeave(ui->txtJurosAtraso, LocacaoStore::kFmtTaxa);
    // Each check returns an empty text when the value is accepted; the pay-day message shows no
    // icon, the date messages an exclamation.
    checkOnLeave(ui->txtDiaPgto, [this]() { return LocacaoStore::checkDiaPgto(ui->txtDiaPgto->text()); },
                 MsgIcon::None);
    checkOnLeave(ui->txtDtContrato, [this]() { return LocacaoStore::checkDtContrato(ui->txtDtContrato->text()); },
                 MsgIcon::Exclamation);
    checkOnLeave(ui->txtDtTermino, [this]() {
        // The end is checked against the start wherever the start is shown: the label when the
        // start may no longer be edited and its box is hidden.
        const QString start = ui->txtDtContrato->isVisible() ? ui->txtDtContrato->text() : ui->lbldtContrato->text();
        return LocacaoStore::checkDtTermino(start, ui->txtDtTermino->text());
    }, MsgIcon::Exclamation);

    Inputs::hint(ui->Command3D1, QStringLiteral("Grava os dados de locação"));
    Inputs::hint(ui->cmdExclui, QStringLiteral(" Cancela Locação"));
    Inputs::hint(ui->Command3D2, QStringLiteral("Imprime minuta de contrato"));
    Inputs::hint(ui->Command3D3, QStringLiteral("Retorna à tela anterior"));
    for (QWidget* area : {static_cast<QWidget*>(ui->fraValores), static_cast<QWidget*>(ui->fraDatas)})
        Inputs::hintBackground(area);

    connect(ui->Command3D1, &QPushButton::clicked, this, &frmLocacao::onGrava);
    connect(ui->cmdExclui, &QPushButton::clicked, this, &frmLocacao::onExclui);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmLocacao::onImprime);
    connect(ui->Command3D3, &QPushButton::clicked, this, &frmLocacao::onSair);

    load();
    // A user who may only consult looks and prints.
    setWritingControls({ui->Command3D1, ui->cmdExclui});
}

frmLocacao::~frmLocacao() = default;

void frmLocacao::load()
{
    // Without a database the controls keep their designer contents.
    Database* db = ctx().gBase;
    if (!db)
        return;
    const QDate day = today();
    // The store is given today's date, from which it derives the values it shows for the lease.
    const LeaseView v = m_novo ? LocacaoStore::loadNew(*db, m_cdImovel, day) : LocacaoStore::loadActive(*db, m_cdImovel, day);

    ui->lblEndereco->setText(v.endereco);
    ui->lblProp->setText(v.proprietario);
    m_owner = v.owner;
    m_tipo = v.tipo;
    m_finalidade = v.finalidade;
    // A found property makes its owner the current client of the context.
    if (v.propertyFound)
        ctx().gCdCliente = v.owner;
    ui->txtDtContrato->setText(v.dtContrato);
    // The index of the yearly adjustment, its lag and the reduction.
    ui->cboIndice->clear();
    for (const QString& c : PriceIndex::leaseChoices())
        ui->cboIndice->addItem(PriceIndex::displayName(c), c);
    // findData gives -1 when the stored index is not among the lease choices; the max with 0 then
    // shows the first choice.
    ui->cboIndice->setCurrentIndex(std::max(0, int(ui->cboIndice->findData(v.indice))));
    ui->cboDefasagem->clear();
    ui->cboDefasagem->addItem(QStringLiteral("1 mês"), 1);
    ui->cboDefasagem->addItem(QStringLiteral("2 meses"), 2);
    // A stored lag of 2 shows the second item; any other value shows "1 mês".
    ui->cboDefasagem->setCurrentIndex(v.defasagem == 2 ? 1 : 0);
    ui->chkReducao->setChecked(v.reducao);

    // The lists show the lease's tenant and guarantor at once; every other
    // client is read when the user first turns to a list.
    QList<int> shownCodes;
    // For an active lease its tenant and guarantor are read with the first clients, so select can
    // find their rows; a new lease asks for no particular client.
    if (!m_novo)
        shownCodes << v.tenant << v.guarantor;
    m_choices->loadSome(*db, v.owner, shownCodes);
    for (QComboBox* box : {ui->cboCliente, ui->CboFiador}) {
        // Both boxes use the same model and start with nothing chosen until select sets them; the
        // event filter notices when the user turns to a list.
        box->setModel(m_choices);
        box->setCurrentIndex(-1);
        box->installEventFilter(this);
    }

    // For a new lease the rent with bonus and the bonus are labels filled by the store; for an
    // active lease they are editable boxes, and cancelling is offered.
    ui->lblAlugBonif->setVisible(m_novo);
    ui->lblBonific->setVisible(m_novo);
    ui->txtvalorimov->setVisible(!m_novo);
    ui->txtBonific->setVisible(!m_novo);
    ui->cmdExclui->setVisible(!m_novo);
    ui->Command3D1->setText(m_novo ? kGrava : kAtualiza);
    // The start-date label stays hidden unless the version on file says the start may no longer be
    // edited.
    ui->lbldtContrato->setVisible(false);

    if (m_novo) {
        ui->lblAlugBonif->setText(v.alugBonif);
        ui->lblBonific->setText(v.bonific);
        ui->lblAluguel->setText(v.aluguel);
    } else {
        ui->lblAluguel->clear();
        if (v.leaseFound) {
            // The lease number kept here is what onGrava and onExclui pass to the store.
            m_sq = v.sqLocacao;
            select(ui->cboCliente, v.tenant);
            // The tenant of a lease never changes.
            ui->cboCliente->setEnabled(false);
        }
        if (v.versionFound) {
            if (!v.startEditable) {
                ui->txtDtContrato->setVisible(false);
                ui->lbldtContrato->setVisible(true);
                ui->lbldtContrato->setText(v.dtContrato);
            }
            ui->txtDtTermino->setText(v.dtTermino);
            ui->txtGarantia->setPlainText(v.garantia);
            select(ui->CboFiador, v.guarantor);
            ui->lblAluguel->setText(v.aluguel);
            ui->txtvalorimov->setText(v.alugBonif);
            ui->txtCaucao->setText(v.caucao);
            ui->txtBonific->setText(v.bonific);
            ui->txtMultaAtraso->setText(v.multaAtraso);
            ui->txtMultaResc->setText(v.multaResc);
            ui->txtJurosAtraso->setText(v.jurosAtraso);
            ui->txtDiaPgto->setText(v.diaPgto);
            (v.compet ? ui->optCompet_1 : ui->optCompet_0)->setChecked(true);
        }
    }

    // The store's messages are shown after the controls are filled, each in its own box.
    for (const QString& m : v.messages)
        msgBox(m, MsgIcon::None);
    // Without an owner there is no lease to make nor contract to print;
    // without the active lease there is nothing to change or end.
    if (!v.propertyFound) {
        ui->Command3D1->setEnabled(false);
        ui->Command3D2->setEnabled(false);
        ui->cmdExclui->setEnabled(false);
    } else if (!m_novo && !v.leaseFound) {
        // Printing stays enabled here, since the contract is made from what the controls hold.
        ui->Command3D1->setEnabled(false);
        ui->cmdExclui->setEnabled(false);
    }
}

int frmLocacao::chosen(const QComboBox* box) const
{
    // No choice (row -1) gives code 0; otherwise the client code of that row in the shared model.
    return box->currentIndex() < 0 ? 0 : m_choices->code(box->currentIndex());
}

void frmLocacao::select(QComboBox* box, int code)
{
    // A code of 0 or less clears the box; otherwise the box shows the row the model reports for
    // that code.
    box->setCurrentIndex(code > 0 ? m_choices->rowOf(code) : -1);
}

void frmLocacao::leaveRentBoxes()
{
    // Empty boxes become "0" before the contractual rent label is recomputed from both; then each
    // box is rewritten in its display format only if its text parses, so text that does not parse
    // stays as typed.
    for (QLineEdit* box : {ui->txtvalorimov, ui->txtBonific})
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    ui->lblAluguel->setText(LocacaoStore::contractualText(ui->txtvalorimov->text(), ui->txtBonific->text()));
    if (const auto rent = parseDisplayMoney(ui->txtvalorimov->text()))
        ui->txtvalorimov->setText(formatNumber(*rent, LocacaoStore::kFmtContratual));
    if (const auto rate = parseDisplayNumber(ui->txtBonific->text()))
        ui->txtBonific->setText(formatNumber(*rate, LocacaoStore::kFmtTaxaBox));
}

void frmLocacao::ensureChoices()
{
    Database* db = ctx().gBase;
    // Once every client is in the model, later turns to a list read nothing.
    if (!db || m_choices->complete())
        return;
    Shell::WaitCursor wait;
    // The choices are kept by client code, not by row, because reading every client can move a
    // chosen client to another row.
    const int tenant = chosen(ui->cboCliente);
    const int guarantor = chosen(ui->CboFiador);
    m_choices->load(*db, m_owner);
    select(ui->cboCliente, tenant);
    select(ui->CboFiador, guarantor);
}

bool frmLocacao::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->cboCliente || o == ui->CboFiador) {
        if (Inputs::userTurnsTo(e))
            ensureChoices();
    }
    // Only an active lease has these boxes visible; on a new lease the rent comes from labels.
    if ((o == ui->txtvalorimov || o == ui->txtBonific) && e->type() == QEvent::FocusOut && !m_novo)
        leaveRentBoxes();
    if (o == ui->txtGarantia && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->txtGarantia, [this]() { ui->txtGarantia->selectAll(); });
    // No event is consumed here; every event goes on to Screen.
    return Screen::eventFilter(o, e);
}

void frmLocacao::checkOnLeave(QLineEdit* box, std::function<QString()> check, MsgIcon icon)
{
    // The helper is a child of the box, so it lives as long as the box and filters only that box's
    // events.
    class Leave : public QObject {
    public:
        Leave(QLineEdit* b, std::function<QString()> c, MsgIcon i) : QObject(b), m_box(b), m_check(std::move(c)), m_icon(i)
        {
            b->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Hidden or disabled boxes are not checked, such as the start-date box replaced by its
            // label.
            if (!leaving(e) || !m_box->isVisible() || !m_box->isEnabled())
                return false;
            const QString message = m_check();
            if (!message.isEmpty())
                QTimer::singleShot(0, m_box, [box = m_box, message, icon = m_icon]() {
                    msgBox(message, icon);
                    box->setFocus(Qt::OtherFocusReason);
                    MODULE1::SelTexto(box);
                });
            return false;
        }

    private:
        QLineEdit* m_box;
        std::function<QString()> m_check;
        MsgIcon m_icon;
    };
    // The box becomes the owner of the helper through its QObject parent.
    new Leave(box, std::move(check), icon);
}

LeaseForm frmLocacao::readForm() const
{
    LeaseForm f;
    f.novo = m_novo;
    f.sqLocacao = m_sq;
    f.tenant = chosen(ui->cboCliente);
    f.guarantor = chosen(ui->CboFiador);
    f.garantia = ui->txtGarantia->toPlainText();
    // A new lease takes rent and bonus from the labels the store filled; an active one from the
    // boxes.
    f.alugBonif = m_novo ? ui->lblAlugBonif->text() : ui->txtvalorimov->text();
    f.bonific = m_novo ? ui->lblBonific->text() : ui->txtBonific->text();
    f.caucao = ui->txtCaucao->text();
    f.multaAtraso = ui->txtMultaAtraso->text();
    f.multaResc = ui->txtMultaResc->text();
    f.jurosAtraso = ui->txtJurosAtraso->text();
    // isHidden reports only an explicit hide, so the choice does not depend on whether the screen
    // itself is shown.
    f.dtContrato = ui->txtDtContrato->isHidden() ? ui->lbldtContrato->text() : ui->txtDtContrato->text();
    f.dtTermino = ui->txtDtTermino->text();
    f.diaPgto = ui->txtDiaPgto->text();
    f.compet = ui->optCompet_1->isChecked();
    f.indice = ui->cboIndice->currentData().toString();
    // Any lag but 2 is stored as 1.
    f.defasagem = ui->cboDefasagem->currentData().toInt() == 2 ? 2 : 1;
    f.reducao = ui->chkReducao->isChecked();
    return f;
}

void frmLocacao::onGrava()
{
    Database* db = ctx().gBase;
    // A user who may only consult, or a screen without a database, saves nothing.
    if (!mayWrite() || !db)
        return;
    if (!m_novo)
        leaveRentBoxes(); // what the boxes hold, even when the click did not leave them
    const LeaseForm f = readForm();
    // The problem names the control at fault; the focus goes there only when that control can take
    // it.
    if (const auto problem = LocacaoStore::check(f)) {
        msgBox(problem->message, problem->icon);
        if (QWidget* box = findChild<QWidget*>(problem->field); box && box->isVisible() && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
        return;
    }
    Shell::WaitCursor wait;
    const SaveResult r = LocacaoStore::save(*db, f, m_cdImovel, m_owner, today());
    switch (r.outcome) {
    case SaveOutcome::Saved:
        m_sq = r.sqLocacao;
        // The first save of a new lease sets gEstado to 9 and locks the tenant as load does for an
        // active lease; m_sq keeps the stored number for later saves.
        if (r.created) {
            ctx().gEstado = 9;
            ui->cboCliente->setEnabled(false);
        }
        msgBox(LocacaoStore::kMsgGravada);
        return;
    case SaveOutcome::Taken: msgBox(LocacaoStore::kMsgJaLocado, MsgIcon::Exclamation); return;
    case SaveOutcome::Gone: msgBox(LocacaoStore::kMsgLocacaoEncerrada, MsgIcon::Exclamation); return;
    case SaveOutcome::Failed: msgBox(LocacaoStore::kMsgProblema, MsgIcon::Exclamation); return;
    }
}

void frmLocacao::onExclui()
{
    Database* db = ctx().gBase;
    if (!mayWrite() || !db || m_novo)
        return;
    // Only an explicit Yes goes on.
    if (msgBox(LocacaoStore::kMsgConfirma, MsgIcon::Critical, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    Shell::WaitCursor wait;
    // VersionMissing and Failed leave the screen open with their message; the other three outcomes
    // all count as done.
    switch (LocacaoStore::cancel(*db, m_cdImovel, m_sq, today())) {
    case CancelOutcome::VersionMissing: msgBox(LocacaoStore::kMsgMovLocacao); return;
    case CancelOutcome::Failed: msgBox(LocacaoStore::kMsgProblemaExclusao, MsgIcon::Exclamation); return;
    case CancelOutcome::NoActive:
    case CancelOutcome::Removed:
    case CancelOutcome::Ended: break;
    }
    msgBox(LocacaoStore::kMsgExclusaoOk);
    // gEstado 8 is what closeEvent looks for to reopen the list the lease came from.
    ctx().gEstado = 8;
    closeScreen();
}

void frmLocacao::onImprime()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    LeaseContractInput in;
    in.cdImovel = m_cdImovel;
    in.cdProp = m_owner;
    in.cdInquilino = chosen(ui->cboCliente);
    in.cdFiador = chosen(ui->CboFiador);
    in.nmLocador = ui->lblProp->text();
    // The start date comes from the same control as in readForm.
    in.dtContrato = ui->txtDtContrato->isHidden() ? ui->lbldtContrato->text() : ui->txtDtContrato->text();
    in.dtTermino = ui->txtDtTermino->text();
    // The contract takes the contractual rent label, not the rent-with-bonus box.
    in.vlContrato = ui->lblAluguel->text();
    in.diaPagamento = ui->txtDiaPgto->text();
    in.txBonific = m_novo ? ui->lblBonific->text() : ui->txtBonific->text();
    in.multaAtraso = ui->txtMultaAtraso->text();
    in.multaRescisao = ui->txtMultaResc->text();
    in.caucao = ui->txtCaucao->text();
    in.garantia = ui->txtGarantia->toPlainText();
    Shell::WaitCursor wait;
    // Messages (no tenant chosen, parties not found, no word processor) are shown there.
    printLeaseContract(*db, in);
}

void frmLocacao::onSair() { closeScreen(); }

void frmLocacao::closeEvent(QCloseEvent* e)
{
    // Screen decides whether the close goes ahead; m_closed keeps a second accepted close event
    // from reopening the list again.
    Screen::closeEvent(e);
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    if (ctx().gEstado != 8)
        return;
    // After a lease was ended or removed, the list it came from is queried afresh.
    const ScreenContext& c = ctx();
    // The first flag set wins, in this order; with none set no list is reopened.
    const QString list = c.gDeConsImovLoc ? QStringLiteral("frmConsImovLoc")
        : c.gDeConsImovel                 ? QStringLiteral("frmConsImovel")
        : c.gDeContrVenc                  ? QStringLiteral("frmContrVenc")
                                          : QString();
    if (!list.isEmpty() && Shell::screenExists(list))
        Shell::reopen(list);
}

ZORVA_REGISTER_SCREEN(frmLocacao)

} // namespace zorva
