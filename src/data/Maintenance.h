#pragma once
// Keeping a register safe for years: a consistent copy taken while the other
// workstations go on working, and a check of the database file and of the
// register's own rules.
#include <QString>
#include <QStringList>

namespace zorva {

class Database;

namespace Maintenance {

struct Result {
    bool ok = false;
    QString message; // for the person at the terminal, in Portuguese
};

// A copy of the database at `destination`. SQLite: the engine's online
// backup into a temporary file beside the destination, renamed when whole,
// so that a copy is either complete or absent; the copy is then checked,
// and a damaged database is kept as copied but reported as a failure.
// PostgreSQL: pg_dump in its custom format, when it is installed. An
// existing destination is refused.
Result backup(Database& db, const QString& destination);

struct CheckReport {
    QStringList engineProblems;   // what the engine's own check reports
    QStringList registerProblems; // broken rules of the register
    QStringList notes;            // what was checked
    bool ok() const { return engineProblems.isEmpty() && registerProblems.isEmpty(); }
    QString text() const;
};

// The engine's integrity check (SQLite), then the rules every screen relies
// on: one active lease per property, every lease with its terms, every
// instalment of an existing lease and version, the schedule of the terms in
// force, payment codes, ownership rows that point somewhere, stays of a
// property that do not overlap, the lookup rows and an administrator.
CheckReport check(Database& db);

// The searches' folded copies (TextFold) that differ from their text, and
// missing triggers that keep them: rows written while a trigger was gone, or
// by a tool that changed a copy itself. One line for each.
QStringList searchCopyProblems(Database& db);
// Puts the triggers back and writes every stale copy again, in one
// transaction; the message says how many rows were refreshed.
Result refreshSearchCopies(Database& db);

} // namespace Maintenance
} // namespace zorva
