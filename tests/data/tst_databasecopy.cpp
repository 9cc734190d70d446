// Copying the register between the engines: a round trip file -> server ->
// file keeps every value exactly (accents, quotes, line breaks, long texts,
// NULL apart from empty, the extreme amounts and dates); a target that is
// not new or empty is refused and left as it was; a failure in the middle
// leaves the target without tables and names the table and the row.
#include "TestSupport.h"

#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/Migrations.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>
#include <sqlite3.h>

using namespace zorva;
using namespace zorva::test;

namespace {

// Base server address taken from ZORVA_TEST_PG; database names are appended after a slash, and an
// empty value means no server, which NEED_SERVER turns into a skip or a failure.
QString serverBase() { return qEnvironmentVariable("ZORVA_TEST_PG"); }

// A new, empty database on the test server, dropped at the end.
struct EmptyServerDb {
    // Sixteen hex digits from a random UUID keep runs from colliding on one name and contain
    // nothing that needs quoting, so the name can be spliced straight into CREATE and DROP.
    QString name = QStringLiteral("zorva_c_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    QString address;
    // True only if the maintenance connection opened and CREATE DATABASE succeeded; address is
    // filled in either way, so tests must check ok before using it.
    bool ok = false;
    EmptyServerDb()
    {
        // Creation and dropping both go through a connection to the server's postgres database
        // rather than the new one.
        Database m;
        m.open(serverBase() + QStringLiteral("/postgres"));
        ok = m.isOpen() && m.exec(Sql(QStringLiteral("CREATE DATABASE ") + name));
        address = serverBase() + QLatin1Char('/') + name;
    }
    // IF EXISTS keeps the drop harmless when creation failed; the result of exec is not checked,
    // so a leftover database goes unreported.
    ~EmptyServerDb()
    {
        Database m;
        m.open(serverBase() + QStringLiteral("/postgres"));
        m.exec(Sql(QStringLiteral("DROP DATABASE IF EXISTS ") + name));
    }
    // The program's tables present in it (lower case, sorted).
    QStringList programTables()
    {
        // Opens a fresh connection on each call, so the list can be taken before and after a copy
        // and the two compared.
        Database db;
        db.open(address);
        QStringList out;
        const RecordSet rs = db.query(Sql("SELECT table_name FROM information_schema.tables"
                                          " WHERE table_schema = current_schema() ORDER BY table_name"));
        // Names for which Schema::table gives nothing false are kept; any other table in the
        // schema is left out of the list.
        for (int i = 0; i < rs.recordCount(); ++i)
            if (Schema::table(rs.valueAt(i, 0).toString()))
                out << rs.valueAt(i, 0).toString();
        return out;
    }
};

// Skips the test when no server is configured, or fails it when ZORVA_TEST_PG_REQUIRED is 1;
// either way the rest of the test function does not run.
#define NEED_SERVER()                                                                                              \
    if (serverBase().isEmpty()) {                                                                                  \
        if (qEnvironmentVariableIntValue("ZORVA_TEST_PG_REQUIRED") == 1)                                          \
            QFAIL("ZORVA_TEST_PG not set");                                                                        \
        QSKIP("PostgreSQL not configured (ZORVA_TEST_PG)");                                                        \
    }

// The two dates at the ends of the range the seed uses, checked back as text on the server as
// 1900-01-01 and 2099-12-31.
const QDate kFirst(1900, 1, 1), kLast(2099, 12, 31);

// Repeats a piece with accents, both quote kinds, the LIKE wildcards and a backslash until it
// reaches at least 10000 characters, then cuts it to exactly 10000, which the server's length
// check expects.
QString longText()
{
    QString s;
    while (s.size() < 10000)
        s += QStringLiteral("Ação çédula ÃÕ \"x\" 'y' % _ \\ ");
    return s.left(10000);
}

// Rows with the values that break careless copies, written as the program
// writes them (amounts as Money, dates as dates, yes/no as booleans).
bool seedAwkward(Database& db)
{
    // A failing statement is logged with its text and error but seeding goes on, so one run shows
    // every failure; ok then records that at least one failed.
    bool ok = true;
    auto x = [&](const Sql& s) {
        if (!db.exec(s)) {
            qWarning("%s: %s", qPrintable(s.text), qPrintable(db.lastError()));
            ok = false;
        }
    };
    // Client 1 has the first date, a NULL profession and an observation mixing LF, CRLF, a tab,
    // percent signs, underscores and a backslash.
    x(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento, de_Profissao, de_Observacao, de_LogRes)"
          " VALUES (?, ?, ?, ?, ?, ?)",
          {1, QStringLiteral("João D'Ávila \"Zé\""), kFirst, QVariant(), QStringLiteral("linha 1\nlinha 2\r\n100% _x_ \\ tab\tfim"),
           QStringLiteral("Rua São João, nº 5")}));
    // Client 2 has the last date, an empty but not NULL profession and the 10000-character text;
    // with client 41 also NULL, the server must count two NULL professions and one empty.
    x(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento, de_Profissao, de_Observacao) VALUES (?, ?, ?, ?, ?)",
          {2, QStringLiteral("Ação % _ 100%_"), kLast, QString(QLatin1String("")), longText()}));
    // Code 41 is the highest client code, so the server's next code must be 42; the name is a
    // single space, which the dump comparison shows is not trimmed.
    x(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {41, QStringLiteral(" ")}));
    // Property 1 carries one Money unit, mixed true and false flags and 1/3 as a double, which the
    // server must give back as 0.3333333333333333.
    x(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, vl_Imovel, op_Piscina, op_Sacada, qt_AreaUtil, tx_Comissao,"
          " cd_SitImovel, dt_Cadastro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {1, QStringLiteral("Travessa d'Água"), Money::fromUnits(1).toVariant(), true, false, 0.1, 1.0 / 3.0, true, kFirst}));
    // 999999999999 units is the largest amount seeded; the server shows it as 99999999.9999, and
    // the pool flag stays NULL.
    x(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, vl_Imovel, op_Piscina, cd_SitImovel) VALUES (?, ?, ?, ?, ?)",
          {2, QStringLiteral("Avenida Beira-Mar"), Money::fromUnits(999999999999LL).toVariant(), QVariant(), false}));
    // The single lease, property 1 sequence 1, under which all ALUGUEL rows below are written.
    x(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (1, 1, ?, 2, 1)", {kFirst}));
    // Amounts in units, one per payment, with zero and a negative among them; sq_Pagto is the
    // index plus 1, so payment 5 holds -125000 units, shown by the server as -12.5000.
    const QList<qint64> amounts = {1, 999999999999LL, 0, 15000000, -125000};
    // For index i, odd rows get kLast as due date and even rows kFirst plus i months; only i == 2
    // (payment 3) gets a real payment date, 2024-02-29, and only i == 3 (payment 4) an empty
    // message. The owner amount uses integer division, so -125000 / 3 becomes -41666.
    for (int i = 0; i < amounts.size(); ++i)
        x(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, cd_Pagtoprop,"
              " dt_DataPgtoRealInq, vl_aluguelInq, vl_aluguelprop, tx_Comissao, de_Mensageminq) VALUES (1, 1, ?, ?, ?, 0, 0,"
              " ?, ?, ?, ?, ?)",
              {i + 1, kFirst, i % 2 ? kLast : kFirst.addMonths(i), i == 2 ? QVariant(QDate(2024, 2, 29)) : QVariant(),
               Money::fromUnits(amounts[i]).toVariant(), Money::fromUnits(amounts[i] / 3).toVariant(), 10.0,
               i == 3 ? QVariant(QString(QLatin1String(""))) : QVariant(QStringLiteral("Mês\nde março; \"pago\""))}));
    // Here the photo column holds a path as text; code 7 makes the server's next photo code 8.
    x(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (7, 1, ?)", {QStringLiteral("/fotos/ação 1.jpg")}));
    x(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (1, 1), (1, 2), (2, 2)"));
    // Rows that differ only in letter case, or in NULL against empty, written as literals into a
    // column whose name has a non-ASCII letter.
    x(Sql("INSERT INTO RPT_IRPF (nm_Cabeçalho, nm_Cliente, vl_Pgto) VALUES ('b', 'Zé', 1.5), ('B', NULL, 2), ('a', '', 0)"));
    x(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (1, 'Administrador', 4, 0)"));
    return ok;
}

// Every row of every table of a SQLite file, in key order, each value with
// its storage class and exact bytes.
QStringList dumpSqlite(const QString& path)
{
    QStringList out;
    // Opened read-only, so taking a dump never changes the file being compared.
    sqlite3* h = nullptr;
    // An open failure yields one marker line; two such dumps would compare equal, which the
    // row-count check in roundTripKeepsEveryValue rules out.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot open")};
    for (const TableDef& t : Schema::tables()) {
        // A table without a key is ordered by all its columns, so both files give their rows in
        // the same order whatever order they were written in.
        const QStringList order = t.key.isEmpty() ? t.columnNames() : t.key;
        const QByteArray q = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(t.columnNames().join(QLatin1String(", ")), t.name, order.join(QLatin1String(", ")))
                                 .toUtf8();
        sqlite3_stmt* st = nullptr;
        // A table that cannot be prepared, for instance one missing from the file, gives a line
        // with the error and the dump goes on with the next table.
        if (sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr) != SQLITE_OK) {
            out << t.name + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(h));
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // Each value is tagged with its storage class, so integer 1 against text '1', or NULL
            // against empty text, dump differently and a copy that changes the class fails the
            // comparison.
            for (int i = 0; i < t.columns.size(); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: row << QStringLiteral("NULL"); break;
                case SQLITE_INTEGER: row << QStringLiteral("i:%1").arg(sqlite3_column_int64(st, i)); break;
                // Seventeen significant digits are enough for any double to round-trip, so 1/3 is
                // compared bit for bit.
                case SQLITE_FLOAT: row << QStringLiteral("r:%1").arg(sqlite3_column_double(st, i), 0, 'g', 17); break;
                case SQLITE_BLOB:
                    // Blobs are written as hex, so zero bytes inside them survive in the string.
                    row << QStringLiteral("b:") + QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                                                                sqlite3_column_bytes(st, i))
                                                                         .toHex());
                    break;
                default:
                    // Text is read using its byte length rather than up to a terminator.
                    row << QStringLiteral("t:") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                                    sqlite3_column_bytes(st, i));
                }
            }
            out << t.name + QLatin1Char('|') + row.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// SHA-256 of the whole file, or an empty array when it cannot be opened; used to show a refused
// copy left the file unchanged byte for byte.
QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs the program; returns the exit code, with what it printed.
int runProgram(const QStringList& args, QString* output)
{
    QProcess p;
    // Both channels are merged because the check report is read as one text; a failed start or a
    // run past 120 seconds returns -1 and leaves output untouched.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("ZORVA_TEST_BIN"), args);
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return -1;
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

// The program's own command; returns the exit code, with stdout and stderr.
int runCopy(const QString& from, const QString& to, QString* out, QString* err)
{
    QProcess p;
    // The channels stay apart: per-table progress is checked on stderr and the summary on stdout.
    p.start(qEnvironmentVariable("ZORVA_TEST_BIN"), {QStringLiteral("--copy-database"), from, to});
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return -1;
    *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitCode();
}

} // namespace

class TstDatabaseCopy : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEveryValue();
    void binaryValueKeptBetweenFiles();
    void olderSourceBroughtForward();
    void newerSourceRefused();
    void refusesTargetThatIsNotEmpty_data();
    void refusesTargetThatIsNotEmpty();
    void failureLeavesNoTables_data();
    void failureLeavesNoTables();
};

void TstDatabaseCopy::roundTripKeepsEveryValue()
{
    NEED_SERVER();
    SeamGuard seams;
    TempDb a;
    QVERIFY(a.ok);
    QVERIFY(seedAwkward(a.db));
    a.db.close();
    EmptyServerDb server;
    QVERIFY(server.ok);

    // File -> server with the program's command.
    QString out, err;
    // Without ZORVA_TEST_BIN the copy runs in this process; with it the program's command runs and
    // its printed report is checked too.
    if (qEnvironmentVariableIsEmpty("ZORVA_TEST_BIN")) {
        const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, server.address);
        QVERIFY2(r.ok, qPrintable(r.message));
    } else {
        QCOMPARE(runCopy(a.path, server.address, &out, &err), 0);
        // Not a terminal: one line per table, with its rows.
        QVERIFY2(err.contains(QStringLiteral("\nALUGUEL: 5 de 5 registros\n")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("\nCLIENTE: 3 de 3 registros\n")), qPrintable(err));
        // A carriage return would mean progress redrawn over one line instead of written line by
        // line.
        QVERIFY2(!err.contains(QLatin1Char('\r')), qPrintable(err));
        QVERIFY2(out.contains(QStringLiteral("Contagens e somas de verificação conferem nos dois bancos.")), qPrintable(out));
        // A lease without terms breaks a rule of the register: copied as it is, and found on both sides.
        QVERIFY2(out.contains(QStringLiteral("Verificação do cadastro (--check-database), igual nos dois bancos: ")
                              + QStringLiteral("3 problema(s) encontrado(s).")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("registros por segundo")), qPrintable(out));
        // The program's own check says the same of both.
        QString fromCheck, toCheck;
        // Exit code 1 on both sides, since the seeded register has problems in each.
        QCOMPARE(runProgram({QStringLiteral("--check-database"), a.path}, &fromCheck), 1);
        QCOMPARE(runProgram({QStringLiteral("--check-database"), server.address}, &toCheck), 1);
        // Keeps only the text after the problems heading, so the two reports compare without
        // whatever precedes it.
        auto problems = [](const QString& report) {
            return report.section(QStringLiteral("Problemas no cadastro:"), 1).trimmed();
        };
        // Non-empty, so two reports that both lack the heading cannot pass by comparing equal.
        QVERIFY2(!problems(fromCheck).isEmpty(), qPrintable(fromCheck));
        QCOMPARE(problems(toCheck), problems(fromCheck));
    }

    // What the server holds, read as text by the server itself.
    {
        Database p;
        QVERIFY(p.open(server.address).ok());
        auto text = [&](const char* sql, QVariantList binds = {}) { return p.scalar(Sql(sql, binds)).toString(); };
        // Money comes back with four decimal places: 1 unit is 0.0001, 999999999999 units
        // 99999999.9999, -125000 units -12.5000.
        QCOMPARE(text("SELECT vl_aluguelInq::text FROM ALUGUEL WHERE sq_Pagto = 1"), QStringLiteral("0.0001"));
        QCOMPARE(text("SELECT vl_aluguelInq::text FROM ALUGUEL WHERE sq_Pagto = 2"), QStringLiteral("99999999.9999"));
        QCOMPARE(text("SELECT vl_aluguelInq::text FROM ALUGUEL WHERE sq_Pagto = 5"), QStringLiteral("-12.5000"));
        QCOMPARE(text("SELECT vl_Imovel::text FROM IMOVEL WHERE cd_Imovel = 2"), QStringLiteral("99999999.9999"));
        QCOMPARE(text("SELECT dt_Nascimento::text FROM CLIENTE WHERE cd_Cliente = 1"), QStringLiteral("1900-01-01"));
        QCOMPARE(text("SELECT dt_Nascimento::text FROM CLIENTE WHERE cd_Cliente = 2"), QStringLiteral("2099-12-31"));
        QCOMPARE(text("SELECT dt_DataPgtoRealInq::text FROM ALUGUEL WHERE sq_Pagto = 3"), QStringLiteral("2024-02-29"));
        // Flags arrive as real booleans, and the flag never set stays NULL rather than false.
        QCOMPARE(text("SELECT op_Piscina::text || '/' || op_Sacada::text || '/' || COALESCE(op_Churrasq::text, 'nulo')"
                      " FROM IMOVEL WHERE cd_Imovel = 1"),
                 QStringLiteral("true/false/nulo"));
        QCOMPARE(text("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 1"), QStringLiteral("João D'Ávila \"Zé\""));
        QCOMPARE(text("SELECT de_Observacao FROM CLIENTE WHERE cd_Cliente = 1"),
                 QStringLiteral("linha 1\nlinha 2\r\n100% _x_ \\ tab\tfim"));
        QCOMPARE(text("SELECT de_Observacao FROM CLIENTE WHERE cd_Cliente = 2"), longText());
        QCOMPARE(text("SELECT length(de_Observacao)::text FROM CLIENTE WHERE cd_Cliente = 2"), QStringLiteral("10000"));
        // NULL and empty stay apart: clients 1 and 41 have NULL, client 2 an empty string, and
        // payment 4 the one empty message.
        QCOMPARE(text("SELECT COUNT(*)::text FROM CLIENTE WHERE de_Profissao IS NULL"), QStringLiteral("2"));
        QCOMPARE(text("SELECT COUNT(*)::text FROM CLIENTE WHERE de_Profissao = ''"), QStringLiteral("1"));
        QCOMPARE(text("SELECT COUNT(*)::text FROM ALUGUEL WHERE de_Mensageminq = ''"), QStringLiteral("1"));
        QCOMPARE(text("SELECT tx_Comissao::text FROM IMOVEL WHERE cd_Imovel = 1"), QStringLiteral("0.3333333333333333"));
        // The lookup rows come from the file, once.
        QCOMPARE(text("SELECT COUNT(*)::text FROM TIPO_IMOVEL"), QStringLiteral("8"));
        // Statistics and visibility are in place for the first screens.
        QCOMPARE(text("SELECT COUNT(*)::text FROM pg_stat_user_tables WHERE last_vacuum IS NOT NULL"
                      " AND last_analyze IS NOT NULL"),
                 QString::number(Schema::tables().size()));
        // The schema version of a created database.
        QCOMPARE(text("SELECT nu_Versao FROM VERSAO_ESQUEMA"), QString::number(Migrations::currentVersion()));
        // Exactly one version row, so the copy did not add a second one beside the row written at
        // creation.
        QCOMPARE(text("SELECT COUNT(*)::text FROM VERSAO_ESQUEMA"), QStringLiteral("1"));
        // Codes go on after the highest copied one.
        QCOMPARE(p.nextCode(QStringLiteral("CLIENTE"), QStringLiteral("cd_Cliente")), 42);
        // 7 is the highest photo code copied, so the next is 8.
        QCOMPARE(p.nextCode(QStringLiteral("FOTO"), QStringLiteral("cd_imovelfoto")), 8);
    }

    // Server -> a new file: the same tables, value for value.
    const QString back = a.dir.filePath(QStringLiteral("volta/DorvelNew.mdb"));
    // The target's directory is made first; the file itself must not exist, as the refusal cases
    // show.
    QVERIFY(QDir().mkpath(QFileInfo(back).absolutePath()));
    const DatabaseCopy::Result r = DatabaseCopy::copy(server.address, back);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.tables.size(), Schema::tables().size() - 1); // all but the schema version, which creation writes
    const QStringList before = dumpSqlite(a.path), after = dumpSqlite(back);
    // More than 20 lines rules out both dumps matching because both were empty or failed to open.
    QVERIFY(before.size() > 20);
    QCOMPARE(after, before);
    // No file is left under the partial name once the copy succeeds.
    QVERIFY(!QFile::exists(back + QStringLiteral(".copia-parcial")));
    // The file opens as any database of the program.
    Database reopened;
    QVERIFY(reopened.open(back).ok());
}

// File to file only, so it runs without a server.
void TstDatabaseCopy::binaryValueKeptBetweenFiles()
{
    SeamGuard seams;
    TempDb a;
    QVERIFY(a.ok);
    // Eleven bytes, among them a zero byte and bytes above 0x7F, then 5000 zero bytes, so a copy
    // that stops at a zero or re-encodes the value as text changes it.
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\xff\xfe", 11);
    bytes += QByteArray(5000, '\0');
    QVERIFY(a.db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (1, 1, ?)", {bytes})));
    QVERIFY(a.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (1, 'A', 4, 0)")));
    a.db.close();
    const QString copy = a.dir.filePath(QStringLiteral("copia.mdb"));
    const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, copy);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QStringList after = dumpSqlite(copy);
    // The line is built as dumpSqlite writes a FOTO row: table, the two integer columns, then b:
    // and the hex of the bytes.
    QVERIFY(after.contains(QStringLiteral("FOTO|i:1|i:1|b:") + QString::fromLatin1(bytes.toHex())));
    QCOMPARE(after, dumpSqlite(a.path));
}

// A file made before schema versions were stored: brought to the current
// version, as the program does when it opens it, then copied.
void TstDatabaseCopy::olderSourceBroughtForward()
{
    NEED_SERVER();
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("DorvelNew.mdb"));
    // The copy works on a scratch file, since the copy migrates its source.
    QVERIFY(QFile::copy(QStringLiteral(ZORVA_SOURCE_DIR "/tests/data/fixtures/DorvelNew-v1.mdb"), old));
    // Owner read and write are set so the scratch file can be opened for writing and migrated.
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int clients = 0;
    {
        Database v1;
        QVERIFY(v1.open(old).ok());
        // Opening alone leaves the fixture at version 1; only the copy brings it forward.
        QCOMPARE(Migrations::storedVersion(v1), 1);
        clients = v1.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt();
        QVERIFY(clients > 0);
    }
    EmptyServerDb server;
    QVERIFY(server.ok);
    const DatabaseCopy::Result r = DatabaseCopy::copy(old, server.address);
    QVERIFY2(r.ok, qPrintable(r.message));
    Database p;
    QVERIFY(p.open(server.address).ok());
    QCOMPARE(Migrations::storedVersion(p), Migrations::currentVersion());
    QCOMPARE(p.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), clients);
    // The searches' copies were written on the server from the copied names.
    QCOMPARE(p.scalar(Sql("SELECT COUNT(*) FROM CLIENTE WHERE nm_Cliente IS NOT NULL AND nm_ClienteBusca IS NULL")).toInt(),
             0);
    Database source;
    QVERIFY(source.open(old).ok());
    // The source file was migrated as well, not only the server database.
    QCOMPARE(Migrations::storedVersion(source), Migrations::currentVersion());
}

void TstDatabaseCopy::newerSourceRefused()
{
    SeamGuard seams;
    TempDb a;
    QVERIFY(a.ok);
    // Marks the file as one version ahead of this build.
    QVERIFY(a.db.exec(Sql("UPDATE VERSAO_ESQUEMA SET nu_Versao = ?", {Migrations::currentVersion() + 1})));
    a.db.close();
    const QString target = a.dir.filePath(QStringLiteral("copia.mdb"));
    const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, target);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("versão mais nova do programa")), qPrintable(r.message));
    // Refused before anything is written: neither the target nor its partial file exists.
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(target + QStringLiteral(".copia-parcial")));
}

// Each row gives a kind of target and part of the expected refusal; messages are matched with
// contains, so a row may give only a prefix.
void TstDatabaseCopy::refusesTargetThatIsNotEmpty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("existing file") << "file" << "já existe; a cópia só é gravada num arquivo novo. Nada foi alterado.";
    QTest::newRow("server database of the program")
        << "server" << "já contém as tabelas do sistema; a cópia só é feita num banco vazio. Nada foi alterado.";
    QTest::newRow("server database with one table of ours")
        << "one table" << "já contém tabelas do sistema (FOTO); a cópia só é feita num banco vazio.";
    QTest::newRow("journal left under the name") << "journal" << "Existe o arquivo";
    QTest::newRow("password in the address") << "password" << "Não escreva a senha no endereço";
    QTest::newRow("source and target the same") << "same" << "A origem e o destino são o mesmo banco de dados.";
}

void TstDatabaseCopy::refusesTargetThatIsNotEmpty()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SeamGuard seams;
    TempDb a;
    QVERIFY(a.ok);
    QVERIFY(seedAwkward(a.db));
    a.db.close();

    // The file kinds need no server and return early, so they run even where NEED_SERVER would
    // skip.
    if (kind == QLatin1String("file") || kind == QLatin1String("same") || kind == QLatin1String("journal")) {
        // For "same" the target is the source, nothing is written beforehand and the digest is
        // taken of the source itself.
        const QString target = kind == QLatin1String("same") ? a.path : a.dir.filePath(QStringLiteral("existe.mdb"));
        // For "journal" only a file with the -journal suffix is written beside the target name;
        // the target must still be absent afterwards.
        const QString written = kind == QLatin1String("journal") ? target + QStringLiteral("-journal") : target;
        if (kind != QLatin1String("same")) {
            QFile f(written);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("o que a imobiliária guardou aqui");
        }
        const QByteArray digest = fileDigest(written);
        const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, target);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        QCOMPARE(fileDigest(written), digest);
        QVERIFY(!QFile::exists(target + QStringLiteral(".copia-parcial")));
        if (kind == QLatin1String("journal"))
            QVERIFY(!QFile::exists(target));
        return;
    }
    NEED_SERVER();
    EmptyServerDb server;
    QVERIFY(server.ok);
    QString target = server.address;
    {
        Database p;
        p.open(server.address);
        QVERIFY(p.isOpen());
        // A full schema with one client, later checked as still holding one client and eight
        // lookup rows.
        if (kind == QLatin1String("server")) {
            QString err;
            QVERIFY2(Schema::create(p, &err), qPrintable(err));
            QVERIFY(p.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (9, 'Já estava')")));
        } else if (kind == QLatin1String("one table")) {
            // One table with a program table's name in lower case but other columns; the refusal
            // names it as FOTO and leaves its row alone.
            QVERIFY(p.exec(Sql("CREATE TABLE foto (cd_imovelfoto integer, foto text)")));
            QVERIFY(p.exec(Sql("INSERT INTO foto VALUES (1, 'a.jpg')")));
        } else {
            // For "password" a password is spliced in after the user name; this needs zorva_test@
            // in ZORVA_TEST_PG, and the row fails otherwise.
            target.replace(QStringLiteral("zorva_test@"), QStringLiteral("zorva_test:segredo@"));
            QVERIFY(target.contains(QStringLiteral(":segredo@")));
        }
    }
    const QStringList tablesBefore = server.programTables();
    const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, target);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    // The refusal must not echo the password back.
    QVERIFY2(!r.message.contains(QStringLiteral("segredo")), qPrintable(r.message));
    // The refused copy neither added nor dropped any program table.
    QCOMPARE(server.programTables(), tablesBefore);
    Database p;
    p.open(server.address);
    if (kind == QLatin1String("server")) {
        QCOMPARE(p.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 1);
        QCOMPARE(p.scalar(Sql("SELECT COUNT(*) FROM TIPO_IMOVEL")).toInt(), 8);
    } else if (kind == QLatin1String("one table")) {
        QCOMPARE(p.scalar(Sql("SELECT foto FROM foto")).toString(), QStringLiteral("a.jpg"));
    }
}

void TstDatabaseCopy::failureLeavesNoTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // A code the server's integer column refuses, in the fourth row of the
    // table, with two rows a batch: two batches were already in.
    QTest::newRow("value the server refuses")
        << "integer" << "A cópia parou na tabela ALUGUEL, registro cd_Imovel = 1, sq_Locacao = 1, sq_Pagto = 4:";
    // A blob in the photo column, which the server target refuses, reported with its table and
    // key.
    QTest::newRow("binary value for the server")
        << "binary" << "A cópia parou na tabela FOTO, registro cd_imovelfoto = 7: a coluna foto guarda um valor binário";
    QTest::newRow("interrupted, to a server") << "cancel-server" << "Cópia interrompida na tabela CLIENTE.";
    QTest::newRow("interrupted, to a file") << "cancel-file" << "Cópia interrompida na tabela CLIENTE.";
}

void TstDatabaseCopy::failureLeavesNoTables()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Only the file-cancel case runs without a server.
    if (kind != QLatin1String("cancel-file")) {
        NEED_SERVER();
    }
    SeamGuard seams;
    TempDb a;
    QVERIFY(a.ok);
    QVERIFY(seedAwkward(a.db));
    if (kind == QLatin1String("integer"))
        QVERIFY(a.db.exec(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 5000000000 WHERE sq_Pagto = 4")));
    if (kind == QLatin1String("binary"))
        QVERIFY(a.db.exec(Sql("UPDATE FOTO SET foto = ? WHERE cd_imovelfoto = 7", {QByteArray("\0\1\2", 3)})));
    a.db.close();

    // The copy reads this flag through the pointer in Options; the progress callback sets it.
    std::atomic_bool cancel{false};
    DatabaseCopy::Options o;
    // With two rows a batch, a five-row table reports 2/5 and 4/5 before its end, so a failure at
    // payment 4 comes after 2/5 and before 4/5.
    o.batchRows = 2;
    o.cancel = &cancel;
    QStringList progress;
    // Each call is recorded as table, done/total and " fim" once finished; the cancel kinds set
    // the flag when CLIENTE reports 2 done.
    o.progress = [&](const QString& table, qint64 done, qint64 total, bool finished) {
        progress << QStringLiteral("%1 %2/%3%4").arg(table).arg(done).arg(total).arg(finished ? QStringLiteral(" fim") : QString());
        if (kind.startsWith(QLatin1String("cancel")) && table == QLatin1String("CLIENTE") && done == 2)
            cancel.store(true); // Ctrl+C after the first batch
    };
    if (kind == QLatin1String("cancel-file")) {
        const QString target = a.dir.filePath(QStringLiteral("novo.mdb"));
        const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, target, o);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + QStringLiteral(".copia-parcial")));
        // Nor the SQLite journal of the partial file.
        QVERIFY(!QFile::exists(target + QStringLiteral(".copia-parcial-journal")));
        // One line only: CLIENTE is reported first, and the copy stops after its first batch
        // without finishing the table.
        QCOMPARE(progress, QStringList{QStringLiteral("CLIENTE 2/3")});
        return;
    }
    EmptyServerDb server;
    QVERIFY(server.ok);
    const DatabaseCopy::Result r = DatabaseCopy::copy(a.path, server.address, o);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    // Every failure message ends by saying nothing was kept in the target.
    QVERIFY2(r.message.endsWith(QStringLiteral("Nada foi gravado no destino.")), qPrintable(r.message));
    if (kind == QLatin1String("integer")) {
        // The tables before it were copied whole, and ALUGUEL in part, before the refusal.
        QVERIFY(progress.contains(QStringLiteral("CLIENTE 3/3 fim")));
        QVERIFY(progress.contains(QStringLiteral("ALUGUEL 2/5")));
    }
    // Even tables copied whole before the failure are gone: no program table remains.
    QCOMPARE(server.programTables(), QStringList());
    // And the database takes a copy afterwards, once the source is right.
    if (kind == QLatin1String("integer")) {
        Database fix;
        QVERIFY(fix.open(a.path).ok());
        QVERIFY(fix.exec(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 1 WHERE sq_Pagto = 4")));
        fix.close();
        // The same database now takes a full copy, so the failed run left nothing that would be
        // taken for existing tables.
        const DatabaseCopy::Result again = DatabaseCopy::copy(a.path, server.address, o);
        QVERIFY2(again.ok, qPrintable(again.message));
        // Here every schema table appears, the version table included.
        QCOMPARE(server.programTables().size(), Schema::tables().size());
    }
}

// No GUI application is needed, as these tests use only files, processes and databases.
QTEST_GUILESS_MAIN(TstDatabaseCopy)
#include "tst_databasecopy.moc"
