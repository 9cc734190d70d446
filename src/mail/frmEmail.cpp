/*
 * Shows and edits the mail settings: the shared server, sender and per-document templates stored
 * in the database, plus this workstation's password-file and CA-file paths. load fills the fields.
 * The subject and body boxes show one template at a time, and m_templates holds every kind's text
 * so that edits survive switching the combo. save validates through typed, checks the workstation
 * files, then writes the database settings, the workstation paths and the password in that order;
 * test saves first and sends a test message through SmtpClient. Users other than the system
 * administrator see everything read-only.
 */
#include "mail/frmEmail.h"

#include "ui_frmEmail.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "mail/MailMessage.h"
#include "mail/Outbox.h"
#include "mail/SmtpClient.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "users/UsuarioStore.h"

#include <QFileInfo>

namespace zorva {

frmEmail::frmEmail(QWidget* parent) : Screen(parent), ui(new Ui::frmEmail)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEmail"));
    setPlacedTopLeft(true);
    // Each item carries its Mail::Security value as data. load finds it with findData and typed
    // reads it back, so the list order does not matter.
    ui->cboSeguranca->addItem(QStringLiteral("STARTTLS (porta 587)"), int(Mail::Security::StartTls));
    ui->cboSeguranca->addItem(QStringLiteral("TLS desde a conexão (porta 465)"), int(Mail::Security::Tls));
    ui->cboSeguranca->addItem(QStringLiteral("Nenhuma (somente servidor na rede local)"), int(Mail::Security::None));
    for (Mail::DocKind k : Mail::allKinds())
        ui->cboModelo->addItem(Mail::kindName(k), int(k));
    ui->lblCampos->setText(QStringLiteral("Campos: ") + Mail::placeholders().join(QStringLiteral(", "))
                           + QStringLiteral(" (o nome do cliente, o imóvel, o mês ou ano, o valor e a imobiliária)."));
    ui->lblAviso->setText(QStringLiteral(
        "A senha não é gravada no banco de dados: fica no cofre de senhas desta estação. Numa estação sem cofre "
        "(servidor do envio noturno), indique um arquivo com a senha que só o seu dono possa ler (chmod 600)."));
    for (QLineEdit* box : {ui->txtServidor, ui->txtPorta, ui->txtUsuario, ui->txtSenha, ui->txtRemetenteNome,
                           ui->txtRemetente, ui->txtResponder, ui->txtAssunto, ui->txtArquivoSenha, ui->txtArquivoCA})
        Inputs::selectOnFocus(box);
    Inputs::hint(ui->txtServidor, QStringLiteral(" nome do servidor de envio, como smtp.provedor.com.br "));
    Inputs::hint(ui->txtRemetente, QStringLiteral(" endereço que aparece como remetente das mensagens "));
    Inputs::hint(ui->cmdTeste, QStringLiteral(" envia uma mensagem de teste ao endereço do remetente "));
    Inputs::hint(ui->cmdGrava, QStringLiteral(" grava a configuração de e-mail "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    // Connected after the combo is filled, so filling it does not fire this. keepTemplate must run
    // first: m_shownKind still names the kind whose text is in the boxes, and showTemplate then
    // overwrites both boxes.
    connect(ui->cboModelo, &QComboBox::currentIndexChanged, this, [this]() {
        keepTemplate();
        showTemplate();
    });
    connect(ui->cmdGrava, &QPushButton::clicked, this, [this]() {
        if (save())
            msgBox(QStringLiteral("Configuração de e-mail gravada."), MsgIcon::Information);
    });
    connect(ui->cmdTeste, &QPushButton::clicked, this, &frmEmail::test);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
    // The screen is locked for non-administrators. save checks the user type again, so hiding the
    // buttons is not the only guard.
    if (ctx().gTpUsuario != UsuarioStore::AdmSistema) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->fraServidor, ui->fraRemetente, ui->fraModelos})
            w->setEnabled(false);
        ui->cmdGrava->hide();
        ui->cmdTeste->hide();
        ui->lblAviso->setText(QStringLiteral("Somente o administrador do sistema altera a configuração de e-mail."));
    }
}

frmEmail::~frmEmail() = default;

void frmEmail::load()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    bool ok = false;
    const Mail::Settings s = Mail::Settings::load(*db, &ok);
    if (!ok) {
        msgBox(QStringLiteral("Problema na base de dados"), MsgIcon::Critical);
        return;
    }
    ui->txtServidor->setText(s.host);
    ui->txtPorta->setText(QString::number(s.port));
    ui->cboSeguranca->setCurrentIndex(ui->cboSeguranca->findData(int(s.security)));
    ui->txtUsuario->setText(s.user);
    ui->txtRemetenteNome->setText(s.fromName);
    ui->txtRemetente->setText(s.fromAddress);
    ui->txtResponder->setText(s.replyTo);
    ui->txtArquivoSenha->setText(Mail::Workstation::passwordFile());
    ui->txtArquivoCA->setText(Mail::Workstation::caFile());
    for (Mail::DocKind k : Mail::allKinds())
        m_templates.insert(k, s.templateFor(k));
    // Reset before showTemplate so that no keepTemplate can write the boxes' old text over a
    // template just loaded.
    m_shownKind = -1;
    showTemplate();
}

void frmEmail::showTemplate()
{
    const auto k = Mail::DocKind(ui->cboModelo->currentData().toInt());
    // A kind missing from m_templates falls back to its default text.
    const Mail::Template t = m_templates.value(k, Mail::defaultTemplate(k));
    ui->txtAssunto->setText(t.subject);
    ui->txtCorpo->setPlainText(t.body);
    m_shownKind = int(k);
}

void frmEmail::keepTemplate()
{
    // Nothing has been shown yet, so the boxes hold no kind's text.
    if (m_shownKind < 0)
        return;
    m_templates.insert(Mail::DocKind(m_shownKind), {ui->txtAssunto->text(), ui->txtCorpo->toPlainText()});
}

std::optional<Mail::Settings> frmEmail::typed()
{
    // Folds the visible template's edits into m_templates before they are copied into the
    // settings.
    keepTemplate();
    Mail::Settings s;
    s.host = ui->txtServidor->text().trimmed();
    bool portOk = false;
    s.port = ui->txtPorta->text().trimmed().toInt(&portOk);
    // An unreadable port such as "58a" is stored as 0 and left to the settings' problems() check
    // to judge.
    if (!portOk)
        s.port = 0;
    s.security = Mail::Security(ui->cboSeguranca->currentData().toInt());
    s.user = ui->txtUsuario->text().trimmed();
    s.fromName = ui->txtRemetenteNome->text().trimmed();
    s.fromAddress = ui->txtRemetente->text().trimmed();
    s.replyTo = ui->txtResponder->text().trimmed();
    s.templates = m_templates;
    // All problems are shown together, one per line, and save gets nothing to write.
    if (const QStringList p = s.problems(); !p.isEmpty()) {
        msgBox(p.join(QLatin1Char('\n')), MsgIcon::Exclamation);
        return std::nullopt;
    }
    return s;
}

bool frmEmail::save()
{
    Database* db = ctx().gBase;
    if (!db || ctx().gTpUsuario != UsuarioStore::AdmSistema)
        return false;
    const auto s = typed();
    if (!s)
        return false;
    // The workstation's files are checked before anything is written.
    const QString pwFile = ui->txtArquivoSenha->text().trimmed();
    // The password file is opened and read now, so a missing or unreadable file is reported before
    // anything is written. The password read here is discarded.
    if (!pwFile.isEmpty()) {
        QString pw, why;
        if (!Mail::readPasswordFile(pwFile, &pw, &why)) {
            msgBox(why, MsgIcon::Exclamation);
            ui->txtArquivoSenha->setFocus();
            return false;
        }
    }
    const QString ca = ui->txtArquivoCA->text().trimmed();
    if (!ca.isEmpty() && !QFileInfo(ca).isReadable()) {
        msgBox(QStringLiteral("O arquivo do certificado não foi encontrado ou não pode ser lido: %1").arg(ca),
               MsgIcon::Exclamation);
        ui->txtArquivoCA->setFocus();
        return false;
    }
    QString error;
    if (!s->save(*db, &error)) {
        msgBox(QStringLiteral("Problema na atualização - ") + error, MsgIcon::Exclamation);
        return false;
    }
    // Workstation paths are written only after the database save has succeeded, so a failed save
    // leaves this station's settings as they were.
    Mail::Workstation::setPasswordFile(pwFile);
    Mail::Workstation::setCaFile(ca);
    // A typed password goes to this station's password vault only when no password file is named.
    // An empty box keeps whatever is already stored.
    if (!ui->txtSenha->text().isEmpty() && pwFile.isEmpty()) {
        if (!Mail::storePassword(s->user, ui->txtSenha->text(), &error)) {
            msgBox(error + QStringLiteral("\nNuma estação sem cofre de senhas, indique um arquivo de senha."),
                   MsgIcon::Exclamation);
            return false;
        }
    }
    // Cleared on success so the password does not stay on the screen.
    ui->txtSenha->clear();
    return true;
}

void frmEmail::test()
{
    // Saving first means the test uses exactly what is on screen, read back through
    // SenderConfig::load the way a sender reads it. An invalid form sends nothing.
    if (!save())
        return;
    Database* db = ctx().gBase;
    QString error;
    const auto config = Mail::SenderConfig::load(*db, &error);
    if (!config) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    Mail::Message m;
    m.fromName = config->settings.fromName;
    m.fromAddress = config->settings.fromAddress;
    // The test goes to the sender's own address, so no client receives it.
    m.toName = config->settings.fromName;
    m.toAddress = config->settings.fromAddress;
    m.replyTo = config->settings.replyTo;
    m.subject = QStringLiteral("Teste de envio - ZORVA");
    m.body = QStringLiteral("Esta mensagem confirma que a configuração de e-mail do programa funciona.\n");
    Mail::SmtpOptions o;
    o.url = config->settings.url();
    o.startTls = config->settings.security == Mail::Security::StartTls;
    o.user = config->settings.user;
    o.password = config->password;
    o.caFile = config->caFile;
    // With SmtpClient's 30-second cap on connecting, this also gives 30 seconds to connect.
    o.timeoutSeconds = 30;
    bool ok = false;
    {
        Shell::WaitCursor wait;
        Mail::SmtpClient client(o);
        ok = client.send(m.fromAddress, m.toAddress, Mail::build(m), &error);
    }
    if (ok)
        msgBox(QStringLiteral("Mensagem de teste enviada para %1.").arg(m.toAddress), MsgIcon::Information);
    else
        msgBox(error, MsgIcon::Exclamation);
}

ZORVA_REGISTER_SCREEN(frmEmail)

} // namespace zorva
