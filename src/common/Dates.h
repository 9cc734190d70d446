#pragma once
// Dates as users type them and as the database stores them.
#include <QDate>
#include <QString>
#include <optional>

namespace zorva {

// A date typed by the user, day first: "dd/mm/yyyy" and the short forms
// d/m/yyyy, d/m/yy (separators "/", "-" or ".", the same one twice), eight
// digits ddmmyyyy and six digits ddmmyy. Blanks around are ignored.
// Two-digit years 00-29 mean 20xx and 30-99 mean 19xx; other years must lie
// in 100..9999. Impossible dates and anything else give no value.
std::optional<QDate> parseTypedDate(const QString& text);

// True when the text is a date in one of the forms above.
bool isDate(const QString& text);

// Adds calendar months; a day past the end of the target month becomes its
// last day (31/01 + 1 month gives 28/02 or 29/02). Invalid in, invalid out.
QDate addMonthsClipped(const QDate& date, int months);

// "yyyy-MM-dd"; empty text for an invalid date.
QString toIso(const QDate& date);
// Reads "yyyy-MM-dd", also with a time part after a "T" or a blank
// ("yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"); invalid date otherwise.
QDate fromIso(const QString& text);

} // namespace zorva
