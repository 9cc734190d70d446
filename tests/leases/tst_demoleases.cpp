// The demonstration leases: every state the lease lists show, and schedules
// that are the lease screen's own, version by version.
// zorva-test: both engines
#include "TestSupport.h"

#include "data/Database.h"
#include "demo/DemoData.h"
#include "leases/RentSchedule.h"

#include <QtTest>

using namespace zorva;

class TstDemoLeases : public QObject {
    Q_OBJECT
private slots:
    void everyState();
    void schedulesFollowTheRules();
};

namespace {
struct Demo {
    test::SeamGuard seams;
    test::TempDb t;
    bool ok = false;
    Demo()
    {
        QString err;
        ok = t.ok && addDemoData(t.db, QStringLiteral("hash"), &err);
        if (!err.isEmpty())
            qWarning("demo: %s", qPrintable(err));
    }
};
} // namespace

void TstDemoLeases::everyState()
{
    Demo demo;
    if (demo.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(demo.ok);
    Database& db = demo.t.db;
    const QDate today = demo.seams.clock.today();
    const QDate limit = today.addMonths(3);
    // Terms in force of every active lease.
    const Sql inForce("SELECT L.cd_Imovel, L.sq_Locacao, M.dt_Termino FROM LOCACAO L, MOV_LOCACAO M"
                      " WHERE L.dt_Desocup IS NULL AND M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao"
                      " AND M.dt_Movto = (SELECT MAX(dt_Movto) FROM MOV_LOCACAO X WHERE X.cd_Imovel = L.cd_Imovel"
                      " AND X.sq_Locacao = L.sq_Locacao)");
    RecordSet rs = db.query(inForce);
    QVERIFY(rs.isValid());
    int running = 0, endingSoon = 0, pastEnd = 0;
    for (; rs.hasCurrent(); rs.moveNext()) {
        const QDate end = rs.date(QStringLiteral("dt_Termino"));
        if (end < today)
            ++pastEnd;
        else if (end <= limit)
            ++endingSoon;
        else
            ++running;
    }
    QVERIFY(running >= 3);
    QVERIFY(endingSoon >= 1);
    QVERIFY(pastEnd >= 1);
    // Ended leases, among them one on a property that is free to rent again,
    // and one whose property was leased again under the next number.
    QVERIFY(demo.t.count(QStringLiteral("LOCACAO"), Sql("dt_Desocup IS NOT NULL AND dt_Desocup <= ?", {today})) >= 2);
    QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL I WHERE cd_SitImovel = ? AND tp_Finalidade IN (1, 3)"
                          " AND EXISTS (SELECT 1 FROM LOCACAO L WHERE L.cd_Imovel = I.cd_Imovel)"
                          " AND NOT EXISTS (SELECT 1 FROM LOCACAO L WHERE L.cd_Imovel = I.cd_Imovel"
                          " AND L.dt_Desocup IS NULL)",
                          {true}))
                .toInt()
            >= 1);
    QVERIFY(demo.t.count(QStringLiteral("LOCACAO"), Sql("sq_Locacao = 2 AND dt_Desocup IS NULL")) >= 1);
    // A lease with two versions.
    QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM (SELECT cd_Imovel, sq_Locacao FROM MOV_LOCACAO"
                          " GROUP BY cd_Imovel, sq_Locacao HAVING COUNT(*) = 2) T"))
                .toInt()
            >= 1);
    // At most one active lease per property.
    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM (SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL"
                           " GROUP BY cd_Imovel HAVING COUNT(*) > 1) T"))
                 .toInt(),
             0);
    // Payments only on the schedules in force, and none in the future.
    QCOMPARE(demo.t.count(QStringLiteral("ALUGUEL"), Sql("dt_DataPgtoRealInq > ? OR dt_DataPgtoRealProp > ?", {today, today})), 0);
}

void TstDemoLeases::schedulesFollowTheRules()
{
    Demo demo;
    if (demo.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(demo.ok);
    Database& db = demo.t.db;
    RecordSet v = db.query(Sql("SELECT L.dt_Locacao, M.* FROM LOCACAO L, MOV_LOCACAO M WHERE M.cd_Imovel = L.cd_Imovel"
                               " AND M.sq_Locacao = L.sq_Locacao ORDER BY M.cd_Imovel, M.sq_Locacao, M.dt_Movto"));
    QVERIFY(v.isValid() && v.recordCount() >= 10);
    int lastLease = -1;
    int expectedSeq = 0;
    for (; v.hasCurrent(); v.moveNext()) {
        const int imovel = v.intValue(QStringLiteral("cd_Imovel"));
        const int sq = v.intValue(QStringLiteral("sq_Locacao"));
        const QDate movto = v.date(QStringLiteral("dt_Movto"));
        if (imovel * 100 + sq != lastLease) {
            lastLease = imovel * 100 + sq;
            expectedSeq = 0;
        }
        const RentSchedule::Terms terms{v.date(QStringLiteral("dt_Locacao")), v.date(QStringLiteral("dt_Termino")),
                                        v.intValue(QStringLiteral("dt_DiaPagto")), v.flag(QStringLiteral("op_Compet"))};
        const std::vector<QDate> expected = RentSchedule::dueDates(terms);
        QVERIFY(!expected.empty());
        // The instalments; other-charges rows (code 3) come after them.
        RecordSet rows = db.query(Sql("SELECT sq_Pagto, dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                      " AND dt_Movto = ? AND cd_Pagtoinq <> 3 ORDER BY sq_Pagto",
                                      {imovel, sq, movto}));
        QCOMPARE(rows.recordCount(), int(expected.size()));
        for (const QDate& due : expected) {
            QCOMPARE(rows.date(QStringLiteral("dt_Vencimento")), due);
            // Numbers go on over the versions of the lease.
            QCOMPARE(rows.intValue(QStringLiteral("sq_Pagto")), ++expectedSeq);
            rows.moveNext();
        }
    }
}

QTEST_GUILESS_MAIN(TstDemoLeases)
#include "tst_demoleases.moc"
