// zorva-test: both engines
// The demonstration stays: around today, never overlapping, and showing
// every colour of the calendar on the first property of the list.
#include "TestSupport.h"

#include "demo/DemoData.h"
#include "seasonal/CalendarMonths.h"
#include "seasonal/ConsTempStore.h"
#include "seasonal/ReservaStore.h"

#include <QtTest>

using namespace zorva;
using Mark = CalendarMonths::DayMark;

class TstSeasonalDemo : public QObject {
    Q_OBJECT
private slots:
    void staysAroundToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::newRow("December") << QDate(2026, 12, 12);
        QTest::newRow("end of January") << QDate(2027, 1, 31);
    }
    void staysAroundToday()
    {
        QFETCH(QDate, today);
        test::SeamGuard seams;
        seams.clock.day = today;
        test::TempDb t;
        QString error;
        QVERIFY2(addDemoData(t.db, QStringLiteral("x"), &error), qPrintable(error));
        const RecordSet rs = t.db.query(Sql("SELECT sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim FROM RES_TEMPORADA"));
        QVERIFY(rs.recordCount() >= 9);
        for (int r = 0; r < rs.recordCount(); ++r) {
            const int sq = rs.valueAt(r, 0).toInt();
            const int code = rs.valueAt(r, 1).toInt();
            const QDate inicio = rs.valueAt(r, 2).toDate();
            const QDate fim = rs.valueAt(r, 3).toDate();
            QVERIFY(inicio <= fim);
            QVERIFY(!ReservaStore::firstConflict(t.db, code, inicio, fim, sq));
            // Only seasonal properties with their data are booked.
            QVERIFY(ReservaStore::propertyInfo(t.db, code));
        }
        // The first property of the calendar's list shows every colour.
        RecordSet list = t.db.query(ConsTempStore::defaultStatement());
        QVERIFY(list.recordCount() >= 3);
        list.moveFirst();
        const CalendarMonths::Months months = CalendarMonths::Months::around(today);
        QSet<Mark> seen;
        for (const auto& month : CalendarMonths::markStays(months, ConsTempStore::staysOf(t.db, 5)))
            for (Mark m : month)
                seen.insert(m);
        QVERIFY(seen.contains(Mark::Reserved));
        QVERIFY(seen.contains(Mark::Confirmed));
        QVERIFY(seen.contains(Mark::Shared));
        QVERIFY(seen.contains(Mark::Free));
    }
};

QTEST_GUILESS_MAIN(TstSeasonalDemo)
#include "tst_seasonaldemo.moc"
