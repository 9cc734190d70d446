// Display formatting and reading back of numbers.
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Money.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace zorva;

namespace {

// Every pattern the generic checks run through. As the rows below show, '#' is an optional digit,
// '0' a required one, a comma turns on grouping in threes with points wherever it is placed, '.'
// marks the decimal comma, a trailing '#' an optional third decimal, and blanks at either end are
// copied. kShape lets the digit run be empty because "###" shows zero as nothing.
const QStringList kPatterns = {
    QStringLiteral("##,###0.00"), QStringLiteral("###,##0.00 "), QStringLiteral("##0.00"),
    QStringLiteral("##0.00 "),    QStringLiteral("#,##0.00"),    QStringLiteral("##,###,##0.00"),
    QStringLiteral("##,##0.00"),  QStringLiteral("##,##0.00 "),  QStringLiteral(" ###,##0.00"),
    QStringLiteral("#,##0.00#"),  QStringLiteral("00"),          QStringLiteral("###"),
};

// What any formatted number may look like: optional blanks, optional sign,
// digits grouped by points, optional comma and decimals, optional blank.
const QRegularExpression kShape(QStringLiteral("^ ?-?[0-9.]*(,[0-9]+)? ?$"));

} // namespace

class TstFormats : public QObject {
    Q_OBJECT

private slots:
    void formatDouble_data();
    void formatDouble();
    void formatMoney_data();
    void formatMoney();
    void formatNonFinite();
    void formatHugeDoubles();
    void formatDoubleAgreesWithMoney();
    void formatDate_data();
    void formatDate();
    void valPrefix_data();
    void valPrefix();
    void parseDisplayNumber_data();
    void parseDisplayNumber();
    void parseDisplayMoney_data();
    void parseDisplayMoney();
    void displayRoundTrip();
    void junkNeverBreaks_data();
    void junkNeverBreaks();
    void randomTextNeverBreaks();
};

void TstFormats::formatDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    struct Row { double v; const char* p; const char* e; };
    // Each pattern gets zero, a negative and 1234567890.12, which shows the grouping and that no
    // pattern cuts integer digits. Rounding is half away from zero on the decimal value as
    // written: 2.675 and 1.005, whose binary values lie just below the half, still give 2,68 and
    // 1,01. A result that rounds to zero drops its minus sign (-0.004 gives 0,00), and "###" shows
    // 0.4 as nothing but 0.5 as 1.
    const Row rows[] = {
        {1234.5, "##,###0.00", "1.234,50"},
        {0, "##,###0.00", "0,00"},
        {-1234.5, "##,###0.00", "-1.234,50"},
        {1234567890.12, "##,###0.00", "1.234.567.890,12"},
        {2.675, "##,###0.00", "2,68"},
        {0.005, "##,###0.00", "0,01"},
        {-0.005, "##,###0.00", "-0,01"},
        {-0.004, "##,###0.00", "0,00"},
        {999.994, "##,###0.00", "999,99"},

        {1500, "###,##0.00 ", "1.500,00 "},
        {0, "###,##0.00 ", "0,00 "},
        {-2.5, "###,##0.00 ", "-2,50 "},
        {1234567890.12, "###,##0.00 ", "1.234.567.890,12 "},
        {0.125, "###,##0.00 ", "0,13 "},

        {1.005, "##0.00", "1,01"},
        {5, "##0.00", "5,00"},
        {1234.5, "##0.00", "1234,50"},
        {0, "##0.00", "0,00"},
        {-0.125, "##0.00", "-0,13"},
        {10.5, "##0.00", "10,50"},
        {1234567890.12, "##0.00", "1234567890,12"},

        {7.5, "##0.00 ", "7,50 "},
        {0, "##0.00 ", "0,00 "},
        {-1.005, "##0.00 ", "-1,01 "},
        {1234567890.12, "##0.00 ", "1234567890,12 "},

        {1234567890.12, "#,##0.00", "1.234.567.890,12"},
        {999.995, "#,##0.00", "1.000,00"},
        {0.5, "#,##0.00", "0,50"},
        {0, "#,##0.00", "0,00"},
        {-999999.999, "#,##0.00", "-1.000.000,00"},

        {1234567.891, "##,###,##0.00", "1.234.567,89"},
        {0, "##,###,##0.00", "0,00"},
        {-1000, "##,###,##0.00", "-1.000,00"},
        {1234567890.12, "##,###,##0.00", "1.234.567.890,12"},
        {0.015, "##,###,##0.00", "0,02"},

        {12345.678, "##,##0.00", "12.345,68"},
        {0, "##,##0.00", "0,00"},
        {-12.345, "##,##0.00", "-12,35"},
        {1234567890.12, "##,##0.00", "1.234.567.890,12"},

        {100, "##,##0.00 ", "100,00 "},
        {0, "##,##0.00 ", "0,00 "},
        {-0.5, "##,##0.00 ", "-0,50 "},
        {1234567890.12, "##,##0.00 ", "1.234.567.890,12 "},

        {1234.5, " ###,##0.00", " 1.234,50"},
        {-1234.5, " ###,##0.00", " -1.234,50"},
        {0, " ###,##0.00", " 0,00"},
        {1234567890.12, " ###,##0.00", " 1.234.567.890,12"},
        {0.995, " ###,##0.00", " 1,00"},

        {1.5, "#,##0.00#", "1,50"},
        {1.125, "#,##0.00#", "1,125"},
        {1.1255, "#,##0.00#", "1,126"},
        {1.1204, "#,##0.00#", "1,12"},
        {1234.1, "#,##0.00#", "1.234,10"},
        {0, "#,##0.00#", "0,00"},
        {-0.0005, "#,##0.00#", "-0,001"},
        {0.1 + 0.2, "#,##0.00#", "0,30"},
        {1234567890.12, "#,##0.00#", "1.234.567.890,12"},

        {5, "00", "05"},
        {0, "00", "00"},
        {12, "00", "12"},
        {123, "00", "123"},
        {4.5, "00", "05"},
        {-3, "00", "-03"},
        {-0.4, "00", "00"},
        {1234567890.12, "00", "1234567890"},

        {0, "###", ""},
        {0.4, "###", ""},
        {0.5, "###", "1"},
        {1234, "###", "1234"},
        {-7, "###", "-7"},
        {-0.4, "###", ""},
        {-0.5, "###", "-1"},
        {1234567890.12, "###", "1234567890"},

        {1e15, "#,##0.00", "1.000.000.000.000.000,00"},
        {1e20, "##0.00", "100000000000000000000,00"},
        {-0.0, "##0.00", "0,00"},
        {1e-300, "##0.00", "0,00"},
    };
    for (const Row& r : rows) {
        // The tag joins pattern and value at %.17g, so rows that share a value but differ in
        // pattern, or the reverse, get distinct names.
        QTest::addRow("%s of %.17g", r.p, r.v)
            << r.v << QString::fromLatin1(r.p) << QString::fromLatin1(r.e);
    }
}

void TstFormats::formatDouble()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(value, pattern), expected);
}

void TstFormats::formatMoney_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // The qint64 ends: 9223372036854775807 units is 922337203685477.5807, rounding to ,58; the
    // smallest, one unit further out, rounds away from zero to the same digits with a minus.
    const qint64 maxUnits = std::numeric_limits<qint64>::max();
    const qint64 minUnits = std::numeric_limits<qint64>::min();
    // Money rounds its exact units half away from zero: 12345 units (1.2345) gives 1,23, 12350
    // gives 1,24, and 10050 is exactly 1.005, so 1,01.
    QTest::newRow("1.2345 down") << qint64(12345) << "##0.00" << "1,23";
    QTest::newRow("1.2350 half up") << qint64(12350) << "##0.00" << "1,24";
    QTest::newRow("-1.2350 half away") << qint64(-12350) << "##0.00" << "-1,24";
    QTest::newRow("1.005 exact") << qint64(10050) << "##0.00" << "1,01";
    QTest::newRow("1234.5 grouped") << qint64(12345000) << "##,###0.00" << "1.234,50";
    QTest::newRow("zero ###") << qint64(0) << "###" << "";
    QTest::newRow("zero blank") << qint64(0) << "###,##0.00 " << "0,00 ";
    QTest::newRow("third decimal") << qint64(11250) << "#,##0.00#" << "1,125";
    QTest::newRow("fourth decimal rounds third") << qint64(11255) << "#,##0.00#" << "1,126";
    // -49 units is -0.0049, which rounds to zero and so loses its minus sign.
    QTest::newRow("-0.0049 no sign") << qint64(-49) << "##,##0.00" << "0,00";
    QTest::newRow("largest") << maxUnits << "#,##0.00" << "922.337.203.685.477,58";
    QTest::newRow("smallest") << minUnits << "#,##0.00" << "-922.337.203.685.477,58";
    QTest::newRow("largest leading blank") << maxUnits << " ###,##0.00" << " 922.337.203.685.477,58";
    QTest::newRow("two digits") << qint64(70000) << "00" << "07";
}

void TstFormats::formatMoney()
{
    QFETCH(qint64, units);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(Money::fromUnits(units), pattern), expected);
}

void TstFormats::formatNonFinite()
{
    // NaN and both infinities give an empty string under every pattern.
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (double v : specials) {
        for (const QString& p : kPatterns)
            QCOMPARE(formatNumber(v, p), QString());
    }
}

void TstFormats::formatHugeDoubles()
{
    // The largest double shows its fifteen reliable figures followed by zeros.
    const QString digits = QStringLiteral("179769313486232") + QString(294, QLatin1Char('0'));
    // DBL_MAX is about 1.797e308, an integer of 309 digits: 15 significant ones then 294 zeros,
    // plus the two decimals.
    QCOMPARE(formatNumber(DBL_MAX, QStringLiteral("##0.00")), digits + QStringLiteral(",00"));
    QCOMPARE(formatNumber(-DBL_MAX, QStringLiteral("##0.00")), QStringLiteral("-") + digits + QStringLiteral(",00"));
    const QString grouped = formatNumber(DBL_MAX, QStringLiteral("#,##0.00"));
    QVERIFY(grouped.startsWith(QStringLiteral("179.769.313.486.232.000.")));
    QCOMPARE(grouped.count(QLatin1Char('.')), 102); // 309 digits in groups of three
    // denorm_min rounds to 0,00 and the optional third decimal stays hidden.
    QCOMPARE(formatNumber(std::numeric_limits<double>::denorm_min(), QStringLiteral("#,##0.00#")),
             QStringLiteral("0,00"));
}

void TstFormats::formatDoubleAgreesWithMoney()
{
    // Amounts in cents must look the same whether they come as a double or as
    // an exact amount.
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 3000; ++i) {
        // Draws 0 to 1999999999 and shifts by -1000000000 cents, so most amounts lie within ten
        // million reais either way; every third draw is first scaled by 1000 to reach about twenty
        // billion reais.
        const qint64 cents = qint64(rng.bounded(2000000000)) * (i % 3 == 0 ? 1000 : 1) - 1000000000;
        // Multiplying by 100 turns cents into units, so each amount is exact to the cent and both
        // paths must round it the same way.
        const Money m = Money::fromUnits(cents * 100);
        for (const QString& p : kPatterns)
            QCOMPARE(formatNumber(m.toDouble(), p), formatNumber(m, p));
    }
}

void TstFormats::formatDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ordinary") << QDate(2024, 1, 5) << "05/01/2024";
    QTest::newRow("end of year") << QDate(1999, 12, 31) << "31/12/1999";
    // Years are zero-padded to four digits; invalid and impossible dates give an empty string.
    QTest::newRow("year 100") << QDate(100, 3, 4) << "04/03/0100";
    QTest::newRow("invalid") << QDate() << "";
    QTest::newRow("impossible") << QDate(2023, 2, 29) << "";
}

void TstFormats::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(zorva::formatDate(date), expected);
}

void TstFormats::valPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // valPrefix reads the leading number with a point as decimal mark, stops at the first
    // character that cannot continue it and gives 0 when no digits were read: the comma stops
    // "120,5" at 120, and "1.500,00" reads as 1.5.
    QTest::newRow("comma stops") << "120,5" << 120.0;
    QTest::newRow("word after blank") << "6 meses" << 6.0;
    QTest::newRow("display amount") << "1.500,00" << 1.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("blanks sign junk") << " -3.5x" << -3.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("negative point first") << "-.25" << -0.25;
    QTest::newRow("trailing point") << "12." << 12.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    // No exponent is read, so "1e3" stops after the 1.
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("tab") << "\t8" << 8.0;
    // A second point ends the number, so "1.2.3" gives 1.2.
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("blank inside number stops") << "12 34" << 12.0;
    // A blank between sign and digits ends the number before any digit, giving 0.
    QTest::newRow("sign then blank") << "- 5" << 0.0;
    // A value too large for a double gives 0, never infinity, which checkAll relies on.
    QTest::newRow("overflow is no number") << QString(400, QLatin1Char('9')) << 0.0;
    QTest::newRow("many leading zeros") << QString(400, QLatin1Char('0')) + QStringLiteral("1") << 1.0;
    // Only ASCII digits count; fullwidth ones read as no number.
    QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF12") << 0.0;
}

void TstFormats::valPrefix()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(zorva::valPrefix(text), expected);
}

void TstFormats::parseDisplayNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    // parseDisplayNumber wants the display form: an optional sign, points grouping the integer
    // part in threes, one comma before the decimals, and blanks only around the text; anything
    // else gives no value.
    QTest::newRow("grouped") << "1.500,00" << true << 1500.0;
    QTest::newRow("comma decimals") << "120,5" << true << 120.5;
    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("negative grouped") << "-1.234,56" << true << -1234.56;
    QTest::newRow("blanks around") << " 1.234,56 " << true << 1234.56;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("no integer digits") << ",5" << true << 0.5;
    QTest::newRow("small") << "0,05" << true << 0.05;
    QTest::newRow("millions") << "1.234.567,89" << true << 1234567.89;
    QTest::newRow("ungrouped") << "1234,5" << true << 1234.5;
    QTest::newRow("trailing comma") << "5," << true << 5.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    // A point must start a full group of three digits, so "1.5" and "1.23" are refused rather than
    // read as decimals.
    QTest::newRow("point as decimal") << "1.5" << false << 0.0;
    QTest::newRow("short group") << "1.23" << false << 0.0;
    QTest::newRow("long group") << "12.3456" << false << 0.0;
    QTest::newRow("points only") << "1.500.00" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("comma only") << "," << false << 0.0;
    QTest::newRow("blank inside") << "1 000" << false << 0.0;
    QTest::newRow("double sign") << "--1" << false << 0.0;
    QTest::newRow("sign after") << "1-" << false << 0.0;
    QTest::newRow("trailing letter") << "12a" << false << 0.0;
    // A point needs a digit group before it, whereas a comma may open the text, as ",5" above
    // shows.
    QTest::newRow("leading point") << ".500" << false << 0.0;
    QTest::newRow("overflow") << QString(400, QLatin1Char('9')) << false << 0.0;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0663\u0664") << false << 0.0;
}

void TstFormats::parseDisplayNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const auto v = zorva::parseDisplayNumber(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, expected);
}

void TstFormats::parseDisplayMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    // Results are in units of a ten-thousandth, with the fifth decimal rounded half away from
    // zero: "0,00005" is half a unit, giving 1, and "0,99995" carries to 10000 units, one real.
    QTest::newRow("grouped") << "1.500,00" << true << qint64(15000000);
    QTest::newRow("negative") << "-1.234,56" << true << qint64(-12345600);
    QTest::newRow("fourth decimal") << "0,0001" << true << qint64(1);
    QTest::newRow("fifth decimal rounds up") << "0,00005" << true << qint64(1);
    QTest::newRow("fifth decimal rounds down") << "0,00004" << true << qint64(0);
    QTest::newRow("negative rounds away") << "-0,00005" << true << qint64(-1);
    QTest::newRow("carry into reais") << "0,99995" << true << qint64(10000);
    // "0,1" must give exactly 1000 units, the amount as written.
    QTest::newRow("exact, no binary noise") << "0,1" << true << qint64(1000);
    QTest::newRow("leading zeros") << "000012,5" << true << qint64(125000);
    // 922.337.203.685.476 reais and 9999 units is 9223372036854769999 units, inside what qint64
    // holds.
    QTest::newRow("near the limit") << "922.337.203.685.476,9999" << true << qint64(9223372036854769999LL);
    QTest::newRow("beyond the limit") << "922337203685477" << false << qint64(0);
    QTest::newRow("far beyond") << QString(400, QLatin1Char('9')) << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TstFormats::parseDisplayMoney()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, units);
    const auto m = zorva::parseDisplayMoney(text);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(m->units(), units);
}

void TstFormats::displayRoundTrip()
{
    // What the screens show must read back as the shown (rounded) amount.
    QRandomGenerator rng(77);
    // Only two-decimal patterns, so the shown text holds exactly round2() of the amount.
    const QStringList twoDecimals = {QStringLiteral("##,###0.00"), QStringLiteral("###,##0.00 "),
                                     QStringLiteral("##0.00 "), QStringLiteral(" ###,##0.00")};
    for (int i = 0; i < 3000; ++i) {
        // Units fall between -10^13 and 10^13, up to a billion reais either way, so both signs and
        // long grouped amounts are drawn.
        const qint64 units = qint64(rng.generate64() % 20000000000000ULL) - 10000000000000LL;
        const Money m = Money::fromUnits(units);
        for (const QString& p : twoDecimals) {
            const QString shown = formatNumber(m, p);
            const auto back = zorva::parseDisplayMoney(shown);
            QVERIFY2(back.has_value(), qPrintable(shown));
            // The read-back equals round2(), not the original, since the third and fourth decimals
            // are not shown.
            QCOMPARE(back->units(), m.round2().units());
            const auto backDouble = zorva::parseDisplayNumber(shown);
            QVERIFY(backDouble.has_value());
            // Compared exactly: reading the text as a double must give the same double as
            // converting the rounded amount.
            QCOMPARE(*backDouble, m.round2().toDouble());
        }
    }
}

void TstFormats::junkNeverBreaks_data()
{
    QTest::addColumn<QString>("text");
    // Hostile inputs: huge and tiny digit runs, words for special values, exponents, hex, a NUL, a
    // lone surrogate, non-ASCII digits and no-break spaces.
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("huge") << QString(400, QLatin1Char('9'));
    QTest::newRow("huge negative") << QStringLiteral("-") + QString(400, QLatin1Char('9'));
    QTest::newRow("huge fraction") << QStringLiteral("0.") + QString(400, QLatin1Char('9'));
    QTest::newRow("tiny") << QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    QTest::newRow("negative") << QStringLiteral("-1,5");
    QTest::newRow("nan word") << QStringLiteral("NaN");
    QTest::newRow("inf word") << QStringLiteral("inf");
    QTest::newRow("exponent") << QStringLiteral("1e309");
    QTest::newRow("hex") << QStringLiteral("0x1F");
    QTest::newRow("symbols") << QStringLiteral("€$%&*");
    QTest::newRow("nul") << QString(QChar(0));
    QTest::newRow("emoji") << QStringLiteral("\U0001F600 12");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("5");
    QTest::newRow("arabic-indic") << QStringLiteral("\u0661\u0662/\u0660\u0661/\u0662\u0660\u0662\u0664");
    QTest::newRow("fullwidth") << QStringLiteral("\uFF11\uFF12/\uFF10\uFF11/2024");
    QTest::newRow("slashes") << QString(1000, QLatin1Char('/'));
    QTest::newRow("commas") << QString(500, QLatin1Char(','));
    QTest::newRow("dates of nines") << QStringLiteral("99/99/9999");
    QTest::newRow("long digits date") << QStringLiteral("1/1/") + QString(400, QLatin1Char('9'));
    QTest::newRow("nbsp around") << QStringLiteral("\u00A01.234,56\u00A0");
}

// Properties that must hold for any text: valPrefix stays finite, every pattern shows it in kShape
// form, parsed numbers are finite, money and double readings agree, typed dates fall within years
// 100 to 9999, and isDate answers as parseTypedDate does.
static void checkAll(const QString& text)
{
    const double v = valPrefix(text);
    QVERIFY(std::isfinite(v));
    for (const QString& p : kPatterns) {
        const QString shown = formatNumber(v, p);
        QVERIFY2(kShape.match(shown).hasMatch(), qPrintable(shown));
    }
    const auto d = parseDisplayNumber(text);
    if (d)
        QVERIFY(std::isfinite(*d));
    const auto m = parseDisplayMoney(text);
    // 0.0001 allows one unit from money rounding the fifth decimal; the relative 1e-12 allows for
    // a double's lost precision on large values.
    if (m && d)
        QVERIFY(std::fabs(m->toDouble() - *d) <= 0.0001 + std::fabs(*d) * 1e-12);
    const auto date = parseTypedDate(text);
    if (date) {
        QVERIFY(date->isValid());
        QVERIFY(date->year() >= 100 && date->year() <= 9999);
    }
    QCOMPARE(isDate(text), date.has_value());
}

void TstFormats::junkNeverBreaks()
{
    QFETCH(QString, text);
    checkAll(text);
}

void TstFormats::randomTextNeverBreaks()
{
    // Texts built from the characters that matter to the parsers, plus noise.
    const QString alphabet = QStringLiteral("0123456789.,-+/ eE#\u00A0\u0663x");
    QRandomGenerator rng(4242);
    // Texts mix digits, both separators, signs, slash, blank, exponent letters and '#' with a
    // no-break space, an Arabic-Indic digit and an x.
    for (int i = 0; i < 5000; ++i) {
        // Lengths 0 to 23, so the empty text is drawn too.
        const int len = int(rng.bounded(24));
        QString s;
        for (int k = 0; k < len; ++k)
            s += alphabet[int(rng.bounded(alphabet.size()))];
        checkAll(s);
        // A failed QVERIFY in checkAll only returns from checkAll, so the loop asks QtTest whether
        // the test has failed, prints the text that did it and stops.
        if (QTest::currentTestFailed()) {
            qWarning("failing text: \"%s\"", qPrintable(s));
            return;
        }
    }
}

QTEST_GUILESS_MAIN(TstFormats)
#include "tst_formats.moc"
