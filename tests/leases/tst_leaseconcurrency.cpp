// Two workstations leasing the same properties at the same moment: two
// processes save a new lease on each of the same properties; every property
// ends with exactly one lease and schedule, and the later save of each pair
// is told that the property was leased meanwhile.
// zorva-test: both engines
#include "LeaseFixture.h"

#include <QProcess>

using namespace zorva;
using namespace leasetest;

namespace {

// Each of the two writers walks the same 30 properties in the same order, so every property is
// contested.
constexpr int kProperties = 30;

// This runs in a child process started by the test itself. It opens the database at the given
// path, returning 2 if that fails, and then tries to save a lease on each property with tenant 8
// for writer 1 and 9 for writer 2. Outcomes are counted and printed on stdout as one line "saved
// taken failed". The exit code stays 0 even when saves fail; the parent checks the failed count
// instead.
int writerMain(const QString& path, int writer)
{
    Database db;
    if (!db.open(path).ok())
        return 2;
    int saved = 0, taken = 0, failed = 0;
    for (int imovel = 1; imovel <= kProperties; ++imovel) {
        LeaseForm f = newForm();
        f.tenant = writer == 1 ? 8 : 9;
        f.guarantor = 0;
        // Client 7 is the owner the parent links to every property.
        switch (LocacaoStore::save(db, f, imovel, 7, QDate(2026, 12, 12)).outcome) {
        case SaveOutcome::Saved: ++saved; break;
        case SaveOutcome::Taken: ++taken; break;
        default:
            ++failed;
            // Each failure goes to stderr with the database's error text. This keeps stdout down
            // to the single result line.
            fprintf(stderr, "writer %d, property %d: %s\n", writer, imovel, qPrintable(db.lastError()));
            break;
        }
    }
    printf("%d %d %d\n", saved, taken, failed);
    return 0;
}

} // namespace

class TstLeaseConcurrency : public QObject {
    Q_OBJECT
private slots:
    void exactlyOneLeasePerProperty()
    {
        test::TempDb t;
        // The test runs only when a PostgreSQL database is configured.
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (7, 'Ana'), (8, 'Bruno'), (9, 'Carla')")));
        for (int i = 1; i <= kProperties; ++i) {
            QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Finalidade, vl_Imovel, tx_Bonific,"
                                  " cd_SitImovel) VALUES (?, 'Rua ', 1, 900, 10, ?)",
                                  {i, true})));
            QVERIFY(t.db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, ?)", {i})));
        }
        // Both children run this same executable. main() sends them to writerMain because they get
        // exactly three arguments starting with "--writer".
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->setProgram(QCoreApplication::applicationFilePath());
        }
        a.setArguments({QStringLiteral("--writer"), t.path, QStringLiteral("1")});
        b.setArguments({QStringLiteral("--writer"), t.path, QStringLiteral("2")});
        a.start();
        b.start();
        // Each writer has up to 180000 ms (three minutes) to finish its 30 saves.
        QVERIFY(a.waitForFinished(180000));
        QVERIFY(b.waitForFinished(180000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QList<QByteArray> ra = a.readAllStandardOutput().trimmed().split(' ');
        const QList<QByteArray> rb = b.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(ra.size(), 3);
        QCOMPARE(rb.size(), 3);
        qInfo("writer 1: %s, writer 2: %s (saved taken failed)", ra.join(' ').constData(), rb.join(' ').constData());
        // With no failures, each property is saved once by one writer and reported as Taken by the
        // other. Across both writers that makes 30 saved and 30 taken.
        QCOMPARE(ra[2].toInt() + rb[2].toInt(), 0);
        QCOMPARE(ra[0].toInt() + rb[0].toInt(), kProperties);
        QCOMPARE(ra[1].toInt() + rb[1].toInt(), kProperties);

        QCOMPARE(t.count("LOCACAO"), kProperties);
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(DISTINCT cd_Imovel) FROM LOCACAO WHERE dt_Desocup IS NULL")).toInt(),
                 kProperties);
        QCOMPARE(t.count("MOV_LOCACAO"), kProperties);
        // Each saved lease has a schedule of 12 payments, numbered up to 12.
        QCOMPARE(t.count("ALUGUEL"), 12 * kProperties);
        // Each schedule belongs to its lease, numbered 1 to 12.
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM ALUGUEL A WHERE NOT EXISTS (SELECT 1 FROM LOCACAO L"
                                 " WHERE L.cd_Imovel = A.cd_Imovel AND L.sq_Locacao = A.sq_Locacao)")).toInt(),
                 0);
        QCOMPARE(t.db.scalar(Sql("SELECT MAX(sq_Pagto) FROM ALUGUEL")).toInt(), 12);
    }
};

// The writer branch is checked before QTest sees the arguments, so the child processes never run
// the test case.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--writer") == 0)
        return writerMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    TstLeaseConcurrency t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_leaseconcurrency.moc"
