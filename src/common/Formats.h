#pragma once
// Display formatting and reading back of numbers and dates.
//
// Number patterns follow the classic Format convention: "#" an optional
// digit, "0" a mandatory digit, "," thousands grouping and "." the decimal
// point; blanks before and after the digits are kept as they are. The output
// always uses the Brazilian convention (point for thousands, comma for
// decimals): 1234.5 with "##,###0.00" gives "1.234,50".
#include "common/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zorva {

// Formats `value` by `pattern`, rounding half away from zero on the decimal
// digits of the value (1.005 with "##0.00" gives "1,01"). Negative values get
// a "-" right before the first digit; a value that rounds to zero has no
// sign. NaN and infinities give empty text.
QString formatNumber(double value, const QString& pattern);
// Same, exact on the four decimals of the amount.
QString formatNumber(const Money& value, const QString& pattern);

// "dd/MM/yyyy"; empty text for an invalid date.
QString formatDate(const QDate& date);

// The number at the start of a text, the way Val reads it: leading blanks are
// skipped, then an optional sign, digits, an optional "." and more digits;
// reading stops at the first other character. Nothing numeric gives 0, and so
// does a number too large for a double (the result is always finite).
// "120,5" -> 120, "6 meses" -> 6, "1.500,00" -> 1.5, " -3.5x" -> -3.5.
double valPrefix(const QString& text);

// A number as the program displays it: optional sign, digits optionally
// grouped by "." in threes, optional "," and decimals; blanks around are
// ignored. "1.500,00" -> 1500, "120,5" -> 120.5, "-1.234,56" -> -1234.56.
// Anything else (empty text, "abc", "1,2,3", "1.5", a number beyond the
// range of a double) gives no value.
std::optional<double> parseDisplayNumber(const QString& text);
// Same, read exactly into an amount; decimals past the fourth are rounded
// half away from zero. An amount beyond the range of Money gives no value.
std::optional<Money> parseDisplayMoney(const QString& text);

} // namespace zorva
