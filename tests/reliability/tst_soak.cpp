// zorva-test: both engines
// Two workstations under load: two processes read and write the same
// clients, properties, rents, leases, instalments, reservations and sales
// through the stores for a fixed time. Then: no duplicate code, every write
// that reported success is there, the last rent each workstation stored is
// the one the property holds and no instalment was paid twice (no lost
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

constexpr int kShared = kForSaleFirst - 1; // properties to let, worked on by both with clients 1..4

// Worker 1 writes on odd day offsets and worker 2 on even ones, so the two never store a rent on
// the same day and each seq has a day of its own. For example, seq 1 gives kFirstDay+3 for worker
// 1 and kFirstDay+4 for worker 2. The parent later finds the row again by this day.
QDate rentDay(int worker, qint64 seq) { return kFirstDay.addDays(1 + 2 * seq + (worker - 1)); }
// Leases start in a range of days of their own, so that the rent history
// rows they write never fall on a day of a rent change.
QDate leaseDay(int worker, qint64 seq) { return QDate(2040, 1, 1).addDays(2 * seq + (worker - 1)); }
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
// The worker sits in the high digits, so a stored value shows who wrote it, as long as seq stays
// below 10,000,000. For example, worker 2 with seq 57 gives 20000057.
qint64 rentCents(int worker, qint64 seq) { return qint64(worker) * 10000000 + seq; }

// Child: a mix of reads and writes until the time is up; one result line per
// write and per refusal, then the totals.
int childMain(const QString& path, int worker, int seconds, const QString& outPath)
{
    // Exit codes: 2 if the database does not open (detail on stderr), 3 if the result file cannot
    // be created, 0 after a full run that ends with the totals line.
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
    // The seed depends only on the worker number, so each workstation repeats its own sequence of
    // choices from run to run, and the two sequences differ.
    QRandomGenerator rnd(quint32(worker) * 7919u);
    QElapsedTimer clock;
    clock.start();
    qint64 reads = 0, writes = 0, longest = 0;
    // seq also advances on iterations skipped by continue, so the logged seq values can have gaps.
    // They stay unique per worker, which rentDay and the names rely on.
    for (qint64 seq = 1; clock.elapsed() < seconds * 1000LL; ++seq) {
        // pick 0–3 reads, 4–5 adds a client, 6 adds a property on heads or falls through to a rent
        // change on tails, 7 changes the rent, and 8–9 work on the register. The coin is drawn
        // only when pick is 6, since earlier branches catch 0–5 and pick < 7 short-circuits for 8
        // and 9.
        const int pick = int(rnd.bounded(10));
        const int imovel = 1 + int(rnd.bounded(kShared));
        QElapsedTimer t;
        t.start();
        QString err;
        bool ok = true;
        // Reads keep kind 'r' and an empty line, so a read that succeeds writes nothing. Only a
        // failed read shows up, as an F line.
        char kind = 'r';
        QString line;
        if (pick < 4) {
            bool readOk = false;
            // Reads stop at the first failure. The firstOwnerName result is not looked at and does
            // not affect ok.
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
            // The database's last error is taken only when a read failed, so that the F line
            // carries a message.
            if (!ok)
                err = db.lastError();
            ++reads;
        } else if (pick < 6) {
            kind = 'C';
            // Names such as "w2-17" are unique per worker and seq, which lets the parent demand
            // exactly one client with each reported name.
            const QString name = QStringLiteral("w%1-%2").arg(worker).arg(seq);
            const int code = addClientOwning(db, name, imovel, &err);
            ok = code > 0;
            line = QStringLiteral("C %1 %2 %3").arg(seq).arg(code).arg(name);
            ++writes;
        } else if (pick < 7 && rnd.bounded(2) == 0) {
            kind = 'P';
            const QString street = QStringLiteral("Rua w%1-%2").arg(worker).arg(seq);
            // The owner is one of clients 1..4, the rent is the worker-tagged value and the start
            // is kFirstDay.
            const int code = addProperty(db, street, 1 + int(rnd.bounded(4)), rentCents(worker, seq), kFirstDay, &err);
            ok = code > 0;
            line = QStringLiteral("P %1 %2 %3").arg(seq).arg(code).arg(street);
            ++writes;
        } else if (pick < 8) {
            kind = 'R';
            ok = changeRent(db, imovel, rentCents(worker, seq), rentDay(worker, seq), &err);
            line = QStringLiteral("R %1 %2 %3").arg(seq).arg(imovel).arg(rentCents(worker, seq));
            ++writes;
        } else {
            // Leases, payments, stays and sales: a refusal by a rule of the
            // register (the other workstation got there first) is an outcome,
            // logged with its message.
            Outcome o;
            // Clients 1..4 are the tenants and buyers drawn here. choice 0 leases, 1 ends, 2–3 pay
            // (twice as likely), 4 adds another charge, 5 reserves and 6 sells.
            const int tenant = 1 + int(rnd.bounded(4));
            const int choice = int(rnd.bounded(7));
            // Ending, paying and charging need a running lease.
            if (choice >= 1 && choice <= 4 && !newestVersionDay(db, imovel).isValid())
                continue;
            switch (choice) {
            case 0: {
                kind = 'L';
                qint64 rent = 0;
                const int owner = ownerOf(db, imovel);
                // If the drawn client owns the property, the next one round is taken, so the
                // tenant is never the owner. For example, tenant 4 with owner 4 gives 1, and
                // tenant 2 with owner 2 gives 3.
                const int who = tenant == owner ? 1 + tenant % 4 : tenant;
                // The lease starts on this worker's own lease day and lasts 3 to 24 units. rent
                // comes back through the pointer and is logged as the rent the property should now
                // hold.
                o = newLease(db, imovel, who, 0, leaseDay(worker, seq), 3 + int(rnd.bounded(22)), &rent);
                line = QStringLiteral("L %1 %2 %3 %4 %5").arg(seq).arg(imovel).arg(o.code).arg(rent).arg(who);
                break;
            }
            case 1: {
                kind = 'E';
                const QDate newest = newestVersionDay(db, imovel);
                // The end date falls 1 to 30 days after the newest version day, so it never lands
                // on or before that day.
                o = endLease(db, imovel, newest.addDays(1 + int(rnd.bounded(30))));
                line = QStringLiteral("E %1 %2 %3").arg(seq).arg(imovel).arg(o.code);
                break;
            }
            case 2:
            case 3: {
                kind = 'G';
                int sq = 0, row = 0;
                QDate day;
                // sq, row and day come back through the pointers. The parent turns sq/row into the
                // instalment's key and checks day against the stored payment date.
                o = payNextInstalment(db, imovel, &sq, &row, &day);
                line = QStringLiteral("G %1 %2 %3 %4 %5").arg(seq).arg(imovel).arg(sq).arg(row).arg(iso(day));
                break;
            }
            case 4: {
                kind = 'O';
                int sq = 0;
                // The amount 5000+seq and this worker's lease day make each charge distinct. sq
                // comes back to locate the row.
                o = addOtherCharge(db, imovel, 5000 + seq, leaseDay(worker, seq), &sq);
                line = QStringLiteral("O %1 %2 %3 %4").arg(seq).arg(imovel).arg(sq).arg(o.code);
                break;
            }
            case 5: {
                kind = 'T';
                // Reservations go to one of the two seasonal properties, start 0–199 days into
                // 2041 and last 1–10 days. The logged end is start+days, which the parent compares
                // with dt_Fim. The last argument passed is ten days before the start.
                const int where = kSeasonalFirst + int(rnd.bounded(2));
                const QDate start = QDate(2041, 1, 1).addDays(rnd.bounded(200));
                const int days = 1 + int(rnd.bounded(10));
                o = reserve(db, where, tenant, start, days, 30000, start.addDays(-10));
                // The success line starts with S, while kind stays 'T' for F and N lines, because
                // a line beginning with T is parsed as the totals.
                line = QStringLiteral("S %1 %2 %3 %4 %5")
                           .arg(seq)
                           .arg(where)
                           .arg(o.code)
                           .arg(iso(start))
                           .arg(iso(start.addDays(days)));
                break;
            }
            default: {
                kind = 'V';
                // Only the two properties from kForSaleFirst are sold, at a fixed date and price.
                // The buyer is moved past the owner in the same way as the tenant above.
                const int what = kForSaleFirst + int(rnd.bounded(2));
                const int owner = ownerOf(db, what);
                const int buyer = tenant == owner ? 1 + tenant % 4 : tenant;
                o = sell(db, what, buyer, QDate(2041, 6, 1), 90000000);
                line = QStringLiteral("V %1 %2 %3").arg(seq).arg(what).arg(buyer);
                break;
            }
            }
            ++writes;
            // Only Failed counts as a failure. A refusal by rule counts as ok and is written as an
            // N line instead of the success line.
            ok = o.kind != Outcome::Failed;
            err = o.message;
            if (o.kind == Outcome::Refused) {
                // A refusal by rule: logged apart, with the message shown.
                line = QStringLiteral("N %1 %2 %3 %4").arg(seq).arg(kind).arg(t.elapsed()).arg(o.message.simplified());
            }
        }
        // The time covers the whole operation, including the lookups before a register call. The
        // parent compares it with the busy timeout.
        const qint64 ms = t.elapsed();
        longest = std::max(longest, ms);
        // ok with a line writes the success or N line. !ok writes "F seq kind ms message", with
        // "-" standing in when there is no message.
        if (ok && !line.isEmpty())
            s << line << '\n';
        else if (!ok)
            s << "F " << seq << ' ' << kind << ' ' << ms << ' ' << (err.isEmpty() ? QStringLiteral("-") : err.simplified())
              << '\n';
    }
    // Totals line: reads, writes, the longest single operation in ms, and the run's elapsed ms.
    // The parent fails the run if it is missing.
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
        // seedRegister returns an empty string on success, or a message, which is shown on
        // failure.
        const QString seeded = seedRegister(t.db);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        // The rents taken before the run are the fallback expected value for a property that a
        // workstation never changed.
        QMap<int, qint64> initial;
        for (int p = 1; p <= kShared; ++p)
            initial.insert(p, initialRentCents(p));
        const QString path = t.path;
        // For SQLite the parent's connection is closed before the children start. For PostgreSQL
        // it stays open during the run.
        const bool sqlite = !t.db.isPostgres();
        if (sqlite)
            t.db.close();

        const int seconds = qEnvironmentVariableIsSet("ZORVA_SOAK_SECONDS")
                                ? qEnvironmentVariableIntValue("ZORVA_SOAK_SECONDS")
                                : 10;
        // Both workstations run this same executable in child mode, with the database path, worker
        // number 1 or 2, the time in seconds and a result file in the temporary directory. Their
        // stderr is forwarded.
        QProcess w[2];
        QString outs[2];
        for (int i = 0; i < 2; ++i) {
            outs[i] = t.dir.filePath(QStringLiteral("soak%1.txt").arg(i + 1));
            w[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            w[i].setProgram(QCoreApplication::applicationFilePath());
            w[i].setArguments({QStringLiteral("--soak-child"), path, QString::number(i + 1), QString::number(seconds),
                               outs[i]});
        }
        // The two are started back to back so that their runs overlap for the whole time.
        w[0].start();
        w[1].start();
        for (QProcess& p : w) {
            // Each child gets its run time plus 120 s to finish, and must exit normally with code
            // 0.
            QVERIFY(p.waitForFinished((seconds + 120) * 1000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
        }

        // A new connection reads the final state after both children have ended.
        Database db;
        QVERIFY(db.open(path).ok());
        qint64 reads = 0, writes = 0, longest = 0, elapsed = 0;
        QStringList refusals;
        // The rent each workstation stored last, per property.
        QMap<int, qint64> lastRent[2];
        int clients = 0, properties = 0, rents = 0, leases = 0, ends = 0, payments = 0, others = 0, stays = 0,
            sales = 0, byRule = 0;
        QMap<QString, QString> paidBy; // instalment -> the workstation line that paid it
        QMap<int, int> soldTo;          // property -> buyer
        QMap<QString, int> byRuleKind;  // refusals by operation
        QSet<int> staysSeen;
        // File i holds worker i+1's lines in the order it ran them, so lastRent ends up with each
        // worker's latest value per property.
        for (int i = 0; i < 2; ++i) {
            QFile f(outs[i]);
            QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
            QTextStream in(&f);
            bool totals = false;
            while (!in.atEnd()) {
                const QString line = in.readLine();
                // Fields are split on spaces. Names and streets, which may contain spaces, are
                // rejoined from field 3 on.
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
                    // An F line is "F seq kind ms message", so p[3] is the wait and p[4] the first
                    // word of the message.
                    refusals << line;
                } else if (p[0] == QLatin1String("N")) {
                    // Refused by a rule of the register, with the screen's message.
                    QVERIFY2(p.size() > 4 && !p[4].isEmpty(), qPrintable(line));
                    ++byRule;
                    ++byRuleKind[p[2]];
                } else if (p[0] == QLatin1String("L")) {
                    ++leases;
                    // An L line is "L seq property lease rent tenant". The lease must have the
                    // reported tenant and exactly one MOV_LOCACAO row.
                    const int imovel = p[2].toInt(), sq = p[3].toInt();
                    QCOMPARE(db.scalar(Sql("SELECT cd_Inquilino FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                           {imovel, sq}))
                                 .toInt(),
                             p[5].toInt());
                    QVERIFY2(db.scalar(Sql("SELECT COUNT(*) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                           {imovel, sq}))
                                     .toInt()
                                 == 1,
                             qPrintable(line));
                    // At least one ALUGUEL row with cd_Pagtoinq other than 3 must exist; 3 is the
                    // value the other-charge check below expects.
                    QVERIFY2(db.scalar(Sql("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                           " AND cd_Pagtoinq <> 3",
                                           {imovel, sq}))
                                     .toInt()
                                 > 0,
                             qPrintable(line));
                    // The property took the lease's rent.
                    lastRent[i].insert(imovel, p[4].toLongLong());
                } else if (p[0] == QLatin1String("E")) {
                    ++ends;
                    QVERIFY2(!db.scalar(Sql("SELECT dt_Desocup FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                            {p[2].toInt(), p[3].toInt()}))
                                  .isNull(),
                             qPrintable(line));
                } else if (p[0] == QLatin1String("G")) {
                    ++payments;
                    // The key joins property, lease and instalment, for example "5/2/7". Seeing it
                    // a second time across both files means the instalment was paid twice.
                    const QString key = p.mid(2, 3).join(QLatin1Char('/'));
                    QVERIFY2(!paidBy.contains(key),
                             qPrintable(QStringLiteral("instalment paid twice: %1 and %2").arg(paidBy.value(key), line)));
                    paidBy.insert(key, line);
                    const QVariant paid = db.scalar(Sql("SELECT dt_DataPgtoRealInq FROM ALUGUEL WHERE cd_Imovel = ?"
                                                        " AND sq_Locacao = ? AND sq_Pagto = ?",
                                                        {p[2].toInt(), p[3].toInt(), p[4].toInt()}));
                    QVERIFY2(!paid.isNull(), qPrintable(QStringLiteral("payment reported done and missing: ") + line));
                    // The stored payment date must equal the day the child reported.
                    QCOMPARE(paid.toDate(), QDate::fromString(p[5], Qt::ISODate));
                } else if (p[0] == QLatin1String("O")) {
                    ++others;
                    QCOMPARE(db.scalar(Sql("SELECT cd_Pagtoinq FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                           " AND sq_Pagto = ?",
                                           {p[2].toInt(), p[3].toInt(), p[4].toInt()}))
                                 .toInt(),
                             3);
                } else if (p[0] == QLatin1String("S")) {
                    ++stays;
                    // A reservation number may appear once across both workstations, and its row
                    // must hold the reported property and dates.
                    const int sq = p[3].toInt();
                    QVERIFY2(!staysSeen.contains(sq), qPrintable(QStringLiteral("reservation number twice: ") + line));
                    staysSeen.insert(sq);
                    RecordSet rs = db.query(
                        Sql("SELECT cd_Imovel, dt_Inicio, dt_Fim FROM RES_TEMPORADA WHERE sq_LocTemp = ?", {sq}));
                    QVERIFY2(rs.recordCount() == 1, qPrintable(QStringLiteral("reservation reported done and missing: ") + line));
                    QCOMPARE(rs.valueAt(0, 0).toInt(), p[2].toInt());
                    QCOMPARE(rs.valueAt(0, 1).toDate(), QDate::fromString(p[4], Qt::ISODate));
                    QCOMPARE(rs.valueAt(0, 2).toDate(), QDate::fromString(p[5], Qt::ISODate));
                } else if (p[0] == QLatin1String("V")) {
                    ++sales;
                    const int imovel = p[2].toInt();
                    // soldTo is shared by both files, so a second successful sale of the same
                    // property from either workstation fails here.
                    QVERIFY2(!soldTo.contains(imovel), qPrintable(QStringLiteral("property sold twice: ") + line));
                    soldTo.insert(imovel, p[3].toInt());
                } else if (p[0] == QLatin1String("C")) {
                    ++clients;
                    const QString name = p.mid(3).join(QLatin1Char(' '));
                    QCOMPARE(db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = ?", {p[2].toInt()})).toString(),
                             name);
                    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE WHERE nm_Cliente = ?", {name})).toInt(), 1);
                } else if (p[0] == QLatin1String("P")) {
                    ++properties;
                    // The stored street is expected to be the reported one with one trailing
                    // space.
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
            // The property's current value must be the last rent one of the workstations stored,
            // from an R or L line, or the value from before the run. Anything else means a write
            // was lost or mixed.
            const qint64 now = cents(db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = ?", {p})));
            QSet<qint64> allowed;
            for (int i = 0; i < 2; ++i)
                allowed.insert(lastRent[i].value(p, initial.value(p)));
            QVERIFY2(allowed.contains(now), qPrintable(QStringLiteral("property %1 holds %2").arg(p).arg(now)));
            // Concurrent work on the shared properties must leave exactly one owner row for each.
            QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {p})).toInt(), 1);
        }
        // A property is sold once, to the buyer reported; the other
        // workstation was told it was sold already.
        for (int p = kForSaleFirst; p < kForSaleFirst + 2; ++p) {
            // A property is in VENDAS once if a workstation reported selling it, and not at all
            // otherwise.
            QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM VENDAS WHERE cd_imovel = ?", {p})).toInt(),
                     soldTo.contains(p) ? 1 : 0);
            if (soldTo.contains(p))
                QCOMPARE(ownerOf(db, p), soldTo.value(p));
        }
        // The number of reservations stored must equal the number of distinct ones reported, so no
        // saved reservation went unreported.
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM RES_TEMPORADA")).toInt(), int(staysSeen.size()));
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(),
                 db.scalar(Sql("SELECT COUNT(DISTINCT nm_Cliente) FROM CLIENTE")).toInt());
        // The four clients from before the run plus one per reported C line.
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 4 + clients);
        // The property count before the run is taken as kSeasonalFirst + 1, plus one per reported
        // P line.
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL")).toInt(), kSeasonalFirst + 1 + properties);
        const Maintenance::CheckReport report = Maintenance::check(db);
        QVERIFY2(report.ok(), qPrintable(report.text()));

        // At least 1 ms, so the rate below never divides by zero.
        const double secs = std::max<qint64>(elapsed, 1) / 1000.0;
        qInfo("soak (%s, %d s): %lld operations (%lld reads, %lld writes: %d clients, %d properties, %d rent changes, "
              "%d leases, %d ended, %d instalments paid, %d other charges, %d stays, %d sales; %d refused by a rule), "
              "%.0f operations/s, longest wait %lld ms (busy timeout %d ms), %lld timed out with a message",
              sqlite ? "SQLite" : "PostgreSQL", seconds, reads + writes, reads, writes, clients, properties, rents,
              leases, ends, payments, others, stays, sales, byRule, (reads + writes) / secs, longest,
              Database::kBusyTimeoutMs, qint64(refusals.size()));
        QStringList kinds;
        // byRuleKind is a QMap, so the kinds come out sorted by letter.
        for (auto it = byRuleKind.cbegin(); it != byRuleKind.cend(); ++it)
            kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        qInfo("refused by a rule, by operation: %s", qPrintable(kinds.join(QStringLiteral(", "))));
        for (const QString& r : refusals)
            qInfo("refused: %s", qPrintable(r));
        // A run with no reads or no writes has tested nothing.
        QVERIFY(writes > 0 && reads > 0);
    }
};

int main(int argc, char** argv)
{
    // Child mode takes exactly five arguments after the program name. Each child builds its own
    // application and returns childMain's exit code without running QtTest.
    if (argc == 6 && qstrcmp(argv[1], "--soak-child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    // The long runs take longer than QtTest's default limit per function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    // In every other case the executable runs the QtTest suite with the given arguments.
    QCoreApplication app(argc, argv);
    TestSoak t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soak.moc"
