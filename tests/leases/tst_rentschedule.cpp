// The rent schedule without a database: due dates, limit, competence and
// month addition, on the worked schedules of the lease screen.
#include "leases/RentSchedule.h"

#include <QtTest>

using namespace zorva;
using RentSchedule::Terms;

// Registers QList<QDate> as a meta-type so it can serve as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<QDate>)

namespace {

// Parses day-first text, so "10/03/1999" is 10 March 1999. Text that does not fit the pattern
// gives an invalid QDate instead of an error, so a mistyped literal only shows up later as a
// comparison mismatch.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")); }

// `count` dates a month apart from `first`, each on `day` or the month's last day.
QList<QDate> monthly(const QDate& first, int count, int day)
{
    QList<QDate> out;
    for (int i = 0; i < count; ++i) {
        // Starts from the first of the month so that addMonths never clamps. Each month is then
        // clamped on its own by the min below, so monthly(31/01/1999, 3, 31) gives 31/01, 28/02,
        // 31/03. Tests that expect a 28th to persist pass day 28 explicitly.
        const QDate m = QDate(first.year(), first.month(), 1).addMonths(i);
        out << QDate(m.year(), m.month(), std::min(day, m.daysInMonth()));
    }
    return out;
}

// Turns the vector returned by dueDates into a QList so it can be compared with the data-driven
// QList<QDate> values.
QList<QDate> toList(const std::vector<QDate>& v) { return QList<QDate>(v.begin(), v.end()); }

} // namespace

class TstRentSchedule : public QObject {
    Q_OBJECT
private slots:
    void workedSchedules_data();
    void workedSchedules();
    void thirtyFirstOfJanuary();
    void payDayTheFirstMonthLacks_data();
    void payDayTheFirstMonthLacks();
    void limit_data();
    void limit();
    void continuationFromOldEnd();
    void competenceConflict_data();
    void competenceConflict();
    void movedToPayDay_data();
    void movedToPayDay();
    void unusableTermsGiveNothing_data();
    void unusableTermsGiveNothing();
};

// Every row uses start 10/03/1999 and end 10/03/2000. In each row the dates stop before the limit
// that limit_data pins: the end for "corrente" and for day 5 "seguinte", and a month after the end
// for days 10 and 15 "seguinte".
void TstRentSchedule::workedSchedules_data()
{
    QTest::addColumn<int>("payDay");
    QTest::addColumn<bool>("currentMonth");
    QTest::addColumn<QList<QDate>>("expected");
    // Start 10/03/1999, end 10/03/2000.
    QTest::newRow("day 10, corrente") << 10 << true << monthly(d("10/03/1999"), 12, 10);
    // With "seguinte" the first due date moves a month, to 10/04/1999. The twelfth date,
    // 10/03/2000, is kept only because the limit is 10/04/2000.
    QTest::newRow("day 10, seguinte") << 10 << false << monthly(d("10/04/1999"), 12, 10);
    // Day 5 is before the start's day 10, so the limit stays at 10/03/2000. The last date,
    // 05/03/2000, is just before it.
    QTest::newRow("day 5, seguinte, limit stays") << 5 << false << monthly(d("05/04/1999"), 12, 5);
    // Day 15 is after the start's day, so the limit becomes 10/04/2000. That admits 15/03/2000,
    // which lies past the contract end.
    QTest::newRow("day 15, seguinte, limit a month on") << 15 << false << monthly(d("15/04/1999"), 12, 15);
    QTest::newRow("day 15, corrente") << 15 << true << monthly(d("15/03/1999"), 12, 15);
}

void TstRentSchedule::workedSchedules()
{
    QFETCH(int, payDay);
    QFETCH(bool, currentMonth);
    QFETCH(QList<QDate>, expected);
    // Terms is built positionally in every test as start, end, payment day, current-month flag.
    const Terms t{d("10/03/1999"), d("10/03/2000"), payDay, currentMonth};
    const QList<QDate> got = toList(RentSchedule::dueDates(t));
    // The count is checked first so a length mismatch is reported plainly. The first and last
    // checks then pin both ends of the schedule.
    QCOMPARE(got.size(), 12);
    QCOMPARE(got, expected);
    QCOMPARE(got.first(), expected.first());
    QCOMPARE(got.last(), expected.last());
}

void TstRentSchedule::thirtyFirstOfJanuary()
{
    // Start 31/01/1999, payment day 31, "Mês corrente": 31/01, 28/02, then the
    // 28th of every later month.
    const Terms t{d("31/01/1999"), d("31/01/2000"), 31, true};
    // After February clamps 31 to 28, the test expects later dates to stay on the 28th. The next
    // date comes from adding a month to the previous due date, not from reapplying day 31.
    const QList<QDate> got = toList(RentSchedule::dueDates(t));
    QList<QDate> expected{d("31/01/1999")};
    // That makes thirteen dates in all: 31/01/1999 plus twelve from 28/02/1999 to 28/01/2000. The
    // last one is included because it falls before the end, 31/01/2000.
    expected += monthly(d("28/02/1999"), 12, 28); // 28/01/2000 is before the end
    QCOMPARE(got, expected);
    QCOMPARE(got.at(2), d("28/03/1999"));
    QCOMPARE(got.last(), d("28/01/2000"));
}

void TstRentSchedule::payDayTheFirstMonthLacks_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("payDay");
    QTest::addColumn<bool>("currentMonth");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    // The first due date is that month's last day; later ones follow by month addition.
    QTest::newRow("30 in February, seguinte from January")
        << d("05/01/2023") << 30 << false << d("28/02/2023") << d("28/03/2023");
    // Leap February has 29 days, so day 31 lands on 29/02/2024, and month addition keeps the 29th
    // in March.
    QTest::newRow("31 in February of a leap year") << d("01/02/2024") << 31 << true << d("29/02/2024") << d("29/03/2024");
    QTest::newRow("29 in February of a common year") << d("10/02/2023") << 29 << true << d("28/02/2023") << d("28/03/2023");
    QTest::newRow("31 in April") << d("02/04/2024") << 31 << true << d("30/04/2024") << d("30/05/2024");
    // May has a 31st, but June does not, so the second date 30/06/2024 is month addition clamping
    // the 31st.
    QTest::newRow("31 in a month that has it") << d("02/05/2024") << 31 << true << d("31/05/2024") << d("30/06/2024");
}

void TstRentSchedule::payDayTheFirstMonthLacks()
{
    QFETCH(QDate, start);
    QFETCH(int, payDay);
    QFETCH(bool, currentMonth);
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    // The end is a year after the start, so each row yields well over two dates. The size check
    // guards the two indexed reads.
    const Terms t{start, start.addYears(1), payDay, currentMonth};
    const std::vector<QDate> got = RentSchedule::dueDates(t);
    QVERIFY(got.size() >= 2);
    QCOMPARE(got[0], first);
    QCOMPARE(got[1], second);
}

void TstRentSchedule::limit_data()
{
    QTest::addColumn<int>("payDay");
    QTest::addColumn<bool>("currentMonth");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("corrente: the end") << 15 << true << d("10/03/2000");
    QTest::newRow("seguinte, day before the start's: the end") << 5 << false << d("10/03/2000");
    // Under "seguinte", a payment day on or after the start's day 10 pushes the limit a month past
    // the end; an earlier day (5) leaves it at the end.
    QTest::newRow("seguinte, the start's day: a month on") << 10 << false << d("10/04/2000");
    QTest::newRow("seguinte, later day: a month on") << 15 << false << d("10/04/2000");
}

void TstRentSchedule::limit()
{
    QFETCH(int, payDay);
    QFETCH(bool, currentMonth);
    QFETCH(QDate, expected);
    QCOMPARE(RentSchedule::limit(Terms{d("10/03/1999"), d("10/03/2000"), payDay, currentMonth}), expected);
    // The end of a month plus one month is that month's last day.
    QCOMPARE(RentSchedule::limit(Terms{d("31/01/2023"), d("31/01/2024"), 31, false}), d("29/02/2024"));
}

void TstRentSchedule::continuationFromOldEnd()
{
    // A same-day correction extending 10/03/2000 to 10/03/2001 with day 10
    // and "Mês corrente" continues from the old end's month: 10/03/2000 to 10/02/2001.
    const Terms t{d("10/03/1999"), d("10/03/2001"), 10, true};
    // The second argument is the previous end. Due dates resume in that month: twelve dates from
    // 10/03/2000 to 10/02/2001, stopping before the new end 10/03/2001.
    QCOMPARE(toList(RentSchedule::dueDates(t, d("10/03/2000"))), monthly(d("10/03/2000"), 12, 10));
    // "Mês seguinte" continues a month later and stops before the end plus a month.
    const Terms s{d("10/03/1999"), d("10/03/2001"), 10, false};
    // Under "seguinte" the run starts at 10/04/2000 and includes 10/03/2001, because the limit is
    // 10/04/2001.
    QCOMPARE(toList(RentSchedule::dueDates(s, d("10/03/2000"))), monthly(d("10/04/2000"), 12, 10));
    // A kept end adds nothing on these terms.
    QVERIFY(RentSchedule::dueDates(Terms{d("10/03/1999"), d("10/03/2000"), 10, true}, d("10/03/2000")).empty());
}

void TstRentSchedule::competenceConflict_data()
{
    QTest::addColumn<int>("payDay");
    QTest::addColumn<bool>("currentMonth");
    QTest::addColumn<bool>("conflict");
    // With the start on day 10, only "corrente" with an earlier payment day (5) is a conflict. The
    // same day, a later day, or "seguinte" with day 5 pass.
    QTest::newRow("day 5 corrente refused") << 5 << true << true;
    QTest::newRow("day 10 corrente, the start's day") << 10 << true << false;
    QTest::newRow("day 15 corrente") << 15 << true << false;
    QTest::newRow("day 5 seguinte") << 5 << false << false;
}

void TstRentSchedule::competenceConflict()
{
    QFETCH(int, payDay);
    QFETCH(bool, currentMonth);
    QFETCH(bool, conflict);
    QCOMPARE(RentSchedule::competenceConflict(d("10/03/1999"), payDay, currentMonth), conflict);
}

void TstRentSchedule::movedToPayDay_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<int>("payDay");
    QTest::addColumn<QDate>("moved");
    // Each row keeps the due date's month and year and replaces only the day, clamped to the
    // month's last day: 31 becomes 28 in February 2001, 29 in February 2000 and 30 in September.
    QTest::newRow("same month, new day") << d("05/07/2000") << 10 << d("10/07/2000");
    QTest::newRow("back to an earlier day") << d("28/11/2000") << 3 << d("03/11/2000");
    QTest::newRow("31 in February") << d("10/02/2001") << 31 << d("28/02/2001");
    QTest::newRow("31 in a leap February") << d("10/02/2000") << 31 << d("29/02/2000");
    QTest::newRow("31 in September") << d("01/09/2000") << 31 << d("30/09/2000");
    QTest::newRow("two-digit day over a one-digit one") << d("09/12/2000") << 25 << d("25/12/2000");
}

void TstRentSchedule::movedToPayDay()
{
    QFETCH(QDate, due);
    QFETCH(int, payDay);
    QFETCH(QDate, moved);
    QCOMPARE(RentSchedule::movedToPayDay(due, payDay), moved);
}

void TstRentSchedule::unusableTermsGiveNothing_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("payDay");
    // Each row breaks exactly one requirement: payment day within 1 to 31, both dates valid, end
    // not before start.
    QTest::newRow("payment day 0") << d("10/03/1999") << d("10/03/2000") << 0;
    QTest::newRow("payment day 32") << d("10/03/1999") << d("10/03/2000") << 32;
    QTest::newRow("invalid start") << QDate() << d("10/03/2000") << 10;
    QTest::newRow("invalid end") << d("10/03/1999") << QDate() << 10;
    QTest::newRow("end before the start") << d("10/03/1999") << d("01/02/1999") << 10;
}

void TstRentSchedule::unusableTermsGiveNothing()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, payDay);
    // Both month modes are checked to show the empty result holds whichever mode is chosen.
    QVERIFY(RentSchedule::dueDates(Terms{start, end, payDay, true}).empty());
    QVERIFY(RentSchedule::dueDates(Terms{start, end, payDay, false}).empty());
}

// Runs without a QApplication, since these tests create no widgets and need no event loop.
QTEST_APPLESS_MAIN(TstRentSchedule)
#include "tst_rentschedule.moc"
