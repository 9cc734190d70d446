/*
 * Keeps the rows of a query as Cells (kind, offset, length) that point into one byte arena, with
 * m_order listing row ids in the current order and m_pos a position in that order. cellValue
 * decodes a cell back into a QVariant. A keyed set keeps only m_keys, and fetchRow re-reads a
 * single row into m_cells and m_arena whenever another row id is asked for; m_cachedId tracks
 * which row is loaded. Between addNew or edit and update, new values collect in m_pending. update
 * writes them as an INSERT or UPDATE and then repeats the change in memory, and update and
 * deleteCurrent find the table row through appendRowMatch.
 */
#include "data/RecordSet.h"

#include "data/Database.h"

#include <QSqlQuery>
#include <algorithm>
#include <cstring>

namespace zorva {

namespace {

// Text shorter than 10 characters gives an invalid QDate. Longer text is cut to its first 10
// characters, so a date followed by a time still parses.
QDate parseIsoDate(QStringView s)
{
    if (s.size() < 10)
        return {};
    return QDate::fromString(s.left(10).toString(), Qt::ISODate);
}

// Three-way comparison used by findFirst and sort. Two values of the listed numeric types compare
// as doubles, so Int 2 equals Double 2.0. Two dates compare as dates. Anything else, including a
// number against text, compares as case-insensitive text, so 10 against "9" compares "10" with "9"
// and comes out less.
int compareVariants(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1); // nulls first, as the engines sort them ascending
    const int ta = a.typeId(), tb = b.typeId();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double
            || t == QMetaType::Bool || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (numeric(ta) && numeric(tb)) {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDate && tb == QMetaType::QDate) {
        QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

void RecordSet::setAbsolutePosition(int pos)
{
    // The range -1 to recordCount covers the bof and eof positions. With 3 rows, 7 becomes 3 (eof)
    // and -5 becomes -1 (bof).
    m_pos = std::clamp(pos, -1, int(m_order.size()));
}

// The bookmark is the row id, so it is -1 when there is no current row.
RecordSet::Bookmark RecordSet::bookmark() const { return currentRowId(); }

bool RecordSet::gotoBookmark(Bookmark b)
{
    // A linear search by row id. A row removed by deleteCurrent is gone from m_order, so its
    // bookmark fails and the position is left unchanged.
    auto it = std::find(m_order.begin(), m_order.end(), b);
    if (it == m_order.end())
        return false;
    m_pos = int(it - m_order.begin());
    return true;
}

// Scans in the current order, so after a sort the first match follows that sort. On a miss m_pos
// stays where it was.
bool RecordSet::findFirst(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    // A keyed set finds a key among its keys, without reading the rows.
    if (m_keyed && m_keyCols.size() == 1 && col == fieldIndex(m_keyCols.first())) {
        // A value that does not convert to an integer can match no key, so the search fails
        // without scanning.
        bool ok = false;
        const qint64 wanted = value.toLongLong(&ok);
        if (!ok)
            return false;
        for (size_t i = 0; i < m_order.size(); ++i) {
            // Looks up m_keys by row id through m_order, so no row is fetched.
            if (m_keys[size_t(m_order[i])] == wanted) {
                m_pos = int(i);
                return true;
            }
        }
        return false;
    }
    // Reads every cell through cellValue; in a keyed set that is one row query per row visited.
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (compareVariants(cellValue(m_order[i], col), value) == 0) {
            m_pos = int(i);
            return true;
        }
    }
    return false;
}

// Tries the lower-cased name as given, then the part after the first dot of a qualified name, then
// the first column ending in "." plus a plain name. Returns -1 when all three fail.
int RecordSet::fieldIndex(const QString& name) const
{
    const QString key = name.toLower();
    auto it = m_index.constFind(key);
    if (it != m_index.cend())
        return it.value();
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        it = m_index.constFind(key.mid(dot + 1));
        // A qualified name never reaches the suffix scan, so "X.a" finds a column "a" but not a
        // column "Y.a".
        return it != m_index.cend() ? it.value() : -1;
    }
    // A plain name also reaches a qualified field ("nm_Cliente" -> "C.nm_Cliente").
    const QString suffix = QLatin1Char('.') + key;
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].toLower().endsWith(suffix))
            return i;
    return -1;
}

void RecordSet::rebuildIndex()
{
    m_index.clear();
    // Going from last to first lets the earlier of two equal names overwrite the later one's
    // entry.
    for (int i = m_names.size() - 1; i >= 0; --i) // the first of equal names wins
        m_index.insert(m_names[i].toLower(), i);
}

// Replaces the one-row cache with the n cells of this row (cellBase is 0 for keyed sets) and only
// this row's bytes. Any Cell pointer or utf8At view taken on another row stops being valid.
// m_cachedId is set first, so a failed read is not retried on the next access to the same row.
void RecordSet::fetchRow(int rowId) const
{
    const size_t n = size_t(m_names.size());
    m_cachedId = rowId;
    m_cells.assign(n, Cell{});
    m_arena.clear();
    if (!m_db)
        return;
    // A row another workstation removed meanwhile reads as empty; a change
    // of it then finds nothing to change and says so.
    const RecordSet one = m_db->query(Sql(m_rowSql, {m_keys[size_t(rowId)]}));
    // A failed query, no row, or a column count that differs from the set's all leave every cell
    // Null except the key column.
    if (!one.isValid() || one.m_rows == 0 || size_t(one.m_names.size()) != n) {
        // The key is still known.
        const int keyCol = fieldIndex(m_keyCols.value(0));
        if (keyCol >= 0)
            const_cast<RecordSet*>(this)->storeCell(m_cells[size_t(keyCol)], QVariant(m_keys[size_t(rowId)]),
                                                    Kind::Int);
        return;
    }
    // The fetched cells' offsets already point into the fetched arena, which is copied just below.
    m_cells.assign(one.m_cells.begin(), one.m_cells.begin() + qsizetype(n));
    m_arena = one.m_arena;
}

QVariant RecordSet::cellValue(int rowId, int col) const
{
    // rowId is a storage id, not a position in the current order.
    if (rowId < 0 || col < 0 || col >= m_names.size() || rowId >= m_rows)
        return {};
    if (m_keyed && rowId != m_cachedId)
        fetchRow(rowId);
    const Cell& c = m_cells[cellBase(rowId) + size_t(col)];
    const char* p = m_arena.constData() + c.off;
    switch (c.kind) {
    case Kind::Null: return {};
    case Kind::Int: {
        qint64 v;
        // Arena offsets carry no alignment, so numbers are copied out rather than read through a
        // cast.
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Kind::Bool: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v != 0);
    }
    case Kind::Real: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Kind::Text: return QVariant(QString::fromUtf8(p, qsizetype(c.len)));
    // Dates are kept as ISO text and parsed again on every read.
    case Kind::Date: return QVariant(parseIsoDate(QString::fromLatin1(p, qsizetype(c.len))));
    case Kind::Blob: return QVariant(QByteArray(p, qsizetype(c.len)));
    }
    return {};
}

QVariant RecordSet::value(int col) const
{
    // A pending value wins while editing. In Add mode an unset column reads null rather than the
    // current row's value.
    if (m_editMode != EditMode::None) {
        auto it = m_pending.constFind(col);
        if (it != m_pending.cend())
            return it.value();
        if (m_editMode == EditMode::Add)
            return {};
    }
    return cellValue(currentRowId(), col);
}

QVariant RecordSet::valueAt(int row, int col) const
{
    if (row < 0 || row >= int(m_order.size()))
        return {};
    return cellValue(m_order[size_t(row)], col);
}

// Unlike valueAt, this returns a pointer into m_cells, which stays valid only until the next
// fetchRow or until m_cells grows.
const RecordSet::Cell* RecordSet::cellAt(int row, int col) const
{
    if (row < 0 || row >= int(m_order.size()) || col < 0 || col >= m_names.size())
        return nullptr;
    const int rowId = m_order[size_t(row)];
    if (m_keyed && rowId != m_cachedId)
        fetchRow(rowId);
    return &m_cells[cellBase(rowId) + size_t(col)];
}

bool RecordSet::utf8At(int row, int col, QByteArrayView* bytes) const
{
    const Cell* c = cellAt(row, col);
    if (!c || c->kind != Kind::Text)
        return false;
    *bytes = QByteArrayView(m_arena.constData() + c->off, qsizetype(c->len));
    return true;
}

qint64 RecordSet::integerAt(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    // Covers Bool, Real and Null cells, the last reading 0.
    if (!c || c->kind != Kind::Int)
        return valueAt(row, col).toLongLong();
    qint64 v;
    std::memcpy(&v, m_arena.constData() + c->off, sizeof v);
    return v;
}

// Dates come out as day/month/year, bools as "True" or "False", and null as an empty string.
QString RecordSet::text(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int RecordSet::intValue(const QString& name) const { return int(int64Value(name)); }

qint64 RecordSet::int64Value(const QString& name) const
{
    const QVariant v = value(name);
    // std::llround rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. intValue narrows
    // this result to int.
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double RecordSet::doubleValue(const QString& name) const { return value(name).toDouble(); }

Money RecordSet::money(const QString& name) const { return Money::fromVariant(value(name)); }

QDate RecordSet::date(const QString& name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text counts only when its first ten characters parse as an ISO date; any other type gives an
    // invalid QDate.
    if (v.typeId() == QMetaType::QString)
        return parseIsoDate(v.toString());
    return {};
}

bool RecordSet::flag(const QString& name) const
{
    const QVariant v = value(name);
    // Text is true only for "true", "t" or "1" in any case, so "yes" is false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
    }
    return v.toBool();
}

bool RecordSet::sort(const QString& order)
{
    struct Key {
        int col;
        bool desc;
    };
    if (m_keyed) {
        m_error = QStringLiteral("conjunto ordenado pela consulta");
        return false;
    }
    QVector<Key> keys;
    // Each part is a field and an optional direction; only "desc" makes a key descending, and
    // words past the second are ignored. An unknown field sets m_error and leaves the order
    // untouched.
    for (const QString& part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty())
            continue;
        const int col = fieldIndex(words[0]);
        if (col < 0) {
            m_error = QStringLiteral("campo desconhecido: %1").arg(words[0]);
            return false;
        }
        const bool desc = words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        keys.push_back({col, desc});
    }
    // An empty specification fails without setting m_error.
    if (keys.isEmpty())
        return false;
    // Remembered before sorting so the position can follow the same row afterwards.
    const int current = currentRowId();
    // Decode the sort columns once, not at every comparison.
    std::vector<QVector<QVariant>> cache(static_cast<size_t>(m_rows));
    for (int id : m_order) {
        QVector<QVariant>& row = cache[size_t(id)];
        row.reserve(keys.size());
        for (const Key& k : keys)
            row.push_back(cellValue(id, k.col));
    }
    // A descending key inverts that key's result. Rows equal on every key keep their previous
    // relative order.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (int i = 0; i < keys.size(); ++i) {
            int c = compareVariants(cache[size_t(a)][i], cache[size_t(b)][i]);
            if (c != 0)
                return keys[i].desc ? c > 0 : c < 0;
        }
        return false;
    });
    // With no current row before the sort, the position becomes the first row.
    m_pos = 0;
    if (current >= 0)
        gotoBookmark(current);
    return true;
}

void RecordSet::storeCell(Cell& c, const QVariant& v, Kind declared)
{
    // The value's bytes always go at the end of the arena; the bytes a replaced cell pointed at
    // stay where they were.
    c.off = uint32_t(m_arena.size());
    c.len = 0;
    if (!v.isValid() || v.isNull()) {
        c.kind = Kind::Null;
        return;
    }
    auto putInt = [&](qint64 x, Kind k) {
        m_arena.append(reinterpret_cast<const char*>(&x), sizeof x);
        c.len = sizeof x;
        c.kind = k;
    };
    auto putText = [&](const QByteArray& b, Kind k) {
        m_arena.append(b);
        c.len = uint32_t(b.size());
        c.kind = k;
    };
    switch (v.typeId()) {
    case QMetaType::Bool: putInt(v.toBool() ? 1 : 0, Kind::Bool); return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // A declared Bool column keeps an integer as Bool, so 1 reads back as true.
        putInt(v.toLongLong(), declared == Kind::Bool ? Kind::Bool : Kind::Int);
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        m_arena.append(reinterpret_cast<const char*>(&d), sizeof d);
        c.len = sizeof d;
        c.kind = Kind::Real;
        return;
    }
    case QMetaType::QDate: putText(v.toDate().toString(Qt::ISODate).toLatin1(), Kind::Date); return;
    // Only the date part of a QDateTime is kept.
    case QMetaType::QDateTime: putText(v.toDateTime().date().toString(Qt::ISODate).toLatin1(), Kind::Date); return;
    case QMetaType::QByteArray: putText(v.toByteArray(), Kind::Blob); return;
    default: break;
    }
    // Any other type becomes text. In a declared Date column, text whose first ten characters
    // parse as an ISO date is stored as a Date of those ten characters.
    const QString s = v.toString();
    if (declared == Kind::Date && parseIsoDate(s).isValid())
        putText(s.left(10).toLatin1(), Kind::Date);
    else
        putText(s.toUtf8(), Kind::Text);
}

void RecordSet::appendRow(const QVector<QVariant>& vals)
{
    const int n = m_names.size();
    const size_t base = m_cells.size();
    m_cells.resize(base + size_t(n));
    for (int i = 0; i < n; ++i)
        storeCell(m_cells[base + size_t(i)], i < vals.size() ? vals[i] : QVariant(), m_declared.value(i));
    // The new row id equals the old row count and goes at the end of the order.
    m_order.push_back(m_rows);
    m_dead.push_back(0);
    ++m_rows;
}

void RecordSet::addNew()
{
    m_pending.clear();
    m_editMode = EditMode::Add;
}

void RecordSet::edit()
{
    m_pending.clear();
    // Without a current row the mode stays None, so a later update fails with its no-pending
    // error.
    m_editMode = hasCurrent() ? EditMode::Edit : EditMode::None;
}

void RecordSet::setValue(const QString& name, const QVariant& v)
{
    const int col = fieldIndex(name);
    // Keyed by column, so a second setValue on the same field replaces the first.
    if (col >= 0)
        m_pending.insert(col, v);
    else
        m_error = QStringLiteral("campo desconhecido: %1").arg(name);
}

void RecordSet::cancelUpdate()
{
    m_pending.clear();
    m_editMode = EditMode::None;
}

namespace {
// Compares the part after the first dot with the table's columns, ignoring case. "C.nm_Cliente"
// therefore matches nm_Cliente, while a column not in the table is left out of writes.
bool isTableColumn(const QStringList& tableCols, const QString& name)
{
    QString plain = name;
    const int dot = plain.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        plain = plain.mid(dot + 1);
    for (const QString& c : tableCols)
        if (c.compare(plain, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
QString plainName(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}
} // namespace

bool RecordSet::update()
{
    if (!m_db || m_table.isEmpty()) {
        m_error = QStringLiteral("conjunto de registros somente leitura");
        return false;
    }
    if (m_editMode == EditMode::None) {
        m_error = QStringLiteral("nenhuma inclusão ou alteração pendente");
        return false;
    }
    const int n = m_names.size();
    if (m_editMode == EditMode::Add) {
        QStringList cols, marks;
        QVariantList binds;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            // Only pending columns of the table reach the INSERT, each value passed through
            // bindable.
            if (!isTableColumn(m_tableCols, m_names[it.key()]))
                continue;
            cols << plainName(m_names[it.key()]);
            marks << QStringLiteral("?");
            binds << m_db->bindable(it.value());
        }
        const Sql sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                      binds);
        if (!m_db->exec(sql)) {
            m_error = m_db->lastError();
            return false;
        }
        if (m_keyed) {
            // The new row goes to the end, as in a set that holds rows, and
            // is read back from the table when a value of it is asked.
            m_keys.push_back(m_pending.value(fieldIndex(m_keyCols.value(0))).toLongLong());
            m_order.push_back(m_rows);
            m_dead.push_back(0);
            ++m_rows;
            m_cachedId = -1;
        } else {
            // The in-memory row keeps every pending value, including those of columns the INSERT
            // left out.
            QVector<QVariant> row(n);
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                row[it.key()] = it.value();
            appendRow(row);
        }
        m_pos = int(m_order.size()) - 1;
    } else {
        const int id = currentRowId();
        QStringList sets;
        QVariantList binds;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (!isTableColumn(m_tableCols, m_names[it.key()]))
                continue;
            sets << plainName(m_names[it.key()]) + QStringLiteral(" = ?");
            binds << m_db->bindable(it.value());
        }
        // With no table column pending, nothing is executed, yet the memory copy below is still
        // updated.
        if (!sets.isEmpty()) {
            Sql sql(QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(m_table, sets.join(QLatin1String(", "))), binds);
            // The match's values are bound after those of SET, following the order of the
            // placeholders.
            appendRowMatch(sql, id);
            int affected = 0;
            if (!m_db->exec(sql, &affected)) {
                m_error = m_db->lastError();
                return false;
            }
            // Another workstation removed the row meanwhile: nothing was stored.
            if (affected == 0) {
                m_error = QStringLiteral("o registro foi excluído por outro usuário");
                return false;
            }
        }
        if (m_keyed) {
            m_cachedId = -1; // read again as stored
        } else {
            // Row-major layout: with 5 columns, row id 3 starts at cell 15.
            const size_t base = size_t(id) * size_t(n);
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                storeCell(m_cells[base + size_t(it.key())], it.value(), m_declared.value(it.key()));
        }
    }
    m_pending.clear();
    m_editMode = EditMode::None;
    return true;
}

void RecordSet::appendRowMatch(Sql& sql, int id) const
{
    // Through the key when the table has one; otherwise the first row that
    // still holds every old value (tables without a key have no other identity).
    if (!m_keyCols.isEmpty()) {
        // Each key column is matched by its old value, taken from m_keys in a keyed set or from
        // the cell otherwise.
        QStringList conds;
        for (const QString& k : m_keyCols) {
            const int col = fieldIndex(k);
            conds << k + QStringLiteral(" = ?");
            sql.binds << (m_keyed ? QVariant(m_keys[size_t(id)]) : m_db->bindable(cellValue(id, col)));
        }
        sql.text += conds.join(QLatin1String(" AND "));
        return;
    }
    const bool pg = m_db->isPostgres();
    // Both operators treat null as equal to null, so a row with null old values still matches.
    const QString same = pg ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" IS ?");
    QStringList conds;
    for (int col = 0; col < m_names.size(); ++col) {
        if (!isTableColumn(m_tableCols, m_names[col]))
            continue;
        conds << plainName(m_names[col]) + same;
        sql.binds << m_db->bindable(cellValue(id, col));
    }
    // The subquery picks one physical row, so when two rows hold identical values only one is
    // changed or deleted.
    const QString rid = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
    sql.text += QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
                    .arg(rid, m_table, conds.join(QLatin1String(" AND ")));
}

bool RecordSet::deleteCurrent()
{
    if (!m_db || m_table.isEmpty() || !hasCurrent()) {
        m_error = QStringLiteral("nenhum registro atual para excluir");
        return false;
    }
    const int id = currentRowId();
    Sql sql(QStringLiteral("DELETE FROM %1 WHERE ").arg(m_table));
    appendRowMatch(sql, id);
    if (!m_db->exec(sql)) {
        m_error = m_db->lastError();
        return false;
    }
    // m_pos is left as it was, so it now points at the next row. Deleting the last row leaves
    // m_pos equal to the size, which is eof.
    m_dead[size_t(id)] = 1;
    m_order.erase(m_order.begin() + m_pos);
    // The position stays where the row was, which now is the next row (or eof).
    return true;
}

} // namespace zorva
