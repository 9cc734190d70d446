/*
 * Drives the client register screen. It browses a list of client codes that
 * ClienteStore::clientCodes fetches once, using the kind and filters from the shared screen
 * context, and reads each shown client afresh as its own updatable record. The Incluir and Alterar
 * buttons change meaning with m_entry: while browsing they start a new record or save changes, and
 * during entry they confirm the insert or cancel it. A new client is saved in one transaction that
 * picks a free code and may make the client owner of m_imovel; a change is written under an edit
 * lock on that client. Deletion checks leases first and may only remove free ownerships. The
 * context's gCdCliente follows the client shown, and printing reads it.
 */
#include "clients/frmCliente.h"
#include "mail/MailMessage.h"

#include "ui_frmCliente.h"

#include "clients/ClienteStore.h"
#include "clients/frmConsCliente.h"
#include "common/Context.h"
#include "common/Dates.h"
#include "common/ReportEngine.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/EditLock.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>

namespace zorva {

namespace {
// The captions are also compared: a user change enables Alterar only while it reads kAlterar, and
// its hint treats kCancela as entry mode.
const QString kNovo = QStringLiteral("&Novo");
const QString kOk = QStringLiteral("&Ok");
const QString kAlterar = QStringLiteral("&Alterar");
const QString kCancela = QStringLiteral("&Cancela");

// The values navigate takes; its switch handles these four.
enum Move { First, Previous, Next, Last };

// The hint keeps the colour the panel already has.
std::function<QColor()> unchangedColour()
{
    return []() { return Shell::hintColor(); };
}
} // namespace

// Builds the box map, hints and connections, then loads. The caller must have filled the context
// (gTpCliente, gCdImovel, gEstado and related fields) before construction, because load reads it.
frmCliente::frmCliente(QWidget* parent) : Screen(parent), ui(new Ui::frmCliente)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmCliente"));
    m_backgroundHint = QStringLiteral("  ");

    // Pairs each edited CLIENTE column with its box. showRecord, clearForm and writeColumns all
    // walk this list, so a column added here is shown, cleared and stored. The civil state combo
    // and the remarks box are handled apart, because their stored values differ from their shown
    // text.
    m_boxes = {{QStringLiteral("nm_Cliente"), ui->txtNome},
               {QStringLiteral("de_Nacionalidade"), ui->txtNacionalidade},
               {QStringLiteral("dt_Nascimento"), ui->txtDtNasc},
               {QStringLiteral("de_Profissao"), ui->txtProfissao},
               {QStringLiteral("de_Rg"), ui->txtRg},
               {QStringLiteral("de_Cgc"), ui->txtCgc},
               {QStringLiteral("de_Email"), ui->txtEmail},
               {QStringLiteral("nm_Conjuge"), ui->txtConjuge},
               {QStringLiteral("de_RgConjuge"), ui->txtRgConjuge},
               {QStringLiteral("dt_NascConjuge"), ui->txtNascConjuge},
               {QStringLiteral("de_LogRes"), ui->txtlogr},
               {QStringLiteral("nu_LogRes"), ui->txtNuLogr},
               {QStringLiteral("nu_FoneRes"), ui->txtTel},
               {QStringLiteral("de_BairroRes"), ui->txtbairro},
               {QStringLiteral("de_CidadeRes"), ui->txtcidade},
               {QStringLiteral("cd_UfRes"), ui->TxtUf},
               {QStringLiteral("cd_CepRes"), ui->txtcep},
               {QStringLiteral("de_LogComl"), ui->txtLogComl},
               {QStringLiteral("nu_LogComl"), ui->txtNuComl},
               {QStringLiteral("nu_FoneComl"), ui->txtTelComl},
               {QStringLiteral("de_BairroComl"), ui->txtBairroComl},
               {QStringLiteral("de_CidadeComl"), ui->txtCidadeComl},
               {QStringLiteral("cd_UfComl"), ui->txtUFComl},
               {QStringLiteral("cd_CepComl"), ui->txtCepComl}};

    ui->cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    ui->cmdPrev->setIcon(standardIcon(QStyle::SP_ArrowLeft));
    ui->cmdNext->setIcon(standardIcon(QStyle::SP_ArrowRight));
    ui->cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    // Input conventions: whole text selected on entry, change tracking.
    auto tracked = [this]() {
        // A user edit while browsing enables Alterar; during entry the caption is kCancela and
        // enterEntryState has already enabled the button.
        if (ui->cmdAlterar->text() == kAlterar)
            ui->cmdAlterar->setEnabled(true);
    };
    for (const auto& b : std::as_const(m_boxes)) {
        Inputs::selectOnFocus(b.second);
        Inputs::onUserChange(b.second, tracked);
    }
    Inputs::onUserChange(ui->cboEstCivil, tracked);
    Inputs::onUserChange(ui->txtObservacao, tracked);
    // The filter selects the remarks on focus (see eventFilter), and limitRemarks caps their
    // length on every change.
    ui->txtObservacao->installEventFilter(this);
    connect(ui->txtObservacao, &QPlainTextEdit::textChanged, this, &frmCliente::limitRemarks);

    // A date check applies only to non-blank text, so an empty birth date stays allowed.
    auto filled = [](QLineEdit* box) { return [box]() { return !box->text().trimmed().isEmpty(); }; };
    Inputs::dateCheck(ui->txtDtNasc, ClienteStore::kMsgDataNasc, filled(ui->txtDtNasc));
    Inputs::dateCheck(ui->txtNascConjuge, ClienteStore::kMsgDataNasc, filled(ui->txtNascConjuge));

    using Inputs::hint;
    hint(ui->cmdFirst, []() { return QStringLiteral("  Posiciona no primeiro cliente do cadastro"); }, unchangedColour());
    hint(ui->cmdPrev, []() { return QStringLiteral("  Posiciona no cliente anterior "); }, unchangedColour());
    hint(ui->cmdNext, []() { return QStringLiteral("  Posiciona no próximo cliente do cadastro"); }, unchangedColour());
    hint(ui->cmdLast, []() { return QStringLiteral("  Posiciona no ultimo cliente"); }, unchangedColour());
    hint(ui->cmdIncluir, []() { return QStringLiteral("  Para incluir mais um cliente"); }, unchangedColour());
    // The hint follows the mode: during entry this button cancels the inclusion.
    hint(ui->cmdAlterar, [this]() {
        return ui->cmdAlterar->text() == kCancela ? QStringLiteral(" Cancela a inclusão ")
                                                  : QStringLiteral("  Alterar dados do cliente");
    });
    hint(ui->cmdExcluir, QStringLiteral("  Exclui dados do cliente"), Inputs::kHintDelete);
    hint(ui->cmdImprime, QStringLiteral("  Imprime os dados do cliente"));
    hint(
        ui->cmdimovel,
        [this]() {
            // Matches the screen onImoveis opens: the owner's properties for owners, the wished
            // properties when gIntCompra was set at opening, otherwise leased properties.
            if (m_kind == ClienteStore::Owners)
                return QStringLiteral(" Acessa imóveis do proprietário ");
            if (m_intCompra)
                return QStringLiteral(" Acessa imóveis desejados ");
            return QStringLiteral(" Acessa imóveis locados ");
        },
        []() { return Inputs::kHintBlue; });
    hint(ui->cmdSair, []() { return QStringLiteral(" Retorna à tela anterior  "); }, unchangedColour());
    for (QWidget* frame : {static_cast<QWidget*>(ui->fraCliente), static_cast<QWidget*>(ui->fraConjuge),
                           static_cast<QWidget*>(ui->fraResidencial), static_cast<QWidget*>(ui->fraComercial)})
        Inputs::hintBackground(frame, QStringLiteral("  "));

    connect(ui->cmdFirst, &QPushButton::clicked, this, [this]() { navigate(First); });
    connect(ui->cmdPrev, &QPushButton::clicked, this, [this]() { navigate(Previous); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [this]() { navigate(Next); });
    connect(ui->cmdLast, &QPushButton::clicked, this, [this]() { navigate(Last); });
    connect(ui->cmdIncluir, &QPushButton::clicked, this, &frmCliente::onIncluir);
    connect(ui->cmdAlterar, &QPushButton::clicked, this, [this]() {
        if (m_entry)
            onCancela();
        else
            onAlterar();
    });
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmCliente::onExcluir);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmCliente::onImprime);
    connect(ui->cmdimovel, &QPushButton::clicked, this, &frmCliente::onImoveis);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // Registers the buttons that write; each write handler also checks mayWrite itself.
    setWritingControls({ui->cmdIncluir, ui->cmdAlterar, ui->cmdExcluir});
    load();
}

frmCliente::~frmCliente() = default;


void frmCliente::closeEvent(QCloseEvent* e)
{
    // An unsaved edit or insert is dropped before closing. Resetting gIntCompra keeps the purchase
    // mode from passing to the next screen opened.
    if (m_rec.editing())
        m_rec.cancelUpdate();
    Screen::closeEvent(e);
    Shell::setHint(QStringLiteral("  "));
    ctx().gIntCompra = false;
}

bool frmCliente::eventFilter(QObject* o, QEvent* e)
{
    // The remarks box selects its whole text on entry, like every other box.
    if (o == ui->txtObservacao && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->txtObservacao, [box = ui->txtObservacao]() { box->selectAll(); });
    return Screen::eventFilter(o, e);
}

void frmCliente::limitRemarks()
{
    // Guards against re-entry: setPlainText here and in showRecord emits textChanged again.
    if (m_settingRemarks)
        return;
    const QString text = ui->txtObservacao->toPlainText();
    // Measured as it will be stored: trailing blanks dropped, one blank added, and that blank not
    // counted. For example, "abc  " is stored as "abc " (length 4), which counts 3 against the
    // limit of 200.
    if (ClienteStore::storedRemarks(text).size() - 1 <= ClienteStore::kRemarksMax) {
        m_lastRemarks = text;
        return;
    }
    // Typing past the limit is undone, as a box with a maximum length does.
    const int cursor = ui->txtObservacao->textCursor().position() - int(text.size() - m_lastRemarks.size());
    m_settingRemarks = true;
    ui->txtObservacao->setPlainText(m_lastRemarks);
    QTextCursor c = ui->txtObservacao->textCursor();
    c.setPosition(std::clamp(cursor, 0, int(m_lastRemarks.size())));
    ui->txtObservacao->setTextCursor(c);
    m_settingRemarks = false;
}

void frmCliente::load()
{
    Shell::WaitCursor wait;
    // The combo is filled before any record is shown, so civilIndex positions match the list;
    // index -1 shows no state.
    ui->cboEstCivil->addItems(ClienteStore::civilStates());
    ui->cboEstCivil->setCurrentIndex(-1);

    const ScreenContext& c = ctx();
    m_kind = c.gTpCliente;
    m_estado = c.gEstado;
    m_novoProp = c.gNovoProp;
    m_intCompra = c.gIntCompra;
    m_imovel = c.gCdImovel;
    m_filterClient = c.gCdCliente;

    // Without a database the list stays empty and the form is cleared. A failed read is reported,
    // and whatever codes came back are still browsed.
    Database* db = c.gBase;
    if (db) {
        bool ok = false;
        const QVector<int> codes = ClienteStore::clientCodes(*db, m_kind, m_imovel, m_filterClient, &ok);
        // m_codes is the browse order, and m_pos indexes it.
        m_codes.assign(codes.cbegin(), codes.cend());
        if (!ok)
            msgBox(ClienteStore::kMsgLeitura, MsgIcon::Critical);
    }
    // An empty caption keeps the caption of the form's design.
    const QString caption = ClienteStore::screenCaption(m_kind);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (m_codes.empty()) {
        clearForm();
    } else {
        m_pos = 0;
        showRecord();
    }
    // The counter is read after the list; new records take the next number, which freeCode checks
    // again at save time.
    if (db)
        m_counter = ClienteStore::readCounter(*db);

    // State 5 enters entry mode without startNewRecord, so m_rec still holds the first browsed
    // client or nothing. onOk builds a fresh record anyway, and onCancela closes the screen in
    // this state.
    if (m_estado == 5) {
        // New-client mode: ready for input at once, with what the opening showed.
        ++m_counter;
        m_hadRecord = false;
        enterEntryState();
    }
}

void frmCliente::showRecord()
{
    // The record shown: the current client read afresh, or the new one.
    Database* db = ctx().gBase;
    // During entry m_rec is the unsaved record and is kept. While browsing, each show rereads the
    // current client, so changes stored from elsewhere appear.
    if (!m_entry && hasCurrent() && db)
        m_rec = ClienteStore::openClient(*db, m_codes[size_t(m_pos)]);
    for (const auto& b : std::as_const(m_boxes))
        b.second->setText(m_rec.text(b.first));
    ui->cboEstCivil->setCurrentIndex(ClienteStore::civilIndex(m_rec.intValue(QStringLiteral("cd_EstadoCivil"))));
    m_settingRemarks = true;
    ui->txtObservacao->setPlainText(ClienteStore::shownRemarks(m_rec.value(QStringLiteral("de_Observacao"))));
    m_settingRemarks = false;
    m_lastRemarks = ui->txtObservacao->toPlainText();
    // During entry the context points at the counted code, which is not stored yet.
    ctx().gCdCliente = m_entry ? m_counter : currentCode();
    browseButtons();
}

void frmCliente::clearForm()
{
    // With nothing to browse, the moving, properties and delete buttons are disabled. Incluir is
    // left as it was, so a first client can still be added.
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast, ui->cmdimovel, ui->cmdExcluir})
        b->setEnabled(false);
    setWindowTitle(ClienteStore::kDesignCaption);
    for (const auto& b : std::as_const(m_boxes))
        b.second->clear();
    ui->cboEstCivil->setCurrentIndex(-1);
    m_settingRemarks = true;
    ui->txtObservacao->setPlainText(QStringLiteral(" "));
    m_settingRemarks = false;
    m_lastRemarks = ui->txtObservacao->toPlainText();
}

void frmCliente::browseButtons()
{
    m_entry = false;
    ui->cmdIncluir->setText(kNovo);
    ui->cmdAlterar->setText(kAlterar);
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast, ui->cmdAlterar})
        b->setEnabled(true);
    // Tenants and guarantors are neither added nor deleted here.
    const bool addsAndDeletes = m_kind != ClienteStore::Tenants && m_kind != ClienteStore::Guarantors;
    ui->cmdExcluir->setEnabled(addsAndDeletes);
    // In state 9 Incluir is also disabled.
    ui->cmdIncluir->setEnabled(addsAndDeletes && m_estado != 9);
    // The properties button is on for owners, or when no property narrows the list and the kind is
    // neither guarantors nor all clients.
    ui->cmdimovel->setEnabled(m_kind == ClienteStore::Owners
                              || (m_imovel == 0 && m_kind != ClienteStore::Guarantors && m_kind != ClienteStore::All));
}

void frmCliente::enterEntryState()
{
    m_entry = true;
    ui->cmdIncluir->setText(kOk);
    ui->cmdAlterar->setText(kCancela);
    ui->cmdAlterar->setEnabled(true);
    // Moving and deleting are off during entry; navigate and onExcluir also return early while
    // m_entry is set.
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast, ui->cmdExcluir})
        b->setEnabled(false);
}

void frmCliente::navigate(int move)
{
    // First and Last always reread the record. At the ends, Next and Previous only adjust the
    // buttons.
    if (m_entry || m_codes.empty())
        return;
    auto set = [](QPushButton* b, bool on) { b->setEnabled(on); };
    const int last = int(m_codes.size()) - 1;
    switch (move) {
    case First:
        m_pos = 0;
        showRecord();
        set(ui->cmdFirst, false);
        set(ui->cmdPrev, false);
        set(ui->cmdNext, true);
        set(ui->cmdLast, true);
        break;
    case Last:
        m_pos = last;
        showRecord();
        set(ui->cmdFirst, true);
        set(ui->cmdPrev, true);
        set(ui->cmdNext, false);
        set(ui->cmdLast, false);
        ui->cmdPrev->setFocus();
        break;
    case Next:
        if (m_pos >= last) {
            // Past the end: the last record stays, not shown again.
            m_pos = last;
            set(ui->cmdNext, false);
            set(ui->cmdLast, false);
        } else {
            ++m_pos;
            showRecord();
        }
        set(ui->cmdPrev, true);
        set(ui->cmdFirst, true);
        break;
    case Previous:
        if (m_pos <= 0) {
            m_pos = 0;
            set(ui->cmdPrev, false);
            set(ui->cmdFirst, false);
        } else {
            --m_pos;
            showRecord();
        }
        set(ui->cmdNext, true);
        set(ui->cmdLast, true);
        break;
    }
}

void frmCliente::onIncluir()
{
    if (m_entry)
        onOk();
    else
        onNovo();
}

void frmCliente::onNovo()
{
    if (!mayWrite())
        return;
    // When adding an owner to a property (gNovoProp 1), the lookup runs first over all clients. A
    // new record starts here only if the lookup sets gNovoProp to 2, and it takes the kind and
    // state the lookup left in the context. Otherwise the owner kind is restored and this screen
    // closes.
    if (m_novoProp == 1) {
        // New owner for the property: an existing client is associated in the
        // lookup, or the lookup hands the new client back to this screen.
        ScreenContext& c = ctx();
        c.gTpCliente = ClienteStore::All;
        c.gCdCliente = 0;
        c.gCdImovel = m_imovel;
        Shell::openModal(QStringLiteral("frmConsCliente"), this);
        if (ctx().gNovoProp == 2) {
            m_novoProp = 2;
            m_kind = ctx().gTpCliente;
            m_estado = ctx().gEstado;
            startNewRecord();
        } else {
            ctx().gTpCliente = ClienteStore::Owners;
            closeScreen();
        }
        return;
    }
    startNewRecord();
}

void frmCliente::startNewRecord()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Remembers the browsing position so onCancela can return to it.
    m_hadRecord = hasCurrent();
    m_savedPos = m_pos;
    // The counted code is shown during entry and replaced at save time if another client has taken
    // it.
    ++m_counter;
    // The new record shows the table's defaults: empty boxes, no civil state.
    m_rec = ClienteStore::openNewClient(*db);
    m_rec.addNew();
    m_rec.setValue(QStringLiteral("cd_Cliente"), m_counter);
    m_entry = true;
    showRecord();
    enterEntryState();
    // The numbers are cleared and the place defaults typed in after showRecord, which would
    // otherwise fill these boxes from the new record.
    ui->txtNuLogr->clear();
    ui->txtNuComl->clear();
    ui->txtNacionalidade->setText(QStringLiteral("Brasileira"));
    ui->txtcidade->setText(QStringLiteral("Florianópolis"));
    ui->txtCidadeComl->setText(QStringLiteral("Florianópolis"));
    ui->TxtUf->setText(QStringLiteral("SC"));
    ui->txtUFComl->setText(QStringLiteral("SC"));
    ui->txtNome->setFocus();
}

void frmCliente::writeColumns()
{
    for (const auto& b : std::as_const(m_boxes)) {
        // An empty or unparseable date becomes NULL; checkBeforeSave has already refused non-empty
        // text that is not a date.
        if (ClienteStore::isDateColumn(b.first)) {
            const auto d = parseTypedDate(b.second->text());
            m_rec.setValue(b.first, d ? QVariant(*d) : QVariant());
        } else {
            m_rec.setValue(b.first, b.second->text());
        }
    }
    // Combo index -1 gives code 0, stored as no civil state.
    m_rec.setValue(QStringLiteral("cd_EstadoCivil"), ClienteStore::civilCode(ui->cboEstCivil->currentIndex()));
    // The address as the mail server will take it.
    m_rec.setValue(QStringLiteral("de_Email"), ui->txtEmail->text().trimmed());
    m_rec.setValue(QStringLiteral("de_Observacao"), ClienteStore::storedRemarks(ui->txtObservacao->toPlainText()));
}

bool frmCliente::checkBeforeSave()
{
    // Both save paths call this before they touch the record.
    if (ui->txtNome->text().trimmed().isEmpty()) {
        msgBox(ClienteStore::kMsgInformeNome, MsgIcon::Exclamation);
        ui->txtNome->setFocus();
        return false;
    }
    // Receipts and statements go to this address: a malformed one is
    // corrected here, not found out when a message bounces.
    if (const QString mail = ui->txtEmail->text().trimmed(); !mail.isEmpty() && !Mail::isValidAddress(mail)) {
        msgBox(Mail::addressProblem(ui->txtEmail->text()), MsgIcon::Exclamation);
        ui->txtEmail->setFocus();
        return false;
    }
    // A typed date that is not a date is not stored as nothing: the user corrects it.
    for (QLineEdit* box : {ui->txtDtNasc, ui->txtNascConjuge}) {
        if (!box->text().trimmed().isEmpty() && !isDate(box->text())) {
            msgBox(ClienteStore::kMsgDataNasc, MsgIcon::Exclamation);
            box->setFocus();
            return false;
        }
    }
    return true;
}

void frmCliente::onOk()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db || !checkBeforeSave())
        return;

    // committed becomes true only when the link, the insert and the commit all succeed; with
    // m_imovel 0 no link is needed.
    bool committed = false;
    int code = m_counter;
    {
        Transaction tx(*db);
        if (tx.started()) {
            // Another workstation may have taken the counted code meanwhile.
            code = ClienteStore::freeCode(*db, m_counter);
            // A fresh set is opened inside the transaction, so the record built during entry only
            // served for display. Its values reach the new row through writeColumns, and
            // cd_Cliente is set afterwards.
            m_rec = ClienteStore::openNewClient(*db);
            m_rec.addNew();
            writeColumns();
            m_rec.setValue(QStringLiteral("cd_Cliente"), code);
            // The ownership link is made before the insert, and both are in the same transaction.
            const bool linked = m_imovel == 0 || ClienteStore::makeOwner(*db, code, m_imovel);
            committed = linked && m_rec.update() && tx.commit();
        }
    }
    if (!committed) {
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    // The stored client joins the browsed ones at the end and is shown.
    m_counter = code;
    // The new code is appended rather than placed in name order until the list is read again.
    m_codes.push_back(code);
    m_pos = int(m_codes.size()) - 1;
    m_entry = false;
    showRecord();
    msgBox(ClienteStore::kMsgGravado, MsgIcon::Information);
    // In state 5 the screen exists only for this one insert.
    if (m_estado == 5)
        closeScreen();
}

void frmCliente::onAlterar()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    // Needs a browsed client whose record still has a row; openClient gives no row when the code
    // was deleted elsewhere.
    if (!db || !hasCurrent() || !m_rec.hasCurrent())
        return;
    if (!checkBeforeSave())
        return;
    const int code = currentCode();
    // The lock covers only the write. It is released on failure and after the saved message, so it
    // is still held while that message is shown.
    switch (EditLock::takeClient(*db, code, ctx().gCdUsuario)) {
    case EditLock::Result::Refused: msgBox(EditLock::kMsgCliente, MsgIcon::Critical); return;
    case EditLock::Result::Failed: msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical); return;
    case EditLock::Result::Taken: break;
    }
    m_rec.edit();
    writeColumns();
    // On failure the edit is cancelled, so m_rec is not left in edit mode.
    if (!m_rec.update()) {
        m_rec.cancelUpdate();
        EditLock::releaseClient(*db, code);
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    // Rereads the stored client and sets gCdCliente, which the lookup receives in state 9.
    showRecord();
    if (m_estado == 9)
        if (frmConsCliente* l = lookup())
            l->replaceSelected(ui->txtNome->text(), ctx().gCdCliente);
    msgBox(ClienteStore::kMsgGravado, MsgIcon::Information);
    EditLock::releaseClient(*db, code);
}

void frmCliente::onCancela()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Checks the lock of the counted code: cancelling is refused while a lock row holds that code.
    const int code = m_counter;
    bool ok = false;
    const bool locked = ClienteStore::isLocked(*db, code, &ok);
    if (!ok) {
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (locked) {
        msgBox(EditLock::kMsgCliente, MsgIcon::Critical);
        return;
    }
    // Drops the unsaved new row.
    m_rec.cancelUpdate();
    if (m_estado == 5) {
        closeScreen();
        return;
    }
    // Returns to the client browsed before entry when there was one and its position is still
    // inside the list.
    if (!m_hadRecord || m_savedPos < 0 || m_savedPos >= int(m_codes.size())) {
        clearForm(); // nothing to go back to: the entry goes on
        m_hadRecord = false;
    } else {
        m_entry = false;
        m_pos = m_savedPos;
        showRecord();
    }
    EditLock::releaseClient(*db, code);
}

void frmCliente::onExcluir()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db || !hasCurrent() || !m_rec.hasCurrent() || m_entry)
        return;
    const int code = currentCode();
    // Tenants and guarantors of running leases block deletion outright; a failed check is reported
    // and never treated as no block.
    switch (ClienteStore::deleteBlock(*db, code)) {
    case ClienteStore::DeleteBlock::Tenant: msgBox(ClienteStore::kMsgInquilino, MsgIcon::Information); return;
    case ClienteStore::DeleteBlock::Guarantor: msgBox(ClienteStore::kMsgFiador, MsgIcon::Information); return;
    case ClienteStore::DeleteBlock::Failed: msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical); return;
    case ClienteStore::DeleteBlock::None: break;
    }
    bool ok = false;
    // This first check only chooses the question asked; the lease check is repeated inside the
    // transaction.
    const bool leased = ClienteStore::ownsLeasedProperty(*db, code, &ok);
    if (!ok) {
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (msgBox(leased ? ClienteStore::kMsgLocado : ClienteStore::kMsgConfirma, MsgIcon::Critical, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;

    // One transaction: the links, the properties and the client go together or not at all.
    bool keepsClient = leased;
    bool done = false;
    {
        Transaction tx(*db);
        if (tx.started() && ClienteStore::removeFreeOwnerships(*db, code)) {
            // A lease made meanwhile on one of the client's properties keeps the client too.
            keepsClient = keepsClient || ClienteStore::ownsLeasedProperty(*db, code, &ok) || !ok;
            if (keepsClient) {
                // Only the removed ownership links are committed; the client row stays.
                done = tx.commit();
            } else {
                done = m_rec.deleteCurrent() && tx.commit();
            }
        }
    }
    if (!done) {
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (keepsClient) {
        msgBox(ClienteStore::kMsgExclusaoParcial, MsgIcon::Information);
        return;
    }
    // In state 9 the lookup's selected row is removed and this screen closes.
    if (m_estado == 9) {
        if (frmConsCliente* l = lookup())
            l->removeSelected();
        closeScreen();
        return;
    }
    // The next client is shown; past the end, the last one.
    m_codes.erase(m_codes.begin() + m_pos);
    if (m_pos >= int(m_codes.size()))
        m_pos = int(m_codes.size()) - 1;
    if (m_codes.empty()) {
        // The set is reset so no deleted row remains current.
        m_rec = RecordSet();
        clearForm();
    } else {
        showRecord();
    }
}

void frmCliente::onImprime()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    QString error;
    bool printed = false;
    {
        Shell::WaitCursor wait;
        ReportRequest request;
        request.templateName = QStringLiteral("propriet.rpt");
        // Selects by the context's gCdCliente, which showRecord keeps on the shown client; during
        // entry that is the counted code.
        request.selection = QStringLiteral("{CLIENTE.cd_Cliente} = ") + QString::number(ctx().gCdCliente);
        request.destination = ReportRequest::Printer;
        request.jobName = QStringLiteral("Ficha do Cliente - ") + ui->txtNome->text().trimmed();
        request.failureMessage = ClienteStore::kMsgImpressao;
        printed = printReport(*db, request, &error);
    }
    // A message from printReport takes precedence over the generic one.
    if (!printed)
        msgBox(error.isEmpty() ? ClienteStore::kMsgImpressao : error, MsgIcon::Exclamation);
}

void frmCliente::onImoveis()
{
    // The screen depends on the purchase mode read at opening; nothing opens when that screen is
    // not registered.
    const QString screen = m_intCompra ? QStringLiteral("frmInt_Compra") : QStringLiteral("frmImovel");
    if (!Shell::screenExists(screen))
        return;
    ScreenContext& c = ctx();
    // During entry the context keeps what showRecord set.
    if (hasCurrent() && !m_entry)
        c.gCdCliente = currentCode();
    // The kind is passed only to the properties screen, not to the purchase screen.
    if (!m_intCompra)
        c.gTpCliente = m_kind;
    Shell::openModal(screen, this);
    // Only the context forgets the property: this screen's mode stays as opened.
    ctx().gCdImovel = 0;
}

frmConsCliente* frmCliente::lookup() const
{
    // Null when no lookup is open or the screen found is of another type; callers check for that.
    return qobject_cast<frmConsCliente*>(Shell::find(QStringLiteral("frmConsCliente")));
}

ZORVA_REGISTER_SCREEN(frmCliente)

} // namespace zorva
