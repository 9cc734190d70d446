// zorva-test: both engines
// Two workstations under load: two processes read and write the same
// clients, properties and rents through the stores for a fixed time. Then:
// no duplicate code, every write that reported success is there, the last
// rent each workstation stored is the one the property holds (no lost
// update), every refusal came with a message, and nobody waited past the busy
// timeout without one.
//
// ZORVA_SOAK_SECONDS sets the time (10 by default).
#include "TestSupport.h"
#include "Workload.h"

#include "data/Maintenance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <QtTest>

using namespace zorva;
using namespace zorva::reliability;

namespace {

constexpr int kShared = 6; // properties 1..6 and clients 1..4 are worked on by both

QDate rentDay(int worker, qint64 seq) { return kFirstDay.addDays(1 + 2 * seq + (worker - 1)); }
qint64 rentCents(int worker, qint64 seq) { return qint64(worker) * 10000000 + seq; }

// Child: a mix of reads and writes until the time is up; one result line per
// write and per refusal, then the totals.
int childMain(const QString& path, int worker, int seconds, const QString& outPath)
{
    Database db;
    const OpenResult opened = db.open(path);
    if (!opened.ok()) {
        fprintf(stderr, "open: %s\n", qPrintable(opened.detail));
        return 2;
    }
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 3;
    QTextStream s(&out);
    QRandomGenerator rnd(quint32(worker) * 7919u);
    QElapsedTimer clock;
    clock.start();
    qint64 reads = 0, writes = 0, longest = 0;
    for (qint64 seq = 1; clock.elapsed() < seconds * 1000LL; ++seq) {
        const int pick = int(rnd.bounded(10));
        const int imovel = 1 + int(rnd.bounded(kShared));
        QElapsedTimer t;
        t.start();
        QString err;
        bool ok = true;
        char kind = 'r';
        QString line;
        if (pick < 4) {
            bool readOk = false;
            ClienteStore::clientCodes(db, ClienteStore::All, 0, 0, &readOk);
            ok = readOk;
            if (ok) {
                const RecordSet rs = db.query(ImovelStore::propertySet(ImovelStore::kKindMenu, 0, 0));
                ok = rs.isValid();
            }
            if (ok) {
                const RecordSet c = ClienteStore::openClient(db, 1 + int(rnd.bounded(4)));
                ok = c.isValid();
                ImovelStore::firstOwnerName(db, imovel);
            }
            if (!ok)
                err = db.lastError();
            ++reads;
        } else if (pick < 6) {
            kind = 'C';
            const QString name = QStringLiteral("w%1-%2").arg(worker).arg(seq);
            const int code = addClientOwning(db, name, imovel, &err);
            ok = code > 0;
            line = QStringLiteral("C %1 %2 %3").arg(seq).arg(code).arg(name);
            ++writes;
        } else if (pick < 7) {
            kind = 'P';
            const QString street = QStringLiteral("Rua w%1-%2").arg(worker).arg(seq);
            const int code = addProperty(db, street, 1 + int(rnd.bounded(4)), rentCents(worker, seq), kFirstDay, &err);
            ok = code > 0;
            line = QStringLiteral("P %1 %2 %3").arg(seq).arg(code).arg(street);
            ++writes;
        } else {
            kind = 'R';
            ok = changeRent(db, imovel, rentCents(worker, seq), rentDay(worker, seq), &err);
            line = QStringLiteral("R %1 %2 %3").arg(seq).arg(imovel).arg(rentCents(worker, seq));
            ++writes;
        }
        const qint64 ms = t.elapsed();
        longest = std::max(longest, ms);
        if (ok && !line.isEmpty())
            s << line << '\n';
        else if (!ok)
            s << "F " << seq << ' ' << kind << ' ' << ms << ' ' << (err.isEmpty() ? QStringLiteral("-") : err.simplified())
              << '\n';
    }
    s << "T " << reads << ' ' << writes << ' ' << longest << ' ' << clock.elapsed() << '\n';
    return 0;
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsLoseNothing()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        t.addUser(1, QStringLiteral("ADMIN"), QStringLiteral("x"), 4, 0);
        for (int c = 1; c <= 4; ++c)
            QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                                  {c, QStringLiteral("Cliente %1").arg(c)})));
        QMap<int, qint64> initial;
        for (int p = 1; p <= kShared; ++p) {
            QString err;
            QCOMPARE(addProperty(t.db, QStringLiteral("Rua comum %1").arg(p), 1 + p % 4, 50000 + p, kFirstDay, &err), p);
            initial.insert(p, 50000 + p);
        }
        const QString path = t.path;
        const bool sqlite = !t.db.isPostgres();
        if (sqlite)
            t.db.close();

        const int seconds = qEnvironmentVariableIsSet("ZORVA_SOAK_SECONDS")
                                ? qEnvironmentVariableIntValue("ZORVA_SOAK_SECONDS")
                                : 10;
        QProcess w[2];
        QString outs[2];
        for (int i = 0; i < 2; ++i) {
            outs[i] = t.dir.filePath(QStringLiteral("soak%1.txt").arg(i + 1));
            w[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            w[i].setProgram(QCoreApplication::applicationFilePath());
            w[i].setArguments({QStringLiteral("--soak-child"), path, QString::number(i + 1), QString::number(seconds),
                               outs[i]});
        }
        w[0].start();
        w[1].start();
        for (QProcess& p : w) {
            QVERIFY(p.waitForFinished((seconds + 120) * 1000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
        }

        Database db;
        QVERIFY(db.open(path).ok());
        qint64 reads = 0, writes = 0, longest = 0, elapsed = 0;
        QStringList refusals;
        // The rent each workstation stored last, per property.
        QMap<int, qint64> lastRent[2];
        int clients = 0, properties = 0, rents = 0;
        for (int i = 0; i < 2; ++i) {
            QFile f(outs[i]);
            QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
            QTextStream in(&f);
            bool totals = false;
            while (!in.atEnd()) {
                const QString line = in.readLine();
                const QStringList p = line.split(QLatin1Char(' '));
                if (p[0] == QLatin1String("T")) {
                    totals = true;
                    reads += p[1].toLongLong();
                    writes += p[2].toLongLong();
                    longest = std::max(longest, p[3].toLongLong());
                    elapsed = std::max(elapsed, p[4].toLongLong());
                } else if (p[0] == QLatin1String("F")) {
                    // A refusal must say why; a wait past the busy timeout must end in one.
                    QVERIFY2(p.size() > 4 && p[4] != QLatin1String("-"), qPrintable(line));
                    // Saves wait for each other: the only refusal is a wait
                    // that ran out, never a clash of codes or rows.
                    QVERIFY2(p[3].toLongLong() >= Database::kBusyTimeoutMs - 500, qPrintable(line));
                    refusals << line;
                } else if (p[0] == QLatin1String("C")) {
                    ++clients;
                    const QString name = p.mid(3).join(QLatin1Char(' '));
                    QCOMPARE(db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = ?", {p[2].toInt()})).toString(),
                             name);
                    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE WHERE nm_Cliente = ?", {name})).toInt(), 1);
                } else if (p[0] == QLatin1String("P")) {
                    ++properties;
                    const QString street = p.mid(3).join(QLatin1Char(' ')) + QLatin1Char(' ');
                    QCOMPARE(db.scalar(Sql("SELECT de_Logradouro FROM IMOVEL WHERE cd_Imovel = ?", {p[2].toInt()})).toString(),
                             street);
                    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM VALOR_IMOVEL WHERE cd_Imovel = ?", {p[2].toInt()})).toInt(), 1);
                } else if (p[0] == QLatin1String("R")) {
                    ++rents;
                    const qint64 seq = p[1].toLongLong();
                    const int imovel = p[2].toInt();
                    const QVariant stored = db.scalar(Sql("SELECT vl_Locacao FROM VALOR_IMOVEL WHERE cd_Imovel = ? AND dt_Atual = ?",
                                                          {imovel, rentDay(i + 1, seq)}));
                    QVERIFY2(!stored.isNull(), qPrintable(QStringLiteral("rent change reported done and missing: ") + line));
                    QCOMPARE(cents(stored), p[3].toLongLong());
                    lastRent[i].insert(imovel, p[3].toLongLong());
                }
            }
            QVERIFY2(totals, "a workstation did not finish its run");
        }
        // Each property holds the rent one of the two workstations stored last.
        for (int p = 1; p <= kShared; ++p) {
            const qint64 now = cents(db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = ?", {p})));
            QSet<qint64> allowed;
            for (int i = 0; i < 2; ++i)
                allowed.insert(lastRent[i].value(p, initial.value(p)));
            QVERIFY2(allowed.contains(now), qPrintable(QStringLiteral("property %1 holds %2").arg(p).arg(now)));
            QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {p})).toInt(), 1);
        }
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(),
                 db.scalar(Sql("SELECT COUNT(DISTINCT nm_Cliente) FROM CLIENTE")).toInt());
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 4 + clients);
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL")).toInt(), kShared + properties);
        const Maintenance::CheckReport report = Maintenance::check(db);
        QVERIFY2(report.ok(), qPrintable(report.text()));

        const double secs = std::max<qint64>(elapsed, 1) / 1000.0;
        qInfo("soak (%s, %d s): %lld operations (%lld reads, %lld writes: %d clients, %d properties, %d rent changes), "
              "%.0f operations/s, longest wait %lld ms (busy timeout %d ms), %lld refused with a message",
              sqlite ? "SQLite" : "PostgreSQL", seconds, reads + writes, reads, writes, clients, properties, rents,
              (reads + writes) / secs, longest, Database::kBusyTimeoutMs, qint64(refusals.size()));
        for (const QString& r : refusals)
            qInfo("refused: %s", qPrintable(r));
        QVERIFY(writes > 0 && reads > 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 6 && qstrcmp(argv[1], "--soak-child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    // The long runs take longer than QtTest's default limit per function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QCoreApplication app(argc, argv);
    TestSoak t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soak.moc"
