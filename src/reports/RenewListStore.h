#pragma once
// The contracts to renew: the active leases (not vacated) whose end date in
// their current terms (the version with the greatest dt_Movto) falls on or
// before today plus three months, earliest end first, with the tenant and the
// address; the grid's texts and the printed list's parameters. No widgets:
// the screen frmContrVenc shows what this class reads.
#include "common/ListLayout.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zorva {

class Database;

class RenewListStore {
public:
    static constexpr int kCols = 5;

    // Today plus three months (the last day of a shorter month when the day
    // is missing there).
    static QDate limit(const QDate& today) { return today.addMonths(3); }
    static Sql statement(const QDate& today);
    static Sql activeCountStatement();
    static QStringList titles();
    static QVector<int> widths();
    static ListParams printParams() { return listParams(ListKind::ContractsToRenew); }

    bool load(Database& db, const QDate& today);
    QString error() const { return m_error; }
    // Leases listed, and active leases (which size the grid).
    int count() const { return m_rs.recordCount(); }
    int activeCount() const { return m_active; }

    // Column by column: property code, end date, tenant, address, lease number.
    std::vector<QStringList> columns() const;
    TableSource table() const;

private:
    RecordSet m_rs;
    int m_active = 0;
    QString m_error;
};

} // namespace zorva
