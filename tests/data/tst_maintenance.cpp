// The backup copy and the database check: each rule of the register broken
// on purpose is reported, a copy taken while another connection writes is
// whole and consistent, and the program's commands answer with their exit
// status (unknown options included).
// zorva-test: both engines
#include "TestSupport.h"

#include "data/Database.h"
#include "data/Maintenance.h"
#include "data/TextFold.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// A lease on property 1 with two versions and a schedule for each, a
// seasonal stay, owners: a register that breaks no rule.
bool seed(Database& db)
{
    // Two version dates five months apart; v1 is also the lease date, and each version gets its
    // own three-instalment schedule in the loop below.
    const QDate v1(2026, 1, 10), v2(2026, 6, 1);
    bool ok = true;
    // Every statement runs only while all earlier ones succeeded: once ok turns false, the &&
    // short-circuits, later exec calls are skipped, and seed returns false.
    auto x = [&](const Sql& s) { ok = ok && db.exec(s); };
    x(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Dono'), (2, 'Inquilino')"));
    // The two placeholders are bound in order, one true value for each property row.
    x(Sql("INSERT INTO IMOVEL (cd_Imovel, tp_Imovel, tp_Finalidade, cd_SitImovel) VALUES (1, 1, 1, ?), (2, 2, 2, ?)",
          {true, true}));
    // Client 1 owns both properties, so the lease on property 1 and the stays on property 2 each
    // have an existing owner.
    x(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (1, 1), (1, 2)"));
    // No vacate date is set here; soundRegisterPasses later sets one to end this lease.
    x(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (1, 1, ?, 2, 1)",
          {v1}));
    // One terms version for v1 and one for v2, matching the dt_Movto that each instalment below
    // carries.
    x(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, dt_DiaPagto) VALUES (1, 1, ?, 10), (1, 1, ?, 10)",
          {v1, v2}));
    // sq numbers instalments across both versions: three per version, so sq_Pagto 1 to 3 carry v1
    // and 4 to 6 carry v2; due dates are v plus 0, 1 and 2 months, e.g. 2026-01-10, 2026-02-10 and
    // 2026-03-10 for v1.
    int sq = 0;
    for (const QDate& v : {v1, v2})
        for (int i = 0; i < 3; ++i)
            x(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq,"
                  " cd_Pagtoprop) VALUES (1, 1, ?, ?, ?, 0, 0)",
                  {++sq, v, v.addMonths(i)}));
    // Stay 1 ends on 2027-01-10, the day stay 2 begins, and the seeded register must pass, so a
    // shared boundary day is not an overlap; the "overlapping stays" row instead adds 01-11 to
    // 01-20, which crosses stay 2 (01-10 to 01-12).
    x(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto) VALUES (1, 2, ?, ?, 1),"
          " (2, 2, ?, ?, 2)",
          {QDate(2027, 1, 5), QDate(2027, 1, 10), QDate(2027, 1, 10), QDate(2027, 1, 12)}));
    return ok;
}

// Joins both lists, engine problems first, so a failed QVERIFY2 prints every problem the check
// found.
QString problems(const Maintenance::CheckReport& r) { return (r.engineProblems + r.registerProblems).join('\n'); }

// Empty when the variable is unset, in which case commands() skips.
QString programPath() { return qEnvironmentVariable("ZORVA_TEST_BIN"); }

// Runs the program with a settings folder of its own; returns the exit code.
int runProgram(const QStringList& args, const QString& home, QString* out = nullptr, const QByteArray& input = {},
               bool display = true)
{
    QProcess p;
    // Starts from the full environment and overrides only the home and config folders, so the
    // program keeps its settings under the test's own folder; the stored workstation database that
    // commands() relies on lives there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    // The offscreen platform lets the program start without a screen; with display false every
    // display hint is removed, as on a bare terminal.
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    p.setProcessEnvironment(env);
    p.start(programPath(), args);
    // -1 when the program cannot be started, e.g. when programPath() names no executable; this
    // never equals an exit code the tests expect.
    if (!p.waitForStarted())
        return -1;
    if (!input.isEmpty())
        p.write(input);
    // Closing the write channel ends the program's input even when nothing was written, so a
    // program that reads stdin gets end of input.
    p.closeWriteChannel();
    // Two-minute limit; on timeout the process is killed and -2 returned.
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -2;
    }
    // Standard output and then standard error, concatenated, so callers can search for a message
    // whichever stream carried it.
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // A crash yields -3 instead of the exit code, so it never compares equal to 0, 1 or 2.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

} // namespace

// Each test function starts from init: a temporary database seeded with a register that breaks no
// rule, and a folder for the files it writes.
class TstMaintenance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void soundRegisterPasses();
    void brokenRulesAreReported_data();
    void brokenRulesAreReported();
    void backupWhileAnotherConnectionWrites();
    void backupRefusesAnExistingFile();
    void searchCopiesStaleAndRefreshed();
    void commands();

private:
    // Its dir holds every file the tests write: copies, the demo database and the program's home.
    std::unique_ptr<SeamGuard> m_seams;
    // Reset in cleanup before m_seams, the reverse of the order init creates them.
    std::unique_ptr<TempDb> m_db;
};

void TstMaintenance::init()
{
    m_seams = std::make_unique<SeamGuard>();
    m_db = std::make_unique<TempDb>();
    // QSKIP ends the test function as skipped, so ok and the seed are never reached.
    if (m_db->unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(m_db->ok);
    // This user is what the administrator rule finds: the "no administrator" row deletes every
    // USUARIO row to break it.
    m_db->addUser(1, QStringLiteral("ADMIN"), QStringLiteral("x"), 4, 0);
    QVERIFY(seed(m_db->db));
}

void TstMaintenance::cleanup()
{
    m_db.reset();
    m_seams.reset();
}

void TstMaintenance::soundRegisterPasses()
{
    // ok() on a freshly seeded register; its text must carry the no-problem message.
    const Maintenance::CheckReport r = Maintenance::check(m_db->db);
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    QVERIFY(r.text().contains(QStringLiteral("Nenhum problema encontrado.")));
    // The agency may pass the rent on to the owner before the tenant pays.
    QVERIFY(m_db->db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = ? WHERE sq_Pagto = 2", {QDate(2026, 2, 12)})));
    // The second check call only builds the failure message.
    QVERIFY2(Maintenance::check(m_db->db).ok(), qPrintable(problems(Maintenance::check(m_db->db))));
    // The tenant of an ended lease may be deleted: the register stays sound.
    QVERIFY(m_db->db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ?", {QDate(2026, 11, 30)})));
    QVERIFY(m_db->db.exec(Sql("DELETE FROM CLIENTE WHERE cd_Cliente = 2")));
    const Maintenance::CheckReport after = Maintenance::check(m_db->db);
    QVERIFY2(after.ok(), qPrintable(problems(after)));
}

void TstMaintenance::brokenRulesAreReported_data()
{
    // Each row gives a statement that breaks one rule, its binds, and a fragment the report must
    // contain.
    QTest::addColumn<QString>("breaking");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("reported");
    const QVariantList none;
    // A second lease on property 1 with no vacate date; it has no terms either, so the
    // missing-terms problem is reported alongside.
    QTest::newRow("two active leases")
        << "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, cd_Inquilino) VALUES (1, 2, 2)" << none
        << "Imóvel com mais de uma locação ativa";
    // The vacate date keeps lease 3 from being a second running lease; it still has no terms
    // version.
    QTest::newRow("lease without terms")
        << "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, cd_Inquilino, dt_Desocup) VALUES (1, 3, 2, ?)"
        << QVariantList{QDate(2026, 2, 1)} << "Locação sem nenhuma versão de condições";
    QTest::newRow("instalment of no lease")
        << "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, cd_Pagtoinq) VALUES (9, 1, 1, ?, 0)"
        << QVariantList{QDate(2026, 1, 10)} << "Parcela de uma locação que não existe";
    // dt_Movto 2026-03-03 matches neither v1 nor v2, so the instalment points at terms that don't
    // exist.
    QTest::newRow("instalment of no version")
        << "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, cd_Pagtoinq) VALUES (1, 1, 99, ?, 0)"
        << QVariantList{QDate(2026, 3, 3)} << "Parcela de uma versão de condições que não existe";
    // Terms dated 2026-09-01, after v2, with no ALUGUEL row carrying that dt_Movto.
    QTest::newRow("terms in force without schedule")
        << "INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto) VALUES (1, 1, ?)"
        << QVariantList{QDate(2026, 9, 1)} << "condições em vigor não têm parcelas";
    // The seed writes 0 for every payment code; 7 must be reported as unknown.
    QTest::newRow("unknown payment code") << "UPDATE ALUGUEL SET cd_Pagtoinq = 7 WHERE sq_Pagto = 1" << none
                                          << "código de pagamento desconhecido";
    QTest::newRow("owner of nothing") << "INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (1, 77)"
                                      << none << "Proprietário de imóvel que não existe";
    // No WHERE clause: the lease, which has no vacate date, points at tenant 55, who is no client.
    QTest::newRow("running lease of a missing tenant") << "UPDATE LOCACAO SET cd_Inquilino = 55" << none
                                                       << "Locação ativa de um imóvel, inquilino ou locador";
    QTest::newRow("running lease of a missing lessor") << "UPDATE LOCACAO SET cd_Prop = 56" << none
                                                       << "Locação ativa de um imóvel, inquilino ou locador";
    QTest::newRow("overlapping stays")
        << "INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto) VALUES (3, 2, ?, ?, 1)"
        << QVariantList{QDate(2027, 1, 11), QDate(2027, 1, 20)} << "Reservas de temporada sobrepostas";
    // The dates are in March, clear of the seeded stays, so the overlap rule is not what this row
    // breaks.
    QTest::newRow("stay ending before it starts")
        << "INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto) VALUES (4, 2, ?, ?, 1)"
        << QVariantList{QDate(2027, 3, 5), QDate(2027, 3, 1)} << "Reserva que termina antes de começar";
    // Removes the user added in init, the only one.
    QTest::newRow("no administrator") << "DELETE FROM USUARIO" << none << "Nenhum administrador do sistema";
    QTest::newRow("purpose codes with a gap") << "DELETE FROM FIM_IMOVEL WHERE cd_FimImovel = 2" << none
                                              << "Tabela FIM_IMOVEL";
}

void TstMaintenance::brokenRulesAreReported()
{
    QFETCH(QString, breaking);
    QFETCH(QVariantList, binds);
    QFETCH(QString, reported);
    // binds may be empty; a failing statement prints the database's error.
    QVERIFY2(m_db->db.exec(Sql(breaking, binds)), qPrintable(m_db->db.lastError()));
    const Maintenance::CheckReport r = Maintenance::check(m_db->db);
    QVERIFY(!r.ok());
    // A broken rule is a register problem, never an engine problem.
    QVERIFY(r.engineProblems.isEmpty());
    // A break may break a neighbouring rule too (a second lease has no terms);
    // the one meant is always among those reported.
    QVERIFY2(problems(r).contains(reported), qPrintable(problems(r)));
    // The summary line states exactly the number of register problems.
    QVERIFY(r.text().contains(QStringLiteral("%1 problema(s) encontrado(s).").arg(r.registerProblems.size())));
}

void TstMaintenance::backupWhileAnotherConnectionWrites()
{
    // On PostgreSQL the backup goes through pg_dump; when that tool is not on PATH the backup must
    // fail with a message naming it.
    if (m_db->db.isPostgres()) {
        if (QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty()) {
            const QString dest = m_seams->dir.filePath(QStringLiteral("copia.dump"));
            const Maintenance::Result r = Maintenance::backup(m_db->db, dest);
            QVERIFY(!r.ok);
            QVERIFY(r.message.contains(QStringLiteral("pg_dump")));
            return;
        }
        const QString dest = m_seams->dir.filePath(QStringLiteral("copia.dump"));
        const Maintenance::Result r = Maintenance::backup(m_db->db, dest);
        QVERIFY2(r.ok, qPrintable(r.message));
        QFile f(dest);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // pg_dump's custom-format archive begins with these five bytes.
        QCOMPARE(f.read(5), QByteArray("PGDMP"));
        return;
    }
    // Enough rows that the copy takes several steps.
    {
        // One transaction for all 3000 inserts, committed together.
        Transaction tx(m_db->db);
        // Ids 100 to 3099 avoid the seeded 1 and 2; with them the table holds 3002 rows, and the
        // 150-character observation makes each row large.
        for (int i = 100; i < 3100; ++i)
            QVERIFY(m_db->db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Observacao) VALUES (?, ?, ?)",
                                      {i, QStringLiteral("Cliente %1").arg(i), QString(150, QLatin1Char('x'))})));
        QVERIFY(tx.commit());
    }
    // A second connection on the same file, acting as another workstation.
    Database other;
    QVERIFY(other.open(m_db->path).ok());
    // The other workstation writes while the copy runs (from a timer inside
    // the backup's waits is not possible: write before and after each try).
    const QString dest = m_seams->dir.filePath(QStringLiteral("copia.mdb"));
    // Written before the backup, so the copy must hold "Antes".
    QVERIFY(other.exec(Sql("UPDATE CLIENTE SET nm_Cliente = 'Antes' WHERE cd_Cliente = 100")));
    const Maintenance::Result r = Maintenance::backup(m_db->db, dest);
    QVERIFY2(r.ok, qPrintable(r.message));
    // Written after the backup, so it must not reach the copy.
    QVERIFY(other.exec(Sql("UPDATE CLIENTE SET nm_Cliente = 'Depois' WHERE cd_Cliente = 100")));
    // No file named after the destination with .parcial appended may remain after a successful
    // backup.
    QVERIFY(!QFile::exists(dest + QStringLiteral(".parcial")));

    Database copy;
    QVERIFY(copy.open(dest).ok());
    // 2 seeded rows plus 3000 inserted.
    QCOMPARE(copy.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 3002);
    QCOMPARE(copy.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 100")).toString(),
             QStringLiteral("Antes"));
    // The copy passes the full check itself, its search copies and triggers included.
    QVERIFY2(Maintenance::check(copy).ok(), qPrintable(problems(Maintenance::check(copy))));
}

void TstMaintenance::backupRefusesAnExistingFile()
{
    const QString dest = m_seams->dir.filePath(QStringLiteral("existe.mdb"));
    QFile f(dest);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("importante");
    f.close();
    // The destination already holds data: backup must refuse and leave the file as it was.
    const Maintenance::Result r = Maintenance::backup(m_db->db, dest);
    QVERIFY(!r.ok);
    QVERIFY(r.message.contains(QStringLiteral("já existe")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("importante"));
    // A destination in a folder that does not exist fails too.
    QVERIFY(!Maintenance::backup(m_db->db, m_seams->dir.filePath(QStringLiteral("nao/existe/x.mdb"))).ok);
}

void TstMaintenance::searchCopiesStaleAndRefreshed()
{
    Database& db = m_db->db;
    // A fresh seed has no stale search copies; the second call only builds the failure message.
    QVERIFY2(Maintenance::searchCopyProblems(db).isEmpty(), qPrintable(Maintenance::searchCopyProblems(db).join('\n')));
    // Rows written while the triggers were gone, and a copy written by hand.
    const QStringList drops = db.isPostgres()
                                  ? QStringList{QStringLiteral("DROP TRIGGER tr_cliente_busca ON CLIENTE")}
                                  : QStringList{QStringLiteral("DROP TRIGGER tr_cliente_busca_inclusao"),
                                                QStringLiteral("DROP TRIGGER tr_cliente_busca_alteracao")};
    for (const QString& d : drops)
        QVERIFY(db.exec(Sql(d)));
    // A copy that no longer matches client 1's name.
    QVERIFY(db.exec(Sql("UPDATE CLIENTE SET nm_ClienteBusca = ? WHERE cd_Cliente = 1", {QStringLiteral("outro nome")})));
    // With the triggers gone, this new row's search copy is not filled.
    QVERIFY(db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (500, ?)", {QStringLiteral("Ângela Órfã")})));
    // Renaming client 2 leaves its old search copy in place.
    QVERIFY(db.exec(Sql("UPDATE CLIENTE SET nm_Cliente = ? WHERE cd_Cliente = 2", {QStringLiteral("Íris Úrsula")})));

    const Maintenance::CheckReport r = Maintenance::check(db);
    QVERIFY(!r.ok());
    const QString text = problems(r);
    QVERIFY2(text.contains(QStringLiteral("Falta o gatilho tr_cliente_busca")), qPrintable(text));
    // All three stale rows are listed by key in ascending order: 1, 2, 500.
    QVERIFY2(text.contains(QStringLiteral("Cópias de busca desatualizadas em CLIENTE.nm_Cliente: 3 linha(s) (cd_Cliente 1, 2, 500)")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("--repair")), qPrintable(text));

    // Refreshing rewrites the three stale copies and also brings the triggers back, since the
    // check afterwards must pass and a new insert gets its copy.
    const Maintenance::Result fixed = Maintenance::refreshSearchCopies(db);
    QVERIFY2(fixed.ok, qPrintable(fixed.message));
    QCOMPARE(fixed.message, QStringLiteral("Cópias de busca atualizadas: 3 linha(s)."));
    const Maintenance::CheckReport after = Maintenance::check(db);
    QVERIFY2(after.ok(), qPrintable(problems(after)));
    // startsWith builds a condition and binds on the search column; the lower-case, unaccented
    // prefix finds row 500 only once its copy is refreshed.
    const Sql found = TextFold::startsWith(QStringLiteral("nm_ClienteBusca"), QStringLiteral("angela orfa"));
    QCOMPARE(db.scalar(Sql(QStringLiteral("SELECT cd_Cliente FROM CLIENTE WHERE ") + found.text, found.binds)).toInt(), 500);
    // The triggers are back: a new row gets its copy.
    QVERIFY(db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (501, ?)", {QStringLiteral("Élcio")})));
    // The copy is the name lower-cased with its accent removed.
    QCOMPARE(db.scalar(Sql("SELECT nm_ClienteBusca FROM CLIENTE WHERE cd_Cliente = 501")).toString(), QStringLiteral("elcio"));
}

void TstMaintenance::commands()
{
    // The commands are run only against SQLite files.
    if (m_db->db.isPostgres())
        QSKIP("the commands are exercised on a demonstration file");
    if (programPath().isEmpty())
        QSKIP("ZORVA_TEST_BIN not set");
    const QString home = m_seams->dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QString out;

    // An unknown option exits with 2 and prints the usage text.
    QCOMPARE(runProgram({QStringLiteral("--bogus")}, home, &out), 2);
    QVERIFY2(out.contains(QStringLiteral("Opção desconhecida: --bogus")) && out.contains(QStringLiteral("Uso:")),
             qPrintable(out));
    // On a terminal without a display, and after an option of Qt's own.
    QCOMPARE(runProgram({QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--bogus")}, home, &out,
                        {}, false),
             2);
    QVERIFY2(out.contains(QStringLiteral("Opção desconhecida: --bogus")) && out.contains(QStringLiteral("Uso:")),
             qPrintable(out));
    // --backup without a destination is a usage error, 2; --check-database with no path and no
    // configured database exits 1.
    QCOMPARE(runProgram({QStringLiteral("--backup")}, home, &out), 2);
    QCOMPARE(runProgram({QStringLiteral("--check-database")}, home, &out), 1);
    QVERIFY(out.contains(QStringLiteral("Nenhum banco de dados configurado")));

    // The demonstration database breaks no rule.
    const QString demo = m_seams->dir.filePath(QStringLiteral("demo/DorvelNew.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(demo).absolutePath()));
    // The input line answers the program's prompt on stdin; creation also stores the database in
    // the settings under home.
    QCOMPARE(runProgram({QStringLiteral("--create-database"), demo, QStringLiteral("--demo")}, home, &out,
                        "zorva\n"),
             0);
    QCOMPARE(runProgram({QStringLiteral("--check-database"), demo}, home, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("Nenhum problema encontrado.")), qPrintable(out));
    // Without a path: the workstation's database, which creation stored.
    QCOMPARE(runProgram({QStringLiteral("--check-database")}, home, &out), 0);

    const QString copy = m_seams->dir.filePath(QStringLiteral("copia.mdb"));
    // Without --database the backup also reads the stored database.
    QCOMPARE(runProgram({QStringLiteral("--backup"), copy}, home, &out), 0);
    QVERIFY(out.contains(QStringLiteral("Cópia de segurança gravada")));
    QCOMPARE(runProgram({QStringLiteral("--check-database"), copy}, home, &out), 0);
    // The copy is a plain SQLite file: the standard tool checks it, writes
    // to it and compacts it; a copy that the tool changed by hand is
    // reported by the check and refreshed by --repair.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QVERIFY2(!shell.isEmpty(), "the sqlite3 shell (Debian package sqlite3) is needed");
    const QString other = m_seams->dir.filePath(QStringLiteral("outra.mdb"));
    QVERIFY(QFile::copy(copy, other));
    // Runs one statement on the second copy and returns its merged output, trimmed, with "
    // [falhou]" appended on a non-zero exit, so comparing with an empty string also checks
    // success.
    auto sqlite = [&](const QString& statement) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(shell, {other, statement});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll()).trimmed() + (p.exitCode() == 0 ? QString() : QStringLiteral(" [falhou]"));
    };
    QCOMPARE(sqlite(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    // The triggers live in the file, so even this outside tool fills the search copy, checked just
    // below.
    QCOMPARE(sqlite(QStringLiteral("insert into CLIENTE (cd_Cliente, nm_Cliente) values (99999, 'José Teste')")), QString());
    // Client 1's copy set by hand: the one stale row the check must then find.
    QCOMPARE(sqlite(QStringLiteral("update CLIENTE set nm_ClienteBusca = 'x' where cd_Cliente = 1")), QString());
    // Compacting must leave the file readable to both the tool and the program.
    QCOMPARE(sqlite(QStringLiteral("vacuum")), QString());
    QCOMPARE(sqlite(QStringLiteral("select nm_ClienteBusca from CLIENTE where cd_Cliente = 99999")), QStringLiteral("jose teste"));
    // The check exits 1 when it finds problems.
    QCOMPARE(runProgram({QStringLiteral("--check-database"), other}, home, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("Cópias de busca desatualizadas em CLIENTE.nm_Cliente: 1 linha(s) (cd_Cliente 1)")),
             qPrintable(out));
    // With --repair the stale copy is refreshed and the check runs again, exiting 0.
    QCOMPARE(runProgram({QStringLiteral("--check-database"), other, QStringLiteral("--repair")}, home, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("Cópias de busca atualizadas: 1 linha(s).")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Nenhum problema encontrado.")), qPrintable(out));
    QCOMPARE(sqlite(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    // The destination now exists, so the backup is refused with exit 1.
    QCOMPARE(runProgram({QStringLiteral("--backup"), copy}, home, &out), 1);
    QVERIFY(out.contains(QStringLiteral("já existe")));

    // A damaged copy: a page in the middle overwritten, the last of the
    // instalments in key order (the opening reads the first row of every
    // table, so it is no table's first page).
    {
        // dbstat lists the pages of each table; the leaf with the greatest path is the rightmost
        // one, holding the last instalments in key order.
        int page = 0, pageSize = 0;
        {
            Database c;
            QVERIFY(c.open(copy).ok());
            page = c.scalar(Sql("SELECT pageno FROM dbstat WHERE name = 'ALUGUEL' AND pagetype = 'leaf'"
                                " ORDER BY path DESC LIMIT 1")).toInt();
            pageSize = c.scalar(Sql("PRAGMA page_size")).toInt();
        }
        // page greater than 1 keeps the file's header page intact; pages are numbered from 1, so
        // its offset is (page - 1) * pageSize.
        QVERIFY(page > 1 && pageSize > 0);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page - 1) * pageSize);
        // The whole page is overwritten with one repeated byte.
        f.write(QByteArray(pageSize, '\x5a'));
    }
    // The damaged file must fail its check with exit 1.
    QCOMPARE(runProgram({QStringLiteral("--check-database"), copy}, home, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("problema")) || out.contains(QStringLiteral("Problema")), qPrintable(out));
    // A backup of the damaged file is kept, but it is no success.
    const QString ofDamaged = m_seams->dir.filePath(QStringLiteral("copia-danificada.mdb"));
    // --database picks the source file; the copy of a damaged source is written, but the run exits
    // 1.
    QCOMPARE(runProgram({QStringLiteral("--backup"), ofDamaged, QStringLiteral("--database"), copy}, home, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("está danificado")), qPrintable(out));
    QVERIFY(QFile::exists(ofDamaged));
    const QString damagedCopy = m_seams->dir.filePath(QStringLiteral("copia2.mdb"));
    // The same command on the undamaged demo database still succeeds with exit 0.
    QCOMPARE(runProgram({QStringLiteral("--backup"), damagedCopy, QStringLiteral("--database"), demo}, home, &out),
             0);
}

QTEST_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
