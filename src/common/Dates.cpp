/*
 * Reads day-first dates as users type them, adds calendar months with end-of-month clipping, and
 * converts dates to and from the ISO text the database holds. parseTypedDate tries the separated
 * form first and then the packed digits. Both forms pass through expandYear and makeDate, so the
 * two-digit year window and the 100..9999 range apply the same way to each. The other functions
 * stand alone and use an invalid QDate as their failure value.
 */
#include "common/Dates.h"

#include <QRegularExpression>

namespace zorva {

namespace {

// Only exactly two digits are windowed: "29" gives 2029 and "30" gives 1930. Three- and four-digit
// years come back as typed, so "095" gives 95, which makeDate then refuses.
int expandYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() == 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

std::optional<QDate> makeDate(int day, int month, int year)
{
    // QDate itself accepts years below 100, so the range is checked here, before the date is
    // built.
    if (year < 100 || year > 9999)
        return std::nullopt;
    // An impossible day or month, such as 31/02, makes an invalid QDate and so gives no value.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QDate> parseTypedDate(const QString& text)
{
    // [0-9] rather than \d: other scripts' digits are no date.
    static const QRegularExpression separated(QStringLiteral(
        "^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{2}|[0-9]{3}|[0-9]{4})$"));
    static const QRegularExpression packed(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));

    const QString t = text.trimmed();
    // The \2 back-reference makes the second separator repeat the first, so "1/2-2020" matches
    // neither form.
    auto m = separated.match(t);
    if (m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(3).toInt(), expandYear(m.captured(4)));
    // Packed digits are split two, two, rest: "010224" is day 1, month 2, year 2024.
    m = packed.match(t);
    if (m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(2).toInt(), expandYear(m.captured(3)));
    return std::nullopt;
}

bool isDate(const QString& text)
{
    return parseTypedDate(text).has_value();
}

QDate addMonthsClipped(const QDate& date, int months)
{
    if (!date.isValid())
        return QDate();
    // Month arithmetic on a zero-based month count avoids sign pitfalls.
    const long long total = static_cast<long long>(date.year()) * 12 + (date.month() - 1) + months;
    // C++ division truncates toward zero, so a total of -1 gives year 0 and month0 -1, which the
    // fix-up turns into December of year -1. For 31/01/2024 + 1, the total is 24289, which gives
    // 2024 and month0 1, and the day becomes min(31, 29) = 29.
    long long year = total / 12;
    long long month0 = total % 12;
    if (month0 < 0) {
        month0 += 12;
        --year;
    }
    // Keeps the year well inside int before the casts below.
    if (year < -9999 || year > 99999)
        return QDate();
    const QDate first(static_cast<int>(year), static_cast<int>(month0) + 1, 1);
    if (!first.isValid())
        return QDate();
    return QDate(first.year(), first.month(), qMin(date.day(), first.daysInMonth()));
}

QString toIso(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate fromIso(const QString& text)
{
    // Whatever follows the "T" or blank is ignored, and the option lets it span line breaks. The
    // date digits are checked only by QDate, so "2024-02-30" gives an invalid date.
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[T ].*)?$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = iso.match(text);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace zorva
