/*
 * Reads and writes the mail settings kept in the shared database under keys starting with
 * 'email.', fills message templates, and gets the SMTP password. Settings::load maps stored
 * strings to fields with defaults (port 587, STARTTLS). problems() lists what blocks sending, and
 * templateFor falls back to the built-in texts of defaultTemplate. The password never passes
 * through the database: readPassword tries a password file named in this workstation's settings
 * first, then the keychain through a blocking local event loop.
 */
#include "mail/MailSettings.h"

#include "common/Seams.h"
#include "data/SharedSettings.h"
#include "mail/MailMessage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorva::Mail {

namespace {
// Every shared key is this prefix plus a name, e.g. 'email.servidor' or
// 'email.modelo.recibo.assunto'.
const QString kPrefix = QStringLiteral("email.");
// Keychain entries are stored under this service name and keyed by the SMTP user.
const QString kKeychainService = QStringLiteral("zorva-smtp");
} // namespace

QString kindName(DocKind kind)
{
    switch (kind) {
    case DocKind::Receipt: return QStringLiteral("Recibo");
    case DocKind::OwnerStatement: return QStringLiteral("Prestação de contas");
    case DocKind::ChargeNotice: return QStringLiteral("Aviso de cobrança");
    case DocKind::IncomeTax: return QStringLiteral("Informe de rendimentos");
    }
    return {};
}

// These keys form the stored template keys, so changing one leaves texts saved under the old key
// unread by load().
QString kindKey(DocKind kind)
{
    switch (kind) {
    case DocKind::Receipt: return QStringLiteral("recibo");
    case DocKind::OwnerStatement: return QStringLiteral("prestacao");
    case DocKind::ChargeNotice: return QStringLiteral("aviso");
    case DocKind::IncomeTax: return QStringLiteral("informe");
    }
    return {};
}

QList<DocKind> allKinds()
{
    return {DocKind::Receipt, DocKind::OwnerStatement, DocKind::ChargeNotice, DocKind::IncomeTax};
}

QStringList placeholders()
{
    return {QStringLiteral("{cliente}"), QStringLiteral("{imovel}"), QStringLiteral("{mes}"), QStringLiteral("{valor}"),
            QStringLiteral("{imobiliaria}")};
}

// Scans once, left to right. A '{' followed by a known name and '}' is replaced; anything else is
// copied character by character. With values {mes: 'março'}, 'Ref. {mes} {x}' gives 'Ref. março
// {x}'. Replacements are not scanned again, so a value containing '{cliente}' stays literal.
QString fill(const QString& text, const QMap<QString, QString>& values)
{
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char('{')) {
            // The first '}' after the brace closes the name. In '{a{b}' the name is 'a{b', which
            // is not found, so '{' is copied and the scan resumes at 'a'.
            const qsizetype end = text.indexOf(QLatin1Char('}'), i);
            if (end > i) {
                const QString name = text.mid(i + 1, end - i - 1);
                const auto it = values.find(name);
                if (it != values.end()) {
                    out += it.value();
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text.at(i++);
    }
    return out;
}

Template defaultTemplate(DocKind kind)
{
    // All four defaults end with the same signature, filled with the agency name.
    const QString sign = QStringLiteral("\n\nAtenciosamente,\n{imobiliaria}\n");
    switch (kind) {
    case DocKind::Receipt:
        return {QStringLiteral("Recibo de aluguel - {imovel} - {mes}"),
                QStringLiteral("Prezado(a) {cliente},\n\nSegue em anexo o recibo do aluguel do imóvel {imovel}, "
                               "referente a {mes}, no valor de R$ {valor}.")
                    + sign};
    case DocKind::OwnerStatement:
        return {QStringLiteral("Prestação de contas - {imovel} - {mes}"),
                QStringLiteral("Prezado(a) {cliente},\n\nSegue em anexo a prestação de contas do imóvel {imovel}, "
                               "referente a {mes}, com o valor repassado de R$ {valor}.")
                    + sign};
    case DocKind::ChargeNotice:
        return {QStringLiteral("Aviso de cobrança - {imovel} - {mes}"),
                QStringLiteral("Prezado(a) {cliente},\n\nSegue em anexo o aviso de cobrança do aluguel do imóvel "
                               "{imovel}, com vencimento em {mes}, no valor de R$ {valor}, com o código Pix para "
                               "pagamento.")
                    + sign};
    case DocKind::IncomeTax:
        return {QStringLiteral("Informe de rendimentos de aluguel - {mes}"),
                QStringLiteral("Prezado(a) {cliente},\n\nSegue em anexo o informe dos aluguéis de {mes} para a sua "
                               "declaração de imposto de renda, no total de R$ {valor}.")
                    + sign};
    }
    return {};
}

Settings Settings::load(Database& db, bool* ok)
{
    Settings s;
    bool read = false;
    // ok reflects only whether the database read worked; missing keys simply take their defaults.
    const QMap<QString, QString> v = SharedSettings::values(db, kPrefix, &read);
    if (ok)
        *ok = read;
    s.host = v.value(kPrefix + QStringLiteral("servidor"));
    s.port = v.value(kPrefix + QStringLiteral("porta"), QStringLiteral("587")).toInt();
    const QString sec = v.value(kPrefix + QStringLiteral("seguranca"), QStringLiteral("starttls"));
    // Any stored value other than 'tls' or 'nenhuma', including no value at all, means STARTTLS.
    s.security = sec == QLatin1String("tls") ? Security::Tls
               : sec == QLatin1String("nenhuma") ? Security::None
                                                 : Security::StartTls;
    s.user = v.value(kPrefix + QStringLiteral("usuario"));
    s.fromName = v.value(kPrefix + QStringLiteral("remetente_nome"));
    s.fromAddress = v.value(kPrefix + QStringLiteral("remetente"));
    s.replyTo = v.value(kPrefix + QStringLiteral("responder_para"));
    // A kind gets an entry only when its subject or body key exists, and the absent half takes the
    // default text. A kind with neither key gets defaultTemplate through templateFor.
    for (DocKind k : allKinds()) {
        const QString base = kPrefix + QStringLiteral("modelo.") + kindKey(k);
        const auto subject = v.constFind(base + QStringLiteral(".assunto"));
        const auto body = v.constFind(base + QStringLiteral(".corpo"));
        if (subject != v.constEnd() || body != v.constEnd()) {
            const Template d = defaultTemplate(k);
            s.templates.insert(k, {subject != v.constEnd() ? subject.value() : d.subject,
                                   body != v.constEnd() ? body.value() : d.body});
        }
    }
    return s;
}

bool Settings::save(Database& db, QString* error) const
{
    QMap<QString, QString> v;
    // Text fields are stored trimmed, and the three security choices map back to the same strings
    // load() reads.
    v.insert(kPrefix + QStringLiteral("servidor"), host.trimmed());
    v.insert(kPrefix + QStringLiteral("porta"), QString::number(port));
    v.insert(kPrefix + QStringLiteral("seguranca"), security == Security::Tls        ? QStringLiteral("tls")
                                                    : security == Security::None ? QStringLiteral("nenhuma")
                                                                                 : QStringLiteral("starttls"));
    v.insert(kPrefix + QStringLiteral("usuario"), user.trimmed());
    v.insert(kPrefix + QStringLiteral("remetente_nome"), fromName.trimmed());
    v.insert(kPrefix + QStringLiteral("remetente"), fromAddress.trimmed());
    v.insert(kPrefix + QStringLiteral("responder_para"), replyTo.trimmed());
    for (DocKind k : allKinds()) {
        const QString base = kPrefix + QStringLiteral("modelo.") + kindKey(k);
        // templateFor supplies the default when a kind has no stored template, so such kinds
        // compare equal to the default below.
        const Template t = templateFor(k);
        const Template d = defaultTemplate(k);
        // The program's own texts are not stored, so that a later version's
        // better wording reaches the agencies that never changed them.
        v.insert(base + QStringLiteral(".assunto"), t.subject == d.subject ? QString() : t.subject);
        v.insert(base + QStringLiteral(".corpo"), t.body == d.body ? QString() : t.body);
    }
    // All keys, the template keys included, are handed over in one call.
    return SharedSettings::setValues(db, v, error);
}

QStringList Settings::problems() const
{
    QStringList p;
    // Each check adds its own line, so the user sees every problem at once. The host must be
    // non-blank and free of control characters, slashes and spaces.
    if (host.trimmed().isEmpty())
        p << QStringLiteral("Informe o servidor de e-mail (SMTP).");
    else if (hasControlChars(host) || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(' ')))
        p << QStringLiteral("O nome do servidor de e-mail é inválido.");
    // Port 0, negative values and stored text that is not a number (toInt gives 0) all end up
    // here.
    if (port < 1 || port > 65535)
        p << QStringLiteral("A porta do servidor deve ser um número de 1 a 65535.");
    if (fromAddress.trimmed().isEmpty())
        p << QStringLiteral("Informe o endereço do remetente.");
    else if (!isValidAddress(fromAddress))
        p << QStringLiteral("Remetente: ") + addressProblem(fromAddress);
    if (!replyTo.isEmpty() && !isValidAddress(replyTo))
        p << QStringLiteral("Responder para: ") + addressProblem(replyTo);
    if (hasControlChars(fromName) || hasControlChars(user))
        p << QStringLiteral("O nome do remetente e o usuário não podem ter quebras de linha.");
    // Only template subjects are checked, because they go into the Subject header while bodies go
    // out base64-encoded.
    for (DocKind k : allKinds())
        if (hasControlChars(templateFor(k).subject))
            p << QStringLiteral("O assunto de \"%1\" não pode ter quebras de linha.").arg(kindName(k));
    return p;
}

Template Settings::templateFor(DocKind kind) const
{
    // A stored template wins; otherwise the built-in one is used.
    return templates.value(kind, defaultTemplate(kind));
}

QString Settings::url() const
{
    return QStringLiteral("%1://%2:%3")
        .arg(security == Security::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host.trimmed())
        .arg(port);
}

namespace Workstation {
// Read from this workstation's settings section kSection; an empty path means none is configured.
QString passwordFile() { return readSetting(kSection, kPasswordFile, QString()); }
QString caFile() { return readSetting(kSection, kCaFile, QString()); }
void setPasswordFile(const QString& path) { writeSetting(kSection, kPasswordFile, path); }
void setCaFile(const QString& path) { writeSetting(kSection, kCaFile, path); }
} // namespace Workstation

bool readPasswordFile(const QString& path, QString* password, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
#ifdef Q_OS_UNIX
    // On Unix the file must exist, be a regular file, have no group or other permission bits at
    // all (0600 and 0400 pass, 0640 does not) and belong to the running user. On other systems
    // only the read is attempted.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(QStringLiteral("O arquivo da senha de e-mail não foi encontrado: %1").arg(path));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("O arquivo da senha de e-mail não é um arquivo comum: %1").arg(path));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail(QStringLiteral("O arquivo da senha de e-mail pode ser lido por outros usuários (%1); "
                                   "restrinja-o ao dono (chmod 600). A senha não foi usada.")
                        .arg(path));
    if (st.st_uid != ::getuid())
        return fail(QStringLiteral("O arquivo da senha de e-mail pertence a outro usuário: %1").arg(path));
#endif
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Não foi possível ler o arquivo da senha de e-mail: %1").arg(path));
    // Only the first line is the password. Trailing CR and LF are removed so files with either
    // line end work, but other spaces are kept.
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    *password = QString::fromUtf8(line);
    return true;
}

namespace {

// QtKeychain answers through its event loop; a local loop waits for it.
template <class Job>
bool runJob(Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself when finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    // Connected before start() so that a job that finishes at once still ends the loop.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // The caller can still read error() and errorString() afterwards, because the job outlives
    // this call.
    return job.error() == QKeychain::NoError;
}

} // namespace

bool readPassword(const QString& user, QString* password, QString* error)
{
    // Cleared first so that no stale text remains on any failure path.
    password->clear();
    const QString file = Workstation::passwordFile();
    // A configured password file takes precedence, and its failure is final: the keychain is not
    // tried.
    if (!file.isEmpty())
        return readPasswordFile(file, password, error);
    // An empty user means the server needs no login, so this returns true with an empty password.
    if (user.isEmpty())
        return true; // a server without authentication
    QKeychain::ReadPasswordJob job(kKeychainService);
    job.setKey(user);
    if (!runJob(job)) {
        // A missing entry gets its own message pointing to the configuration screen; other errors
        // include the keychain's own text.
        if (job.error() == QKeychain::EntryNotFound) {
            if (error)
                *error = QStringLiteral("A senha do e-mail não foi gravada nesta estação: informe-a na configuração "
                                        "de e-mail.");
        } else if (error) {
            *error = QStringLiteral("Não foi possível ler a senha do e-mail no cofre de senhas do sistema (%1). "
                                    "Numa estação sem cofre, indique um arquivo de senha legível só pelo dono.")
                         .arg(job.errorString());
        }
        return false;
    }
    *password = job.textData();
    return true;
}

bool storePassword(const QString& user, const QString& password, QString* error)
{
    // Writes under the same service and user key that readPassword reads.
    QKeychain::WritePasswordJob job(kKeychainService);
    job.setKey(user);
    job.setTextData(password);
    if (!runJob(job)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar a senha no cofre de senhas do sistema (%1).")
                         .arg(job.errorString());
        return false;
    }
    return true;
}

} // namespace zorva::Mail
