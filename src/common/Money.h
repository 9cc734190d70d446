#pragma once
// Money as a fixed-point amount of four decimals, so that sums of rents and
// commissions never pick up binary rounding noise.
#include <QString>
#include <QVariant>
#include <cmath>
#include <compare>
#include <cstdint>

namespace zorva {

class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) { Money m; m.m_units = units; return m; }
    static Money fromDouble(double v) { return fromUnits(static_cast<int64_t>(std::llround(v * kScale))); }
    static constexpr Money fromInt(int64_t reais) { return fromUnits(reais * kScale); }
    // Reads a stored value (number, numeric text or null as zero).
    static Money fromVariant(const QVariant& v);

    constexpr int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    QVariant toVariant() const { return QVariant(toDouble()); }

    // Rounded to cents, half away from zero (how amounts are shown).
    Money round2() const;
    // True when the amount has digits past the cents.
    constexpr bool hasMoreThanTwoDecimals() const { return m_units % 100 != 0; }
    // Plain decimal text with a point: 1234.5 -> "1234.5", 0.05 -> ".05", 1500 -> "1500".
    QString toPlainText() const;

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money operator*(double f) const { return fromDouble(toDouble() * f); }
    Money operator/(double f) const { return fromDouble(toDouble() / f); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_units == 0; }

private:
    int64_t m_units = 0;
};

} // namespace zorva
