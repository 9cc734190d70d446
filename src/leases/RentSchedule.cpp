/*
 * Computes the monthly due dates of a lease version with no database access. dueDates takes the
 * payment day in the reference month, moves it one month for "Mês seguinte", then steps one
 * clipped month at a time while the date is earlier than limit().
 */
#include "leases/RentSchedule.h"

#include "common/Dates.h"

#include <algorithm>

namespace zorva::RentSchedule {

QDate dueInMonth(int year, int month, int payDay)
{
    if (payDay < 1 || payDay > 31)
        return {};
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::min(payDay, first.daysInMonth()));
}

QDate nextDue(const QDate& due) { return addMonthsClipped(due, 1); }

bool competenceConflict(const QDate& start, int payDay, bool currentMonth)
{
    return currentMonth && start.isValid() && payDay < start.day();
}

QDate limit(const Terms& t)
{
    // Terms with start 10/01, payDay 15, "Mês seguinte" and end 10/12 get limit 10/01 of the next
    // year, so 15/12 is still due.
    if (!t.currentMonth && t.start.isValid() && t.payDay >= t.start.day())
        return addMonthsClipped(t.end, 1);
    return t.end;
}

std::vector<QDate> dueDates(const Terms& t, const QDate& reference)
{
    std::vector<QDate> out;
    if (!t.start.isValid() || !t.end.isValid() || !reference.isValid())
        return out;
    QDate d = dueInMonth(reference.year(), reference.month(), t.payDay);
    if (!d.isValid())
        return out;
    if (!t.currentMonth)
        d = nextDue(d);
    const QDate l = limit(t);
    // A month has at least 28 days, so days/28+1 is never below the count and the loop needs one
    // allocation.
    if (d < l)
        out.reserve(size_t(std::max<qint64>(0, d.daysTo(l) / 28 + 1)));
    while (d.isValid() && d < l) {
        out.push_back(d);
        d = nextDue(d);
    }
    return out;
}

} // namespace zorva::RentSchedule
