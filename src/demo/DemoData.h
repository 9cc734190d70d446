#pragma once
// The demonstration data set, added by the database creation command when it
// is asked for: records of a small agency in Florianópolis and the photos of
// its properties.
#include <QString>

namespace zorva {

class Database;

// The records: clients, users, properties, leases with their schedules,
// payments, stays, interests and sales. Every demo user gets the given
// password hash.
bool addDemoData(Database& db, const QString& passwordHash, QString* error);

// The agency's own data (a made-up company with a valid CNPJ) and the
// Receita's municipality codes of its cities.
bool addDemoAgency(Database& db, QString* error);

// The records and the photos, the pictures copied into `photoFolder`. Runs
// inside the creation's transaction.
bool addDemoRegister(Database& db, const QString& passwordHash, const QString& photoFolder, QString* error);

} // namespace zorva
