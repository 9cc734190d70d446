// Typed dates, month arithmetic and the stored date form.
#include "common/Dates.h"
#include "common/Formats.h"

#include <QtTest>

using namespace zorva;

class TstDates : public QObject {
    Q_OBJECT

private slots:
    void parseTypedDate_data();
    void parseTypedDate();
    void displayedDatesReadBack();
    void addMonthsClipped_data();
    void addMonthsClipped();
    void addMonthsClippedEveryDay();
    void iso_data();
    void iso();
    void isoRoundTrip();
};

void TstDates::parseTypedDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: refused

    // Accepted rows: day, then month, then year, split by slashes, dashes or dots, or run together
    // as six or eight digits; blanks around the text are dropped.
    QTest::newRow("full") << "25/12/2023" << QDate(2023, 12, 25);
    QTest::newRow("short day and month") << "1/2/2024" << QDate(2024, 2, 1);
    QTest::newRow("dashes") << "01-02-2024" << QDate(2024, 2, 1);
    QTest::newRow("dots two-digit year") << "1.2.24" << QDate(2024, 2, 1);
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("eight digits") << "25122023" << QDate(2023, 12, 25);
    QTest::newRow("six digits") << "251223" << QDate(2023, 12, 25);
    QTest::newRow("six digits 1930") << "010130" << QDate(1930, 1, 1);
    // Two-digit years pivot between 29 and 30: 00 to 29 become 2000 to 2029, 30 to 99 become 1930
    // to 1999, and six-digit input such as 010130 follows the same rule.
    QTest::newRow("year 29 is 2029") << "31/12/29" << QDate(2029, 12, 31);
    QTest::newRow("year 30 is 1930") << "1/1/30" << QDate(1930, 1, 1);
    QTest::newRow("year 99 is 1999") << "1/1/99" << QDate(1999, 1, 1);
    QTest::newRow("year 00 is 2000") << "01/01/00" << QDate(2000, 1, 1);
    // Three- and four-digit years are taken as written, so years 100 to 9999 can be typed, but
    // padded forms of years below 100, such as 0099 and 099 further down, are refused.
    QTest::newRow("year 100") << "01/01/100" << QDate(100, 1, 1);
    QTest::newRow("year 9999") << "31/12/9999" << QDate(9999, 12, 31);
    QTest::newRow("blanks around") << " 05/06/2007 " << QDate(2007, 6, 5);

    QTest::newRow("31 February") << "31/02/2000" << QDate();
    QTest::newRow("30 February leap year") << "30/02/2024" << QDate();
    QTest::newRow("29 February common year") << "29/02/2023" << QDate();
    QTest::newRow("day zero") << "00/01/2000" << QDate();
    QTest::newRow("day 32") << "32/01/2000" << QDate();
    QTest::newRow("month 13") << "01/13/2000" << QDate();
    QTest::newRow("month zero") << "01/00/2000" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("blanks") << "   " << QDate();
    QTest::newRow("word") << "ontem" << QDate();
    QTest::newRow("trailing garbage") << "01/01/2000x" << QDate();
    QTest::newRow("trailing time") << "01/01/2000 10:00" << QDate();
    QTest::newRow("no year") << "1/1" << QDate();
    QTest::newRow("one-digit year") << "1/1/1" << QDate();
    QTest::newRow("five-digit year") << "01/01/99999" << QDate();
    QTest::newRow("year 99 in four digits") << "01/01/0099" << QDate();
    QTest::newRow("year 99 in three digits") << "01/01/099" << QDate();
    QTest::newRow("mixed separators") << "1/2-2024" << QDate();
    // Run-together digits are read only at lengths six and eight; seven and nine are refused
    // rather than split some other way.
    QTest::newRow("seven digits") << "0101200" << QDate();
    QTest::newRow("nine digits") << "123456789" << QDate();
    QTest::newRow("eight digits impossible") << "31022000" << QDate();
    QTest::newRow("iso order") << "2024-01-31" << QDate();
    QTest::newRow("letter l for one") << "3l/01/2000" << QDate();
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0660\u0661/\u0660\u0661/\u0662\u0660\u0662\u0664") << QDate();
    QTest::newRow("three-digit day") << "001/01/2000" << QDate();
    QTest::newRow("blank inside") << "01/ 01/2000" << QDate();
}

void TstDates::parseTypedDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto d = zorva::parseTypedDate(text);
    QCOMPARE(d.has_value(), expected.isValid());
    // isDate is checked on every row beside parseTypedDate, so both must accept exactly the same
    // texts; the date itself is compared only when parsing succeeded.
    QCOMPARE(isDate(text), expected.isValid());
    if (d)
        QCOMPARE(*d, expected);
}

void TstDates::displayedDatesReadBack()
{
    // Every date the screens pre-fill reads back as itself.
    for (QDate d(1999, 1, 1); d <= QDate(2031, 12, 31); d = d.addDays(1)) {
        // formatDate writes a four-digit year, so the two-digit pivot plays no part here; the span
        // still covers the leap days from 2000 onward.
        const auto back = zorva::parseTypedDate(formatDate(d));
        QVERIFY(back.has_value());
        QCOMPARE(*back, d);
    }
    // Year 100 is written with a leading zero as 0100 and must still read back, even though a
    // typed 0099 is refused.
    QCOMPARE(zorva::parseTypedDate(formatDate(QDate(100, 1, 1))), std::optional<QDate>(QDate(100, 1, 1)));
}

void TstDates::addMonthsClipped_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");
    // No 31 February exists, so the day is clipped to the last day of the target month: 29 in
    // 2024, 28 in 2023.
    QTest::newRow("31 Jan to leap February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("31 Jan to common February") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
    QTest::newRow("back to leap February") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 29);
    QTest::newRow("over the year end") << QDate(2023, 12, 15) << 1 << QDate(2024, 1, 15);
    QTest::newRow("back over the year start") << QDate(2024, 1, 15) << -1 << QDate(2023, 12, 15);
    // Clipping is applied to the final month only: 29 February 2024 plus twelve months is 28
    // February 2025.
    QTest::newRow("leap day plus a year") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
    QTest::newRow("zero months") << QDate(2024, 5, 31) << 0 << QDate(2024, 5, 31);
    // Example: January 2024 plus 25 months is February 2026, which has 28 days, so day 31 becomes
    // 28; minus 14 from August 2024 lands in June 2023, so 31 becomes 30.
    QTest::newRow("25 months") << QDate(2024, 1, 31) << 25 << QDate(2026, 2, 28);
    QTest::newRow("minus 14 months") << QDate(2024, 8, 31) << -14 << QDate(2023, 6, 30);
    QTest::newRow("31 to 30-day month") << QDate(2024, 3, 31) << 1 << QDate(2024, 4, 30);
    QTest::newRow("day kept") << QDate(2024, 4, 30) << 1 << QDate(2024, 5, 30);
    QTest::newRow("invalid") << QDate() << 1 << QDate();
}

void TstDates::addMonthsClipped()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(zorva::addMonthsClipped(date, months), expected);
}

void TstDates::addMonthsClippedEveryDay()
{
    // For any start day and any offset: the target month is right, and the
    // day is kept unless that month is shorter, then it is its last day.
    for (QDate d(2023, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) {
        // Every day of a common and a leap year, shifted by each offset from minus to plus 30
        // months.
        for (int months = -30; months <= 30; ++months) {
            const QDate r = zorva::addMonthsClipped(d, months);
            QVERIFY(r.isValid());
            // Months are counted as year*12+month; for 15 November 2023 plus 3,
            // (2024*12+2)-(2023*12+11) is 24290-24287, which is 3.
            QCOMPARE((r.year() * 12 + r.month()) - (d.year() * 12 + d.month()), months);
            // Example: 31 March plus one month gives April, with 30 days, so min(31, 30) is 30.
            QCOMPARE(r.day(), qMin(d.day(), r.daysInMonth()));
        }
    }
}

void TstDates::iso_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // fromIso reads a zero-padded yyyy-MM-dd and ignores a time part after T or a blank; any other
    // trailing text, short fields or the slash display form give an invalid QDate.
    QTest::newRow("date") << "2024-01-05" << QDate(2024, 1, 5);
    QTest::newRow("with T time") << "2024-01-05T10:20:30" << QDate(2024, 1, 5);
    QTest::newRow("with blank time") << "2024-01-05 10:20:30" << QDate(2024, 1, 5);
    QTest::newRow("year 100") << "0100-03-04" << QDate(100, 3, 4);
    QTest::newRow("impossible") << "2024-02-30" << QDate();
    QTest::newRow("short fields") << "2024-1-5" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("trailing garbage") << "2024-01-05x" << QDate();
    QTest::newRow("display form") << "05/01/2024" << QDate();
}

void TstDates::iso()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(fromIso(text), expected);
}

void TstDates::isoRoundTrip()
{
    // Years are padded to four digits, and an invalid date gives a null QString.
    QCOMPARE(toIso(QDate(2024, 1, 5)), QStringLiteral("2024-01-05"));
    QCOMPARE(toIso(QDate(100, 3, 4)), QStringLiteral("0100-03-04"));
    QCOMPARE(toIso(QDate()), QString());
    for (QDate d(1990, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(7))
        QCOMPARE(fromIso(toIso(d)), d);
}

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
