#pragma once
// Made-up Pix settings for the demonstration database (a random key), and the
// demonstration agency's data when none was added, so that charge notices can
// be tried at once.
#include <QString>

namespace zorva {

class Database;

bool addChargesDemo(Database& db, QString* error);

} // namespace zorva
