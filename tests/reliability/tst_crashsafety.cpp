// zorva-test: both engines
// A workstation switched off in the middle of a save: a child process runs
// the register's write paths without pause and is killed (SIGKILL) at random
// moments. After every kill the database must pass the engine's check and
// the register's rules, and the register must equal a model rebuilt from the
// child's log: every finished operation wholly there, the one in flight
// wholly there or wholly absent.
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
#include <unistd.h>

using namespace zorva;
using namespace zorva::reliability;

namespace {

constexpr qint64 kRentBase = 100000; // cents of operation seq: kRentBase + seq

QString clientName(qint64 seq) { return QStringLiteral("crash-%1").arg(seq); }
QString streetName(qint64 seq) { return QStringLiteral("Rua crash %1").arg(seq); }
// Texts are stored with one trailing blank.
QString storedStreet(qint64 seq) { return streetName(seq) + QLatin1Char(' '); }
QDate rentDay(qint64 seq) { return kFirstDay.addDays(1 + seq); }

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

// Child: operations one after the other until killed.
int childMain(const QString& path, const QString& logPath, quint32 seed, qint64 seq)
{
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
        const QVector<int> props = codes(db, Sql("SELECT cd_Imovel FROM IMOVEL ORDER BY cd_Imovel"));
        const QVector<int> clients = codes(db, Sql("SELECT cd_Cliente FROM CLIENTE ORDER BY cd_Cliente"));
        const QVector<int> mine =
            codes(db, Sql("SELECT cd_Cliente FROM CLIENTE WHERE nm_Cliente LIKE ? ORDER BY cd_Cliente", {"crash-%"}));
        if (props.isEmpty() || clients.isEmpty())
            return 4;
        const qint64 cents = kRentBase + seq;
        QString err;
        bool ok = false;
        int code = 0;
        const int pick = int(rnd.bounded(10));
        if (pick < 3) {
            const int imovel = props[int(rnd.bounded(props.size()))];
            logLine(fd, QByteArray("S ") + QByteArray::number(seq) + " C " + QByteArray::number(imovel));
            code = addClientOwning(db, clientName(seq), imovel, &err);
            ok = code > 0;
        } else if (pick < 5) {
            const int owner = clients[int(rnd.bounded(clients.size()))];
            logLine(fd, QByteArray("S ") + QByteArray::number(seq) + " P " + QByteArray::number(owner));
            code = addProperty(db, streetName(seq), owner, cents, kFirstDay, &err);
            ok = code > 0;
        } else if (pick < 9 || mine.size() < 3) {
            const int imovel = props[int(rnd.bounded(props.size()))];
            logLine(fd, QByteArray("S ") + QByteArray::number(seq) + " R " + QByteArray::number(imovel));
            ok = changeRent(db, imovel, cents, rentDay(seq), &err);
        } else {
            const int victim = mine[int(rnd.bounded(mine.size()))];
            logLine(fd, QByteArray("S ") + QByteArray::number(seq) + " X " + QByteArray::number(victim));
            ok = deleteClient(db, victim, &err);
        }
        if (ok) {
            logLine(fd, QByteArray("D ") + QByteArray::number(seq) + ' ' + QByteArray::number(code));
        } else {
            logLine(fd, QByteArray("F ") + QByteArray::number(seq));
            fprintf(stderr, "operation %lld failed: %s\n", seq, qPrintable(err));
        }
    }
}

// What the register holds of the tables the operations write.
struct Snapshot {
    QMap<int, QString> clients;                 // code -> name
    QMap<int, QPair<qint64, bool>> props;       // code -> rent cents, available
    QMap<int, QString> streets;                 // code -> street
    QMap<int, int> owner;                       // property -> its one owner
    QMap<QPair<int, QDate>, qint64> history;    // (property, day) -> rent cents
    QString problem;

    bool operator==(const Snapshot& o) const
    {
        return clients == o.clients && props == o.props && streets == o.streets && owner == o.owner
            && history == o.history;
    }
};

Snapshot read(Database& db)
{
    Snapshot s;
    RecordSet rs = db.query(Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE"));
    for (int i = 0; i < rs.recordCount(); ++i)
        s.clients.insert(rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toString());
    rs = db.query(Sql("SELECT cd_Imovel, vl_Imovel, cd_SitImovel, de_Logradouro FROM IMOVEL"));
    for (int i = 0; i < rs.recordCount(); ++i) {
        s.props.insert(rs.valueAt(i, 0).toInt(), {cents(rs.valueAt(i, 1)), rs.valueAt(i, 2).toBool()});
        s.streets.insert(rs.valueAt(i, 0).toInt(), rs.valueAt(i, 3).toString());
    }
    rs = db.query(Sql("SELECT cd_Imovel, cd_Cliente FROM PROPRIETARIO_IMOVEL"));
    for (int i = 0; i < rs.recordCount(); ++i) {
        const int im = rs.valueAt(i, 0).toInt();
        if (s.owner.contains(im))
            s.problem = QStringLiteral("property %1 has two owners").arg(im);
        s.owner.insert(im, rs.valueAt(i, 1).toInt());
    }
    rs = db.query(Sql("SELECT cd_Imovel, dt_Atual, vl_Locacao FROM VALOR_IMOVEL"));
    for (int i = 0; i < rs.recordCount(); ++i)
        s.history.insert({rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toDate()}, cents(rs.valueAt(i, 2)));
    return s;
}

template <typename K>
QString keyText(const K& k) { return QString::number(k); }
QString keyText(const QPair<int, QDate>& k) { return QStringLiteral("%1/%2").arg(k.first).arg(k.second.toString(Qt::ISODate)); }

template <typename K, typename V>
QString mapDiff(const char* what, const QMap<K, V>& want, const QMap<K, V>& got)
{
    QStringList out;
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        if (!got.contains(it.key()) || got.value(it.key()) != it.value())
            out << QStringLiteral("%1 %2 expected, missing or different").arg(QLatin1String(what), keyText(it.key()));
    for (auto it = got.cbegin(); it != got.cend(); ++it)
        if (!want.contains(it.key()))
            out << QStringLiteral("%1 %2 present, not expected").arg(QLatin1String(what), keyText(it.key()));
    return out.isEmpty() ? QString() : out.first() + QStringLiteral(" (%1 differences)").arg(out.size());
}

struct Op {
    qint64 seq = 0;
    char kind = 0;
    int arg = 0;
    enum { Running, Done, Failed } state = Running;
    int code = 0;
};

// Applies an operation that is in the register to the model.
void apply(Snapshot& m, const Op& op)
{
    const qint64 cents = kRentBase + op.seq;
    switch (op.kind) {
    case 'C':
        m.clients.insert(op.code, clientName(op.seq));
        m.owner.insert(op.arg, op.code);
        break;
    case 'P':
        m.props.insert(op.code, {cents, true});
        m.streets.insert(op.code, storedStreet(op.seq));
        m.history.insert({op.code, kFirstDay}, cents);
        m.owner.insert(op.code, op.arg);
        break;
    case 'R':
        m.props[op.arg].first = cents;
        m.history.insert({op.arg, rentDay(op.seq)}, cents);
        break;
    case 'X':
        for (auto it = m.owner.begin(); it != m.owner.end();) {
            if (it.value() == op.arg) {
                m.props[it.key()].second = false;
                it = m.owner.erase(it);
            } else {
                ++it;
            }
        }
        m.clients.remove(op.arg);
        break;
    }
}

// Whether the operation left in flight by the kill is in the register; the
// model check then shows whether it is there whole.
bool landed(Database& db, Op& op)
{
    switch (op.kind) {
    case 'C':
        op.code = db.scalar(Sql("SELECT cd_Cliente FROM CLIENTE WHERE nm_Cliente = ?", {clientName(op.seq)})).toInt();
        return op.code > 0;
    case 'P':
        op.code = db.scalar(Sql("SELECT cd_Imovel FROM IMOVEL WHERE de_Logradouro = ?", {storedStreet(op.seq)})).toInt();
        return op.code > 0;
    case 'R':
        return !db.scalar(Sql("SELECT 1 FROM VALOR_IMOVEL WHERE cd_Imovel = ? AND dt_Atual = ?",
                              {op.arg, rentDay(op.seq)}))
                    .isNull();
    case 'X':
        return db.scalar(Sql("SELECT 1 FROM CLIENTE WHERE cd_Cliente = ?", {op.arg})).isNull();
    }
    return false;
}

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
        if (p.size() < 2)
            continue;
        const qint64 seq = p[1].toLongLong();
        if (p[0] == "S" && p.size() == 4) {
            Op op;
            op.seq = seq;
            op.kind = p[2].at(0);
            op.arg = p[3].toInt();
            ops << op;
        } else if (!ops.isEmpty() && ops.last().seq == seq) {
            ops.last().state = p[0] == "D" ? Op::Done : Op::Failed;
            if (p.size() > 2)
                ops.last().code = p[2].toInt();
        }
    }
    return ops;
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
        for (int c = 1; c <= 4; ++c)
            QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                                  {c, QStringLiteral("Cliente %1").arg(c)})));
        for (int p = 1; p <= 6; ++p) {
            QString err;
            QVERIFY2(addProperty(t.db, QStringLiteral("Rua inicial %1").arg(p), 1 + p % 4, 50000 + p, kFirstDay, &err) > 0,
                     qPrintable(err));
        }
        Snapshot model = read(t.db);
        QVERIFY(model.problem.isEmpty());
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
        int done = 0, inFlight = 0, inFlightLanded = 0, hotJournals = 0;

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
            QThread::usleep(timing.bounded(150000u));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            const QByteArray childErr = child.readAllStandardError();
            if (sqlite && QFileInfo(path + QStringLiteral("-journal")).size() > 0)
                ++hotJournals;

            Database db;
            const OpenResult opened = db.open(path);
            QVERIFY2(opened.ok(), qPrintable(QStringLiteral("kill %1: %2").arg(k).arg(opened.detail)));
            const Maintenance::CheckReport report = Maintenance::check(db);
            QVERIFY2(report.ok(), qPrintable(QStringLiteral("kill %1, seed %2:\n%3").arg(k).arg(seed).arg(report.text())));

            const QVector<Op> ops = readLog(logPath, &logOffset);
            for (int i = 0; i < ops.size(); ++i) {
                Op op = ops[i];
                nextSeq = op.seq + 1;
                if (op.state == Op::Running) {
                    // Only the last operation can be cut off.
                    QVERIFY2(i == ops.size() - 1, "an operation without its end before another began");
                    ++inFlight;
                    if (!landed(db, op))
                        continue;
                    ++inFlightLanded;
                } else if (op.state == Op::Failed) {
                    QFAIL(qPrintable(QStringLiteral("operation %1 (%2) failed without a crash: %3")
                                         .arg(op.seq)
                                         .arg(QChar(op.kind))
                                         .arg(QString::fromLocal8Bit(childErr))));
                } else {
                    ++done;
                }
                apply(model, op);
            }
            const Snapshot now = read(db);
            QVERIFY2(now.problem.isEmpty(), qPrintable(now.problem));
            if (!(now == model)) {
                QStringList diff;
                for (const QString& d : {mapDiff("client", model.clients, now.clients),
                                         mapDiff("property", model.props, now.props),
                                         mapDiff("street", model.streets, now.streets),
                                         mapDiff("owner of property", model.owner, now.owner),
                                         mapDiff("rent history", model.history, now.history)})
                    if (!d.isEmpty())
                        diff << d;
                QFAIL(qPrintable(QStringLiteral("kill %1 (seed %2): the register differs from the finished "
                                                "operations: %3")
                                     .arg(k)
                                     .arg(seed)
                                     .arg(diff.join(QLatin1String("; ")))));
            }
            if (!sqlite)
                db.close();
        }
        qInfo("crash harness: %d kills survived, %d operations finished, %d cut off by the kill "
              "(%d of them committed, %d rolled back), %d kills left a hot journal, nothing lost",
              kills, done, inFlight, inFlightLanded, inFlight - inFlightLanded, hotJournals);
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
