#pragma once
// The three month grids of the reservation calendar without widgets: which
// months are shown, where each day number sits among the 42 cells of a month
// (6 week rows of 7 days, Sunday first), the year labels over the months, and
// the colour of every day from the property's reservations.
#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>

namespace zorva {

namespace CalendarMonths {

constexpr int kCells = 42;
constexpr int kMonths = 3;

// "Janeiro" ... "Dezembro" (tabmes); empty outside 1..12.
QString monthName(int month);
// The weekday headers, Sunday first: "D", "S", "T", "Q", "Q", "S", "S".
QString weekdayHeader(int column);

// Cell of day 1: 0 for a month that begins on a Sunday ... 6 for a Saturday.
int firstCell(const QDate& firstOfMonth);

// Day numbers of one month by cell, 0 for an empty cell.
struct MonthCells {
    QDate first; // first day of the month
    std::array<int, kCells> day{};
    // Date shown in a cell; invalid for an empty cell.
    QDate dateAt(int cell) const;
    // Cell that shows a date of this month, -1 otherwise.
    int cellOf(const QDate& date) const;
};
MonthCells layMonth(const QDate& anyDayOfMonth);

// The three shown months: dtMes1, dtMes2, dtMes3, always consecutive.
class Months {
public:
    // Previous, current and next month around `today` (mesAtual).
    static Months around(const QDate& today);
    QDate first(int i) const { return m_first[size_t(i)]; } // i = 0, 1, 2
    // Every month moved by n months (-3, -1, +1, +3).
    void shift(int n);
    // First day of the first month, and last day of the third (P0, P1).
    QDate periodStart() const { return m_first[0]; }
    QDate periodEnd() const { return m_first[2].addMonths(1).addDays(-1); }

private:
    std::array<QDate, kMonths> m_first;
};

// Year labels over the months: ano1 over months [0, span1), ano2 (when shown)
// over the rest.
struct YearLabels {
    int ano1 = 0;
    int span1 = 3;
    bool showAno2 = false;
    int ano2 = 0;
};
YearLabels yearLabels(const Months& m);

// Colour meaning of a day cell.
enum class DayMark { Free, Reserved, Confirmed, Shared };

// The colours of the marks: free days in the button-face colour of the
// screen, reserved light yellow, confirmed light green, a day touched by two
// reservations light red; the legend's "livre" swatch is grey.
QColor markColor(DayMark mark, const QColor& buttonFace);
inline const QColor kReservado(255, 255, 192);
inline const QColor kConfirmado(128, 255, 128);
inline const QColor kCompartilhado(255, 128, 128);
inline const QColor kLivreLegenda(192, 192, 192);

// One reservation as the calendar reads it.
struct Stay {
    QDate inicio, fim;
    int st = 0; // st_Movto: 1 reserved, anything else confirmed
};

// Marks of the 42 cells of each of the three months. Stays are taken in the
// order given (dt_Inicio order); each covers its days from first to last,
// clipped to the shown period; a cell already marked by an earlier stay
// becomes Shared. Stays without both dates mark nothing.
using MonthMarks = std::array<DayMark, kCells>;
std::array<MonthMarks, kMonths> markStays(const Months& m, const QVector<Stay>& stays);

} // namespace CalendarMonths
} // namespace zorva
