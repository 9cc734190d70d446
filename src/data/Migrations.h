#pragma once
// Bringing a database made by an earlier version of the program to the
// tables of this one. The database holds its schema version (VERSAO_ESQUEMA);
// on opening, the steps from that version to the current one run in order,
// each in one transaction, on both engines. A failing step leaves the
// database as it was before that step; a database newer than the program is
// refused untouched.
#include <QString>
#include <QStringList>

namespace zorva {

class Database;

namespace Migrations {

// The version this program creates and expects.
int currentVersion();
// The version the database holds: 1 for a database made before versions
// were stored, -1 when it cannot be read.
int storedVersion(Database& db);
// Runs every step from the stored version to the current one. False with a
// message in Portuguese for the person at the workstation.
bool bringForward(Database& db, QString* error);

// Helpers for the steps. Each takes its definitions from Schema, so that a
// new column or table is defined once: new databases get it from there and
// a step adds it to older ones. Each does nothing for what already exists.
bool tableExists(Database& db, const QString& table);
bool columnExists(Database& db, const QString& table, const QString& column);
bool addColumns(Database& db, const QString& table, const QStringList& columns, QString* error);
bool createTable(Database& db, const QString& table, QString* error); // the table and its indexes
bool createIndexes(Database& db, const QString& table, QString* error);

} // namespace Migrations
} // namespace zorva
