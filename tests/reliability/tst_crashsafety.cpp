// zorva-test: both engines
// A workstation switched off in the middle of a save: a child process runs
// the register's write paths without pause and is killed (SIGKILL) at random
// moments. After every kill the database must pass the engine's check and
// the register's rules, and hold exactly what the finished operations left,
// with the one cut off by the kill wholly there or wholly absent.
//
// Before each operation the child runs it once inside a transaction that it
// rolls back, and logs what the written tables would then hold; the register
// after a kill must be either that or what it held before the operation.
//
// ZORVA_CRASH_KILLS sets the number of kills (50 by default; 1000 for the long
// run), ZORVA_CRASH_SEED the seed of the child's choices.
#include "TestSupport.h"
#include "Workload.h"

#include "data/Maintenance.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

using namespace zorva;
using namespace zorva::reliability;

namespace {

constexpr qint64 kRentBase = 100000; // cents of operation seq: kRentBase + seq
const QDate kLeaseDay0(2024, 1, 1);  // new leases start on kLeaseDay0 + seq
const QDate kStayDay0(2025, 1, 1);   // reservations fall in the two years from here

// The log line is written with one write(2) on an O_APPEND file: a kill
// cannot leave half a line, and nothing waits in a user-space buffer.
void logLine(int fd, const QByteArray& line)
{
    const QByteArray l = line + '\n';
    if (::write(fd, l.constData(), size_t(l.size())) != l.size())
        ::_exit(9);
}

QVector<int> codes(Database& db, const Sql& sql)
{
    QVector<int> out;
    const RecordSet rs = db.query(sql);
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.valueAt(i, 0).toInt();
    return out;
}

// One operation the child is about to run: a letter, what it is run on, and
// the run itself.
struct Plan {
    char kind = 0;
    QByteArray args;
    std::function<Outcome(Database&)> run;
};

int pickFrom(QRandomGenerator& rnd, const QVector<int>& v) { return v[int(rnd.bounded(v.size()))]; }

// What to do next, from what the register holds now. The clients 1 to 4 are
// the tenants, guarantors and buyers; the clients the child adds own
// properties and may be deleted.
Plan choose(Database& db, QRandomGenerator& rnd, qint64 seq)
{
    const QVector<int> rentals =
        codes(db, Sql("SELECT cd_Imovel FROM IMOVEL WHERE tp_Finalidade = 1 ORDER BY cd_Imovel"));
    const QVector<int> freeRentals = codes(
        db, Sql("SELECT I.cd_Imovel FROM IMOVEL I WHERE I.tp_Finalidade = 1 AND I.vl_Imovel > 0"
                " AND EXISTS (SELECT 1 FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = I.cd_Imovel)"
                " AND NOT EXISTS (SELECT 1 FROM LOCACAO L WHERE L.cd_Imovel = I.cd_Imovel AND L.dt_Desocup IS NULL)"
                " ORDER BY I.cd_Imovel"));
    const QVector<int> leased =
        codes(db, Sql("SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL ORDER BY cd_Imovel"));
    const QVector<int> forSale = codes(
        db, Sql("SELECT I.cd_Imovel FROM IMOVEL I WHERE I.tp_Finalidade = 4 AND EXISTS (SELECT 1 FROM"
                " PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = I.cd_Imovel) ORDER BY I.cd_Imovel"));
    const QVector<int> seasonal =
        codes(db, Sql("SELECT cd_Imovel FROM IMOVEL WHERE tp_Finalidade = 2 ORDER BY cd_Imovel"));
    const QVector<int> clients = codes(db, Sql("SELECT cd_Cliente FROM CLIENTE ORDER BY cd_Cliente"));
    const QVector<int> mine =
        codes(db, Sql("SELECT cd_Cliente FROM CLIENTE WHERE nm_Cliente LIKE ? ORDER BY cd_Cliente", {"crash-%"}));
    const qint64 cents = kRentBase + seq;
    const QByteArray s = QByteArray::number(seq);
    auto one = [&](int n) { return QByteArray::number(n); };

    for (;;) {
        switch (rnd.bounded(13)) {
        case 0: {
            const int imovel = pickFrom(rnd, rentals);
            const QString name = QStringLiteral("crash-%1").arg(seq);
            return {'C', one(imovel), [=](Database& d) {
                        QString err;
                        const int code = addClientOwning(d, name, imovel, &err);
                        return code > 0 ? Outcome::done(code) : Outcome::failed(err);
                    }};
        }
        case 1: {
            const int owner = pickFrom(rnd, clients);
            const bool sale = rnd.bounded(3) == 0;
            const QString street = QStringLiteral("Rua crash %1").arg(seq);
            return {'P', one(owner) + (sale ? " venda" : ""), [=](Database& d) {
                        QString err;
                        const int code = addProperty(d, street, owner, cents, kFirstDay, &err, sale);
                        return code > 0 ? Outcome::done(code) : Outcome::failed(err);
                    }};
        }
        case 2: {
            const int imovel = pickFrom(rnd, rentals);
            const QDate day = kFirstDay.addDays(1 + seq);
            return {'R', one(imovel), [=](Database& d) {
                        QString err;
                        return changeRent(d, imovel, cents, day, &err) ? Outcome::done() : Outcome::failed(err);
                    }};
        }
        case 3: {
            if (mine.size() < 3)
                continue;
            const int victim = pickFrom(rnd, mine);
            return {'X', one(victim), [=](Database& d) {
                        return deleteClient(d, victim);
                    }};
        }
        case 4:
        case 5: {
            if (freeRentals.isEmpty())
                continue;
            const int imovel = pickFrom(rnd, freeRentals);
            const int tenant = 1 + int(rnd.bounded(4));
            const int guarantor = 1 + int(rnd.bounded(4));
            const int months = 3 + int(rnd.bounded(22));
            const QDate start = kLeaseDay0.addDays(seq);
            return {'L', one(imovel), [=](Database& d) {
                        // The owner is no tenant of his own property.
                        const int owner = ownerOf(d, imovel);
                        return newLease(d, imovel, tenant == owner ? 1 + tenant % 4 : tenant, guarantor, start,
                                        months);
                    }};
        }
        case 6:
        case 7: {
            if (leased.isEmpty())
                continue;
            const int imovel = pickFrom(rnd, leased);
            // Half the time on the day of the newest version (a same-day
            // correction), otherwise a new version up to two months later.
            const int later = rnd.bounded(2) == 0 ? 0 : 1 + int(rnd.bounded(60));
            const int months = int(rnd.bounded(13)) - 6;
            return {later == 0 ? 'K' : 'N', one(imovel) + ' ' + one(months), [=](Database& d) {
                        const QDate day = newestVersionDay(d, imovel);
                        return reviseLease(d, imovel, day.addDays(later), months);
                    }};
        }
        case 8: {
            if (leased.isEmpty())
                continue;
            const int imovel = pickFrom(rnd, leased);
            const int later = rnd.bounded(3) == 0 ? 0 : 1 + int(rnd.bounded(30));
            return {'E', one(imovel), [=](Database& d) {
                        return endLease(d, imovel, newestVersionDay(d, imovel).addDays(later));
                    }};
        }
        case 9:
        case 10: {
            if (leased.isEmpty())
                continue;
            const int imovel = pickFrom(rnd, leased);
            if (rnd.bounded(3) == 0) {
                const QDate day = kLeaseDay0.addDays(seq);
                return {'O', one(imovel), [=](Database& d) { return addOtherCharge(d, imovel, cents, day); }};
            }
            return {'G', one(imovel), [=](Database& d) { return payNextInstalment(d, imovel); }};
        }
        case 11: {
            const int imovel = pickFrom(rnd, seasonal);
            const int tenant = 1 + int(rnd.bounded(4));
            const QDate start = kStayDay0.addDays(rnd.bounded(730));
            const int days = 1 + int(rnd.bounded(14));
            return {'T', one(imovel), [=](Database& d) {
                        return reserve(d, imovel, tenant, start, days, 20000 + seq, start.addDays(-30));
                    }};
        }
        case 12: {
            if (forSale.isEmpty())
                continue;
            const int imovel = pickFrom(rnd, forSale);
            const int buyer = 1 + int(rnd.bounded(4));
            const QDate day = kStayDay0.addDays(seq % 700);
            return {'V', one(imovel) + ' ' + one(buyer), [=](Database& d) {
                        const int owner = ownerOf(d, imovel);
                        return sell(d, imovel, buyer == owner ? 1 + buyer % 4 : buyer, day, cents * 100);
                    }};
        }
        }
    }
}

// Child: operations one after the other until killed.
int childMain(const QString& path, const QString& logPath, quint32 seed, qint64 seq)
{
#ifdef __linux__
    // Never outlive the harness, should it die first.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    Database db;
    if (!db.open(path).ok())
        return 2;
    const int fd = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        return 3;
    QRandomGenerator rnd(seed);
    fputs("ready\n", stdout);
    fflush(stdout);
    for (;; ++seq) {
        const Plan plan = choose(db, rnd, seq);
        const QByteArray s = QByteArray::number(seq);
        logLine(fd, "S " + s + ' ' + plan.kind + ' ' + plan.args);
        QString err;
        QStringList after;
        {
            Transaction trial(db);
            if (!trial.started())
                return 5;
            const Outcome o = plan.run(db);
            if (o.kind == Outcome::Failed) {
                logLine(fd, "F " + s + ' ' + o.message.toUtf8());
                continue;
            }
            after = tableDigests(db, &err);
            if (after.isEmpty()) {
                logLine(fd, "F " + s + ' ' + err.toUtf8());
                continue;
            }
        } // rolled back
        logLine(fd, "E " + s + ' ' + after.join(QLatin1Char(',')).toLatin1());
        const Outcome o = plan.run(db);
        if (o.kind == Outcome::Failed)
            logLine(fd, "F " + s + ' ' + o.message.toUtf8());
        else
            logLine(fd, "D " + s + ' ' + (o.kind == Outcome::Done ? "feito" : "recusado"));
    }
}

struct Op {
    qint64 seq = 0;
    char kind = 0;
    QByteArray args;
    QStringList after; // the tables once the operation is in; empty until logged
    enum { Running, Done, Refused, Failed } state = Running;
    QByteArray message;
};

// The operations logged since `offset`, in order.
QVector<Op> readLog(const QString& path, qint64* offset)
{
    QVector<Op> ops;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ops;
    f.seek(*offset);
    const QByteArray all = f.readAll();
    *offset += all.size();
    for (const QByteArray& line : all.split('\n')) {
        const QList<QByteArray> p = line.split(' ');
        if (p.size() < 3)
            continue;
        const qint64 seq = p[1].toLongLong();
        const QByteArray rest = line.mid(p[0].size() + p[1].size() + 2);
        if (p[0] == "S") {
            Op op;
            op.seq = seq;
            op.kind = p[2].at(0);
            op.args = rest.mid(2);
            ops << op;
        } else if (!ops.isEmpty() && ops.last().seq == seq) {
            Op& op = ops.last();
            if (p[0] == "E")
                op.after = QString::fromLatin1(rest).split(QLatin1Char(','));
            else if (p[0] == "D")
                op.state = rest == "feito" ? Op::Done : Op::Refused;
            else if (p[0] == "F") {
                op.state = Op::Failed;
                op.message = rest;
            }
        }
    }
    return ops;
}

// The tables whose rows differ between two digests.
QString differing(const QStringList& want, const QStringList& got)
{
    QStringList out;
    for (int i = 0; i < int(std::size(kWrittenTables)); ++i)
        if (want.value(i) != got.value(i))
            out << QString::fromLatin1(kWrittenTables[i]);
    return out.join(QStringLiteral(", "));
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void sqliteSavesWithFullSync()
    {
        test::TempDb t;
        if (t.db.isPostgres())
            QSKIP("SQLite only");
        Database db;
        QVERIFY(db.open(t.path).ok());
        QCOMPARE(db.scalar(Sql("PRAGMA synchronous")).toInt(), 2); // FULL
        QCOMPARE(db.scalar(Sql("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    }

    void killedSavesAreWholeOrAbsent()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        t.addUser(1, QStringLiteral("ADMIN"), QStringLiteral("x"), 4, 0);
        const QString seeded = seedRegister(t.db);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        QString err;
        QStringList last = tableDigests(t.db, &err);
        QVERIFY2(!last.isEmpty(), qPrintable(err));
        const QString path = t.path;
        const bool sqlite = !t.db.isPostgres();
        if (sqlite)
            t.db.close();

        const int kills = qEnvironmentVariableIsSet("ZORVA_CRASH_KILLS")
                              ? qEnvironmentVariableIntValue("ZORVA_CRASH_KILLS")
                              : 50;
        const quint32 seed = qEnvironmentVariableIsSet("ZORVA_CRASH_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ZORVA_CRASH_SEED"))
                                 : 20261213u;
        qInfo("crash harness: %d kills, seed %u (ZORVA_CRASH_SEED), %s", kills, seed, sqlite ? "SQLite" : "PostgreSQL");
        QRandomGenerator timing(seed);
        const QString logPath = t.dir.filePath(QStringLiteral("crash.log"));
        qint64 logOffset = 0;
        qint64 nextSeq = 1;
        int done = 0, refused = 0, inFlight = 0, inFlightLanded = 0, hotJournals = 0;
        QMap<char, int> doneByKind;

        for (int k = 0; k < kills; ++k) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--crash-child"), path, logPath, QString::number(seed + quint32(k)),
                                QString::number(nextSeq)});
            child.start();
            QVERIFY2(child.waitForStarted(30000), "child did not start");
            while (!child.readAllStandardOutput().contains("ready")) {
                if (!child.waitForReadyRead(30000)) {
                    QFAIL(qPrintable(QStringLiteral("child did not open the database: %1")
                                         .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
                }
            }
            QThread::usleep(timing.bounded(250000u));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            const QString childErr = QString::fromLocal8Bit(child.readAllStandardError());
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable(QStringLiteral("the child stopped by itself (%1): %2").arg(child.exitCode()).arg(childErr)));
            // In an instrumented build a child that aborted on a sanitizer's
            // report also ends as crashed: its report must not be taken for the kill.
            QVERIFY2(!childErr.contains(QLatin1String("Sanitizer")) && !childErr.contains(QLatin1String("runtime error")),
                     qPrintable(childErr));
            if (sqlite && QFileInfo(path + QStringLiteral("-journal")).size() > 0)
                ++hotJournals;

            Database db;
            const OpenResult opened = db.open(path);
            QVERIFY2(opened.ok(), qPrintable(QStringLiteral("kill %1: %2").arg(k).arg(opened.detail)));
            const Maintenance::CheckReport report = Maintenance::check(db);
            QVERIFY2(report.ok(), qPrintable(QStringLiteral("kill %1, seed %2:\n%3").arg(k).arg(seed).arg(report.text())));
            const QStringList now = tableDigests(db, &err);
            QVERIFY2(!now.isEmpty(), qPrintable(err));

            const QVector<Op> ops = readLog(logPath, &logOffset);
            for (int i = 0; i < ops.size(); ++i) {
                const Op& op = ops[i];
                nextSeq = op.seq + 1;
                const QString what = QStringLiteral("kill %1 (seed %2), operation %3 %4 %5")
                                         .arg(k)
                                         .arg(seed)
                                         .arg(op.seq)
                                         .arg(QChar(op.kind))
                                         .arg(QString::fromUtf8(op.args));
                if (op.state == Op::Failed)
                    QFAIL(qPrintable(what + QStringLiteral(" failed without a crash: ") + QString::fromUtf8(op.message)
                                     + QLatin1Char('\n') + childErr));
                if (op.state == Op::Running) {
                    // Only the last operation can be cut off; it is there
                    // whole (as its trial run left the tables) or not at all.
                    QVERIFY2(i == ops.size() - 1, qPrintable(what + QStringLiteral(": another began before its end")));
                    ++inFlight;
                    if (!op.after.isEmpty() && now == op.after) {
                        ++inFlightLanded;
                        last = op.after;
                    }
                    continue;
                }
                QVERIFY2(op.after.size() == last.size(), qPrintable(what + QStringLiteral(": no trial run logged")));
                last = op.after;
                if (op.state == Op::Done) {
                    ++done;
                    ++doneByKind[op.kind];
                } else {
                    ++refused;
                }
            }
            QVERIFY2(now == last,
                     qPrintable(QStringLiteral("kill %1 (seed %2): the register is neither as the finished operations"
                                               " left it nor with the last one whole; tables differing: %3")
                                    .arg(k)
                                    .arg(seed)
                                    .arg(differing(last, now))));
            if (!sqlite)
                db.close();
        }
        QStringList kinds;
        for (auto it = doneByKind.cbegin(); it != doneByKind.cend(); ++it)
            kinds << QStringLiteral("%1 %2").arg(QChar(it.key())).arg(it.value());
        qInfo("crash harness: %d kills survived, %d operations finished (%s), %d refused by a rule, %d cut off by "
              "the kill (%d of them committed, %d rolled back), %d kills left a hot journal, nothing lost",
              kills, done, qPrintable(kinds.join(QStringLiteral(", "))), refused, inFlight, inFlightLanded,
              inFlight - inFlightLanded, hotJournals);
        QVERIFY(done > 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 6 && qstrcmp(argv[1], "--crash-child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         quint32(QByteArray(argv[4]).toUInt()), QByteArray(argv[5]).toLongLong());
    }
    // The long runs take longer than QtTest's default limit per function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QCoreApplication app(argc, argv);
    TestCrashSafety t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_crashsafety.moc"
