#pragma once
// Demonstration data of the sales: a property for sale that a waiting buyer's
// interest matches, and two properties sold earlier with their sale rows.
#include <QString>

namespace zorva {

class Database;

// Adds the rows after the demonstration register's clients, users,
// properties and interests; false with the engine's text on failure.
bool addSalesDemoData(Database& db, QString* error = nullptr);

} // namespace zorva
