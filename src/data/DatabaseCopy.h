#pragma once
// Copying a whole register from one database to another, from either engine
// to either engine (the embedded file to a server when an office outgrows
// it, and a portable file taken back from the server).
//
// The target must be new (a SQLite file that does not exist) or hold none of
// the program's tables (a PostgreSQL database); it gets the schema from the
// same code as a created database, then every row. The source is read as of
// one instant (one read transaction on SQLite, a REPEATABLE READ snapshot on
// PostgreSQL), after being brought to the current schema version as the
// program does when it opens a database. The copy is all or nothing: one
// transaction on PostgreSQL, a temporary file renamed at the end on SQLite.
// Values travel in one canonical text form (dates ISO, money as fixed point
// with four decimals, yes/no as 1/0, NULL apart from empty text), never
// through a floating-point amount. Before it is kept, the target is read
// back: every table's row count and checksum, and the register check's
// verdict, must agree with the source's.
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

namespace zorva {

namespace DatabaseCopy {

struct TableSum {
    QString table;
    qint64 rows = 0;
    QString checksum; // SHA-256 over the rows in key order, canonical values
};

struct Result {
    bool ok = false;
    QString message;         // why it failed, in Portuguese
    QVector<TableSum> tables; // as read on the source (and found on the target)
    qint64 rows = 0;
    qint64 copyMs = 0;       // reading and writing the rows
    qint64 totalMs = 0;      // everything, the checks included
    qint64 readBackMs = 0;   // the target's counts and checksums
    qint64 checkMs = 0;      // the register check on both sides
    QString checkVerdict;    // the register check's verdict, the same on both sides
    QStringList notes;       // warnings about a kept copy
    QString report() const;  // the lines printed at the end
};

struct Options {
    // Called as rows go (table, rows copied, rows in the table), and once
    // more with `finished` when the table is done.
    std::function<void(const QString& table, qint64 done, qint64 total, bool finished)> progress;
    // Set (from a signal handler, say) to stop; the target is left without tables.
    const std::atomic_bool* cancel = nullptr;
    int batchRows = 5000;
};

// Copies `from` (a SQLite file or a postgresql:// address) to `to`.
Result copy(const QString& from, const QString& to, const Options& options = {});

} // namespace DatabaseCopy

} // namespace zorva
