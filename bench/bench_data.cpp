// Measurements of the data layer on the generated register.
#include "Bench.h"

#include "data/RecordSet.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace zorva;
using namespace zorva::bench;

namespace {

// Run, PostgreSQL baseline and SQLite baseline all execute this same text, so the timings differ
// only in how the rows are read and held.
const char* const kClientList = "SELECT * FROM CLIENTE ORDER BY nm_Cliente";

} // namespace

// The client lists load every client into a record set; the engine's own
// stepping of the same statement, reading every column, is the floor (on
// PostgreSQL, libpq's result of the statement, every value read).
ZORVA_BENCH("recordset load 100k rows")
{
    // The run is held to at most twice the baseline's time; a zero elsewhere marks a measurement
    // that is only reported.
    m.maxRatio = 2.0;
    m.setup = [](BenchContext& ctx) {
        bool ok = false;
        // Counted once, before any timing, so that each run can prove its record set holds every
        // client; an empty register or a failed count stops here.
        const int expected = ctx.db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE"), &ok).toInt();
        ctx.check(ok && expected > 0, QStringLiteral("the register has no clients"));
        ctx.values[QStringLiteral("rows")] = expected;
    };
    m.run = [](BenchContext& ctx) {
        RecordSet rs = ctx.db.query(Sql(kClientList));
        ctx.check(rs.isValid(), rs.error());
        const int expected = ctx.values.value(QStringLiteral("rows")).toInt();
        ctx.check(rs.recordCount() == expected,
                  QStringLiteral("%1 rows loaded, %2 expected").arg(rs.recordCount()).arg(expected));
        ctx.note = QStringLiteral("%1 rows, %2 columns").arg(rs.recordCount()).arg(rs.fieldCount());
        keep(rs);
    };
    m.baseline = [](BenchContext& ctx) {
        // On PostgreSQL the floor goes through libpq on the connection the Qt driver already
        // holds, whose handle wraps a PGconn pointer.
        if (ctx.db.isPostgres()) {
            const QVariant handle = ctx.db.qt().driver()->handle();
            ctx.check(handle.isValid(), QStringLiteral("no libpq connection"));
            PGconn* c = *static_cast<PGconn* const*>(handle.constData());
            // PQexec brings the whole result into client memory before returning; PGRES_TUPLES_OK
            // is the status of a statement that returned rows.
            PGresult* res = PQexec(c, kClientList);
            const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
            qint64 rows = 0, bytes = 0;
            if (ok) {
                const int n = PQnfields(res);
                rows = PQntuples(res);
                for (int r = 0; r < rows; ++r)
                    for (int i = 0; i < n; ++i)
                        if (!PQgetisnull(res, r, i)) {
                            const char* text = PQgetvalue(res, r, i);
                            const int len = PQgetlength(res, r, i);
                            // Adding the first byte as well as the length makes each non-null
                            // value's text actually read, not only its size.
                            bytes += len + (len > 0 ? text[0] : 0);
                        }
            }
            // The message is taken and the result freed before the check, so res is released
            // whatever the check does on failure.
            const QString why = QString::fromUtf8(PQerrorMessage(c));
            PQclear(res);
            ctx.check(ok, why);
            keep(rows);
            keep(bytes);
            return;
        }
        sqlite3* h = ctx.db.sqliteHandle();
        ctx.check(h != nullptr, QStringLiteral("not a SQLite register"));
        sqlite3_stmt* st = nullptr;
        ctx.check(sqlite3_prepare_v2(h, kClientList, -1, &st, nullptr) == SQLITE_OK,
                  QString::fromUtf8(sqlite3_errmsg(h)));
        const int n = sqlite3_column_count(st);
        qint64 rows = 0, ints = 0, bytes = 0;
        double reals = 0;
        int rc;
        // rc keeps the code that ended the loop: SQLITE_DONE after the last row, anything else is
        // an error reported at the check below.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                // Each column is read in its stored type, so integers and reals come without a
                // conversion to text; text and blobs fall to the default.
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: ints += sqlite3_column_int64(st, i); break;
                case SQLITE_FLOAT: reals += sqlite3_column_double(st, i); break;
                case SQLITE_NULL: break;
                default: {
                    const unsigned char* text = sqlite3_column_text(st, i);
                    // Asked after sqlite3_column_text, so the count is that of the text just
                    // returned.
                    const int len = sqlite3_column_bytes(st, i);
                    keep(text);
                    bytes += len + (len > 0 ? text[0] : 0);
                    break;
                }
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
        ctx.check(rc == SQLITE_DONE, QString::fromUtf8(sqlite3_errmsg(h)));
        keep(rows);
        keep(ints);
        keep(bytes);
        keep(reals);
    };
}
