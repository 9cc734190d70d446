#pragma once
// An in-memory record set: the rows of one statement, moved through like a
// cursor (first/last/next/previous, begin and end tests, bookmarks), re-sorted
// in place, and, when opened on a table, written back row by row through the
// table's key (or, for tables without a key, through the row's old values).
// A keyed set (Database::openKeyed) holds only the ordered keys of its rows
// and reads the row it is on when a value is asked, so that browsing a whole
// table costs one row read per move rather than the table at opening.
#include "common/Money.h"
#include "data/Sql.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorva {

class Database;

class RecordSet {
public:
    enum class Kind : uint8_t { Null, Int, Real, Text, Blob, Date, Bool };
    using Bookmark = int;

    RecordSet() = default;

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    // Position: bof() is true before the first row, eof() after the last.
    int recordCount() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    bool bof() const { return m_pos < 0 || m_order.empty(); }
    bool eof() const { return m_pos >= int(m_order.size()) || m_order.empty(); }
    bool hasCurrent() const { return !bof() && !eof(); }
    int absolutePosition() const { return m_pos; }
    void setAbsolutePosition(int pos);
    void moveFirst() { m_pos = m_order.empty() ? 0 : 0; }
    void moveLast() { m_pos = m_order.empty() ? 0 : int(m_order.size()) - 1; }
    void moveNext() { if (m_pos < int(m_order.size())) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }

    // A bookmark stays valid across re-sorts; it names the row, not the position.
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);
    // Moves to the first row whose field equals the value (compared as text
    // when either side is text); returns false and stays put when none does.
    bool findFirst(const QString& field, const QVariant& value);

    // Fields, by name (any case, qualified "C.nm_Cliente" or plain) or position.
    int fieldCount() const { return m_names.size(); }
    QString fieldName(int i) const { return m_names.value(i); }
    QStringList fieldNames() const { return m_names; }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of the current row (null outside the rows or for an unknown field).
    QVariant value(int col) const;
    QVariant value(const QString& name) const { return value(fieldIndex(name)); }
    QVariant operator[](const QString& name) const { return value(name); }
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // Typed reads: empty/zero/invalid for null.
    QString text(const QString& name) const;   // dates as dd/mm/yyyy
    int intValue(const QString& name) const;
    qint64 int64Value(const QString& name) const;
    double doubleValue(const QString& name) const;
    Money money(const QString& name) const;
    QDate date(const QString& name) const;
    bool flag(const QString& name) const;
    // The same reads on any row by position in the current order.
    QVariant valueAt(int row, int col) const;
    // The UTF-8 bytes of a text cell, without making a QString of them (a
    // list of many thousand names shows only a few). False, and nothing
    // set, for a cell that holds no text; the bytes stay valid while the set
    // is not changed and, in a keyed set, until another row is read.
    bool utf8At(int row, int col, QByteArrayView* bytes) const;
    // The integer of an integer cell without a QVariant; any other cell as
    // valueAt(row, col).toLongLong().
    qint64 integerAt(int row, int col) const;

    // Stable re-sort: "col", "col asc", "col desc", or several separated by ",".
    // A keyed set is ordered by its statement and refuses.
    bool sort(const QString& order);

    // True for a set that holds keys only (Database::openKeyed).
    bool isKeyed() const { return m_keyed; }

    // Writing back (only on record sets opened on a table).
    bool isUpdatable() const { return !m_table.isEmpty(); }
    void addNew();
    void edit();
    void setValue(const QString& name, const QVariant& v);
    bool update();        // writes the pending add or edit; false with error() on failure
    void cancelUpdate();
    bool deleteCurrent(); // removes the current row from the table and the set
    bool editing() const { return m_editMode != EditMode::None; }

private:
    friend class Database;
    friend class RecordSetLoader;
    enum class EditMode { None, Add, Edit };

    struct Cell {
        uint32_t off = 0;
        uint32_t len = 0;
        Kind kind = Kind::Null;
    };

    QVariant cellValue(int rowId, int col) const;
    // The cell at a position in the current order; null outside the rows.
    const Cell* cellAt(int row, int col) const;
    // Keyed sets: reads the row into the one-row cache when it is not there.
    void fetchRow(int rowId) const;
    size_t cellBase(int rowId) const { return m_keyed ? 0 : size_t(rowId) * size_t(m_names.size()); }
    void appendRow(const QVector<QVariant>& vals);
    void storeCell(Cell& c, const QVariant& v, Kind declared);
    void rebuildIndex();
    void appendRowMatch(Sql& sql, int rowId) const;
    int currentRowId() const { return hasCurrent() ? m_order[size_t(m_pos)] : -1; }

    bool m_valid = false;
    QString m_error;
    QStringList m_names;
    QVector<Kind> m_declared; // declared kind of each column (Null = take what comes)
    QHash<QString, int> m_index; // lower-case name -> column
    // Row-major, rowCount * columns; a keyed set holds the cached row only.
    mutable std::vector<Cell> m_cells;
    mutable QByteArray m_arena;  // text and number bytes of every cell
    std::vector<int> m_order;    // row ids in the current order
    std::vector<uint8_t> m_dead; // rows removed by deleteCurrent
    int m_rows = 0;
    int m_pos = -1;

    // write-back
    Database* m_db = nullptr;
    QString m_table;
    QStringList m_keyCols;  // empty: match by every old value
    QStringList m_tableCols;
    EditMode m_editMode = EditMode::None;
    QHash<int, QVariant> m_pending; // column -> new value

    // keyed sets
    bool m_keyed = false;
    std::vector<qint64> m_keys; // by row id
    QString m_rowSql;           // reads one row by its key
    mutable int m_cachedId = -1;
};

} // namespace zorva
