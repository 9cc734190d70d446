// The month layout of the reservation calendar: where day 1 sits, the shown
// months and their year labels, and the colour of every day from the stays.
#include "seasonal/CalendarMonths.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::CalendarMonths;

namespace {
// Builds the literal dates the cases use; an impossible day gives an invalid QDate, as QDate
// itself does.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Months::around puts the given date's month in the middle, so around(15 Jan 2027) gives December,
// January and February, and shift(1) moves all three on to January, February and March.
Months monthsFrom(int y, int m)
{
    // The three months that begin with (y, m).
    Months ms = Months::around(d(y, m, 15));
    ms.shift(1);
    return ms;
}

// Lays out each of the three shown months and asks it for the day's cell; cellOf answers -1 for a
// date outside that month. The first month holding the date supplies the mark, and a date in none
// of them reads as Free, the same as an unmarked day.
DayMark markOf(const std::array<MonthMarks, kMonths>& marks, const Months& ms, const QDate& day)
{
    // The months do not overlap, so at most one of them holds any date.
    for (int i = 0; i < kMonths; ++i) {
        const MonthCells c = layMonth(ms.first(i));
        const int cell = c.cellOf(day);
        if (cell >= 0)
            return marks[size_t(i)][size_t(cell)];
    }
    return DayMark::Free;
}
} // namespace

// Registers DayMark with Qt's meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(zorva::CalendarMonths::DayMark)

class TstCalendarMonths : public QObject {
    Q_OBJECT
private slots:
    // monthName counts from 1, and 0 gives an empty string. The weekday headers run from column 0,
    // which is Sunday, matching the Sunday-start cases below.
    void namesAndHeaders()
    {
        QCOMPARE(monthName(1), QStringLiteral("Janeiro"));
        QCOMPARE(monthName(3), QStringLiteral("Março"));
        QCOMPARE(monthName(12), QStringLiteral("Dezembro"));
        QVERIFY(monthName(0).isEmpty());
        QStringList heads;
        for (int c = 0; c < 7; ++c)
            heads << weekdayHeader(c);
        QCOMPARE(heads, (QStringList{"D", "S", "T", "Q", "Q", "S", "S"}));
    }

    // The month column can be any date in the month, as the leap February row with day 10 shows.
    // first is the weekday of day 1, with Sunday as 0, and last is first plus the month's length
    // minus one. For example, August 2026 starts on a Saturday, giving 6 + 31 - 1 = 36, and
    // February 2028 starts on a Tuesday, giving 2 + 29 - 1 = 30.
    void dayOneInItsWeekday_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("Sunday start, Feb 2026") << d(2026, 2, 1) << 0 << 27;
        QTest::newRow("Saturday start, 31 days, Aug 2026") << d(2026, 8, 1) << 6 << 36;
        QTest::newRow("Tuesday start, Dec 2026") << d(2026, 12, 1) << 2 << 32;
        QTest::newRow("leap February 2028 (Tuesday)") << d(2028, 2, 10) << 2 << 30;
        QTest::newRow("Monday start, Mar 2027") << d(2027, 3, 1) << 1 << 31;
    }
    // Every one of the kCells cells is checked: cells before first and after last hold 0, and
    // cells in between hold their day number.
    void dayOneInItsWeekday()
    {
        QFETCH(QDate, month);
        QFETCH(int, first);
        QFETCH(int, last);
        const MonthCells c = layMonth(month);
        QCOMPARE(firstCell(c.first), first);
        for (int cell = 0; cell < kCells; ++cell) {
            const int expected = cell >= first && cell <= last ? cell - first + 1 : 0;
            QCOMPARE(c.day[size_t(cell)], expected);
        }
        // dateAt and cellOf invert each other inside the month. Past the last day, dateAt gives an
        // invalid date, and a date in the next month has no cell, so cellOf gives -1.
        QCOMPARE(c.dateAt(first), c.first);
        QVERIFY(!c.dateAt(last + 1).isValid());
        QCOMPARE(c.cellOf(c.first.addDays(9)), first + 9);
        QCOMPARE(c.cellOf(c.first.addMonths(1)), -1);
    }

    // The period runs from day 1 of the first month to the last day of the third. shift moves all
    // three months together by whole months, so shifting -3 and then +3 returns to the same start.
    void monthsMoveTogether()
    {
        Months m = Months::around(d(2026, 12, 12));
        QCOMPARE(m.first(0), d(2026, 11, 1));
        QCOMPARE(m.first(1), d(2026, 12, 1));
        QCOMPARE(m.first(2), d(2027, 1, 1));
        QCOMPARE(m.periodStart(), d(2026, 11, 1));
        QCOMPARE(m.periodEnd(), d(2027, 1, 31));
        m.shift(-3);
        QCOMPARE(m.first(0), d(2026, 8, 1));
        m.shift(3);
        QCOMPARE(m.first(0), d(2026, 11, 1));
        m.shift(1);
        QCOMPARE(m.first(2), d(2027, 2, 1));
        // After shift(1) the months are December, January and February, and 2027 is not a leap
        // year, so the period ends on the 28th.
        QCOMPARE(m.periodEnd(), d(2027, 2, 28));
        // From a 31st the months still start on day 1.
        QCOMPARE(Months::around(d(2027, 3, 31)).first(0), d(2027, 2, 1));
    }

    // ano1 is the year of the first month and span1 is how many of the three months fall in that
    // year. ano2 is shown only when the period crosses a year. With a December date the months are
    // Nov, Dec and Jan, so 2026 spans 2. With a January date they are Dec, Jan and Feb, so 2026
    // spans 1.
    void yearLabels_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("ano1");
        QTest::addColumn<int>("span1");
        QTest::addColumn<bool>("two");
        QTest::addColumn<int>("ano2");
        QTest::newRow("same year") << d(2026, 6, 10) << 2026 << 3 << false << 0;
        QTest::newRow("December: Jan alone") << d(2026, 12, 5) << 2026 << 2 << true << 2027;
        QTest::newRow("January: Dec alone") << d(2027, 1, 5) << 2026 << 1 << true << 2027;
    }
    void yearLabels()
    {
        QFETCH(QDate, today);
        const YearLabels y = CalendarMonths::yearLabels(Months::around(today));
        QTEST(y.ano1, "ano1");
        QTEST(y.span1, "span1");
        QTEST(y.showAno2, "two");
        // ano2 is compared only when it is shown, so the 0 in the same-year row is never checked.
        if (y.showAno2)
            QTEST(y.ano2, "ano2");
    }

    // State 2 marks Confirmed. The stay both starts and ends inclusively, and it is clipped to
    // whichever three months are shown.
    void staySpanningMonthsIsClipped()
    {
        // 30 January to 2 April.
        const QVector<Stay> stays{{d(2027, 1, 30), d(2027, 4, 2), 2}};
        const Months jfm = monthsFrom(2027, 1);
        auto marks = markStays(jfm, stays);
        // The stay is checked from both sides: in January to March it runs off the end, and in
        // February to April it runs off the start and ends inside, on 2 April.
        QCOMPARE(markOf(marks, jfm, d(2027, 1, 29)), DayMark::Free);
        QCOMPARE(markOf(marks, jfm, d(2027, 1, 30)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, jfm, d(2027, 1, 31)), DayMark::Confirmed);
        for (QDate x = d(2027, 2, 1); x <= d(2027, 3, 31); x = x.addDays(1))
            QCOMPARE(markOf(marks, jfm, x), DayMark::Confirmed);
        const Months fma = monthsFrom(2027, 2);
        marks = markStays(fma, stays);
        QCOMPARE(markOf(marks, fma, d(2027, 2, 1)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, fma, d(2027, 4, 2)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, fma, d(2027, 4, 3)), DayMark::Free);
        // Empty cells are never marked.
        const MonthCells feb = layMonth(d(2027, 2, 1));
        for (int cell = 0; cell < kCells; ++cell)
            if (feb.day[size_t(cell)] == 0)
                QCOMPARE(marks[0][size_t(cell)], DayMark::Free);
    }

    // The first stay ends on the 15th and the second begins on the 15th. The one day both stays
    // cover becomes Shared, while every other day keeps its own stay's colour: state 1 gives
    // Reserved and state 2 gives Confirmed.
    void sharedDayTurnsRed()
    {
        const Months m = monthsFrom(2027, 1);
        const QVector<Stay> stays{{d(2027, 1, 10), d(2027, 1, 15), 1}, {d(2027, 1, 15), d(2027, 1, 20), 2}};
        const auto marks = markStays(m, stays);
        QCOMPARE(markOf(marks, m, d(2027, 1, 9)), DayMark::Free);
        QCOMPARE(markOf(marks, m, d(2027, 1, 10)), DayMark::Reserved);
        QCOMPARE(markOf(marks, m, d(2027, 1, 14)), DayMark::Reserved);
        QCOMPARE(markOf(marks, m, d(2027, 1, 15)), DayMark::Shared);
        QCOMPARE(markOf(marks, m, d(2027, 1, 16)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, m, d(2027, 1, 20)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, m, d(2027, 1, 21)), DayMark::Free);
    }

    // There is one stay in each of the three months, so the mark array is indexed correctly for
    // every month, not only the first. State 7 shows that any state other than 1 marks Confirmed.
    void statesInEveryMonth()
    {
        const Months m = monthsFrom(2027, 1);
        const QVector<Stay> stays{{d(2027, 1, 2), d(2027, 1, 3), 1}, {d(2027, 2, 2), d(2027, 2, 3), 1},
                                  {d(2027, 3, 2), d(2027, 3, 3), 2}, {d(2027, 3, 8), d(2027, 3, 9), 7}};
        const auto marks = markStays(m, stays);
        QCOMPARE(markOf(marks, m, d(2027, 1, 2)), DayMark::Reserved);
        QCOMPARE(markOf(marks, m, d(2027, 2, 3)), DayMark::Reserved);
        QCOMPARE(markOf(marks, m, d(2027, 3, 2)), DayMark::Confirmed);
        QCOMPARE(markOf(marks, m, d(2027, 3, 9)), DayMark::Confirmed); // any state but 1
    }

    // The four stays are: a stay with no first day, a stay with no last day, one wholly in
    // December 2026 and one wholly in April 2027. None of them touches January to March. An empty
    // list also leaves every cell Free.
    void staysOutsideOrWithoutDatesMarkNothing()
    {
        const Months m = monthsFrom(2027, 1);
        const QVector<Stay> stays{{QDate(), d(2027, 1, 5), 1},           {d(2026, 12, 1), d(2026, 12, 31), 1},
                                  {d(2027, 1, 5), QDate(), 1},           {d(2027, 4, 1), d(2027, 4, 5), 2}};
        const auto marks = markStays(m, stays);
        for (const MonthMarks& mm : marks)
            for (DayMark x : mm)
                QCOMPARE(x, DayMark::Free);
        QVERIFY(markStays(m, {}).at(0).at(10) == DayMark::Free);
    }

    // Free takes the face colour it is given, while the other marks have fixed colours. The
    // legend's free swatch uses its own grey rather than the face.
    void colours()
    {
        const QColor face(240, 240, 240);
        QCOMPARE(markColor(DayMark::Free, face), face);
        QCOMPARE(markColor(DayMark::Reserved, face), QColor(255, 255, 192));
        QCOMPARE(markColor(DayMark::Confirmed, face), QColor(128, 255, 128));
        QCOMPARE(markColor(DayMark::Shared, face), QColor(255, 128, 128));
        QCOMPARE(kLivreLegenda, QColor(192, 192, 192));
    }
};

// No QApplication is created; the cases call only layout and colour functions.
QTEST_APPLESS_MAIN(TstCalendarMonths)
#include "tst_calendarmonths.moc"
