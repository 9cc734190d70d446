/*
 * Lays out the reservation calendar's three month grids as plain data. layMonth puts each day
 * number of a month into a 42-cell grid, starting at the cell firstCell gives for day 1. Months
 * keeps the first days of three consecutive months and moves them together, and yearLabels splits
 * the year captions over them. markStays lays out the months itself from a Months value, so its
 * cell numbers match those of layMonth, and cellOf and dateAt convert between cells and dates with
 * the same firstCell offset.
 */
#include "seasonal/CalendarMonths.h"

#include <algorithm>

namespace zorva::CalendarMonths {

QString monthName(int month)
{
    static const char* const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Months are 1-based, so month 3 reads names[2]; UTF-8 is needed for "Março".
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString weekdayHeader(int column)
{
    static const char* const heads[] = {"D", "S", "T", "Q", "Q", "S", "S"};
    return column >= 0 && column < 7 ? QString::fromLatin1(heads[column]) : QString();
}

int firstCell(const QDate& firstOfMonth)
{
    // Qt counts Monday 1 ... Sunday 7; the grid starts on Sunday.
    return firstOfMonth.isValid() ? firstOfMonth.dayOfWeek() % 7 : 0;
}

QDate MonthCells::dateAt(int cell) const
{
    // Cells before day 1 and after the last day hold 0, so they give an invalid date as well.
    if (cell < 0 || cell >= kCells || day[size_t(cell)] == 0)
        return {};
    return QDate(first.year(), first.month(), day[size_t(cell)]);
}

int MonthCells::cellOf(const QDate& date) const
{
    if (!date.isValid() || date.year() != first.year() || date.month() != first.month())
        return -1;
    // Example: when day 1 sits in cell 3, the 10th is in cell 3 + 10 - 1 = 12, the second week
    // row.
    return firstCell(first) + date.day() - 1;
}

MonthCells layMonth(const QDate& anyDayOfMonth)
{
    MonthCells m;
    if (!anyDayOfMonth.isValid())
        return m;
    m.first = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const int s = firstCell(m.first);
    // The last cell used is at most 6 + 31 - 1 = 36, so every day fits within the 42 cells.
    for (int d = 1; d <= m.first.daysInMonth(); ++d)
        m.day[size_t(s + d - 1)] = d;
    return m;
}

Months Months::around(const QDate& today)
{
    Months m;
    // Taken on day 1, so that addMonths never has to clamp a day such as the 31st.
    const QDate current(today.year(), today.month(), 1);
    m.m_first = {current.addMonths(-1), current, current.addMonths(1)};
    return m;
}

void Months::shift(int n)
{
    for (QDate& d : m_first)
        d = d.addMonths(n);
}

YearLabels yearLabels(const Months& m)
{
    YearLabels y;
    y.ano1 = m.first(0).year();
    // Example: Nov, Dec, Jan gives span1 2 and ano2 the January year; Dec, Jan, Feb gives span1 1
    // and ano2 the middle month's year. When all three months share a year, only ano1 is shown,
    // over all three.
    if (m.first(0).year() == m.first(2).year())
        return y;
    y.showAno2 = true;
    if (m.first(0).year() != m.first(1).year()) {
        y.span1 = 1;
        y.ano2 = m.first(1).year();
    } else {
        y.span1 = 2;
        y.ano2 = m.first(2).year();
    }
    return y;
}

QColor markColor(DayMark mark, const QColor& buttonFace)
{
    switch (mark) {
    case DayMark::Reserved:
        return kReservado;
    case DayMark::Confirmed:
        return kConfirmado;
    case DayMark::Shared:
        return kCompartilhado;
    case DayMark::Free:
        break;
    }
    return buttonFace;
}

std::array<MonthMarks, kMonths> markStays(const Months& m, const QVector<Stay>& stays)
{
    std::array<MonthMarks, kMonths> marks;
    for (MonthMarks& mm : marks)
        mm.fill(DayMark::Free);
    std::array<MonthCells, kMonths> cells;
    for (int i = 0; i < kMonths; ++i)
        cells[size_t(i)] = layMonth(m.first(i));
    const QDate p0 = m.periodStart();
    const QDate p1 = m.periodEnd();
    for (const Stay& s : stays) {
        if (!s.inicio.isValid() || !s.fim.isValid())
            continue;
        if (s.inicio > p1)
            break; // stays come in order of their first day
        if (s.fim < p0)
            continue;
        const QDate start = std::max(s.inicio, p0);
        const QDate end = std::min(s.fim, p1);
        const DayMark own = s.st == 1 ? DayMark::Reserved : DayMark::Confirmed;
        for (QDate d = start; d <= end; d = d.addDays(1)) {
            for (int i = 0; i < kMonths; ++i) {
                const int c = cells[size_t(i)].cellOf(d);
                if (c < 0)
                    continue;
                DayMark& mark = marks[size_t(i)][size_t(c)];
                // A day met by a second stay becomes Shared whatever the first stay's kind, and a
                // third stay leaves it Shared.
                mark = mark == DayMark::Free ? own : DayMark::Shared;
                // A date belongs to at most one shown month, so the search stops at the first
                // month that holds it.
                break;
            }
        }
    }
    return marks;
}

} // namespace zorva::CalendarMonths
