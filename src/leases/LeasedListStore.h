#pragma once
// The leased properties: every lease not vacated, with its property's address,
// the owner recorded in the lease and the tenant, newest lease first; the
// grid's texts, the re-sorts and the printed list's parameters. No widgets:
// the screen frmConsImovLoc shows what this class reads.
#include "common/ListLayout.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace zorva {

class Database;

class LeasedListStore {
public:
    static constexpr int kCols = 5;

    static Sql statement();
    static QStringList titles();
    static QVector<int> widths();
    static ListParams printParams() { return listParams(ListKind::LeasedProperties); }
    // Sort columns of the three sort buttons.
    static QString tenantColumn() { return QStringLiteral("c.nm_cliente"); }
    static QString ownerColumn() { return QStringLiteral("d.nm_cliente"); }
    static QString addressColumn() { return QStringLiteral("de_Logradouro"); }

    bool load(Database& db);
    QString error() const { return m_error.isEmpty() ? m_rs.error() : m_error; }
    int count() const { return m_rs.recordCount(); }
    bool isEmpty() const { return m_rs.isEmpty(); }
    bool sort(const QString& order) { return m_rs.sort(order); }

    // Column by column: property code, address, owner, tenant, lease number.
    std::vector<QStringList> columns() const;
    TableSource table() const;

    // The list as the screen shows it, read a page at a time: open() counts
    // the leases; the grid reads the rows through pagedRows(), in the order
    // sortPaged() set ("column direction", a column of the sort buttons).
    bool open(Database& db);
    int pagedCount() const { return m_pagedCount; }
    void sortPaged(const QString& order);
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    static PagedQuery pagedQuery();
    static Sql countSql();

private:
    RecordSet m_rs;
    PagedQuery m_query;
    int m_pagedCount = 0;
    QString m_error;
};

} // namespace zorva
