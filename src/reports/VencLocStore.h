#pragma once
// Rents receivable: the active leases whose next rent falls due within the
// next 15 days and that the tenant has not paid on that day, earliest first.
#include "data/PagedQuery.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>
#include <utility>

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

    // The pay days whose next due date, seen on `today`, falls within the
    // next kDaysAhead days, each with that date, earliest first.
    static QVector<std::pair<int, QDate>> dueDays(const QDate& today);
    // The list as of `today`, earliest due date first, same-day leases by
    // property and lease: running leases with their current terms whose pay
    // day is among dueDays(), less those whose latest tenant payment is dated
    // on the due date. The due date is computed by the statement (dt_Vencto).
    static PagedQuery pagedQuery(const QDate& today, bool postgres);

    // Reads the whole list as of `today`. False on a failed statement.
    bool load(Database& db, const QDate& today);
    const QVector<Row>& rows() const { return m_rows; }
    // The grid's layout: hidden property code, due date, tenant, address,
    // hidden lease number; with the rows load() read.
    ListGrid grid() const;

    // The list as the screen shows it, read a page at a time as the grid
    // draws its rows.
    void open(const QDate& today, bool postgres) { m_query = pagedQuery(today, postgres); }
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;

    // The latest tenant payment date over the rent rows of every lease of a
    // property.
    static Sql latestPaymentOfPropertySql(int cdImovel);

    // Whether the property's latest tenant payment is dated `due` (the row
    // then leaves the list). `ok` false on a failed statement.
    static bool paidOn(Database& db, int cdImovel, const QDate& due, bool* ok = nullptr);

    static QString address(const QString& street, const QString& number);

private:
    QVector<Row> m_rows;
    PagedQuery m_query;
};

} // namespace zorva
