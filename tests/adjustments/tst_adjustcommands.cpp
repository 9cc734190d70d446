// zorva-test: both engines
// "zorva --import-index" and "zorva --adjust-rents" run as the program
// itself: a file imported once and again, a changed month refused until
// confirmed, a broken file naming its line; the month's dry run writing
// nothing, the real run applying every lease it can and exiting 1 when one
// could not be adjusted, and a second run finding them all adjusted.
#include "AdjustFixture.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;
using namespace adjusttest;

namespace {

// Outcome of one program run. The code stays -1 when the run times out or does not exit normally,
// and the output strings then stay empty.
struct Run {
    int code = -1;
    QString out, err;
};

// Starts the binary named by ZORVA_TEST_BIN with the given arguments and waits up to two minutes.
// HOME and XDG_CONFIG_HOME both point at settingsDir, so any settings the program reads or writes
// live in the test's own directory rather than the user's.
Run runZorva(const QStringList& args, const QString& settingsDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir);
    env.insert(QStringLiteral("HOME"), settingsDir);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZORVA_TEST_BIN"), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    // A crash counts as -1, so a test comparing against 0, 1 or 2 never mistakes it for a real
    // exit status.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TstAdjustCommands : public QObject {
    Q_OBJECT
private slots:
    // Every test runs the real program, so a missing ZORVA_TEST_BIN fails the whole suite at once
    // instead of each test timing out.
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("ZORVA_TEST_BIN")); }
    void importIndex();
    void adjustRents();
    void badArguments();
};

void TstAdjustCommands::importIndex()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    const QString dir = seams.dir.path();
    // The CSV of 24 months goes into an empty table, so every month is new and exactly 24 IGPM
    // rows are stored.
    Run r = runZorva({QStringLiteral("--import-index"), QStringLiteral("IGPM"), fixture(kIgpmCsv), QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("24 mês(es) novo(s), 0 alterado(s)")), qPrintable(r.out));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE"), Sql("cd_Indice = 'IGPM'")), 24);
    // The JSON of the same months: nothing to do.
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("igp-m"), fixture(kIgpmJson), QStringLiteral("--database"), t.path}, dir);
    // The index name "igp-m", lower case with a dash, is accepted for IGPM. A second import of the
    // same months exits 0 with every month counted equal.
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("0 mês(es) novo(s), 0 alterado(s), 24 igual(is)")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("Nada a gravar.")));

    // A changed month and a new one: nothing written until confirmed.
    const QString changed = seams.dir.filePath(QStringLiteral("igpm.csv"));
    QFile f(changed);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Month 12/2024 differs from the stored 0,94 and 01/2025 is new. Without --confirm-changes the
    // program exits 1 and writes neither, so the count stays 24 even though one month is new.
    f.write("\"data\";\"valor\"\r\n\"01/12/2024\";\"0,95\"\r\n\"01/01/2025\";\"0,27\"\r\n");
    f.close();
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("IGPM"), changed, QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("12/2024: gravado 0,94 %, no arquivo 0,95 %")), qPrintable(r.out));
    QVERIFY(r.err.contains(QStringLiteral("--confirm-changes")));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 24);
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("IGPM"), changed, QStringLiteral("--confirm-changes"),
                  QStringLiteral("--database"), t.path},
                 dir);
    QCOMPARE(r.code, 0);
    // Confirmed, both land: 24 + 1 new month = 25 rows, and 12/2024 now holds Rate(9500), which is
    // 0,95 % in ten-thousandths of a percent.
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 25);
    QCOMPARE(PriceIndex::rates(t.db, QStringLiteral("IGPM")).value(QDate(2024, 12, 1)), PriceIndex::Rate(9500));

    // A broken line: named, nothing imported.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\"data\";\"valor\"\r\n\"01/01/2022\";\"0,27\"\r\n\"01/02/2022\";\"1,8,3\"\r\n");
    f.close();
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("IGPM"), changed, QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Linha 3: valor inválido")), qPrintable(r.err));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 25);
}

void TstAdjustCommands::adjustRents()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedProperties(t.db) && seedRates(t.db));
    // Three leases on properties 11, 12 and 13, all starting 10/01/2023, so each has its first
    // anniversary in January 2024: IGP-M with reduction, IPCA, and no index.
    LeaseSpec s;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    s.reduce = true;
    QVERIFY(makeLease(t.db, s));
    s.imovel = 12;
    s.indice = QStringLiteral("IPCA");
    s.reduce = false;
    QVERIFY(makeLease(t.db, s));
    s.imovel = 13;
    s.indice = PriceIndex::kNenhum;
    QVERIFY(makeLease(t.db, s));
    const QString dir = seams.dir.path();
    const QString before = leasetest::snapshot(t.db);

    // The dry run still exits 1 because lease 13 cannot be adjusted, and the database snapshot
    // taken before must match afterwards.
    Run r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("2024-01"), QStringLiteral("--dry-run"),
                      QStringLiteral("--database"), t.path},
                     dir);
    QCOMPARE(r.code, 1); // the lease without index cannot be adjusted
    QVERIFY2(r.out.contains(QStringLiteral("3 locação(ões) com aniversário no mês, 2 a reajustar")), qPrintable(r.out));
    // The shown percent is rounded. 1.000,00 × (1 − 0,0318) would give 968,20, yet the new rent is
    // 968,22, so the rent comes from the unrounded accumulation.
    QVERIFY(r.out.contains(QStringLiteral("-3,18 %  1.000,00 -> 968,22")));
    QVERIFY(r.out.contains(QStringLiteral("4,62 %  1.000,00 -> 1.046,21")));
    QVERIFY(r.out.contains(QStringLiteral("não reajustável: ") + RentAdjustment::kMsgNenhum));
    QVERIFY(r.out.contains(QStringLiteral("Simulação: nada foi gravado.")));
    QCOMPARE(leasetest::snapshot(t.db), before);

    r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("2024-01"), QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("2 locação(ões) reajustada(s).")), qPrintable(r.out + r.err));
    // fromUnits counts ten-thousandths, so 9682200 is 968,22 and 10462100 is 1.046,21. Lease 13
    // keeps 1000.
    QCOMPARE(rentInForce(t.db, 11, 1), Money::fromUnits(9682200));
    QCOMPARE(rentInForce(t.db, 12, 1), Money::fromUnits(10462100));
    QCOMPARE(rentInForce(t.db, 13, 1), Money::fromInt(1000));

    // Run again (a second workstation, a repeated night job): nothing more.
    r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("2024-01"), QStringLiteral("--database"), t.path}, dir);
    // The repeat still exits 1 because of lease 13. The leases already done are reported as
    // adjusted on their anniversary day, and the count of movements carrying an index stays 2, so
    // no second adjustment is written.
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.contains(QStringLiteral("0 locação(ões) reajustada(s).")));
    QVERIFY(r.out.contains(QStringLiteral("já reajustada em 10/01/2024")));
    QCOMPARE(t.count(QStringLiteral("MOV_LOCACAO"), Sql("cd_IndiceReajuste IS NOT NULL")), 2);

    // A month where every lease is adjusted: status 0.
    r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("2024-02"), QStringLiteral("--database"), t.path}, dir);
    // February has no anniversaries, so no lease fails and the status is 0.
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("0 locação(ões) com aniversário no mês")));
}

void TstAdjustCommands::badArguments()
{
    // The first three runs need no database: a missing database file, and commands lacking their
    // month or their file, which exit with status 2 and a usage hint.
    SeamGuard seams;
    const QString dir = seams.dir.path();
    Run r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("13/2024"), QStringLiteral("--database"),
                      seams.dir.filePath(QStringLiteral("none.mdb"))},
                     dir);
    QCOMPARE(r.code, 1); // the database cannot be opened, before the month is read
    r = runZorva({QStringLiteral("--adjust-rents")}, dir);
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("--adjust-rents AAAA-MM")));
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("IGPM")}, dir);
    QCOMPARE(r.code, 2);
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    // An unknown index name and a month outside 01–12 also give status 2, distinct from the status
    // 1 of a run that fails.
    r = runZorva({QStringLiteral("--import-index"), QStringLiteral("SELIC"), fixture(kIgpmCsv), QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("Índice desconhecido: SELIC")));
    r = runZorva({QStringLiteral("--adjust-rents"), QStringLiteral("2024-13"), QStringLiteral("--database"), t.path}, dir);
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("Mês inválido: 2024-13")));
}

QTEST_MAIN(TstAdjustCommands)
#include "tst_adjustcommands.moc"
