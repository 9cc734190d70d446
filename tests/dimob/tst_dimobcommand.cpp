// zorva-test: both engines
// "zorva --dimob YEAR FILE" run as the program itself: the file of a register
// that passes the checks; the report on standard output, exit status 1 and
// no file when one fails; a year that is no year.
#include "DimobFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Result of one run of the program. On a timeout it comes back untouched: code -1 and both texts
// empty. A crash also gives -1, but the output read so far is kept.
struct Run {
    int code = -1;
    QString out, err;
};

// Starts the binary named by ZORVA_TEST_BIN with the given arguments and waits up to two minutes.
// It collects the exit code and both output streams, decoded from the local 8-bit encoding.
Run runZorva(const QStringList& args, const QString& settingsDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The workstation's own settings stay out of the test.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir);
    // Both variables point at the same directory, so per-user settings come from it whichever of
    // the two the program consults.
    env.insert(QStringLiteral("HOME"), settingsDir);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZORVA_TEST_BIN"), args);
    Run r;
    // 120000 ms. On a timeout the empty Run with code -1 makes every comparison of the caller
    // fail.
    if (!p.waitForFinished(120000))
        return r;
    // A run that did not exit normally counts as -1, so it can never pass for exit status 0, 1 or
    // 2.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TstDimobCommand : public QObject {
    Q_OBJECT
private slots:
    // Every slot starts the real binary, so the suite stops here at once when no binary is
    // configured.
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("ZORVA_TEST_BIN")); }
    void writesTheFile();
    void reportsAndWritesNothing();
    void badArguments();
};

// This register passes: nothing on standard error, exit 0, a summary counting 2 leases and 1 sale,
// and the written file equal to the fixture.
void TstDimobCommand::writesTheFile()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    QVERIFY(storeDimobAgency(t.db));
    // The name holds a space; QProcess passes each list element as one argument, so it reaches the
    // program whole.
    const QString file = seams.dir.filePath(QStringLiteral("DIMOB 2025.txt"));
    const Run r = runZorva({QStringLiteral("--dimob"), QStringLiteral("2025"), file, QStringLiteral("--database"), t.path},
                        seams.dir.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("2 locação(ões) e 1 venda(s)")));
    // Compared as raw bytes, so line endings and character encoding must match the fixture
    // exactly.
    QFile got(file), want(QStringLiteral(ZORVA_SOURCE_DIR "/tests/dimob/fixtures/dimob-2025.txt"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QVERIFY(want.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), want.readAll());
}

// Two faults are planted after seeding: property 20 loses its CEP, and client 6 gets a name made
// only of digits. The report is then a summary line and one line per problem, the lease before the
// sale.
void TstDimobCommand::reportsAndWritesNothing()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    QVERIFY(storeDimobAgency(t.db));
    QVERIFY(t.db.exec(Sql("UPDATE IMOVEL SET cd_Cep = NULL WHERE cd_Imovel = ?", {20})));
    QVERIFY(t.db.exec(Sql("UPDATE CLIENTE SET nm_Cliente = ? WHERE cd_Cliente = ?", {"4711", 6})));
    const QString file = seams.dir.filePath(QStringLiteral("dimob.txt"));
    const Run r = runZorva({QStringLiteral("--dimob"), QStringLiteral("2025"), file, QStringLiteral("--database"), t.path},
                        seams.dir.path());
    // Status 1 marks problems found, apart from status 2 for bad arguments.
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(file));
    // SkipEmptyParts drops the empty piece after the final newline, so a count of three means no
    // extra output.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("DIMOB 2025: 2 problema(s) encontrado(s); o arquivo não foi gravado."));
    QCOMPARE(lines[1], QStringLiteral("Locação do imóvel 20, contrato 2 - Imóvel 20 - CEP do imóvel: CEP em branco"));
    QCOMPARE(lines[2], QStringLiteral("Venda do imóvel 30 em 15/06/2025 - Comprador 4711 (cliente 6) - Nome do "
                                      "comprador: nome feito só de algarismos: \"4711\""));
}

// No register is seeded and no --database is given. Both runs must fail on their arguments alone,
// with status 2 and a message on standard error.
void TstDimobCommand::badArguments()
{
    QTemporaryDir dir;
    Run r = runZorva({QStringLiteral("--dimob"), QStringLiteral("20x5"), dir.filePath(QStringLiteral("d.txt"))}, dir.path());
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("Ano inválido: 20x5")));
    // A year without a file: the usage line is expected.
    r = runZorva({QStringLiteral("--dimob"), QStringLiteral("2025")}, dir.path());
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("zorva --dimob ANO ARQUIVO")));
    // Neither run may have created the file named in the first run.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d.txt"))));
}

QTEST_MAIN(TstDimobCommand)
#include "tst_dimobcommand.moc"
