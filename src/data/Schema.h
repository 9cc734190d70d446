#pragma once
// The tables of the agency's database: names, columns in order, types, keys
// and the indexes on the natural lookups.
#include <QString>
#include <QStringList>
#include <QVector>

namespace zorva {

class Database;

enum class ColType { Int, Money, Double, Date, Bool, Text };

struct ColumnDef {
    QString name;
    ColType type;
    QString defaultSql; // empty: no default
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
    // When set, the index is on the case- and accent-free form of this one
    // column (TextFold), which the searches compare by prefix.
    QString foldedColumn;
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    QStringList key; // empty: the table has no key
    QVector<IndexDef> indexes;

    QStringList columnNames() const;
    const ColumnDef* column(const QString& name) const; // any case
};

namespace Schema {
const QVector<TableDef>& tables();
const TableDef* table(const QString& name); // any case; null when unknown
// The tables every database of this program has; used to tell ours apart.
QStringList requiredTables();
// The name of the index of these columns of a table.
QString indexName(const QString& table, const QStringList& columns);
// CREATE statements for the engine (tables, then indexes).
QStringList createStatements(bool postgres);
// Creates every table and index and writes the lookup rows.
bool create(Database& db, QString* error);
} // namespace Schema

} // namespace zorva
