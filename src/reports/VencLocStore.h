#pragma once
// Rents receivable: the active leases whose next rent falls due within the
// next 15 days and that the tenant has not paid on that day, earliest first.
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zorva {

class Database;

class VencLocStore {
public:
    static constexpr int kDaysAhead = 15;

    struct Row {
        int cdImovel = 0;
        int sqLocacao = 0;
        QDate due;
        QString tenant;
        QString address;
    };

    // The next due date of a lease paid on day `payDay` of the month, seen on
    // `today`: that day of this month when it has not passed, otherwise of
    // the next month; a month without that day (the 31st of a 30-day month,
    // the 29th to 31st of February) gives the first day of the month after.
    // Invalid for a day outside 1..31.
    static QDate nextDueDate(int payDay, const QDate& today);

    // Active leases with their current terms, tenant and address.
    static Sql leasesSql();
    // The tenant payments dated from `today` on: a due date is never before
    // today, so only those can make a lease's latest payment equal it.
    static Sql latestPaymentsSql(const QDate& today);
    // The latest tenant payment date over the rent rows of every lease of a
    // property.
    static Sql latestPaymentOfPropertySql(int cdImovel);

    // Reads the list as of `today`. False on a failed statement.
    bool load(Database& db, const QDate& today);
    const QVector<Row>& rows() const { return m_rows; }
    // Drops the list row of data row `row` (1 = first).
    void removeRow(int row);
    // The grid: hidden property code, due date, tenant, address, hidden lease number.
    ListGrid grid() const;

    // Whether the property's latest tenant payment is dated `due` (the row
    // then leaves the list). `ok` false on a failed statement.
    static bool paidOn(Database& db, int cdImovel, const QDate& due, bool* ok = nullptr);

    static QString address(const QString& street, const QString& number);

private:
    QVector<Row> m_rows;
};

} // namespace zorva
