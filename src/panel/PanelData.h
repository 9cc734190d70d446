#pragma once
// The figures of the panel of the agency's month, block by block, without
// widgets. Every block reads its figures with one statement of bound values,
// on both engines, and reports its own failure so that the other blocks still
// show.
//
// A counter is one entry of counters(): its caption, the menu entry that
// opens its list, the statement and how its figure and detail are read from
// the statement's single row. Adding a counter is adding an entry there.
#include "common/Money.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace zorva {

class Database;
class RecordSet;

namespace Panel {

// Days ahead of the rents due soon and of the contracts ending.
constexpr int kDueDays = 15;
constexpr int kEndingSoon = 30;
constexpr int kEndingLater = 90;
// Months of the charts, the current one last.
constexpr int kMonths = 12;

// The value of a counter as read, with its texts as the panel shows them.
struct CounterValue {
    int count = 0;
    int second = 0;   // a second count (contracts ending in 90 days)
    Money amount;
    QDate date;       // the oldest date (arrears)
    QString figure;   // the big text: the count
    QString detail;   // the line under it: amount, oldest date...
};

struct CounterDef {
    QString key;        // the tile's object name
    QString caption;
    QString menuEntry;  // the menu entry that opens its list
    std::function<Sql(bool postgres, const QDate& today)> statement; // postgres: the engine it runs on
    std::function<CounterValue(const RecordSet& rs)> read;
};

const QVector<CounterDef>& counters();

// What a block got: its figures, or the failure shown in its place.
struct Result {
    bool ok = false;
    QString error;
};

struct CounterResult : Result {
    CounterValue value;
};
CounterResult loadCounter(Database& db, const CounterDef& def, const QDate& today);

// The first day of each of the kMonths months ending with today's, and the
// label of each ("jan/26").
QVector<QDate> monthStarts(const QDate& today);
QString monthLabel(const QDate& monthStart);

// Received against due per month: due is the rent of every instalment that
// fell due in the month (paid or not); received what was paid in it.
struct ReceivedVsDue : Result {
    QVector<QDate> months;
    QVector<Money> due, received;
};
Sql receivedVsDueSql(const QDate& today);
ReceivedVsDue loadReceivedVsDue(Database& db, const QDate& today);

// Rents in arrears by age in days: 0-30, 31-60, 61-90, over 90.
struct ArrearsByAge : Result {
    static constexpr int kBands = 4;
    int count[kBands] = {};
    Money amount[kBands];
};
Sql arrearsByAgeSql(const QDate& today, bool postgres = false);
ArrearsByAge loadArrearsByAge(Database& db, const QDate& today);
QStringList ageBandLabels();

// Properties of the rental portfolio (rent, or rent and sale) under a lease
// on the last day of each month, against the portfolio today.
struct Occupancy : Result {
    QVector<QDate> months;
    QVector<int> leased;
    int portfolio = 0;
    double percent(int i) const { return portfolio > 0 ? 100.0 * leased.value(i) / portfolio : 0.0; }
};
Sql occupancySql(const QDate& today);
Occupancy loadOccupancy(Database& db, const QDate& today);

// The agency's commission per month: the administration fee of the rents
// received and the commission of the sales made.
struct Commission : Result {
    QVector<QDate> months;
    QVector<Money> rents, sales;
};
Sql commissionSql(const QDate& today);
Commission loadCommission(Database& db, const QDate& today);

// "R$ 1.234,56".
QString money(const Money& m);

} // namespace Panel
} // namespace zorva

namespace zorva::Panel {

// The user's choice of opening the panel at login, kept in the shared
// settings so that it follows the user to every workstation. Off until the
// user turns it on.
QString openAtLoginKey(int cdUsuario);
bool openAtLogin(Database& db, int cdUsuario);
bool setOpenAtLogin(Database& db, int cdUsuario, bool on, QString* error);

} // namespace zorva::Panel

namespace zorva::Panel {

// Every block at once, as the panel reads them on a connection of its own.
struct Figures {
    QVector<CounterResult> counters; // in the order of counters()
    ReceivedVsDue receivedVsDue;
    ArrearsByAge arrearsByAge;
    Occupancy occupancy;
    Commission commission;
};
// The blocks in two halves of about the same cost, which the panel reads on
// two connections at once: the month charts (received against due,
// occupancy, commission), and the counters with the arrears by age.
void loadMonthCharts(Database& db, const QDate& today, Figures& f);
void loadCountersAndArrears(Database& db, const QDate& today, Figures& f);
// Every block failed for one reason (the database could not be opened).
Figures failedAll(const QString& error);

} // namespace zorva::Panel
