#pragma once
// Creating an agency database: every table, the lookup rows and the first
// system administrator, optionally with the demonstration data set.
#include <QString>

namespace zorva {

class Database;

struct CreateOptions {
    QString path;          // a new SQLite file, or a postgresql:// address of an empty database
    QString adminPassword; // never stored in the clear
    bool demo = false;
};

// False with a Portuguese message in *error; an existing file is never touched.
bool createDatabase(const CreateOptions& o, QString* error);

// The demonstration data of a small agency in Florianópolis. Every demo user
// gets the given password hash.
bool addDemoData(Database& db, const QString& passwordHash, QString* error);

} // namespace zorva
