#include "common/Formats.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zorva {

namespace {

// A non-negative decimal number as digit text, with its sign apart.
struct Decimal {
    bool negative = false;
    QString intDigits;  // may carry leading zeros or be empty (zero)
    QString fracDigits; // digits after the point, may be empty
};

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits of a double on its first 15 significant figures, which is what a
// double holds reliably: 1.005 reads as 1.005 and not as 1.00499999...,
// so that rounding at the half goes the way the figures on screen suggest.
Decimal decimalFromDouble(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    const QString e = QString::number(std::fabs(v), 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();
    const int pointAt = exponent + 1; // number of digits before the point
    if (pointAt <= 0) {
        d.fracDigits = QString(-pointAt, QLatin1Char('0')) + digits;
    } else if (pointAt >= digits.size()) {
        d.intDigits = digits + QString(pointAt - digits.size(), QLatin1Char('0'));
    } else {
        d.intDigits = digits.left(pointAt);
        d.fracDigits = digits.mid(pointAt);
    }
    return d;
}

Decimal decimalFromMoney(const Money& m)
{
    Decimal d;
    d.negative = m.units() < 0;
    // Through unsigned so that the most negative amount has a magnitude too.
    const uint64_t u = d.negative ? uint64_t(0) - uint64_t(m.units()) : uint64_t(m.units());
    const uint64_t scale = uint64_t(Money::kScale);
    d.intDigits = QString::number(u / scale);
    d.fracDigits = QString::number(u % scale).rightJustified(4, QLatin1Char('0'));
    return d;
}

// Adds one unit in the last place of a digit text; returns true on a carry
// out of the first digit.
bool incrementDigits(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',')
        || c == QLatin1Char('.');
}

QString formatDecimal(Decimal d, const QString& pattern)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isPlaceholder(pattern[i])) {
            if (first < 0) first = i;
            last = i;
        }
    }

    QString prefix, suffix, body;
    if (first < 0) {
        // No digit placeholders: show the number plainly, as many decimals
        // as it has.
        prefix = pattern;
        QString frac = d.fracDigits;
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        body = frac.isEmpty() ? QStringLiteral("0") : QStringLiteral("0.") + QString(frac.size(), QLatin1Char('#'));
    } else {
        prefix = pattern.left(first);
        suffix = pattern.mid(last + 1);
        body = pattern.mid(first, last - first + 1);
    }

    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString intPattern = dot < 0 ? body : body.left(dot);
    const QString fracPattern = dot < 0 ? QString() : body.mid(dot + 1);

    const bool grouping = intPattern.contains(QLatin1Char(','));
    int minInt = 0;
    bool mandatory = false;
    for (QChar c : intPattern) {
        if (c == QLatin1Char('0')) mandatory = true;
        if (mandatory && (c == QLatin1Char('0') || c == QLatin1Char('#'))) ++minInt;
    }
    int maxDec = 0, minDec = 0;
    for (QChar c : fracPattern) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++maxDec;
            if (c == QLatin1Char('0')) minDec = maxDec;
        }
    }

    // Round half away from zero on the magnitude's digits.
    QString intDigits = d.intDigits;
    QString frac = d.fracDigits;
    if (frac.size() > maxDec) {
        const bool up = frac[maxDec] >= QLatin1Char('5');
        frac.truncate(maxDec);
        if (up) {
            QString all = intDigits + frac;
            if (incrementDigits(all))
                all.prepend(QLatin1Char('1'));
            intDigits = all.left(all.size() - frac.size());
            frac = all.right(frac.size());
        }
    }
    while (frac.size() < maxDec) frac += QLatin1Char('0');
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);

    qsizetype lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == QLatin1Char('0')) ++lead;
    intDigits.remove(0, lead);
    bool zero = intDigits.isEmpty();
    for (QChar c : frac)
        zero = zero && c == QLatin1Char('0');
    if (intDigits.size() < minInt)
        intDigits.prepend(QString(minInt - intDigits.size(), QLatin1Char('0')));

    if (grouping) {
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char('.'));
    }

    QString out = prefix;
    if (d.negative && !zero)
        out += QLatin1Char('-');
    out += intDigits;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    out += suffix;
    return out;
}

// Splits a display number ("-1.234,56") into sign and digits; no value when
// the text is not one.
std::optional<Decimal> splitDisplayNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]*))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Decimal d;
    d.negative = m.captured(1) == QLatin1String("-");
    d.intDigits = m.captured(2).remove(QLatin1Char('.'));
    d.fracDigits = m.captured(3);
    if (d.intDigits.isEmpty() && d.fracDigits.isEmpty())
        return std::nullopt;
    return d;
}

} // namespace

QString formatNumber(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        return QString();
    return formatDecimal(decimalFromDouble(value), pattern);
}

QString formatNumber(const Money& value, const QString& pattern)
{
    return formatDecimal(decimalFromMoney(value), pattern);
}

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Built by hand so that every year shows with four digits.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

double valPrefix(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')
                     || text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')))
        ++i;
    QString number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += text[i++];
    bool anyDigit = false;
    while (i < n && isAsciiDigit(text[i])) {
        number += text[i++];
        anyDigit = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        while (i < n && isAsciiDigit(text[i])) {
            number += text[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const double v = number.toDouble(&ok);
    // An overflowing figure is no usable number; an underflow is zero anyway.
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

std::optional<double> parseDisplayNumber(const QString& text)
{
    const auto d = splitDisplayNumber(text);
    if (!d)
        return std::nullopt;
    QString plain = d->negative ? QStringLiteral("-") : QString();
    plain += d->intDigits.isEmpty() ? QStringLiteral("0") : d->intDigits;
    if (!d->fracDigits.isEmpty())
        plain += QLatin1Char('.') + d->fracDigits;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!std::isfinite(v))
        return std::nullopt;
    if (!ok) {
        // Qt reports an underflow as a failure; such a number is zero.
        return d->negative ? -0.0 : 0.0;
    }
    return v;
}

std::optional<Money> parseDisplayMoney(const QString& text)
{
    const auto d = splitDisplayNumber(text);
    if (!d)
        return std::nullopt;
    QString whole = d->intDigits;
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0')) ++lead;
    whole.remove(0, lead);
    if (whole.size() > 18)
        return std::nullopt;
    const uint64_t reais = whole.isEmpty() ? 0 : whole.toULongLong();
    constexpr uint64_t maxUnits = uint64_t(std::numeric_limits<int64_t>::max());
    const uint64_t scale = uint64_t(Money::kScale);
    if (reais > (maxUnits - scale) / scale)
        return std::nullopt;

    QString frac = d->fracDigits;
    bool up = false;
    if (frac.size() > 4) {
        up = frac[4] >= QLatin1Char('5');
        frac.truncate(4);
    }
    frac = frac.leftJustified(4, QLatin1Char('0'));
    uint64_t units = reais * scale + frac.toULongLong();
    if (up)
        ++units; // stays in range: the check above left room for a whole real
    const int64_t signedUnits = d->negative ? -int64_t(units) : int64_t(units);
    return Money::fromUnits(signedUnits);
}

} // namespace zorva
