#pragma once
// The leased properties: every lease not vacated, with its property's address,
// the owner recorded in the lease and the tenant, newest lease first; the
// grid's texts, the re-sorts and the printed list's parameters. No widgets:
// the screen frmConsImovLoc shows what this class reads.
#include "common/ListLayout.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVector>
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
    QString error() const { return m_rs.error(); }
    int count() const { return m_rs.recordCount(); }
    bool isEmpty() const { return m_rs.isEmpty(); }
    bool sort(const QString& order) { return m_rs.sort(order); }

    // Column by column: property code, address, owner, tenant, lease number.
    std::vector<QStringList> columns() const;
    TableSource table() const;

private:
    RecordSet m_rs;
};

} // namespace zorva
