#pragma once
// The monthly rent schedule of a lease version: which due dates it has, from
// which month it starts, where it stops, and how "Mês corrente" and "Mês
// seguinte" move both. No database here; the lease store numbers and writes
// what this module computes, and the demonstration data and the large
// register use the same rules.
#include <QDate>
#include <vector>

namespace zorva::RentSchedule {

// The due date in a month on a payment day (1..31); a day that the month
// lacks becomes the month's last day (day 31 in April is 30/04).
QDate dueInMonth(int year, int month, int payDay);

// The next due date: calendar month addition from the previous one. A day
// the next month lacks becomes its last day, and later months keep that
// smaller day (31/01 -> 28/02 -> 28/03).
QDate nextDue(const QDate& due);

// "Mês corrente" needs a payment day not before the day of the start.
bool competenceConflict(const QDate& start, int payDay, bool currentMonth);

// What a version's schedule needs to know.
struct Terms {
    QDate start;        // start of the lease
    QDate end;          // end of the contract (of the version)
    int payDay = 0;     // 1..31
    bool currentMonth = true; // true "Mês corrente", false "Mês seguinte"
};

// The limit: due dates must be earlier than it. The end, or for "Mês
// seguinte" with a payment day not before the start's day, the end plus one
// month.
QDate limit(const Terms& t);

// Due dates from the month of `reference` on (the start for a whole schedule,
// the old end when a same-day correction continues it): the first is the
// payment day of that month, one month later for "Mês seguinte"; then one a
// month while earlier than the limit. Empty when the terms cannot make a
// schedule (invalid dates, payment day outside 1..31).
std::vector<QDate> dueDates(const Terms& t, const QDate& reference);
// The whole schedule of a version, from the start's month.
inline std::vector<QDate> dueDates(const Terms& t) { return dueDates(t, t.start); }

// An unpaid row moved to the payment day of its own month (same-day
// correction that keeps or extends the end).
inline QDate movedToPayDay(const QDate& due, int payDay) { return dueInMonth(due.year(), due.month(), payDay); }

} // namespace zorva::RentSchedule
