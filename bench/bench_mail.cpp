// E-mail on the large register: 1,000 owner statements queued in the outbox
// (each rendered and printed into its PDF, written in one transaction),
// compared with reading the same statements' rows alone; then those 1,000
// messages sent to a local SMTP server (Debian's python3-aiosmtpd, with
// STARTTLS and authentication), compared with reading the queued messages
// alone.
#include "Bench.h"

#include "data/RecordSet.h"
#include "mail/MailDocuments.h"
#include "mail/Outbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zorva;
using namespace zorva::bench;

namespace {

// Both mail measurements use this count. prepare fails unless the register yields exactly this
// many instalments, and each run and baseline checks its own total against it.
constexpr int kStatements = 1000;

// One copy of the register shared by the queue and send measurements. It is built on first use and
// stays open until the send measurement's teardown closes it.
Database& mailDb()
{
    static Database db;
    return db;
}

// The instalment keys chosen by prepare, in the query's order (property, lease, instalment). The
// queue runs and readStatements reuse them.
QVector<Mail::InstalmentKey>& keys()
{
    static QVector<Mail::InstalmentKey> k;
    return k;
}

// The local SMTP server process and its files. dir holds the certificate, the key and the out
// folder, where the server writes what it receives; port is the one the server reports when it
// starts.
struct Server {
    QProcess proc;
    QString dir, cert, key, out;
    int port = 0;
};

Server& server()
{
    static Server s;
    return s;
}

// Owner statements of instalments passed on, of the version in force.
void prepare(BenchContext& c)
{
    // Both measurements' setup call prepare. An open copy means the keys, addresses, server and
    // settings already exist, so the second call returns at once and the keys are not appended
    // twice.
    if (mailDb().isOpen())
        return;
    Database& db = mailDb();
    c.check(db.open(c.copyOfRegister(QStringLiteral("email"))).ok(), QStringLiteral("copy not opened"));
    // Keeps instalments that have an owner payment date and an owner payment code of 1 or 2, and
    // whose movement date is the latest for that lease in MOV_LOCACAO. LIMIT binds kStatements, so
    // at most that many rows come back.
    const RecordSet rs = db.query(
        Sql("SELECT A.cd_Imovel, A.sq_Locacao, A.sq_Pagto FROM ALUGUEL A WHERE A.dt_DataPgtoRealprop IS NOT NULL "
            "AND A.cd_Pagtoprop IN (1, 2) AND A.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M "
            "WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao) "
            "ORDER BY A.cd_Imovel, A.sq_Locacao, A.sq_Pagto LIMIT ?",
            {kStatements}));
    c.check(rs.isValid() && rs.recordCount() == kStatements,
            QStringLiteral("fewer than 1000 instalments passed on: %1").arg(rs.error()));
    // Each row becomes a key of three ints: property, lease and instalment number, read from
    // columns 0, 1 and 2.
    for (int r = 0; r < rs.recordCount(); ++r)
        keys() << Mail::InstalmentKey{rs.valueAt(r, 0).toInt(), rs.valueAt(r, 1).toInt(), rs.valueAt(r, 2).toInt()};
    // Every owner gets an address.
    c.check(db.exec(Sql("UPDATE CLIENTE SET de_Email = 'cliente' || CAST(cd_Cliente AS TEXT) || '@exemplo.com.br' "
                        "WHERE cd_Cliente IN (SELECT cd_Prop FROM LOCACAO)")),
            db.lastError());

    Server& s = server();
    // All server files live under the scratch folder. mkpath on the out folder also creates the
    // smtp folder, where openssl then writes the key and certificate.
    s.dir = c.scratchDir + QStringLiteral("/smtp");
    s.cert = s.dir + QStringLiteral("/cert.pem");
    s.key = s.dir + QStringLiteral("/key.pem");
    s.out = s.dir + QStringLiteral("/recebidas");
    QDir().mkpath(s.out);
    QProcess ssl;
    // Makes an unencrypted self-signed RSA certificate for localhost with an IP subjectAltName of
    // 127.0.0.1. The sender connects to that address and is given this certificate as its CA file.
    ssl.start(QStringLiteral("openssl"),
              {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
               QStringLiteral("-nodes"), QStringLiteral("-keyout"), s.key, QStringLiteral("-out"), s.cert,
               QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
               QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    c.check(ssl.waitForFinished(60000) && ssl.exitCode() == 0, QStringLiteral("openssl failed"));
    // Starts the server script with its out folder, certificate, key and credentials. The user
    // must match the one saved in the settings below, and the password must match the one the send
    // run puts in SenderConfig.
    s.proc.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZORVA_SOURCE_DIR "/tests/mail/smtp_server.py"), QStringLiteral("--out"), s.out,
                  QStringLiteral("--cert"), s.cert, QStringLiteral("--key"), s.key, QStringLiteral("--user"),
                  QStringLiteral("bench"), QStringLiteral("--password"), QStringLiteral("senha")});
    QByteArray line;
    // Waits 100 ms at a time, up to 300 times (about 30 seconds), collecting standard output until
    // a full line arrives.
    for (int i = 0; i < 300 && !line.contains('\n'); ++i) {
        s.proc.waitForReadyRead(100);
        line += s.proc.readAllStandardOutput();
    }
    c.check(line.startsWith("READY "), QStringLiteral("SMTP server not started: ") + QString::fromLocal8Bit(line));
    // The first line must be "READY " followed by the port. mid(6) skips those six characters, so
    // "READY 2525\n" gives 2525.
    s.port = line.mid(6).trimmed().toInt();

    // The settings are saved into the copy, so each Settings::load in the runs reads back this
    // host, port, STARTTLS and user. The password is not part of them.
    Mail::Settings m;
    m.host = QStringLiteral("127.0.0.1");
    m.port = s.port;
    m.security = Mail::Security::StartTls;
    m.user = QStringLiteral("bench");
    m.fromName = QStringLiteral("Imobiliária Demonstração");
    m.fromAddress = QStringLiteral("prestacoes@exemplo.com.br");
    QString error;
    c.check(m.save(db, &error), error);
}

// Baseline for queuing: each statement's lease and instalment row is read without rendering.
// Leases are cached by (property, lease) pair, so a lease with several chosen instalments is
// loaded once. A row counts only when rowByNumber finds it.
void readStatements(BenchContext& c)
{
    QMap<std::pair<int, int>, Pagamento::Locacao> leases;
    int rows = 0;
    for (const Mail::InstalmentKey& k : keys()) {
        auto it = leases.find({k.cdImovel, k.sqLocacao});
        if (it == leases.end()) {
            const auto l = Pagamento::Store::loadLease(mailDb(), k.cdImovel, k.sqLocacao);
            c.check(l.has_value(), QStringLiteral("lease not read"));
            it = leases.insert({k.cdImovel, k.sqLocacao}, *l);
        }
        rows += Pagamento::Store::rowByNumber(mailDb(), it.value(), k.sqPagto).has_value() ? 1 : 0;
    }
    c.check(rows == kStatements, QStringLiteral("rows missing"));
}

} // namespace

ZORVA_BENCH("mail: queue 1000 owner statements")
{
    m.maxRatio = 0; // reported: each statement is rendered and printed into a PDF
    m.setup = [](BenchContext& c) { prepare(c); };
    m.run = [](BenchContext& c) {
        Database& db = mailDb();
        // The outbox is emptied first, so each run queues into an empty table. The teardown's sum
        // then covers exactly this run's messages.
        c.check(db.exec(Sql("DELETE FROM EMAIL_SAIDA")), db.lastError());
        const Mail::QueueResult r = Mail::queueStoredRecibos(db, Mail::Settings::load(db), keys(), 1);
        c.check(r.ok(), r.error);
        // On a shortfall, the message shows how many were queued and how many owners had no
        // address.
        c.check(r.queued == kStatements, QStringLiteral("%1 queued, %2 without address").arg(r.queued).arg(r.missing.size()));
    };
    m.baseline = [](BenchContext& c) { readStatements(c); };
    m.teardown = [](BenchContext& c) {
        // Total attachment bytes divided by kStatements and then by 1024 gives KB per message; for
        // example 40,960,000 bytes gives 40 KB.
        const qint64 bytes = mailDb().scalar(Sql("SELECT SUM(LENGTH(de_Anexo)) FROM EMAIL_SAIDA")).toLongLong();
        c.note = QStringLiteral("PDFs %1 KB each (base64)").arg(bytes / kStatements / 1024);
    };
}

ZORVA_BENCH("mail: send 1000 owner statements")
{
    m.runs = 1; // a thousand messages over SMTP each run
    m.maxRatio = 0;
    m.setup = [](BenchContext& c) {
        prepare(c);
        Database& db = mailDb();
        // The queue is rebuilt only when the outbox does not hold exactly kStatements rows.
        // Otherwise the rows left by the queue measurement are reused.
        if (db.scalar(Sql("SELECT COUNT(*) FROM EMAIL_SAIDA")).toInt() != kStatements) {
            c.check(db.exec(Sql("DELETE FROM EMAIL_SAIDA")), db.lastError());
            const Mail::QueueResult r = Mail::queueStoredRecibos(db, Mail::Settings::load(db), keys(), 1);
            c.check(r.ok() && r.queued == kStatements, r.error);
        }
    };
    m.run = [](BenchContext& c) {
        Database& db = mailDb();
        // Every message is set back to state 0 with a next-attempt time in the past, so
        // sendPending treats all of them as due again even after an earlier run sent them.
        c.check(db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = 0, dt_Proxima = '2000-01-01 00:00:00'")),
                db.lastError());
        // Empties the server's folder so the .eml count afterwards counts only this run's
        // deliveries.
        for (const QString& f : QDir(server().out).entryList(QDir::Files))
            QFile::remove(server().out + QLatin1Char('/') + f);
        // The password travels in the sender config, not in the saved settings. caFile is the
        // self-signed certificate, so TLS verification against the local server can succeed.
        Mail::SenderConfig config;
        config.settings = Mail::Settings::load(db);
        config.password = QStringLiteral("senha");
        config.caFile = server().cert;
        const Mail::SendReport r = Mail::sendPending(db, config);
        // On failure the message shows the counts, the first per-message error and any fatal
        // error.
        c.check(r.ok() && r.sent == kStatements && r.failed == 0,
                QStringLiteral("%1 sent, %2 failed %3").arg(r.sent).arg(r.failed).arg(r.errors.value(0) + r.fatal));
        const qsizetype got = QDir(server().out).entryList({QStringLiteral("*.eml")}, QDir::Files).size();
        c.check(got == kStatements, QStringLiteral("the server got %1").arg(got));
    };
    // One query lists the ids, then one query per id reads each message's fields, attachment
    // included, one message at a time.
    m.baseline = [](BenchContext& c) {
        // The queued messages read back alone.
        Database& db = mailDb();
        int n = 0;
        const RecordSet ids = db.query(Sql("SELECT cd_Envio FROM EMAIL_SAIDA ORDER BY cd_Envio"));
        for (int r = 0; r < ids.recordCount(); ++r) {
            const int id = ids.valueAt(r, 0).toInt();
            const RecordSet rs = db.query(Sql("SELECT nm_Destinatario, de_Email, de_Assunto, de_Corpo, nm_Anexo, "
                                              "de_Anexo, de_Documento FROM EMAIL_SAIDA WHERE cd_Envio = ?",
                                              {id}));
            n += rs.recordCount();
        }
        c.check(n == kStatements, QStringLiteral("%1 messages read").arg(n));
        keep(n);
    };
    // Stops the server, waits up to ten seconds for it to exit, and closes the shared copy.
    m.teardown = [](BenchContext&) {
        server().proc.terminate();
        server().proc.waitForFinished(10000);
        mailDb().close();
    };
}
