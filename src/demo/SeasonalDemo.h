#pragma once
// Seasonal reservations of the demonstration data set.
#include <QDate>
#include <QString>

namespace zorva {

class Database;

// Stays of the demonstration's seasonal properties around `today`: reserved
// and confirmed ones, two back to back, and some that run over a month's
// end, so that the calendar shows every colour when it first opens.
bool addSeasonalDemo(Database& db, const QDate& today, QString* error = nullptr);

} // namespace zorva
