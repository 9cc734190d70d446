#pragma once
// Creating an agency database: every table, the lookup rows and the first
// system administrator, optionally followed by a data set the caller adds
// (the demonstration data).
#include <QString>

#include <functional>

namespace zorva {

class Database;

struct CreateOptions {
    QString path;          // a new SQLite file, or a postgresql:// address of an empty database
    QString adminPassword; // never stored in the clear
    // Adds data inside the creation's transaction: the administrator's
    // password hash, and a folder for pictures beside the database (or in the
    // user's data folder when the database is on a server).
    std::function<bool(Database&, const QString& passwordHash, const QString& photoFolder, QString* error)> addData;
};

// False with a Portuguese message in *error; an existing file is never touched.
bool createDatabase(const CreateOptions& o, QString* error);

} // namespace zorva
