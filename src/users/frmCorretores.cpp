/*
 * Screen of the user register. It keeps every user, ordered by code, in m_rs, and showCurrent()
 * copies the current row into the boxes and into m_code, where 0 means no user is shown. A change
 * in any box calls confere(), which enables Alterar, Imprime and Excluir unless a new user is
 * being entered. Incluir works in two presses: the first clears the form, reserves the next code
 * in m_newCode and sets m_inserting; the second checks the entry and calls UsuarioStore::insert.
 * After each write, reload() reopens m_rs on the affected user. Only a system administrator sees
 * the password, privilege and writing controls.
 */
#include "users/frmCorretores.h"

#include "ui_frmCorretores.h"

#include "common/Context.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/ListLayout.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/EditLock.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QCloseEvent>
#include <QStyle>

namespace zorva {

namespace {
// Captions the hint functions compare with a button's current text, so each hint follows the
// button's state.
const QString kNovo = QStringLiteral("&Novo");
const QString kIncluir = QStringLiteral("&Incluir");
const QString kCancela = QStringLiteral("&Cancela");
} // namespace

frmCorretores::frmCorretores(QWidget* parent) : Screen(parent), ui(new Ui::frmCorretores)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmCorretores"));
    m_backgroundHint = QStringLiteral("  ");

    // The icons come from the cache in standardIcon, so the style is asked only once per icon.
    ui->cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    ui->cmdPrev->setIcon(standardIcon(QStyle::SP_ArrowLeft));
    ui->cmdNext->setIcon(standardIcon(QStyle::SP_ArrowRight));
    ui->cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    using Inputs::hint;
    hint(ui->cmdFirst, QStringLiteral("  Posiciona no primeiro usuário do cadastro"));
    hint(ui->cmdPrev, QStringLiteral("  Posiciona no usuário anterior "));
    hint(ui->cmdLast, QStringLiteral("  Posiciona no ultimo usuário"));
    hint(ui->cmdSair, QStringLiteral(" Retorna à tela anterior  "));
    hint(ui->cmdImprime, QStringLiteral("  Imprime os dados do usuário"));
    hint(ui->cmdExcluir, QStringLiteral("  Exclui dados do usuário"), Inputs::kHintDelete);
    // The hint is worked out each time it is shown, from the button's caption at that moment.
    hint(ui->cmdAlterar, [this]() {
        return ui->cmdAlterar->text() == kCancela ? QStringLiteral(" Cancela a inclusão ")
                                                  : QStringLiteral("  Alterar dados do usuário");
    });
    hint(ui->cmdIncluir, [this]() {
        return ui->cmdIncluir->text() == kNovo ? QStringLiteral("  Para incluir mais um usuário")
                                               : QStringLiteral("  Confirma inclusão");
    });
    Inputs::hintBackground(ui->fraUsuario, QStringLiteral("  "));
    Inputs::hintBackground(ui->fraPrivilegio, QStringLiteral("  "));

    // Each of these boxes reports changes the user makes to confere().
    for (QWidget* field : {static_cast<QWidget*>(ui->txtNome), static_cast<QWidget*>(ui->txtEndereco),
                           static_cast<QWidget*>(ui->txtBairro), static_cast<QWidget*>(ui->txtFone),
                           static_cast<QWidget*>(ui->txtDtAdmissao), static_cast<QWidget*>(ui->txtSenha1),
                           static_cast<QWidget*>(ui->cboUsuario), static_cast<QWidget*>(ui->optPriv_0),
                           static_cast<QWidget*>(ui->optPriv_1)})
        Inputs::onUserChange(field, [this]() { confere(); });

    connect(ui->cmdFirst, &QPushButton::clicked, this, [this]() { navigate(int(Inputs::NavMove::First)); });
    connect(ui->cmdPrev, &QPushButton::clicked, this, [this]() { navigate(int(Inputs::NavMove::Previous)); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [this]() { navigate(int(Inputs::NavMove::Next)); });
    connect(ui->cmdLast, &QPushButton::clicked, this, [this]() { navigate(int(Inputs::NavMove::Last)); });
    connect(ui->cmdIncluir, &QPushButton::clicked, this, &frmCorretores::onIncluir);
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmCorretores::onAlterar);
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmCorretores::onExcluir);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmCorretores::onImprime);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // Loading at construction opens the screen on the first user.
    load();
}

frmCorretores::~frmCorretores() = default;


void frmCorretores::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    Shell::setHint(QStringLiteral("  "));
}

void frmCorretores::load()
{
    // Read from the context that frmSenha filled at login.
    m_admin = ctx().gTpUsuario == UsuarioStore::AdmSistema;
    for (const auto& t : UsuarioStore::typeList(m_admin))
        ui->cboUsuario->addItem(t.first, t.second);
    // No type is selected until a record is shown.
    ui->cboUsuario->setCurrentIndex(-1);

    // Passwords and privileges are the system administrator's business.
    ui->txtSenha1->setVisible(m_admin);
    ui->txtSenha1->setEnabled(m_admin);
    ui->lblSenha->setVisible(m_admin);
    ui->fraPrivilegio->setEnabled(m_admin);
    // For anyone but a system administrator the writing buttons are hidden, not just disabled.
    if (!m_admin)
        for (QWidget* w : {static_cast<QWidget*>(ui->cmdExcluir), static_cast<QWidget*>(ui->cmdAlterar),
                           static_cast<QWidget*>(ui->cmdIncluir)})
            w->setVisible(false);
    setWritingControls({ui->cmdExcluir, ui->cmdAlterar, ui->cmdIncluir});

    Database* db = ctx().gBase;
    if (db) {
        m_rs = UsuarioStore::openAll(*db);
        if (!m_rs.isValid())
            msgBox(UsuarioStore::kMsgLeitura, MsgIcon::Critical);
    }
    // The user frame is enabled only when the register holds at least one user.
    if (m_rs.isValid() && !m_rs.isEmpty())
        ui->fraUsuario->setEnabled(true);
    // On an empty or unread set, showCurrent() finds no current row and shows an empty form with
    // m_code 0.
    m_rs.moveFirst();
    showCurrent();
    // Nothing has been edited yet, so there is nothing to change.
    ui->cmdAlterar->setEnabled(false);
}

void frmCorretores::reload(int code)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    m_rs = UsuarioStore::openAll(*db);
    // A code that is not found (e.g. 0 after a delete) leaves the first user current.
    if (!m_rs.findFirst(QStringLiteral("cd_Usuario"), code))
        m_rs.moveFirst();
}

// Empty boxes with the defaults of a new user; nothing to change, print or delete.
void frmCorretores::clearForm()
{
    ui->lblCodigo->clear();
    ui->txtNome->clear();
    ui->txtEndereco->clear();
    ui->txtBairro->clear();
    ui->txtFone->clear();
    // A new user's admission date defaults to today.
    ui->txtDtAdmissao->setText(formatDate(today()));
    ui->cboUsuario->setCurrentIndex(-1);
    ui->optPriv_0->setChecked(true);
    ui->cmdAlterar->setEnabled(false);
    ui->cmdImprime->setEnabled(false);
    ui->cmdExcluir->setEnabled(false);
}

void frmCorretores::showCurrent()
{
    // The password box is always emptied; a stored password is never shown.
    ui->txtSenha1->clear();
    if (!m_rs.hasCurrent()) {
        m_code = 0;
        clearForm();
        return;
    }
    m_code = m_rs.intValue(QStringLiteral("cd_Usuario"));
    ui->lblCodigo->setText(QString::number(m_code));
    ui->txtNome->setText(m_rs.text(QStringLiteral("nm_Usuario")));
    ui->txtEndereco->setText(m_rs.text(QStringLiteral("de_endereco")));
    ui->txtBairro->setText(m_rs.text(QStringLiteral("de_bairro")));
    ui->txtFone->setText(m_rs.text(QStringLiteral("nu_fone")));
    ui->txtDtAdmissao->setText(m_rs.text(QStringLiteral("dt_admissao")));
    // Privilege 0 selects the first option; any other value selects the Consulta option.
    if (m_rs.intValue(QStringLiteral("cd_Privilegio")) == 0)
        ui->optPriv_0->setChecked(true);
    else
        ui->optPriv_1->setChecked(true);
    // findData gives -1 for a type missing from the list, so a non-administrator viewing a type-4
    // user sees an empty type box, because typeList(false) has no "Adm. Sistema".
    ui->cboUsuario->setCurrentIndex(ui->cboUsuario->findData(m_rs.intValue(QStringLiteral("tp_Usuario"))));
}

void frmCorretores::confere()
{
    // While a new user is being entered, the buttons stay as clearForm() left them.
    if (m_inserting)
        return;
    ui->cmdAlterar->setEnabled(true);
    ui->cmdImprime->setEnabled(true);
    ui->cmdExcluir->setEnabled(true);
}

UsuarioStore::Fields frmCorretores::fields() const
{
    UsuarioStore::Fields f;
    f.nome = ui->txtNome->text();
    f.endereco = ui->txtEndereco->text();
    f.bairro = ui->txtBairro->text();
    f.fone = ui->txtFone->text();
    // Text that cannot be parsed gives an invalid QDate, which UsuarioStore stores as NULL.
    f.admissao = parseTypedDate(ui->txtDtAdmissao->text()).value_or(QDate());
    f.senha = ui->txtSenha1->text();
    // With no type chosen, tipo is 0; checkNameAndType() refuses that case separately.
    f.tipo = ui->cboUsuario->currentIndex() >= 0 ? ui->cboUsuario->currentData().toInt() : 0;
    f.privilegio = ui->optPriv_1->isChecked() ? UsuarioStore::Consulta : UsuarioStore::Atualizacao;
    return f;
}

bool frmCorretores::checkDate()
{
    if (isDate(ui->txtDtAdmissao->text()))
        return true;
    msgBox(UsuarioStore::kMsgDataAdmissao, MsgIcon::Exclamation);
    ui->txtDtAdmissao->setFocus();
    return false;
}

bool frmCorretores::checkPassword(bool beforeNovo)
{
    // The box only ever holds a new password: empty keeps the stored one,
    // which a new user does not have.
    if (!ui->txtSenha1->text().isEmpty())
        return true;
    Database* db = ctx().gBase;
    // When changing an existing user who has a stored password, an empty box is accepted and the
    // stored password is kept.
    if (!m_inserting && m_code != 0 && db && UsuarioStore::hasPassword(*db, m_code))
        return true;
    // "&Novo" with no user shown has no password to look at.
    if (beforeNovo && m_code == 0)
        return true;
    msgBox(UsuarioStore::kMsgSenha, MsgIcon::Exclamation);
    if (ui->txtSenha1->isVisible())
        ui->txtSenha1->setFocus();
    return false;
}

bool frmCorretores::checkNameAndType()
{
    if (ui->txtNome->text().trimmed().isEmpty()) {
        msgBox(UsuarioStore::kMsgNome, MsgIcon::Exclamation);
        ui->txtNome->setFocus();
        return false;
    }
    if (ui->cboUsuario->currentIndex() < 0) {
        msgBox(UsuarioStore::kMsgTipo, MsgIcon::Exclamation);
        ui->cboUsuario->setFocus();
        return false;
    }
    return true;
}

void frmCorretores::navigate(int move)
{
    // With no users there is nothing to move through.
    if (!m_rs.isValid() || m_rs.isEmpty())
        return;
    // The form is refreshed only when the move succeeded.
    if (Inputs::navigate(m_rs, Inputs::NavMove(move), Inputs::NavVariant::Plain, {}))
        showCurrent();
}

void frmCorretores::onIncluir()
{
    // Only a system administrator who may change data manages users.
    if (!mayWrite() || !m_admin)
        return;
    // On the first press (not yet inserting), the shown user's date and password are checked with
    // beforeNovo true. On the second press m_inserting is true, so only a typed password passes.
    if (!checkDate() || !checkPassword(!m_inserting))
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    if (!m_inserting) {
        m_inserting = true;
        ui->cmdIncluir->setText(kIncluir);
        ui->txtSenha1->clear();
        clearForm();
        ui->fraUsuario->setEnabled(true);
        ui->txtNome->setFocus();
        // The shown code is only a proposal; insert() may use a larger one if another workstation
        // has taken it.
        m_newCode = UsuarioStore::nextCode(*db);
        ui->lblCodigo->setText(QString::number(m_newCode));
        return;
    }
    const UsuarioStore::Fields f = fields();
    // An administrator with the consult-only privilege is refused before the name and type are
    // checked.
    if (f.tipo == UsuarioStore::AdmSistema && f.privilegio == UsuarioStore::Consulta) {
        msgBox(UsuarioStore::kMsgAdmTotal, MsgIcon::Exclamation);
        return;
    }
    if (!checkNameAndType())
        return;
    // Starts as the proposed code and is replaced by the code insert() actually used.
    int used = m_newCode;
    const UsuarioStore::Result r = UsuarioStore::insert(*db, m_newCode, f, &used);
    if (r != UsuarioStore::Result::Ok) {
        // The entry stays as typed, so that the user may try again.
        msgBox(r == UsuarioStore::Result::NoPassword ? UsuarioStore::kMsgSenha : UsuarioStore::kMsgErro,
               MsgIcon::Critical);
        return;
    }
    m_inserting = false;
    ui->cmdIncluir->setText(kNovo);
    // Reloading on `used` shows the new user even when its code differs from the one displayed.
    reload(used);
    showCurrent();
    ui->cmdAlterar->setEnabled(false);
    msgBox(UsuarioStore::kMsgSucesso, MsgIcon::Information);
    // With m_inserting now false, confere() enables Alterar, Imprime and Excluir for the new user.
    confere();
}

void frmCorretores::onAlterar()
{
    // Only a system administrator who may change data manages users.
    if (!mayWrite() || !m_admin)
        return;
    Database* db = ctx().gBase;
    // With no user shown (m_code 0), there is nothing to change.
    if (!db || m_code == 0)
        return;
    const UsuarioStore::Fields f = fields();
    if (f.tipo == UsuarioStore::AdmSistema && f.privilegio == UsuarioStore::Consulta) {
        msgBox(UsuarioStore::kMsgAdmTotal, MsgIcon::Exclamation);
        return;
    }
    if (!checkDate() || !checkPassword(false) || !checkNameAndType())
        return;
    // Copied first, because reload() and showCurrent() rewrite m_code.
    const int code = m_code;
    // The logged-in user's code is passed as the holder of the edit lock.
    switch (UsuarioStore::update(*db, code, f, ctx().gCdUsuario)) {
    case UsuarioStore::Result::Ok:
        ui->cmdAlterar->setEnabled(false);
        reload(code);
        showCurrent();
        msgBox(UsuarioStore::kMsgSucesso, MsgIcon::Information);
        return;
    // On any refusal the typed entry stays on screen, so it can be sent again.
    case UsuarioStore::Result::LockRefused: msgBox(EditLock::kMsgCliente, MsgIcon::Critical); return;
    case UsuarioStore::Result::LastAdmin: msgBox(UsuarioStore::kMsgUltimoAdmAlteracao, MsgIcon::Critical); return;
    case UsuarioStore::Result::NoPassword: msgBox(UsuarioStore::kMsgSenha, MsgIcon::Exclamation); return;
    case UsuarioStore::Result::Failed: msgBox(UsuarioStore::kMsgErro, MsgIcon::Critical); return;
    }
}

void frmCorretores::onExcluir()
{
    // Only a system administrator who may change data manages users.
    if (!mayWrite() || !m_admin)
        return;
    Database* db = ctx().gBase;
    if (!db || m_code == 0)
        return;
    if (msgBox(UsuarioStore::kMsgConfirmaExclusao, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    switch (UsuarioStore::remove(*db, m_code)) {
    case UsuarioStore::Result::Ok:
        msgBox(UsuarioStore::kMsgExcluido, MsgIcon::Information);
        // reload(0) and then moveFirst() leave the first user current after the delete.
        reload(0);
        m_rs.moveFirst();
        showCurrent();
        return;
    case UsuarioStore::Result::LastAdmin: msgBox(UsuarioStore::kMsgUltimoAdmExclusao, MsgIcon::Critical); return;
    default: msgBox(UsuarioStore::kMsgErro, MsgIcon::Critical); return;
    }
}

void frmCorretores::onImprime()
{
    Shell::WaitCursor wait;
    const QString title = QStringLiteral("Cadastro de Usuário");
    // The boxes are printed as they are shown, edits included; password, type and privilege are
    // not printed.
    printDocument(title + QStringLiteral(" - ") + ui->txtNome->text().trimmed(), [&](PagePrinter& p) {
        printRecordSheet(p, title,
                         {{QStringLiteral("Nome"), ui->txtNome->text()},
                          {QStringLiteral("Endereço"), ui->txtEndereco->text()},
                          {QStringLiteral("Bairro"), ui->txtBairro->text()},
                          {QStringLiteral("Fone"), ui->txtFone->text()},
                          {QStringLiteral("Data de admissão"), ui->txtDtAdmissao->text()}});
    });
}

ZORVA_REGISTER_SCREEN(frmCorretores)

} // namespace zorva
