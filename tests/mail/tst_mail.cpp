// zorva-test: both engines
// E-mail: the message checks and MIME text, the outbox on both engines, and
// sending to a real SMTP server (aiosmtpd) with STARTTLS, authentication
// and a self-signed certificate, in process and through `zorva --send-pending`.
#include "MailFixture.h"
#include "../charges/NoticeFixture.h"

#include "data/Database.h"
#include "data/RecordSet.h"
#include "mail/MailDocuments.h"
#include "mail/MailMessage.h"
#include "mail/MailSettings.h"
#include "mail/Outbox.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QSet>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Receipt subject used by configure() below. The {mes} placeholder is filled at queue time, and
// the en dash, accents and check mark make the header need encoding; receiptArrivesIntact expects
// it back from the server as written, with {mes} replaced by 09/2026.
const QString kSubject = QStringLiteral("Recibo de aluguel – São José, ação nº {mes} ✓ çãõéíú");

// Mail settings pointing at the test server, with the password in an
// owner-only file and the server's certificate as the CA file.
bool configure(Database& db, const SmtpServer& server, const QString& folder)
{
    // Settings for the local test server. StartTls and the server's own port and user make the
    // sender upgrade a plain connection and authenticate. The Receipt template's body uses
    // {cliente}, {mes} and {valor} and ends in non-ASCII text, which receiptArrivesIntact looks
    // for in the delivered body.
    Mail::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port;
    s.security = Mail::Security::StartTls;
    s.user = server.user;
    s.fromName = QStringLiteral("Imobiliária Ilha Bela");
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    s.replyTo = QStringLiteral("atendimento@ilhabela.com.br");
    s.templates.insert(Mail::DocKind::Receipt, {kSubject, QStringLiteral("Olá {cliente},\nsegue o recibo de {mes}: R$ {valor}.\nAções e emoções.")});
    QString error;
    // Settings go to the database before the workstation files are written. On failure the error
    // is logged and false makes the caller's QVERIFY fail, with no password file left behind.
    if (!s.save(db, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // The password gets a trailing newline. passwordFileMustBeOwnerOnly shows readPasswordFile
    // returns the text without it.
    const QString pw = folder + QStringLiteral("/senha-smtp");
    QFile f(pw);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(server.password.toUtf8() + "\n");
    f.close();
    // Owner read/write only. Any group or other bit makes readPasswordFile refuse the file, which
    // serverDownThenUp later relies on by widening these very permissions.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Both paths are held as workstation settings, not in the shared database. serverDownThenUp
    // reads passwordFile() back to hand the same path to the child program.
    Mail::Workstation::setPasswordFile(pw);
    Mail::Workstation::setCaFile(server.cert);
    return true;
}

// Takes a QVariant so a test can store any value, including an address that fails validation,
// straight into the client row. Returns whether the UPDATE ran.
bool setEmail(Database& db, int client, const QVariant& address)
{
    return db.exec(Sql("UPDATE CLIENTE SET de_Email = ? WHERE cd_Cliente = ?", {address, client}));
}

// Reads the outbox row's state code so tests can compare it with Mail::State values.
int stateOf(Database& db, int id)
{
    return db.scalar(Sql("SELECT cd_Estado FROM EMAIL_SAIDA WHERE cd_Envio = ?", {id})).toInt();
}

// Runs the real program with this test's workstation settings.
int runProgram(const QStringList& args, const QString& home, const QString& passwordFile, const QString& caFile,
               QString* err = nullptr, QProcess* detached = nullptr)
{
    // The workstation settings are written as an INI file under home/cfg. XDG_CONFIG_HOME is set
    // to cfg below, so the child looks up its settings there and not in the real user's
    // configuration.
    const QString cfg = home + QStringLiteral("/cfg");
    {
        // The inner scope ends the QSettings object, and with it the file, before the child
        // process starts. The explicit sync makes the write happen at that point too.
        QSettings s(cfg + QStringLiteral("/vrl/vrl.conf"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Email/ArquivoSenha"), passwordFile);
        s.setValue(QStringLiteral("Email/ArquivoCA"), caFile);
        s.sync();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg);
    // The child does not inherit the test's choice of Qt platform plugin.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess local;
    // With a caller-supplied QProcess the child is only started and 0 is returned at once. The
    // caller then waits and reads its output, which lets two senders run at the same time.
    QProcess* p = detached ? detached : &local;
    p->setProcessEnvironment(env);
    // The program under test is whatever ZORVA_TEST_BIN names.
    p->start(qEnvironmentVariable("ZORVA_TEST_BIN"), args);
    if (detached)
        return 0;
    // Returns -1 if the child has not finished within 120 seconds. Otherwise it returns the
    // child's exit code, with stderr followed by stdout copied into err when asked.
    if (!p->waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromLocal8Bit(p->readAllStandardError() + p->readAllStandardOutput());
    return p->exitCode();
}

} // namespace

// Tests for address checks, header encoding, templates, password files and the outbox's
// claim/back-off rules, then for real delivery through SmtpServer, in process and through the
// program binary. Each database test skips when TempDb reports PostgreSQL unavailable, and each
// sets up a SeamGuard before its database.
class TstMail : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void headerInjectionRefused();
    void encodedWords();
    void passwordFileMustBeOwnerOnly();
    void templates();
    void outboxTakesOnce();
    void backoff();
    void resendQueuesACopy();
    void clientWithoutAddressIsListed();
    void claimsInBatches();
    void noticesAndIncomeTaxQueued();
    void receiptArrivesIntact();
    void refusedRecipientStaysQueued();
    void serverDownThenUp();
    void twoSendersSendEachOnce();
};

// One row per address shape. The refused rows cover line breaks (CRLF and bare LF), tab, NUL,
// angle brackets, a comma-joined pair, a dot right before the @, a dotless domain and a non-ASCII
// local part.
void TstMail::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("simples") << "fulano@ilhabela.com.br" << true;
    QTest::newRow("pontos e mais") << "ana.maria+recibos@mail.example.org" << true;
    QTest::newRow("sem arroba") << "fulano.ilhabela.com.br" << false;
    QTest::newRow("duas arrobas") << "a@b@c.com" << false;
    QTest::newRow("sem domínio") << "fulano@" << false;
    QTest::newRow("domínio sem ponto") << "fulano@localhost" << false;
    QTest::newRow("espaço") << "ful ano@x.com" << false;
    QTest::newRow("quebra de linha") << "a@b.com\r\nBcc: todos@x.com" << false;
    QTest::newRow("só LF") << "a@b.com\nBcc: todos@x.com" << false;
    QTest::newRow("tab") << "a@b.com\tx" << false;
    QTest::newRow("NUL") << QStringLiteral("a@b.com") + QChar(0) << false;
    QTest::newRow("ângulo") << "<a@b.com>" << false;
    QTest::newRow("vírgula") << "a@b.com,c@d.com" << false;
    QTest::newRow("ponto no fim") << "a.@b.com" << false;
    QTest::newRow("acento") << "joão@b.com" << false;
}

void TstMail::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(Mail::isValidAddress(address), valid);
}

// Checks that CR or LF in the name, address or subject is refused at two levels: by
// Outbox::enqueue for a whole batch, and by check() and build() on a single Message.
void TstMail::headerInjectionRefused()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    Mail::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    Mail::Outgoing good;
    good.name = QStringLiteral("Fernanda Lima");
    good.address = QStringLiteral("fernanda@exemplo.com.br");
    good.subject = QStringLiteral("Recibo");
    good.body = QStringLiteral("Linha 1\nLinha 2\n"); // line breaks in the body are fine
    // Each bad case changes one field of the good message, so the refusal can only come from that
    // field. The last case has a bare CR with no LF.
    const struct {
        const char* what;
        QString name, address, subject;
    } bad[] = {
        {"address", good.name, QStringLiteral("fernanda@exemplo.com.br\r\nBcc: lista@outro.com"), good.subject},
        {"name", QStringLiteral("Fernanda\r\nBcc: lista@outro.com"), good.address, good.subject},
        {"subject", good.name, good.address, QStringLiteral("Recibo\nBcc: lista@outro.com")},
        {"name with CR", QStringLiteral("Fernanda\rX"), good.address, good.subject},
    };
    for (const auto& b : bad) {
        // The bad message goes second in a batch whose first message is valid. A count of zero
        // afterwards shows enqueue writes all of a batch or none of it.
        Mail::Outgoing o = good;
        o.name = b.name;
        o.address = b.address;
        o.subject = b.subject;
        QString error;
        // Refused with the good message in the same batch: nothing is written.
        QVERIFY2(!Mail::Outbox::enqueue(t.db, {good, o}, s, &error), b.what);
        QVERIFY2(!error.isEmpty(), b.what);
        QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA")), 0);
        // The MIME builder refuses it too.
        Mail::Message m;
        m.fromAddress = s.fromAddress;
        m.toName = o.name;
        m.toAddress = o.address;
        m.subject = o.subject;
        // check() reports the problem and build() yields empty bytes rather than a message with
        // the line break in it.
        QVERIFY(!Mail::check(m).isEmpty());
        QVERIFY(Mail::build(m).isEmpty());
    }
    QString error;
    // The same good message alone is accepted, so the earlier refusals came from the bad fields
    // and not from the settings. The body's line breaks are allowed.
    QVERIFY2(Mail::Outbox::enqueue(t.db, {good}, s, &error), qPrintable(error));
    QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA")), 1);
    // A sender address with a line break is a settings problem.
    s.fromName = QStringLiteral("Imobiliária\nBcc: x@y.com");
    QVERIFY(!s.problems().isEmpty());
}

// The subject has 40 copies of ç (two UTF-8 bytes each) and an emoji (four bytes). The encoded
// header must therefore be split into several base64 encoded-words, each within the 75-character
// limit of RFC 2047.
void TstMail::encodedWords()
{
    const QString subject = QStringLiteral("Prestação de contas – ") + QString(40, QChar(0x00e7)) + QStringLiteral(" 😀 fim");
    const QByteArray enc = Mail::encodeHeaderText(subject);
    QString decoded;
    // Folded lines are separated by '\n'. trimmed() drops the folding whitespace before each word
    // is inspected.
    for (const QByteArray& line : enc.split('\n')) {
        const QByteArray w = line.trimmed();
        QVERIFY2(w.size() <= 75, w.constData());
        QVERIFY(w.startsWith("=?UTF-8?B?") && w.endsWith("?="));
        // Each word is whole UTF-8 on its own.
        const QByteArray bytes = QByteArray::fromBase64(w.mid(10, w.size() - 12));
        const QString part = QString::fromUtf8(bytes);
        QCOMPARE(part.toUtf8(), bytes);
        decoded += part;
    }
    QCOMPARE(decoded, subject);
    // Plain ASCII text comes back unchanged, with no encoded-word wrapper.
    QCOMPARE(Mail::encodeHeaderText(QStringLiteral("Recibo 09/2026")), QByteArray("Recibo 09/2026"));
    // The display name is quoted and its inner quotes backslash-escaped, followed by the address
    // in angle brackets.
    QCOMPARE(Mail::mailbox(QStringLiteral("Ana \"Bia\" Souza"), QStringLiteral("a@b.com")),
             QByteArray("\"Ana \\\"Bia\\\" Souza\" <a@b.com>"));
}

// A password file is accepted with owner read (and optionally write) only. Adding group read,
// other read or other write makes readPasswordFile fail with a message naming chmod 600 and leaves
// the password empty.
void TstMail::passwordFileMustBeOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("senha"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("segredo\n");
    f.close();
    const struct {
        QFile::Permissions perms;
        bool ok;
    } cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, true},
        {QFile::ReadOwner, true},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, false},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther, false},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, false},
    };
    for (const auto& c : cases) {
        // The same file is reused for every case, and each iteration sets its permissions outright
        // rather than adding to the previous ones.
        QVERIFY(QFile::setPermissions(path, c.perms));
        QString pw, error;
        QCOMPARE(Mail::readPasswordFile(path, &pw, &error), c.ok);
        if (c.ok)
            QCOMPARE(pw, QStringLiteral("segredo"));
        else
            QVERIFY2(error.contains(QStringLiteral("chmod 600")) && pw.isEmpty(), qPrintable(error));
    }
    QString pw, error;
    // A missing path and a directory are both refused.
    QVERIFY(!Mail::readPasswordFile(dir.filePath(QStringLiteral("nenhum")), &pw, &error));
    QVERIFY(!Mail::readPasswordFile(dir.path(), &pw, &error)); // a folder
}

// fill() substitutes in a single pass. The value "Ana {mes}" inserted for {cliente} is not
// expanded again, even though mes has a value, and an unknown placeholder like {desconhecido} is
// left as written.
void TstMail::templates()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QCOMPARE(Mail::fill(QStringLiteral("{cliente} - {mes} - {valor} {desconhecido}"),
                        {{QStringLiteral("cliente"), QStringLiteral("Ana {mes}")},
                         {QStringLiteral("mes"), QStringLiteral("09/2026")},
                         {QStringLiteral("valor"), QStringLiteral("1.000,00")}}),
             QStringLiteral("Ana {mes} - 09/2026 - 1.000,00 {desconhecido}"));
    // Round trip through the database. Implicit TLS on 465 yields an smtps URL, and a kind with no
    // saved template (Receipt) falls back to defaultTemplate.
    Mail::Settings s;
    s.host = QStringLiteral("smtp.ilhabela.com.br");
    s.port = 465;
    s.security = Mail::Security::Tls;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    s.templates.insert(Mail::DocKind::OwnerStatement, {QStringLiteral("Prestação {mes}"), QStringLiteral("Corpo próprio")});
    QString error;
    QVERIFY2(s.save(t.db, &error), qPrintable(error));
    const Mail::Settings r = Mail::Settings::load(t.db);
    QCOMPARE(r.host, s.host);
    QCOMPARE(r.port, 465);
    QCOMPARE(int(r.security), int(Mail::Security::Tls));
    QCOMPARE(r.url(), QStringLiteral("smtps://smtp.ilhabela.com.br:465"));
    QCOMPARE(r.templateFor(Mail::DocKind::OwnerStatement).subject, QStringLiteral("Prestação {mes}"));
    QCOMPARE(r.templateFor(Mail::DocKind::Receipt).subject, Mail::defaultTemplate(Mail::DocKind::Receipt).subject);
    // No password ever reaches the shared settings.
    QCOMPARE(t.count(QStringLiteral("CONFIGURACAO"), Sql("LOWER(de_Chave) LIKE '%senha%'")), 0);
}

// Exercises the outbox row lifecycle. Claims are exclusive, a sent row is never claimed again, a
// stale claim can be taken over, a late failure report from the old holder is ignored, and a
// failure returns the row to the queue after a back-off.
void TstMail::outboxTakesOnce()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    Mail::Settings s;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    QVector<Mail::Outgoing> batch;
    for (int i = 0; i < 3; ++i) {
        Mail::Outgoing o;
        o.name = QStringLiteral("Cliente %1").arg(i);
        o.address = QStringLiteral("c%1@exemplo.com.br").arg(i);
        o.subject = QStringLiteral("Assunto");
        o.pdf = QByteArray("%PDF-1.4 bytes ") + QByteArray::number(i);
        o.attachmentName = QStringLiteral("a.pdf");
        batch << o;
    }
    QVector<int> ids;
    QString error;
    QVERIFY2(Mail::Outbox::enqueue(t.db, batch, s, &error, &ids), qPrintable(error));
    QCOMPARE(ids.size(), 3);
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 3);
    // One second ahead of the clock, so rows just enqueued count as due.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(1);
    QCOMPARE(Mail::Outbox::due(t.db, now, 0)->size(), 3);
    // Two senders race for the same message: one gets it.
    QVERIFY(Mail::Outbox::claim(t.db, ids[0], QStringLiteral("A"), now));
    QVERIFY(!Mail::Outbox::claim(t.db, ids[0], QStringLiteral("B"), now));
    // A row being sent is no longer due, which the count of 2 right after confirms.
    QCOMPARE(stateOf(t.db, ids[0]), int(Mail::State::Sending));
    QCOMPARE(Mail::Outbox::due(t.db, now, 0)->size(), 2);
    // Sent: never due again, whatever the time.
    QVERIFY(Mail::Outbox::markSent(t.db, ids[0], now));
    QVERIFY(!Mail::Outbox::claim(t.db, ids[0], QStringLiteral("B"), now.addDays(30)));
    QVERIFY(!Mail::Outbox::due(t.db, now.addDays(30), 0)->contains(ids[0]));
    // A sender that died holding a message: taken again only once it is stale.
    QVERIFY(Mail::Outbox::claim(t.db, ids[1], QStringLiteral("morto"), now));
    // Takeover is allowed only after kStaleMinutes. At one minute short of it the claim fails; at
    // one minute past it B gets the row.
    QVERIFY(!Mail::Outbox::claim(t.db, ids[1], QStringLiteral("B"), now.addSecs(60 * (Mail::kStaleMinutes - 1))));
    QVERIFY(Mail::Outbox::claim(t.db, ids[1], QStringLiteral("B"), now.addSecs(60 * (Mail::kStaleMinutes + 1))));
    // The dead sender's late failure report does not undo B's claim.
    QVERIFY(Mail::Outbox::markFailed(t.db, ids[1], QStringLiteral("morto"), QStringLiteral("x"), now));
    QCOMPARE(stateOf(t.db, ids[1]), int(Mail::State::Sending));
    QCOMPARE(t.db.scalar(Sql("SELECT qt_Tentativas FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ids[1]})).toInt(), 2);
    // A failure: back to the queue with the error, not due before the back-off.
    QVERIFY(Mail::Outbox::claim(t.db, ids[2], QStringLiteral("A"), now));
    // After the first attempt fails, backoffMinutes(1) is 1 minute. So the row is not due 30
    // seconds later but is due after 61.
    QVERIFY(Mail::Outbox::markFailed(t.db, ids[2], QStringLiteral("A"), QStringLiteral("Servidor inacessível"), now));
    QCOMPARE(stateOf(t.db, ids[2]), int(Mail::State::Queued));
    QVERIFY(!Mail::Outbox::due(t.db, now.addSecs(30), 0)->contains(ids[2]));
    QVERIFY(Mail::Outbox::due(t.db, now.addSecs(61), 0)->contains(ids[2]));
    const auto list = Mail::Outbox::list(t.db, false);
    QVERIFY(list);
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->first().id, ids[2]); // newest first
    QCOMPARE(list->first().error, QStringLiteral("Servidor inacessível"));
    // With the flag set, list leaves out the sent row: ids[1] (Sending) and ids[2] (Queued)
    // remain.
    QCOMPARE(Mail::Outbox::list(t.db, true)->size(), 2);
}

void TstMail::backoff()
{
    // Back-off in minutes by attempt count. It is 1 for 0 and 1 attempts, then doubles (2^(n-1))
    // up to 128 at n = 8. At n = 9 the doubling would give 256, so it is capped at 240, which
    // holds from then on.
    const int expected[] = {1, 1, 2, 4, 8, 16, 32, 64, 128, 240, 240};
    for (int n = 0; n < 11; ++n)
        QCOMPARE(Mail::backoffMinutes(n), expected[n]);
}

// resend acts differently by state. A sent message is left as Sent and a new queued copy with the
// same attachment is added. A failed, queued message has its wait cleared in place. An unknown id
// is refused.
void TstMail::resendQueuesACopy()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    Mail::Settings s;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    Mail::Outgoing o;
    o.name = QStringLiteral("Ana");
    o.address = QStringLiteral("ana@exemplo.com.br");
    o.subject = QStringLiteral("Assunto");
    o.pdf = QByteArray("%PDF-1.4 conteúdo");
    o.attachmentName = QStringLiteral("a.pdf");
    QVector<int> ids;
    QVERIFY(Mail::Outbox::enqueue(t.db, {o, o}, s, nullptr, &ids));
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(1);
    QVERIFY(Mail::Outbox::claim(t.db, ids[0], QStringLiteral("A"), now));
    QVERIFY(Mail::Outbox::markSent(t.db, ids[0], now));
    int copy = 0;
    QString error;
    QVERIFY2(Mail::Outbox::resend(t.db, ids[0], &error, &copy), qPrintable(error));
    QVERIFY(copy != ids[0] && copy != ids[1]);
    QCOMPARE(stateOf(t.db, ids[0]), int(Mail::State::Sent)); // the sent one stays as it was
    QCOMPARE(stateOf(t.db, copy), int(Mail::State::Queued));
    QCOMPARE(t.db.scalar(Sql("SELECT de_Anexo FROM EMAIL_SAIDA WHERE cd_Envio = ?", {copy})).toString(),
             t.db.scalar(Sql("SELECT de_Anexo FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ids[0]})).toString());
    // A queued message that failed is due at once after "Reenviar".
    QVERIFY(Mail::Outbox::claim(t.db, ids[1], QStringLiteral("A"), now));
    // The failure is recorded an hour ahead, so without resend the row would still be waiting at
    // now + 5 s.
    QVERIFY(Mail::Outbox::markFailed(t.db, ids[1], QStringLiteral("A"), QStringLiteral("x"), now.addSecs(3600)));
    QVERIFY(!Mail::Outbox::due(t.db, now.addSecs(5), 0)->contains(ids[1]));
    QVERIFY(Mail::Outbox::resend(t.db, ids[1], &error));
    QVERIFY(Mail::Outbox::due(t.db, QDateTime::currentDateTimeUtc().addSecs(1), 0)->contains(ids[1]));
    QVERIFY(!Mail::Outbox::resend(t.db, 9999, &error));
}

// queueStoredRecibos with the last argument 0 sends receipts to the tenant (client 9), and with 1
// sends statements to the owner (client 7). A client whose stored address fails validation is
// named in missing rather than queued.
void TstMail::clientWithoutAddressIsListed()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedPagamentos(t.db));
    QVERIFY(setEmail(t.db, 7, QStringLiteral("carlos@exemplo.com.br")));
    // An address with no @ is treated like no address at all.
    QVERIFY(setEmail(t.db, 9, QStringLiteral("fernanda sem arroba"))); // typed wrong elsewhere
    Mail::Settings s;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    const QVector<Mail::InstalmentKey> keys{{2, 1, 4}, {2, 1, 5}};
    // Receipts go to the tenant, whose address is unusable: listed by name.
    const Mail::QueueResult receipts = Mail::queueStoredRecibos(t.db, s, keys, 0);
    QVERIFY2(receipts.ok(), qPrintable(receipts.error));
    QCOMPARE(receipts.queued, 0);
    // Two instalments of the same tenant produce a single missing entry, formatted as name and
    // client code.
    QCOMPARE(receipts.missing, QStringList{QStringLiteral("Fernanda Lima (código 9)")});
    QVERIFY(Mail::queueSummary(receipts).contains(QStringLiteral("Fernanda Lima")));
    // Statements go to the owner.
    const Mail::QueueResult statements = Mail::queueStoredRecibos(t.db, s, keys, 1);
    QVERIFY2(statements.ok(), qPrintable(statements.error));
    QCOMPARE(statements.queued, 2);
    QVERIFY(statements.missing.isEmpty());
    // Both statements go to the owner's address, with document type 2.
    QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA"), Sql("de_Email = 'carlos@exemplo.com.br' AND tp_Documento = 2")), 2);
    // The statement is kept as its document, printed into the PDF when sent;
    // the subject names the month.
    const QString doc = t.db.scalar(Sql("SELECT de_Documento FROM EMAIL_SAIDA WHERE de_Referencia = 'prestacao:2/1/4'")).toString();
    QVERIFY2(doc.contains(QStringLiteral("Carlos Ramos")), qPrintable(doc.left(300)));
    QVERIFY(t.db.scalar(Sql("SELECT de_Assunto FROM EMAIL_SAIDA WHERE de_Referencia = 'prestacao:2/1/4'"))
                .toString()
                .contains(QStringLiteral("09/2026")));
}

// claimBatch hands out due rows in id order, up to the limit, skipping rows another sender holds.
// release returns a sender's unsent claims to the queue without counting that attempt.
void TstMail::claimsInBatches()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    Mail::Settings s;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    QVector<Mail::Outgoing> batch;
    for (int i = 0; i < 7; ++i) {
        Mail::Outgoing o;
        o.name = QStringLiteral("Cliente %1").arg(i);
        o.address = QStringLiteral("c%1@exemplo.com.br").arg(i);
        o.subject = QStringLiteral("Assunto");
        batch << o;
    }
    QVector<int> ids;
    QVERIFY(Mail::Outbox::enqueue(t.db, batch, s, nullptr, &ids));
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(1);
    bool ok = false;
    const QVector<int> a = Mail::Outbox::claimBatch(t.db, QStringLiteral("A"), now, 4, &ok);
    QVERIFY(ok);
    const QVector<int> b = Mail::Outbox::claimBatch(t.db, QStringLiteral("B"), now, 4, &ok);
    // Of 7 rows, A takes the first 4 and B the remaining 3, so C finds none.
    QCOMPARE(a, ids.mid(0, 4));
    QCOMPARE(b, ids.mid(4, 3)); // what A holds is not B's
    QVERIFY(Mail::Outbox::claimBatch(t.db, QStringLiteral("C"), now, 4).isEmpty());
    // A sends one and gives the rest back: they are due again, with the
    // attempt that never happened not counted.
    QVERIFY(Mail::Outbox::markSent(t.db, a[0], now));
    QVERIFY(Mail::Outbox::release(t.db, QStringLiteral("A")));
    QCOMPARE(stateOf(t.db, a[0]), int(Mail::State::Sent));
    const QVector<int> c = Mail::Outbox::claimBatch(t.db, QStringLiteral("C"), now, 10);
    // C, allowed 10, gets only ids 1 to 3 from A's released rows, since B still holds 4 to 6.
    // Every row then has one attempt: a[0] from A's claim, ids 1 to 3 from C's (A's count undone
    // by release), and ids 4 to 6 from B's.
    QCOMPARE(c, ids.mid(1, 3));
    QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA"), Sql("qt_Tentativas = 1")), 7);
}

void TstMail::noticesAndIncomeTaxQueued()
{
    SeamGuard seams;
    // The clock seam is fixed to 10 November 2026 before the database is built, so the charge
    // notices loaded below are dated relative to it.
    seams.clock.day = QDate(2026, 11, 10);
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QVERIFY(testPix().save(t.db, nullptr));
    QVERIFY(setEmail(t.db, 9, QStringLiteral("fernanda@exemplo.com.br")));
    QVERIFY(setEmail(t.db, 7, QStringLiteral("carlos@exemplo.com.br")));
    Mail::Settings s;
    s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
    // Charge notices: Fernanda's two in one message with one PDF; Joana has
    // no address and is named.
    QVector<ChargeNotice> notices;
    QString error;
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 1), QDate(2026, 12, 31), &notices, &error));
    QVERIFY(notices.size() >= 3);
    const Mail::QueueResult n = Mail::queueChargeNotices(t.db, s, notices);
    QVERIFY2(n.ok(), qPrintable(n.error));
    // Fernanda's two notices count as one queued message.
    QCOMPARE(n.queued, 1);
    QCOMPARE(n.missing, QStringList{QStringLiteral("Joana D'Ávila (código 12)")});
    const RecordSet rs = t.db.query(Sql("SELECT de_Email, de_Anexo, de_Referencia, tp_Documento FROM EMAIL_SAIDA"));
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.valueAt(0, 0).toString(), QStringLiteral("fernanda@exemplo.com.br"));
    // The attachment is stored base64-encoded in de_Anexo.
    const QByteArray pdf = QByteArray::fromBase64(rs.valueAt(0, 1).toString().toLatin1());
    QVERIFY(pdf.startsWith("%PDF"));
    // A merged notice's reference lists each instalment key, comma-separated.
    QCOMPARE(rs.valueAt(0, 2).toString(), QStringLiteral("aviso:2/1/6,2/1/7"));
    QCOMPARE(rs.valueAt(0, 3).toInt(), int(Mail::DocKind::ChargeNotice));
    // The PDF carries the Pix codes of both notices.
    QTemporaryDir pages;
    const QString file = pages.filePath(QStringLiteral("aviso.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    QStringList codes;
    // Each PDF page is rendered to PNG and every QR code on it decoded. Two codes show both
    // notices' Pix data made it into the single PDF.
    for (const QString& png : rasterise(file, pages.path(), 200))
        codes += decodeQr(png);
    QCOMPARE(codes.size(), 2);

    // Income tax: the owner's statement of 2026 with every property of the
    // year; the tenant of property 3 (no payment) gets none.
    const Mail::QueueResult ir = Mail::queueIncomeTax(t.db, s, ImpRendaStore::Owner, {7}, 2026, QString());
    QVERIFY2(ir.ok(), qPrintable(ir.error));
    QCOMPARE(ir.queued, 1);
    const QString doc = t.db.scalar(Sql("SELECT de_Documento FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ir.ids[0]})).toString();
    QVERIFY2(doc.contains(QStringLiteral("Carlos Ramos")) && doc.contains(QStringLiteral("Fernanda Lima")),
             qPrintable(doc.left(300)));
    QVERIFY(t.db.scalar(Sql("SELECT de_Assunto FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ir.ids[0]})).toString().contains(QStringLiteral("2026")));
    // Both tenants lack an address, so nothing is queued but the call still succeeds, with both
    // named in missing.
    const Mail::QueueResult none = Mail::queueIncomeTax(t.db, s, ImpRendaStore::Tenant, {11, 12}, 2026, QString());
    QVERIFY(none.ok());
    QCOMPARE(none.queued, 0);
    QCOMPARE(none.missing.size(), 2); // neither has an address
}

// Full in-process delivery through the local server: a receipt is queued with its PDF made at
// queue time, sent over STARTTLS with authentication, and checked header by header on arrival. It
// then checks that a second run sends nothing and that a missing CA or a wrong password leaves a
// message queued.
void TstMail::receiptArrivesIntact()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    SmtpServer server;
    QVERIFY2(server.start(), qPrintable(server.error));
    QVERIFY(seedPagamentos(t.db));
    QVERIFY(setEmail(t.db, 9, QStringLiteral("fernanda@exemplo.com.br")));
    // A non-ASCII tenant name exercises encoding of the To display name and its substitution into
    // the body through {cliente}.
    QVERIFY(t.db.exec(Sql("UPDATE CLIENTE SET nm_Cliente = ? WHERE cd_Cliente = 9", {QStringLiteral("Fernanda Lima Müller Ção")})));
    QVERIFY(configure(t.db, server, seams.dir.path()));
    // Loaded back from the database, so the test sends with what configure() saved rather than an
    // object built in memory.
    const Mail::Settings s = Mail::Settings::load(t.db);
    // The payment screen's receipt: the PDF made when queued.
    const auto lease = Pagamento::Store::loadLease(t.db, 2, 1);
    QVERIFY(lease);
    const auto row = Pagamento::Store::rowByNumber(t.db, *lease, 4);
    QVERIFY(row);
    const Mail::QueueResult q = Mail::queueRecibo(t.db, s, *lease, Pagamento::Store::storedRecibo(*lease, *row, 0), 4);
    QVERIFY2(q.ok(), qPrintable(q.error));
    QCOMPARE(q.queued, 1);
    const QByteArray stored = QByteArray::fromBase64(
        t.db.scalar(Sql("SELECT de_Anexo FROM EMAIL_SAIDA WHERE cd_Envio = ?", {q.ids[0]})).toString().toLatin1());
    QVERIFY(stored.startsWith("%PDF"));

    QString error;
    // SenderConfig combines the saved settings with the workstation password and CA file. Failure
    // to load fails the test with its error.
    const auto config = Mail::SenderConfig::load(t.db, &error);
    QVERIFY2(config, qPrintable(error));
    const Mail::SendReport r = Mail::sendPending(t.db, *config);
    QVERIFY2(r.ok() && r.failed == 0, qPrintable(r.errors.join(QLatin1Char('\n')) + r.fatal));
    QCOMPARE(r.sent, 1);
    QCOMPARE(stateOf(t.db, q.ids[0]), int(Mail::State::Sent));
    QVERIFY(!t.db.scalar(Sql("SELECT dt_Envio FROM EMAIL_SAIDA WHERE cd_Envio = ?", {q.ids[0]})).toString().isEmpty());

    const QStringList files = server.received();
    QCOMPARE(files.size(), 1);
    const QJsonObject m = SmtpServer::decode(files.first());
    QVERIFY(!m.isEmpty());
    // An empty defects list means the server-side parser found no structural problem in the MIME
    // message.
    QCOMPARE(m.value(QStringLiteral("defects")).toArray().size(), 0);
    QCOMPARE(m.value(QStringLiteral("envelope_to")).toString(), QStringLiteral("fernanda@exemplo.com.br"));
    QCOMPARE(m.value(QStringLiteral("subject")).toString(),
             QStringLiteral("Recibo de aluguel – São José, ação nº 09/2026 ✓ çãõéíú"));
    QCOMPARE(m.value(QStringLiteral("to_name")).toString(), QStringLiteral("Fernanda Lima Müller Ção"));
    QCOMPARE(m.value(QStringLiteral("from_name")).toString(), QStringLiteral("Imobiliária Ilha Bela"));
    QCOMPARE(m.value(QStringLiteral("from_address")).toString(), QStringLiteral("recibos@ilhabela.com.br"));
    QVERIFY(m.value(QStringLiteral("reply_to")).toString().contains(QStringLiteral("atendimento@ilhabela.com.br")));
    const QString body = m.value(QStringLiteral("body")).toString();
    QVERIFY2(body.contains(QStringLiteral("Olá Fernanda Lima Müller Ção,")) && body.contains(QStringLiteral("Ações e emoções.")),
             qPrintable(body));
    const QJsonArray att = m.value(QStringLiteral("attachments")).toArray();
    QCOMPARE(att.size(), 1);
    const QJsonObject a = att.first().toObject();
    QCOMPARE(a.value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
    QCOMPARE(a.value(QStringLiteral("filename")).toString(), QStringLiteral("recibo-2-2026-09.pdf"));
    // The delivered attachment is compared byte for byte with the PDF stored at queue time.
    QCOMPARE(QByteArray::fromBase64(a.value(QStringLiteral("data")).toString().toLatin1()), stored);

    // Sending again finds nothing to send.
    const Mail::SendReport again = Mail::sendPending(t.db, *config);
    QCOMPARE(again.sent + again.failed, 0);
    QCOMPARE(server.received().size(), 1);

    // A wrong certificate authority: refused, the message stays queued.
    Mail::Outgoing o;
    o.name = QStringLiteral("X");
    o.address = QStringLiteral("x@exemplo.com.br");
    o.subject = QStringLiteral("Teste");
    QVector<int> ids;
    QVERIFY(Mail::Outbox::enqueue(t.db, {o}, s, &error, &ids));
    Mail::SenderConfig noCa = *config;
    // With no CA file the self-signed server certificate cannot be verified. The send fails, the
    // row stays Queued, and its error mentions the certificate.
    noCa.caFile.clear(); // the system's authorities do not know the test's certificate
    const Mail::SendReport refused = Mail::sendPending(t.db, noCa);
    QCOMPARE(refused.sent, 0);
    QCOMPARE(refused.failed, 1);
    QCOMPARE(stateOf(t.db, ids[0]), int(Mail::State::Queued));
    QVERIFY2(t.db.scalar(Sql("SELECT de_Erro FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ids[0]})).toString().contains(QStringLiteral("certificado")),
             qPrintable(refused.errors.join(QLatin1Char(' '))));
    // A wrong password: refused as well.
    QVERIFY(t.db.exec(Sql("UPDATE EMAIL_SAIDA SET dt_Proxima = '2000-01-01 00:00:00' WHERE cd_Envio = ?", {ids[0]})));
    Mail::SenderConfig badPassword = *config;
    badPassword.password = QStringLiteral("errada");
    QCOMPARE(Mail::sendPending(t.db, badPassword).failed, 1);
    // Still one delivered file: neither failure reached the server.
    QCOMPARE(server.received().size(), 1);
}

// One recipient refused by the server must not stop the rest. The accepted message is sent; the
// refused one goes back to Queued with the server's 550 reply in its error, one attempt, a next
// try in the future and no send time.
void TstMail::refusedRecipientStaysQueued()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    SmtpServer server;
    // The server refuses this address at the recipient stage.
    server.refuse << QStringLiteral("recusado@exemplo.com.br");
    QVERIFY2(server.start(), qPrintable(server.error));
    QVERIFY(configure(t.db, server, seams.dir.path()));
    const Mail::Settings s = Mail::Settings::load(t.db);
    Mail::Outgoing bad, good;
    bad.name = QStringLiteral("Recusado");
    bad.address = QStringLiteral("recusado@exemplo.com.br");
    bad.subject = QStringLiteral("Aviso");
    bad.pdf = QByteArray("%PDF-1.4 x");
    bad.attachmentName = QStringLiteral("aviso.pdf");
    good = bad;
    good.address = QStringLiteral("aceito@exemplo.com.br");
    QVector<int> ids;
    QString error;
    QVERIFY(Mail::Outbox::enqueue(t.db, {bad, good}, s, &error, &ids));
    const auto config = Mail::SenderConfig::load(t.db, &error);
    QVERIFY2(config, qPrintable(error));
    const Mail::SendReport r = Mail::sendPending(t.db, *config);
    QCOMPARE(r.sent, 1);
    QCOMPARE(r.failed, 1);
    QCOMPARE(stateOf(t.db, ids[0]), int(Mail::State::Queued));
    QCOMPARE(stateOf(t.db, ids[1]), int(Mail::State::Sent));
    const RecordSet rs = t.db.query(Sql("SELECT de_Erro, qt_Tentativas, dt_Proxima, dt_Envio FROM EMAIL_SAIDA WHERE cd_Envio = ?", {ids[0]}));
    QCOMPARE(rs.recordCount(), 1);
    QVERIFY2(rs.valueAt(0, 0).toString().contains(QStringLiteral("550")), qPrintable(rs.valueAt(0, 0).toString()));
    QCOMPARE(rs.valueAt(0, 1).toInt(), 1);
    QVERIFY(Mail::parseTime(rs.valueAt(0, 2).toString()) > QDateTime::currentDateTimeUtc());
    QVERIFY(rs.valueAt(0, 3).isNull() || rs.valueAt(0, 3).toString().isEmpty());
    // The server only has the good one.
    QCOMPARE(server.received().size(), 1);
    QCOMPARE(SmtpServer::decode(server.received().first()).value(QStringLiteral("to_address")).toString(),
             QStringLiteral("aceito@exemplo.com.br"));
    const auto listed = Mail::Outbox::list(t.db, true);
    QCOMPARE(listed->size(), 1);
    // Only the failed row remains once sent rows are excluded. Its error text contains "recusou"
    // as well as the 550 code checked above.
    QVERIFY(listed->first().error.contains(QStringLiteral("recusou")));
}

// Runs the real program with --send-pending against a server that is down, then up. It checks the
// failure exit code and message, that nothing is sent within the back-off, that the message is
// sent exactly once after it, the PDF made from a stored statement, and refusal of a readable
// password file.
void TstMail::serverDownThenUp()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    SmtpServer server;
    QVERIFY2(server.start(), qPrintable(server.error));
    QVERIFY(configure(t.db, server, seams.dir.path()));
    // Starting and stopping gives a known port that nothing listens on. The saved settings still
    // point at it, and start() later reuses it.
    server.stop(); // down, its port known
    QVERIFY(seedPagamentos(t.db));
    QVERIFY(setEmail(t.db, 7, QStringLiteral("carlos@exemplo.com.br")));
    const Mail::QueueResult q = Mail::queueStoredRecibos(t.db, Mail::Settings::load(t.db), {{2, 1, 5}}, 1);
    QVERIFY2(q.ok() && q.queued == 1, qPrintable(q.error));
    const QString pw = Mail::Workstation::passwordFile();
    const QString args0 = QStringLiteral("--send-pending");
    const QStringList args{args0, QStringLiteral("--database"), t.path};
    QString out;
    // Exit code 1 when the only message fails. The row keeps its queued state and an error text.
    QCOMPARE(runProgram(args, seams.dir.path(), pw, server.cert, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("inacessível")), qPrintable(out));
    QCOMPARE(stateOf(t.db, q.ids[0]), int(Mail::State::Queued));
    QVERIFY(!t.db.scalar(Sql("SELECT de_Erro FROM EMAIL_SAIDA WHERE cd_Envio = ?", {q.ids[0]})).toString().isEmpty());
    // Up again on the same port; within the back-off nothing is tried.
    QVERIFY2(server.start(), qPrintable(server.error));
    // The row's back-off has not run out, so this run finds nothing due, exits 0 and sends
    // nothing.
    QCOMPARE(runProgram(args, seams.dir.path(), pw, server.cert, &out), 0);
    QCOMPARE(server.received().size(), 0);
    // Once the back-off has run out, it goes, once.
    QVERIFY(t.db.exec(Sql("UPDATE EMAIL_SAIDA SET dt_Proxima = '2000-01-01 00:00:00' WHERE cd_Envio = ?", {q.ids[0]})));
    QCOMPARE(runProgram(args, seams.dir.path(), pw, server.cert, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("1 mensagem(ns) enviada(s)")), qPrintable(out));
    // A further run sends nothing more. The attempt count of 2 is the failed try plus the
    // successful one.
    QCOMPARE(runProgram(args, seams.dir.path(), pw, server.cert, &out), 0);
    QCOMPARE(server.received().size(), 1);
    QCOMPARE(stateOf(t.db, q.ids[0]), int(Mail::State::Sent));
    QCOMPARE(t.db.scalar(Sql("SELECT qt_Tentativas FROM EMAIL_SAIDA WHERE cd_Envio = ?", {q.ids[0]})).toInt(), 2);
    // The statement kept as a document arrived as its PDF: the owner's
    // statement of October, read back by poppler's pdftotext.
    {
        // The statement was queued as a document and turned into a PDF only when sent. pdftotext
        // reading both names back shows the rendered file holds the expected content.
        const QJsonObject m = SmtpServer::decode(server.received().first());
        const QJsonArray att = m.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(att.size(), 1);
        QCOMPARE(att.first().toObject().value(QStringLiteral("filename")).toString(),
                 QStringLiteral("prestacao-de-contas-2-2026-10.pdf"));
        const QString pdfPath = seams.dir.filePath(QStringLiteral("recebido.pdf"));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray::fromBase64(att.first().toObject().value(QStringLiteral("data")).toString().toLatin1()));
        pdf.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(words.contains(QStringLiteral("Carlos Ramos")) && words.contains(QStringLiteral("Fernanda Lima")),
                 qPrintable(words.left(400)));
    }

    // A password file that others may read is refused: nothing is sent.
    QVERIFY(t.db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = 0, dt_Proxima = '2000-01-01 00:00:00'")));
    // Other users can now read the password file. The program must stop with exit code 1 and the
    // chmod 600 message before sending anything.
    QFile::setPermissions(pw, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QCOMPARE(runProgram(args, seams.dir.path(), pw, server.cert, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("chmod 600")), qPrintable(out));
    QCOMPARE(server.received().size(), 1);
}

// Two program instances send 24 queued messages at the same time. Every message must arrive
// exactly once, and every row must end in state 2 with a single attempt, which only holds if no
// row was claimed by both senders.
void TstMail::twoSendersSendEachOnce()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    SmtpServer server;
    // Each message is delayed at the server, so the two senders are still working when their
    // claims overlap.
    server.delay = 0.05; // so that the two senders overlap
    QVERIFY2(server.start(), qPrintable(server.error));
    QVERIFY(configure(t.db, server, seams.dir.path()));
    const Mail::Settings s = Mail::Settings::load(t.db);
    QVector<Mail::Outgoing> batch;
    for (int i = 0; i < 24; ++i) {
        Mail::Outgoing o;
        o.name = QStringLiteral("Cliente %1").arg(i);
        o.address = QStringLiteral("cliente%1@exemplo.com.br").arg(i);
        o.subject = QStringLiteral("Mensagem %1").arg(i);
        o.pdf = QByteArray("%PDF-1.4 ") + QByteArray::number(i);
        o.attachmentName = QStringLiteral("doc.pdf");
        batch << o;
    }
    QString error;
    QVERIFY(Mail::Outbox::enqueue(t.db, batch, s, &error));
    const QString pw = Mail::Workstation::passwordFile();
    const QStringList args{QStringLiteral("--send-pending"), QStringLiteral("--database"), t.path};
    QProcess a, b;
    // Both children are started without waiting, so they run side by side. Their exit codes and
    // output are collected afterwards.
    runProgram(args, seams.dir.path(), pw, server.cert, nullptr, &a);
    runProgram(args, seams.dir.path(), pw, server.cert, nullptr, &b);
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const QString outA = QString::fromLocal8Bit(a.readAllStandardOutput());
    const QString outB = QString::fromLocal8Bit(b.readAllStandardOutput());
    const QStringList files = server.received();
    // 24 files with 24 distinct subjects: none missing, none delivered twice.
    QCOMPARE(files.size(), 24);
    QSet<QString> subjects;
    for (const QString& f : files) {
        QFile in(f);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        // The subjects are plain ASCII, so they appear unencoded. The 11 characters of
        // "\r\nSubject: " are skipped, and the value runs up to the next CR.
        const int at = int(text.indexOf("\r\nSubject: "));
        QVERIFY(at > 0);
        subjects.insert(QString::fromLatin1(text.mid(at + 11, text.indexOf('\r', at + 2) - at - 11)));
    }
    QCOMPARE(subjects.size(), 24);
    QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA"), Sql("cd_Estado = 2 AND qt_Tentativas = 1")), 24);
    qInfo("sender A: %s sender B: %s", qPrintable(outA.trimmed()), qPrintable(outB.trimmed()));
}

QTEST_MAIN(TstMail)
#include "tst_mail.moc"
