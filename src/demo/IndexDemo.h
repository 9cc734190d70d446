#pragma once
// The published IGP-M and IPCA rates of 2023 and 2024 for the demonstration
// database, read from the Banco Central's files the program ships, so that
// the yearly adjustment can be tried at once.
#include <QString>

namespace zorva {

class Database;

bool addIndexDemo(Database& db, QString* error);

} // namespace zorva
