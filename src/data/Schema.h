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
    // Compared byte by byte on every engine (PostgreSQL: the "C" collation),
    // as the prefix ranges of the searches need.
    bool bytewise = false;
};

struct IndexDef {
    QStringList columns; // a column may end in " DESC"
    bool unique = false;
    // A partial index: only the rows this condition holds for (both engines
    // use it for a statement whose conditions include it). Such an index has
    // a name of its own, so that it never takes a full index's name.
    QString where;
    QString name;
    // Leading columns that only SQLite's index gets: the condition's own
    // column, constant in the index, which SQLite (planning without
    // statistics) needs to prefer a partial index, and which would keep
    // PostgreSQL from reading the index in the order of the columns after it.
    int sqliteLead = 0;
};

// A text the searches find without regard to case and accents, and the
// column that holds its folded copy (TextFold), kept by the database's own
// triggers.
struct SearchCopy {
    QString source;
    QString copy;
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    QStringList key; // empty: the table has no key
    QVector<IndexDef> indexes;
    QVector<SearchCopy> searchCopies;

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
// "The lease is not vacated" for a statement that already names one
// property's leases by their key (`alias` with its dot, or empty). SQLite,
// planning without statistics, would otherwise read every running lease of
// the register from their partial index; the unary plus keeps it on the key.
QString notVacatedByKey(const QString& alias, bool postgres);
// CREATE statements for the engine (tables, then indexes).
QStringList createStatements(bool postgres);
// The pieces of those statements, for the migration steps that bring an
// older database to these definitions.
QString columnSql(const ColumnDef& column, bool postgres);
QString createTableStatement(const TableDef& table, bool postgres);
QStringList createIndexStatements(const TableDef& table, bool postgres, bool ifNotExists);
// The triggers that keep a table's search copies; `replacing` drops any
// earlier ones first.
QStringList searchCopyStatements(const TableDef& table, bool postgres, bool replacing = false);
// Their names, for the check that they are still there.
QStringList searchTriggerNames(const TableDef& table, bool postgres);
// Creates every table and index and writes the lookup rows.
bool create(Database& db, QString* error);
} // namespace Schema

} // namespace zorva
