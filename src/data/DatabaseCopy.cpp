/*
 * Copies every table of the program from one database to another, SQLite file or PostgreSQL server
 * in either direction, and proves the copy before keeping it. Values are read through a Source and
 * brought to one canonical text per column type, so that both engines give the same bytes. Each
 * table is hashed with SHA-256 and handed to a Target, which inserts row by row on SQLite or
 * streams COPY data on PostgreSQL. copy() runs the sequence: check the target is empty, open and
 * bring forward the source, hold one read snapshot, create the schema and load rows in one write
 * transaction, rebuild the indexes, read the target back and compare counts and checksums, run the
 * register check on both sides, then commit (on SQLite, fsync and rename a temporary file). Any
 * failure returns before commit, and the local guards roll back and remove what was written.
 */
#include "data/DatabaseCopy.h"

#include "data/Database.h"
#include "data/Maintenance.h"
#include "data/Migrations.h"
#include "data/PgAddress.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>

#include <cmath>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace zorva::DatabaseCopy {

namespace {

// One value in its canonical text form (also the form it travels in).
struct Cell {
    // null starts true, so a default Cell is an SQL NULL; bytes only matter when null is false.
    bool null = true;
    bool blob = false; // bytes as stored in a SQLite file; no column of ours has them
    QByteArray bytes;
};
using Row = QVector<Cell>;

// ---- canonical values -------------------------------------------------------

// A decimal number ("-12.5", "1.0e-05", "99999999.9999") as fixed point with
// four decimals, rounded half away from zero, worked out on the digits: no
// floating-point value is involved.
bool moneyText(const QByteArray& in, QByteArray* out)
{
    // After an optional sign come digits with at most one point, then an optional exponent, and
    // the text must be used up: "12.5x" stops at 'x' and returns false.
    const QByteArray s = in.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    QByteArray digits;
    int fraction = 0;
    bool point = false, any = false;
    // fraction counts the digits after the point, so "-12.5" gives digits "125" and fraction 1.
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point)
                ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Text with no digit at all, such as "." or "-", is not a number.
    if (!any)
        return false;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        bool ok = false;
        exponent = s.mid(i + 1).toInt(&ok);
        // Exponents beyond ±60 are refused before any scaling, which keeps the shift loop and the
        // digit count bounded.
        if (!ok || std::abs(exponent) > 60)
            return false;
        i = int(s.size());
    }
    if (i != s.size())
        return false;
    // value = digits * 10^(exponent - fraction); units = value * 10^4
    int shift = exponent - fraction + 4;
    // Leading zeros carry no value, and stripping them keeps them out of the 36-digit limit:
    // "0.00005" becomes digits "5" with fraction 5.
    while (digits.size() > 1 && digits[0] == '0')
        digits.remove(0, 1);
    bool roundUp = false;
    // A negative shift drops digits, and only the first dropped digit decides rounding, which is
    // enough for half-up on the magnitude. Example "0.00005": shift = 0 - 5 + 4 = -1, the dropped
    // '5' sets roundUp, digits become "0", units end as 1, giving "0.0001"; "-0.00005" gives
    // "-0.0001", away from zero.
    if (shift < 0) {
        const int drop = -shift;
        // When more digits are dropped than exist, the value is under 0.00005 and rounds to zero
        // with no round-up: "0.000001" has shift -2 and only one digit.
        if (drop > digits.size()) {
            digits = "0";
        } else {
            roundUp = digits[digits.size() - drop] >= '5';
            digits.chop(drop);
            if (digits.isEmpty())
                digits = "0";
        }
        shift = 0;
    }
    // Thirty-six digits keep units, plus the round-up, well inside a signed 128-bit integer (about
    // 1.7e38).
    if (digits.size() + shift > 36)
        return false;
    __int128 units = 0;
    for (char c : digits)
        units = units * 10 + (c - '0');
    for (int k = 0; k < shift; ++k)
        units *= 10;
    // A carry from the round-up just moves into the whole part: "0.99995" keeps digits "9999",
    // units become 10000, printed as "1.0000".
    if (roundUp)
        units += 1;
    QByteArray whole;
    // units is the value times 10^4: "-12.5" gives 125000, printed as whole 12 and fraction 5000
    // padded to four digits, "-12.5000".
    __int128 w = units / 10000;
    do {
        whole.prepend(char('0' + int(w % 10)));
        w /= 10;
    } while (w > 0);
    // The minus sign is added only when units is nonzero, so "-0.00001" prints "0.0000", never
    // "-0.0000".
    const int frac = int(units % 10000);
    *out = (negative && units != 0 ? QByteArray("-") : QByteArray()) + whole + '.'
         + QByteArray::number(frac).rightJustified(4, '0');
    return true;
}

// The shortest text that reads back as the same double.
QByteArray doubleText(double v)
{
    // NaN and the infinities get the spellings that PostgreSQL's float input accepts, since this
    // text can travel in COPY data.
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    // FloatingPointShortest gives the fewest digits that read back as the same double, so 0.1
    // prints "0.1" from either engine and the hashes agree.
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

bool parseDouble(const QByteArray& text, double* v)
{
    // Trimmed first; empty or whitespace-only text is not a number.
    const QByteArray t = text.trimmed();
    if (t.isEmpty())
        return false;
    char* end = nullptr;
    *v = std::strtod(t.constData(), &end);
    // Succeeds only when strtod consumed every remaining character, so "12abc" is rejected and
    // left to the caller's fallback.
    return end && *end == '\0';
}

// A value read from SQLite as the program stored it.
Cell fromSqlite(sqlite3_stmt* st, int i, ColType type)
{
    Cell c;
    // The storage class decides how the value is read, not the declared type: a blob keeps its raw
    // bytes and is flagged, so the hash and the targets can tell it from text.
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return c;
    c.null = false;
    if (storage == SQLITE_BLOB) {
        c.blob = true;
        c.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
        return c;
    }
    // SQLite's own text of the value: integers as digits, reals with up to
    // fifteen significant digits (every amount of the program fits).
    const QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    // Each column type is brought to the same canonical text that fromPostgres produces, so equal
    // values hash the same whichever engine holds them.
    switch (type) {
    case ColType::Money:
        // Text that is not a number is kept as read, and the target then stores or refuses it.
        if (!moneyText(text, &c.bytes))
            c.bytes = text; // not a number: the target decides
        return c;
    case ColType::Double:
        // Numeric storage is read as a double directly; a number stored as text is parsed first,
        // and anything unparsable passes on unchanged.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            c.bytes = doubleText(sqlite3_column_double(st, i));
        else if (double d; parseDouble(text, &d))
            c.bytes = doubleText(d);
        else
            c.bytes = text;
        return c;
    case ColType::Bool:
        // Any nonzero number becomes "1" and zero becomes "0", the same forms fromPostgres gives
        // for "t" and "f".
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            c.bytes = sqlite3_column_double(st, i) != 0 ? "1" : "0";
        else
            c.bytes = text;
        return c;
    case ColType::Int:
        // A whole number stored as REAL, such as 42.0, is written "42". The 9.0e15 bound keeps it
        // below 2^53, where every integer is exact in a double and fits qint64.
        if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, i);
            if (d == std::floor(d) && std::fabs(d) < 9.0e15) {
                c.bytes = QByteArray::number(qint64(d));
                return c;
            }
        }
        c.bytes = text;
        return c;
    case ColType::Date:
    // Dates and texts are passed through as read; fromPostgres does the same for its ISO dates and
    // texts.
    case ColType::Text: c.bytes = text; return c;
    }
    return c;
}

// A value in PostgreSQL's text output (DateStyle ISO).
Cell fromPostgres(const PGresult* res, int row, int col, ColType type)
{
    // Gives the same canonical forms as fromSqlite, taken from PostgreSQL's text output;
    // pgSessionForCopy sets DateStyle ISO so that dates arrive in ISO form.
    Cell c;
    if (PQgetisnull(res, row, col))
        return c;
    c.null = false;
    // PQgetlength gives the exact byte count of the value instead of relying on a terminating
    // zero.
    const QByteArray text(PQgetvalue(res, row, col), PQgetlength(res, row, col));
    switch (type) {
    case ColType::Money:
        if (!moneyText(text, &c.bytes))
            c.bytes = text;
        return c;
    case ColType::Double:
        // Float text is parsed and printed again by doubleText, giving the same form that SQLite
        // values get.
        if (double d; parseDouble(text, &d))
            c.bytes = doubleText(d);
        else
            c.bytes = text;
        return c;
    // PostgreSQL prints booleans as "t" or "f"; anything but "t" becomes "0".
    case ColType::Bool: c.bytes = text == "t" ? "1" : "0"; return c;
    // Integers, dates and texts go through as PostgreSQL printed them.
    case ColType::Int:
    case ColType::Date:
    case ColType::Text: c.bytes = text; return c;
    }
    return c;
}

// Each cell is framed so that different rows never feed the same bytes. NULL is a single 0 byte; a
// value is a tag (1 text, 2 blob), a 4-byte big-endian length, then the bytes. So ("ab","c") and
// ("a","bc") differ, and empty text (01 00 00 00 00) differs from NULL.
void hashRow(QCryptographicHash& h, const Row& row)
{
    for (const Cell& c : row) {
        if (c.null) {
            h.addData(QByteArrayView("\0", 1));
            continue;
        }
        const quint32 n = quint32(c.bytes.size());
        const char head[5] = {c.blob ? '\2' : '\1', char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        h.addData(QByteArrayView(head, 5));
        h.addData(c.bytes);
    }
}

// False for a column the table does not have, or one not of text type.
bool isTextColumn(const TableDef& t, const QString& column)
{
    const ColumnDef* c = t.column(column);
    return c && c->type == ColType::Text;
}

// Rows ordered by key; a table without a key by all its columns, text in byte
// order and NULL first on both engines, so that both sides hash the same
// sequence.
QString orderBy(const TableDef& t, bool pg)
{
    QStringList out;
    // A keyed table is ordered by its key alone; a keyless one by every column, so its order is
    // fixed except between identical rows.
    const QStringList cols = t.key.isEmpty() ? t.columnNames() : t.key;
    for (const QString& c : cols) {
        QString term = c;
        // PostgreSQL sorts text by the database's collation; "C" compares bytes, as SQLite's
        // default BINARY collation does.
        if (pg && isTextColumn(t, c))
            term += QStringLiteral(" COLLATE \"C\"");
        // NULLS FIRST is added only for the keyless ordering, matching SQLite, where NULL sorts
        // before every value in ascending order; key columns get no such clause.
        if (pg && t.key.isEmpty())
            term += QStringLiteral(" NULLS FIRST");
        out << term;
    }
    return out.join(QLatin1String(", "));
}

QString selectAll(const TableDef& t, bool pg)
{
    // Columns are listed in TableDef order, the index order of every Row that is read, hashed and
    // written.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(t.columnNames().join(QLatin1String(", ")), t.name, orderBy(t, pg));
}

// How the row is named in a message: its key, or its place in the table.
QString rowLabel(const TableDef& t, const Row& row, qint64 ordinal)
{
    // The ordinal is the 1-based position in the copy order, as the caller counts it.
    if (t.key.isEmpty())
        return QStringLiteral("registro nº %1").arg(ordinal);
    QStringList parts;
    for (const QString& k : t.key) {
        // A key column not found among the columns, or a NULL key value, is shown as "nulo".
        const int i = int(t.columnNames().indexOf(k));
        parts << QStringLiteral("%1 = %2").arg(k, i >= 0 && !row[i].null ? QString::fromUtf8(row[i].bytes)
                                                                         : QStringLiteral("nulo"));
    }
    return QStringLiteral("registro %1").arg(parts.join(QLatin1String(", ")));
}

PGconn* pgHandle(Database& db)
{
    // The Qt driver's native handle; the copy talks to libpq directly for cursors and COPY.
    const QVariant v = db.qt().driver()->handle();
    // Qt names the type by its structure ("pg_conn*") or by its typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The QVariant holds a PGconn pointer, read back through constData.
    return *static_cast<PGconn* const*>(v.constData());
}

QString pgMessage(PGconn* conn, const PGresult* res)
{
    // The primary message of a failed result is preferred; without a result, or without that
    // field, the connection's last error is used.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
}

bool pgExec(PGconn* conn, const QString& sql, QString* err)
{
    // PQexec takes the whole statement as text; callers here build it from fixed words and schema
    // names.
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    // A statement that returns rows counts as success too, so BEGIN, SET, CLOSE and queries all
    // pass; PQclear runs on every path.
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok)
        *err = pgMessage(conn, res);
    PQclear(res);
    return ok;
}

// ---- reading ------------------------------------------------------------

class Source {
public:
    virtual ~Source() = default;
    // Per table: count (at any time), open, next until 0 or -1, then close. open() discards
    // whatever table was open before, so a source reads one table at a time.
    virtual bool count(const TableDef& t, qint64* n, QString* err) = 0;
    virtual bool open(const TableDef& t, QString* err) = 0;
    // 1: a row; 0: no more; -1: failure.
    virtual int next(Row& row, QString* err) = 0;
    virtual void close() = 0;
};

class SqliteSource : public Source {
public:
    // Borrows the connection handle; the Database that owns it must outlive this source.
    explicit SqliteSource(sqlite3* h) : m_h(h) {}
    ~SqliteSource() override { close(); }
    bool count(const TableDef& t, qint64* n, QString* err) override
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray q = QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name).toUtf8();
        // sqlite3_finalize accepts a null statement, so the cleanup below also runs when prepare
        // failed.
        bool ok = sqlite3_prepare_v2(m_h, q.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok)
            *n = sqlite3_column_int64(st, 0);
        else
            *err = QString::fromUtf8(sqlite3_errmsg(m_h));
        sqlite3_finalize(st);
        return ok;
    }
    bool open(const TableDef& t, QString* err) override
    {
        // Reopening finalizes the previous statement first. m_def must point at a TableDef that
        // outlives the reads, because next() uses its column types.
        close();
        m_def = &t;
        const QByteArray q = selectAll(t, false).toUtf8();
        if (sqlite3_prepare_v2(m_h, q.constData(), -1, &m_st, nullptr) != SQLITE_OK) {
            *err = QString::fromUtf8(sqlite3_errmsg(m_h));
            return false;
        }
        return true;
    }
    int next(Row& row, QString* err) override
    {
        // Steps through the ordered SELECT; any result other than a row or the end is a failure,
        // reported with the connection's message.
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_DONE)
            return 0;
        if (rc != SQLITE_ROW) {
            *err = QString::fromUtf8(sqlite3_errmsg(m_h));
            return -1;
        }
        // The row is resized, not rebuilt, so the caller's Row is reused from one row to the next.
        row.resize(m_def->columns.size());
        for (int i = 0; i < row.size(); ++i)
            row[i] = fromSqlite(m_st, i, m_def->columns[i].type);
        return 1;
    }
    void close() override
    {
        // Finalizing a null statement does nothing, so close() can run twice: once by the caller,
        // once in the destructor.
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }

private:
    sqlite3* m_h;
    sqlite3_stmt* m_st = nullptr;
    const TableDef* m_def = nullptr;
};

// Reads through a cursor, a batch at a time, inside the transaction that is
// open on the connection.
class PgSource : public Source {
public:
    // batch is the number of rows each FETCH asks for.
    PgSource(PGconn* c, int batch) : m_c(c), m_batch(batch) {}
    ~PgSource() override { close(); }
    bool count(const TableDef& t, qint64* n, QString* err) override
    {
        // Runs in the transaction open on the connection, so the count sees the same snapshot that
        // the cursor reads.
        PGresult* res = PQexec(m_c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name).toUtf8().constData());
        const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
        if (ok)
            *n = QByteArray(PQgetvalue(res, 0, 0)).toLongLong();
        else
            *err = pgMessage(m_c, res);
        PQclear(res);
        return ok;
    }
    bool open(const TableDef& t, QString* err) override
    {
        close();
        m_def = &t;
        // DECLARE works only inside a transaction: the copy's snapshot on the source, the write
        // transaction on the target. With one fixed cursor name, each connection has one open
        // table, which is why open() closes first.
        if (!pgExec(m_c, QStringLiteral("DECLARE zorva_copia NO SCROLL CURSOR FOR ") + selectAll(t, true), err))
            return false;
        m_open = true;
        return true;
    }
    int next(Row& row, QString* err) override
    {
        // A new batch is fetched when none is held or the held one is used up. With batch 1000 and
        // 2250 rows: two full batches, then 250; once those are read, 250 < 1000 ends the table
        // without another FETCH. With exactly 2000 rows, a third FETCH returns no rows and ends
        // it.
        if (!m_res || m_pos >= PQntuples(m_res)) {
            if (m_res && PQntuples(m_res) < m_batch)
                return 0;
            PQclear(m_res);
            m_res = PQexec(m_c, QStringLiteral("FETCH %1 FROM zorva_copia").arg(m_batch).toUtf8().constData());
            m_pos = 0;
            if (PQresultStatus(m_res) != PGRES_TUPLES_OK) {
                *err = pgMessage(m_c, m_res);
                return -1;
            }
            if (PQntuples(m_res) == 0)
                return 0;
        }
        row.resize(m_def->columns.size());
        for (int i = 0; i < row.size(); ++i)
            row[i] = fromPostgres(m_res, m_pos, i, m_def->columns[i].type);
        ++m_pos;
        return 1;
    }
    void close() override
    {
        // PQclear accepts null. The cursor is closed only if open() declared it, and a failure to
        // close is ignored.
        PQclear(m_res);
        m_res = nullptr;
        m_pos = 0;
        if (m_open) {
            QString ignored;
            pgExec(m_c, QStringLiteral("CLOSE zorva_copia"), &ignored);
        }
        m_open = false;
    }

private:
    PGconn* m_c;
    int m_batch;
    const TableDef* m_def = nullptr;
    PGresult* m_res = nullptr;
    int m_pos = 0;
    bool m_open = false;
};

// ---- writing --------------------------------------------------------------

class Target {
public:
    virtual ~Target() = default;
    // Per table: prepare, add for each row, flush at each batch, then finish. A target holds one
    // table at a time, and m_def must stay valid until finish.
    virtual bool prepare(const TableDef& t, QString* err) = 0;
    // False when this very row was refused, with the message.
    virtual bool add(const Row& row, QString* err) = 0;
    // Hands over what is buffered (a batch).
    virtual bool flush(QString* err) = 0;
    // Ends the table. On failure *refused is the row (1, 2, ... in the
    // table's order) that the target refused, 0 when it cannot be told.
    virtual bool finish(QString* err, qint64* refused) = 0;
};

class SqliteTarget : public Target {
public:
    // Borrows the handle, as SqliteSource does.
    explicit SqliteTarget(sqlite3* h) : m_h(h) {}
    ~SqliteTarget() override { sqlite3_finalize(m_st); }
    bool prepare(const TableDef& t, QString* err) override
    {
        // The previous table's insert statement is dropped before the next one is prepared.
        sqlite3_finalize(m_st);
        m_st = nullptr;
        m_def = &t;
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray q = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(t.name, t.columnNames().join(QLatin1String(", ")), marks.join(QLatin1String(", ")))
                                 .toUtf8();
        if (sqlite3_prepare_v2(m_h, q.constData(), -1, &m_st, nullptr) != SQLITE_OK) {
            *err = QString::fromUtf8(sqlite3_errmsg(m_h));
            return false;
        }
        return true;
    }
    bool add(const Row& row, QString* err) override
    {
        // Parameters count from 1: cell i binds to parameter i + 1, in the TableDef column order
        // used by the INSERT.
        for (int i = 0; i < row.size(); ++i) {
            const Cell& c = row[i];
            if (c.null)
                sqlite3_bind_null(m_st, i + 1);
            else if (c.blob)
                sqlite3_bind_blob(m_st, i + 1, c.bytes.constData(), int(c.bytes.size()), SQLITE_TRANSIENT);
            else if (double d; m_def->columns[i].type == ColType::Double && parseDouble(c.bytes, &d))
                sqlite3_bind_double(m_st, i + 1, d);
            else // the column's affinity stores numbers and amounts as the engine does for the program
                sqlite3_bind_text(m_st, i + 1, c.bytes.constData(), int(c.bytes.size()), SQLITE_TRANSIENT);
        }
        // Each row is inserted at once, so a refusal names this very row.
        const int rc = sqlite3_step(m_st);
        // Reset after every step, also after a failure, so the statement can be bound and run
        // again for the next row.
        sqlite3_reset(m_st);
        if (rc != SQLITE_DONE) {
            *err = QString::fromUtf8(sqlite3_errmsg(m_h));
            return false;
        }
        return true;
    }
    // Nothing is buffered on SQLite, so flush and finish have no work and never fail.
    bool flush(QString*) override { return true; }
    bool finish(QString*, qint64*) override { return true; }

private:
    sqlite3* m_h;
    sqlite3_stmt* m_st = nullptr;
    const TableDef* m_def = nullptr;
};

// One COPY ... FROM STDIN (text format) per table, streamed: the server
// stores a batch while the next one is read.
class PgTarget : public Target {
public:
    // Borrows the connection. Between prepare() and finish() the connection is in COPY state and
    // takes no other statement.
    explicit PgTarget(PGconn* c) : m_c(c) {}
    ~PgTarget() override { abandon(); }
    bool prepare(const TableDef& t, QString* err) override
    {
        // A COPY left open by an earlier table is ended before the new one starts.
        abandon();
        m_def = &t;
        m_buffer.clear();
        const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN")
                                 .arg(t.name, t.columnNames().join(QLatin1String(", ")));
        PGresult* res = PQexec(m_c, copy.toUtf8().constData());
        // PGRES_COPY_IN means the server now waits for rows; m_copying records this so abandon()
        // knows to end it.
        const bool ok = PQresultStatus(res) == PGRES_COPY_IN;
        if (!ok)
            *err = pgMessage(m_c, res);
        PQclear(res);
        m_copying = ok;
        return ok;
    }
    bool add(const Row& row, QString* err) override
    {
        // Where this row starts in the buffer, so a refused row can be cut out whole.
        const qsizetype start = m_buffer.size();
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                m_buffer += '\t';
            const Cell& c = row[i];
            if (c.null) {
                // \N is the text-format NULL of COPY; an empty value is written as nothing between
                // the tabs.
                m_buffer += "\\N";
                continue;
            }
            if (c.blob) {
                // A blob has no text form here, so the partial row is removed and the buffer keeps
                // only whole rows.
                m_buffer.truncate(start);
                *err = QStringLiteral("a coluna %1 guarda um valor binário, que o servidor não aceita numa coluna de"
                                      " texto")
                           .arg(m_def->columns[i].name);
                return false;
            }
            // Backslash, newline, carriage return and tab would end a field or a row in COPY text
            // format, so they are escaped; every other byte, UTF-8 included, goes as it is.
            for (char ch : c.bytes) {
                switch (ch) {
                case '\\': m_buffer += "\\\\"; break;
                case '\n': m_buffer += "\\n"; break;
                case '\r': m_buffer += "\\r"; break;
                case '\t': m_buffer += "\\t"; break;
                default: m_buffer += ch;
                }
            }
        }
        // One line per row. The server numbers these lines, and finish() uses the number to name a
        // refused row.
        m_buffer += '\n';
        return true;
    }
    bool flush(QString* err) override
    {
        // An empty buffer means no work and success.
        if (m_buffer.isEmpty())
            return true;
        // PQputCopyData returns 1 once the data is queued. The buffer is cleared either way, so a
        // failed batch is not sent again.
        const bool ok = PQputCopyData(m_c, m_buffer.constData(), int(m_buffer.size())) == 1;
        m_buffer.clear();
        if (!ok)
            *err = pgMessage(m_c, nullptr);
        return ok;
    }
    bool finish(QString* err, qint64* refused) override
    {
        *refused = 0;
        // The last partial batch is sent first.
        bool ok = flush(err);
        // An error text given to PQputCopyEnd makes the server fail the COPY instead of storing
        // part of the table; the result stays false if either the send or the end failed.
        ok = PQputCopyEnd(m_c, ok ? nullptr : "falha ao enviar os dados") == 1 && ok;
        m_copying = false;
        PGresult* res;
        // Every result is drained so that the connection leaves COPY state. A row the server
        // refuses surfaces here, not in add().
        while ((res = PQgetResult(m_c)) != nullptr) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK) {
                // The first message is kept: a server error replaces a local one only when no
                // message was recorded yet.
                if (ok || err->isEmpty())
                    *err = pgMessage(m_c, res);
                ok = false;
                // "COPY aluguel, line 3, column cd_pagtoinq: ..." names the row.
                const char* context = PQresultErrorField(res, PG_DIAG_CONTEXT);
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("line (\\d+)")).match(QString::fromUtf8(context ? context : ""));
                if (m.hasMatch())
                    *refused = m.captured(1).toLongLong();
            }
            PQclear(res);
        }
        // A failure that left no message of its own takes the connection's last error.
        if (!ok && err->isEmpty())
            *err = pgMessage(m_c, nullptr);
        return ok;
    }

private:
    // A COPY left open (a failure before the table's end) is ended, so that
    // the transaction can be rolled back.
    void abandon()
    {
        // Nothing to end when no COPY is open, which also makes the destructor harmless after
        // finish().
        if (!m_copying)
            return;
        m_copying = false;
        // Ending with an error text aborts the COPY on the server; the results are drained so the
        // connection can then take the ROLLBACK.
        PQputCopyEnd(m_c, "cópia interrompida");
        while (PGresult* res = PQgetResult(m_c))
            PQclear(res);
    }

    PGconn* m_c;
    const TableDef* m_def = nullptr;
    QByteArray m_buffer;
    bool m_copying = false;
};

// Null when the Database has no native handle for its engine.
std::unique_ptr<Source> sourceFor(Database& db, int batch)
{
    if (db.isPostgres()) {
        PGconn* c = pgHandle(db);
        return c ? std::unique_ptr<Source>(new PgSource(c, batch)) : nullptr;
    }
    sqlite3* h = db.sqliteHandle();
    return h ? std::unique_ptr<Source>(new SqliteSource(h)) : nullptr;
}

// Picks the writer for the target's engine; null under the same condition as sourceFor.
std::unique_ptr<Target> targetFor(Database& db)
{
    if (db.isPostgres()) {
        PGconn* c = pgHandle(db);
        return c ? std::unique_ptr<Target>(new PgTarget(c)) : nullptr;
    }
    sqlite3* h = db.sqliteHandle();
    return h ? std::unique_ptr<Target>(new SqliteTarget(h)) : nullptr;
}

// Reads a whole table in order and returns its count and checksum.
bool sumTable(Source& src, const TableDef& t, TableSum* sum, QString* err)
{
    // Hashes exactly as the copy loop does (hashRow over canonical Cells), so a read-back sum is
    // comparable with the source's.
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!src.open(t, err))
        return false;
    Row row;
    qint64 n = 0;
    int rc;
    while ((rc = src.next(row, err)) == 1) {
        hashRow(h, row);
        ++n;
    }
    // The source is closed before rc is checked, so a failing table leaves no statement or cursor
    // open.
    src.close();
    if (rc < 0)
        return false;
    // sum is written only on success.
    sum->table = t.name;
    sum->rows = n;
    sum->checksum = QString::fromLatin1(h.result().toHex());
    return true;
}

// The rules a register check found broken, with their counts (the rows
// they list may come in another order on another engine).
QStringList brokenRules(const Maintenance::CheckReport& r)
{
    // Keeps the text before the first " caso(s)" of each problem and drops what follows, so the
    // lists from the two engines compare equal when the same rules fail.
    QStringList out;
    for (const QString& p : r.registerProblems)
        out << p.section(QStringLiteral(" caso(s)"), 0, 0);
    return out;
}

// The verdict of the register check, in one line.
QString verdict(const Maintenance::CheckReport& r)
{
    if (r.ok())
        return QStringLiteral("nenhum problema encontrado");
    // Engine problems and register problems are counted together.
    return QStringLiteral("%1 problema(s) encontrado(s)").arg(r.engineProblems.size() + r.registerProblems.size());
}

// The session of a connection as the copy needs it: ISO dates and the
// shortest exact text of a double.
bool pgSessionForCopy(PGconn* c, QString* err)
{
    // SET LOCAL lasts only until the end of the current transaction, so this must run after BEGIN
    // on the same connection. It makes dates print in ISO form and text travel as UTF-8, the forms
    // that fromPostgres and the COPY data expect.
    return pgExec(c, QStringLiteral("SET LOCAL DateStyle = ISO"), err)
        && pgExec(c, QStringLiteral("SET LOCAL extra_float_digits = 1"), err)
        && pgExec(c, QStringLiteral("SET LOCAL client_encoding = 'UTF8'"), err);
}

} // namespace

// One line per table with its row count and the first 16 hex digits of its checksum, then the
// timings, the check's verdict and any notes.
QString Result::report() const
{
    QStringList out;
    for (const TableSum& t : tables)
        out << QStringLiteral("  %1 %2 registros  soma %3")
                   .arg(t.table.leftJustified(22), QString::number(t.rows).rightJustified(9), t.checksum.left(16));
    // When copyMs is 0 the rate shows the row count instead, avoiding a division by zero.
    const double seconds = copyMs / 1000.0;
    out << QStringLiteral("%1 registros copiados em %2 s (%3 registros por segundo); total com as verificações: %4 s"
                          " (releitura do destino %5 s, verificação do cadastro nos dois bancos %6 s).")
               .arg(rows)
               .arg(seconds, 0, 'f', 1)
               .arg(seconds > 0 ? qint64(double(rows) / seconds) : rows)
               .arg(totalMs / 1000.0, 0, 'f', 1)
               .arg(readBackMs / 1000.0, 0, 'f', 1)
               .arg(checkMs / 1000.0, 0, 'f', 1);
    out << QStringLiteral("Contagens e somas de verificação conferem nos dois bancos.");
    out << QStringLiteral("Verificação do cadastro (--check-database), igual nos dois bancos: %1.").arg(checkVerdict);
    out += notes;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// On any failure, returns a Result with ok false and message set. On success the target holds
// every table, and the source is unchanged except that its schema may have been brought forward.
Result copy(const QString& from, const QString& to, const Options& options)
{
    QElapsedTimer total;
    total.start();
    Result result;
    // Every early return goes through fail, which marks the Result as failed; the local guards
    // then roll back and clean up as they are destroyed.
    auto fail = [&](const QString& m) {
        result.ok = false;
        result.message = m;
        return result;
    };
    const bool toPg = PgAddress::isAddress(to);
    const bool fromPg = PgAddress::isAddress(from);
    const QString fromName = fromPg ? from : QFileInfo(from).absoluteFilePath();
    const QString toName = toPg ? to : QFileInfo(to).absoluteFilePath();
    // Two addresses or paths naming the same database are refused. canonicalFilePath is empty for
    // a file that does not exist, so it is compared only when the target exists; otherwise two
    // missing files would match.
    if (fromName == toName || (!fromPg && !toPg && QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()
                               && QFileInfo::exists(to)))
        return fail(QStringLiteral("A origem e o destino são o mesmo banco de dados."));
    for (const QString& a : {from, to}) {
        PgAddress parsed;
        QString problem;
        // Each address must parse, and a password written into one is refused; the message repeats
        // the address without it.
        if (PgAddress::isAddress(a) && !PgAddress::parse(a, &parsed, &problem))
            return fail(problem);
        if (PgAddress::isAddress(a) && !parsed.password.isEmpty())
            return fail(QStringLiteral("Não escreva a senha no endereço (postgresql://%1@%2/%3): o programa a lê de"
                                       " ~/.pgpass ou do arquivo indicado em PGPASSFILE.")
                            .arg(parsed.user, parsed.hosts, parsed.database));
    }

    // The target first: nothing is read while it could not take the copy.
    Database dst;
    QString temp;
    if (toPg) {
        // open() succeeding means the program's tables are already there. The only failure
        // accepted is Unrecognized with the connection still open: a reachable database that is
        // not one of this program's.
        const OpenResult r = dst.open(to);
        if (r.ok())
            return fail(QStringLiteral("O banco de dados de destino já contém as tabelas do sistema; a cópia só é feita"
                                       " num banco vazio. Nada foi alterado."));
        if (r.errorNumber != DbError::Unrecognized || !dst.isOpen())
            return fail(QStringLiteral("Não foi possível conectar ao banco de destino: %1").arg(r.detail));
        QStringList present;
        // Even then, a single table whose name the schema knows makes the target count as not
        // empty.
        const RecordSet rs = dst.query(Sql("SELECT table_name FROM information_schema.tables"
                                           " WHERE table_schema = current_schema()"));
        if (!rs.isValid())
            return fail(QStringLiteral("Não foi possível ler as tabelas do banco de destino: %1").arg(rs.error()));
        for (int i = 0; i < rs.recordCount(); ++i)
            if (const TableDef* t = Schema::table(rs.valueAt(i, 0).toString()))
                present << t->name;
        if (!present.isEmpty())
            return fail(QStringLiteral("O banco de dados de destino já contém tabelas do sistema (%1); a cópia só é"
                                       " feita num banco vazio. Nada foi alterado.")
                            .arg(present.join(QLatin1String(", "))));
    } else {
        const QFileInfo fi(toName);
        // A file target must be new, in a folder that exists, with no stale journal. The copy is
        // written under a temporary name and renamed only at the end.
        if (fi.exists())
            return fail(QStringLiteral("O arquivo %1 já existe; a cópia só é gravada num arquivo novo. Nada foi alterado.")
                            .arg(toName));
        if (!fi.absoluteDir().exists())
            return fail(QStringLiteral("A pasta %1 não existe.").arg(fi.absolutePath()));
        // SQLite would roll a journal left under that name into the new file.
        if (QFileInfo::exists(toName + QStringLiteral("-journal")))
            return fail(QStringLiteral("Existe o arquivo %1-journal, de um banco que não está mais ali; mova-o ou"
                                       " escolha outro nome para a cópia. Nada foi alterado.")
                            .arg(toName));
        temp = toName + QStringLiteral(".copia-parcial");
        // Leftovers of an earlier interrupted copy under the temporary name are removed first.
        QFile::remove(temp); // what an interrupted copy left
        QFile::remove(temp + QStringLiteral("-journal"));
        const OpenResult r = dst.createSqlite(temp);
        if (!r.ok())
            return fail(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(temp, r.detail));
    }
    // Whatever happens below, a SQLite target is either renamed whole or removed.
    struct TempFile {
        // Empty for a PostgreSQL target, where the guard does nothing; cleared after the rename so
        // the finished file is kept.
        QString path;
        Database* db;
        ~TempFile()
        {
            if (path.isEmpty())
                return;
            // The Database is closed before its files are removed. The guard is declared after
            // dst, so it is destroyed before dst and after tx has rolled back.
            db->close();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } tempGuard{temp, &dst};

    // The source, at the current schema version.
    Database src;
    {
        // The source must open with the program's tables present.
        const OpenResult r = src.open(from);
        if (!r.ok())
            return fail(QStringLiteral("Não foi possível abrir o banco de origem %1 - %2: %3")
                            .arg(fromName)
                            .arg(r.errorNumber)
                            .arg(r.detail));
        // A negative stored version means it could not be read.
        const int stored = Migrations::storedVersion(src);
        if (stored < 0)
            return fail(QStringLiteral("Não foi possível ler a versão do esquema do banco de origem: %1").arg(src.lastError()));
        if (stored > Migrations::currentVersion())
            return fail(QStringLiteral("O banco de origem foi feito por uma versão mais nova do programa (esquema %1;"
                                       " este programa conhece até a %2). Atualize o programa e repita a cópia."
                                       " Nada foi alterado.")
                            .arg(stored)
                            .arg(Migrations::currentVersion()));
        // As the program does when it opens it: the older tables are
        // brought to this version's before anything is read.
        if (stored < Migrations::currentVersion()) {
            QString err;
            // bringForward writes to the source itself, before any row is read. The target is
            // still untouched, so a failure here leaves nothing to undo there.
            if (!Migrations::bringForward(src, &err))
                return fail(QStringLiteral("O banco de origem está na versão %1 do esquema e não pôde ser atualizado"
                                           " para a versão %2 (%3). Corrija o que a mensagem indica, abra-o uma vez com"
                                           " esta versão do programa (ou rode zorva --check-database ORIGEM) e repita a"
                                           " cópia. Nada foi gravado no destino.")
                                .arg(stored)
                                .arg(Migrations::currentVersion())
                                .arg(err));
        }
    }

    // One instant of the source: a read transaction held to the end.
    PGconn* srcPg = src.isPostgres() ? pgHandle(src) : nullptr;
    QString err;
    if (src.isPostgres()) {
        // REPEATABLE READ READ ONLY makes every statement of the copy see one snapshot, including
        // the counts and the re-read after a refusal.
        if (!srcPg || !pgExec(srcPg, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), &err)
            || !pgSessionForCopy(srcPg, &err))
            return fail(QStringLiteral("Não foi possível iniciar a leitura do banco de origem: %1").arg(err));
    } else if (sqlite3_exec(src.sqliteHandle(), "PRAGMA cache_size = -32768; BEGIN", nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        return fail(QStringLiteral("Não foi possível iniciar a leitura do banco de origem: %1")
                        .arg(QString::fromUtf8(sqlite3_errmsg(src.sqliteHandle()))));
    }
    // Ends the source's read transaction on every way out. It changed nothing, so ROLLBACK just
    // releases it, on PostgreSQL or on the SQLite handle.
    struct SnapshotEnd {
        Database& db;
        PGconn* pg;
        ~SnapshotEnd()
        {
            if (pg) {
                QString ignored;
                pgExec(pg, QStringLiteral("ROLLBACK"), &ignored);
            } else if (sqlite3* h = db.sqliteHandle()) {
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    } snapshotEnd{src, srcPg};

    // The target's schema from the same code as a created database. The
    // lookup rows that creation writes come from the source instead.
    if (!toPg) {
        // The file is thrown away on any failure: no journal is needed
        // while it is written; it is made durable before it is renamed.
        sqlite3_exec(dst.sqliteHandle(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        // With no journal and no syncs, a crash leaves a damaged temporary file, which the next
        // copy removes; durability comes from the fsync before the rename.
        sqlite3_exec(dst.sqliteHandle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // A negative cache_size counts KiB, here 32 MiB of page cache for the bulk load.
        sqlite3_exec(dst.sqliteHandle(), "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    }
    // One write transaction covers schema creation, loading, index building and the checks; it
    // rolls back on every early return unless commit() is reached.
    Transaction tx(dst);
    if (!tx.started())
        return fail(QStringLiteral("Não foi possível iniciar a gravação no destino: %1").arg(dst.lastError()));
    // Schema::create runs inside tx, so on PostgreSQL a failure leaves the target database as it
    // was.
    if (!Schema::create(dst, &err))
        return fail(QStringLiteral("Não foi possível criar as tabelas no destino: %1").arg(err));
    PGconn* dstPg = toPg ? pgHandle(dst) : nullptr;
    // These SET LOCAL values apply only to the write transaction just begun.
    if (toPg && (!dstPg || !pgSessionForCopy(dstPg, &err)
                 // The indexes are built once the rows are in, each in one sort.
                 || !pgExec(dstPg, QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"), &err)))
        return fail(QStringLiteral("Não foi possível preparar o destino: %1").arg(err));
    // Rows go in without the indexes (the keys stay): building an index over
    // a loaded table is several times faster than keeping it row by row.
    // They are built again, from the same definitions, before the check.
    for (const TableDef& t : Schema::tables())
        for (const IndexDef& ix : t.indexes)
            if (!dst.exec(Sql(QStringLiteral("DROP INDEX ")
                              + (ix.name.isEmpty() ? Schema::indexName(t.name, ix.columns) : ix.name))))
                return fail(QStringLiteral("Não foi possível preparar a tabela %1 no destino: %2").arg(t.name, dst.lastError()));
    // Every table with the columns that hold the register's own values: the
    // schema version is the creation's (the source was brought to it), and
    // the folded copies of the searched texts are written by the target's
    // own triggers from the copied texts.
    std::vector<std::unique_ptr<TableDef>> copied;
    QVector<const TableDef*> tables;
    // VERSAO_ESQUEMA is neither emptied nor copied. The target keeps the version row that its
    // creation wrote, which matches the source once it has been brought forward.
    for (const TableDef& t : Schema::tables()) {
        if (t.name.compare(QLatin1String("VERSAO_ESQUEMA"), Qt::CaseInsensitive) == 0)
            continue;
        // Emptied so that the lookup rows written by creation are replaced by the source's and no
        // key appears twice.
        if (!dst.exec(Sql(QStringLiteral("DELETE FROM ") + t.name)))
            return fail(QStringLiteral("Não foi possível preparar a tabela %1 no destino: %2").arg(t.name, dst.lastError()));
        // A trimmed copy of the definition without the search-copy columns, which are not read,
        // written or hashed. The definitions live in copied, declared before the reader and
        // writer, so the pointers those keep stay valid.
        auto def = std::make_unique<TableDef>(t);
        for (const SearchCopy& c : t.searchCopies)
            def->columns.removeIf([&](const ColumnDef& col) { return col.name.compare(c.copy, Qt::CaseInsensitive) == 0; });
        def->searchCopies.clear();
        tables << def.get();
        copied.push_back(std::move(def));
    }

    // options.batchRows sets the FETCH size, the flush interval and the progress interval. It must
    // be positive, since the loop divides by it.
    std::unique_ptr<Source> reader = sourceFor(src, options.batchRows);
    std::unique_ptr<Target> writer = targetFor(dst);
    // A driver that gives no native handle for its engine cannot be copied from or to.
    if (!reader || !writer)
        return fail(QStringLiteral("Acesso direto ao banco de dados indisponível neste driver."));

    QElapsedTimer copyTimer;
    copyTimer.start();
    for (const TableDef* t : tables) {
        qint64 expected = 0;
        // The count only feeds the progress reports; the rows actually read are what gets checked.
        if (!reader->count(*t, &expected, &err))
            return fail(QStringLiteral("Não foi possível contar os registros de %1 na origem: %2").arg(t->name, err));
        if (!reader->open(*t, &err) || !writer->prepare(*t, &err))
            return fail(QStringLiteral("A cópia parou na tabela %1: %2. Nada foi gravado no destino.").arg(t->name, err));
        QCryptographicHash h(QCryptographicHash::Sha256);
        Row row;
        qint64 done = 0;
        int rc;
        auto stopped = [&](const QString& where) {
            return fail(QStringLiteral("A cópia parou na tabela %1, %2: %3. Nada foi gravado no destino.")
                            .arg(t->name, where, err));
        };
        // Each row is hashed as read, in the same canonical Cells that the target receives.
        while ((rc = reader->next(row, &err)) == 1) {
            ++done;
            if (!writer->add(row, &err))
                return stopped(rowLabel(*t, row, done));
            hashRow(h, row);
            // Every batchRows rows, the buffer is sent, cancellation is checked and progress
            // reported. With batchRows 1000, a flush failing at done 3000 concerns rows 2001 to
            // 3000 and is reported as after row 2000.
            if (done % options.batchRows == 0) {
                if (!writer->flush(&err))
                    return stopped(QStringLiteral("depois do registro nº %1").arg(done - options.batchRows));
                // A cancel returns through fail like any other error, so tx rolls back and a
                // SQLite temporary file is removed.
                if (options.cancel && options.cancel->load())
                    return fail(QStringLiteral("Cópia interrompida na tabela %1. Nada foi gravado no destino.").arg(t->name));
                if (options.progress)
                    options.progress(t->name, done, expected, false);
            }
        }
        reader->close();
        // A read failure mid-table ends the copy; done is the number of rows read before it.
        if (rc < 0)
            return fail(QStringLiteral("A leitura da origem parou na tabela %1, depois de %2 registros: %3."
                                       " Nada foi gravado no destino.")
                            .arg(t->name)
                            .arg(done)
                            .arg(err));
        qint64 refused = 0;
        // On PostgreSQL a refused row is known only here, once the server has processed the COPY.
        if (!writer->finish(&err, &refused)) {
            // The row the target refused, found again in the source.
            QString where = QStringLiteral("em um dos %1 registros").arg(done);
            // The source is read again from the start, in the same order and snapshot, counting
            // rows up to the refused number: refused 3 names the third row by its key. If no row
            // matches, the vaguer "one of done rows" stays.
            if (refused > 0) {
                QString ignored;
                if (reader->open(*t, &ignored)) {
                    for (qint64 i = 1; reader->next(row, &ignored) == 1; ++i)
                        if (i == refused) {
                            where = rowLabel(*t, row, i);
                            break;
                        }
                    reader->close();
                }
            }
            return stopped(where);
        }
        if (options.cancel && options.cancel->load())
            return fail(QStringLiteral("Cópia interrompida na tabela %1. Nada foi gravado no destino.").arg(t->name));
        if (options.progress)
            options.progress(t->name, done, expected, true);
        // Sums are appended in the order of tables; the read-back pairs them by this index.
        result.tables << TableSum{t->name, done, QString::fromLatin1(h.result().toHex())};
        result.rows += done;
    }
    // The indexes dropped earlier are built again from the same definitions, once every row is in.
    for (const TableDef& t : Schema::tables())
        for (const QString& statement : Schema::createIndexStatements(t, toPg, false))
            if (!dst.exec(Sql(statement)))
                return fail(QStringLiteral("Não foi possível criar os índices da tabela %1 no destino: %2. Nada foi"
                                           " gravado no destino.")
                                .arg(t.name, dst.lastError()));
    // copyMs covers loading and index building; the later timings are differences taken from the
    // same timer.
    result.copyMs = copyTimer.elapsed();

    // Read back: every table as the source had it.
    std::unique_ptr<Source> back = sourceFor(dst, options.batchRows);
    // The target is read inside its own uncommitted transaction, with the same trimmed
    // definitions, order and hashing as the source, so equal data gives equal counts and sums.
    for (int i = 0; i < tables.size(); ++i) {
        TableSum found;
        if (!sumTable(*back, *tables[i], &found, &err))
            return fail(QStringLiteral("Não foi possível conferir a tabela %1 no destino: %2. Nada foi gravado no destino.")
                            .arg(tables[i]->name, err));
        const TableSum& expected = result.tables[i];
        // Any difference in count or checksum fails the copy before commit.
        if (found.rows != expected.rows || found.checksum != expected.checksum)
            return fail(QStringLiteral("A tabela %1 não confere no destino (%2 registros, soma %3; na origem %4"
                                       " registros, soma %5). Nada foi gravado no destino.")
                            .arg(expected.table)
                            .arg(found.rows)
                            .arg(found.checksum.left(16))
                            .arg(expected.rows)
                            .arg(expected.checksum.left(16)));
    }
    // The read-back source is released before the checks use the target connection.
    back.reset();
    result.readBackMs = copyTimer.elapsed() - result.copyMs;
    const Maintenance::CheckReport before = Maintenance::check(src);
    const Maintenance::CheckReport after = Maintenance::check(dst);
    // The register check must give the same verdict and the same broken rules on both sides; the
    // order of the rows each one lists is not compared.
    if (before.ok() != after.ok() || brokenRules(before) != brokenRules(after))
        return fail(QStringLiteral("A verificação do cadastro difere: na origem, %1; no destino, %2. Nada foi gravado no"
                                   " destino.")
                        .arg(verdict(before), verdict(after)));
    result.checkVerdict = verdict(before);
    result.checkMs = copyTimer.elapsed() - result.copyMs - result.readBackMs;

    // Only from here on does the target keep anything; every return above left it empty or
    // removed.
    if (!tx.commit())
        return fail(QStringLiteral("Não foi possível gravar a cópia no destino: %1. Nada foi gravado.").arg(dst.lastError()));
    // The server plans the first lists with real statistics, and finds the
    // new rows already marked visible to everyone (otherwise the first
    // screens after the copy would do that work, and could not answer from
    // an index alone). VACUUM runs outside a transaction: the copy is kept
    // whatever happens here.
    if (toPg)
        for (const TableDef& t : Schema::tables())
            if (!pgExec(dstPg, QStringLiteral("VACUUM (ANALYZE) ") + t.name, &err))
                result.notes << QStringLiteral("Aviso: VACUUM ANALYZE de %1 falhou (%2); rode-o no servidor.")
                                    .arg(t.name, err);
    if (!toPg) {
        // The journal mode is set back to DELETE before closing, so later opens of the file use a
        // rollback journal.
        sqlite3_exec(dst.sqliteHandle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        dst.close();
        QFile f(temp);
        // The file is reopened only to fsync it, so its contents are on disk before the rename
        // shows it under its final name.
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
            return fail(QStringLiteral("Não foi possível gravar o arquivo %1 no disco.").arg(temp));
        f.close();
        // QFile::rename does not replace an existing file, so a file created under that name
        // meanwhile makes the copy fail, and the guard removes the temporary file.
        if (!QFile::rename(temp, toName))
            return fail(QStringLiteral("Não foi possível dar o nome %1 à cópia (o arquivo já existe?). Nada foi alterado.")
                            .arg(toName));
        // Clearing the path stops the guard from closing or removing anything once the copy is in
        // place.
        tempGuard.path.clear();
    }
    result.ok = true;
    // totalMs counts from entry, so it includes opening, bringing the source forward and the final
    // sync.
    result.totalMs = total.elapsed();
    return result;
}

} // namespace zorva::DatabaseCopy
