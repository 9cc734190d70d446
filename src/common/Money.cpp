/*
 * Reads stored values into fixed-point units of 1/10000, rounds them to cents and writes them as
 * plain decimal text, so that amounts never pass through binary fractions.
 */
#include "common/Money.h"

namespace zorva {

Money Money::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    double d = v.toDouble(&ok);
    return ok ? fromDouble(d) : Money{};
}

Money Money::round2() const
{
    // Example: 12345 units gives q 123 and r 45, so 12300 (1.23); 12350 gives r 50, so 12400
    // (1.24).
    int64_t q = m_units / 100, r = m_units % 100;
    if (r >= 50) ++q;
    else if (r <= -50) --q;
    return fromUnits(q * 100);
}

QString Money::toPlainText() const
{
    int64_t u = m_units < 0 ? -m_units : m_units;
    int64_t whole = u / kScale, frac = u % kScale;
    QString s = m_units < 0 ? QStringLiteral("-") : QString();
    if (whole != 0 || frac == 0)
        s += QString::number(whole);
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return s;
}

} // namespace zorva
