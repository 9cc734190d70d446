#pragma once
// The contracts to renew: the active leases (not vacated) whose end date in
// their current terms (the version with the greatest dt_Movto) falls on or
// before today plus three months, earliest end first, with the tenant and the
// address, read a page at a time; the grid's texts and the printed list's
// parameters. No widgets: the screen frmContrVenc shows what this class reads.
#include "common/ListLayout.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace zorva {

class Database;

class RenewListStore {
public:
    static constexpr int kCols = 5;

    // Today plus three months (the last day of a shorter month when the day
    // is missing there).
    static QDate limit(const QDate& today) { return today.addMonths(3); }
    // The list as of `today`, earliest end first, then by property and lease.
    static PagedQuery pagedQuery(const QDate& today, bool postgres);
    // The leases listed, counted without the names and addresses.
    static Sql countSql(const QDate& today);
    static Sql activeCountStatement();
    static QStringList titles();
    static QVector<int> widths();
    static ListParams printParams() { return listParams(ListKind::ContractsToRenew); }
    // The grid's texts of the row `rs` stands on: property code, end date,
    // tenant, address, lease number.
    static QStringList rowTexts(const RecordSet& rs);

    // Counts the active leases (which size the grid) and sets the list as
    // of `today`. False on a failed statement.
    bool open(Database& db, const QDate& today);
    QString error() const { return m_error; }
    int activeCount() const { return m_active; }
    // The list's rows as the grid reads them, a page at a time.
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;

private:
    PagedQuery m_query;
    Sql m_count;
    int m_active = 0;
    QString m_error;
};

} // namespace zorva
