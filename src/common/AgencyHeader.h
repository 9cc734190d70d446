#pragma once
// The agency as its printed documents show it: its own data (shared by every
// workstation) once someone has typed them, the program's fixed texts until
// then, so that nothing prints blank in between.
#include <QString>

namespace zorva {

class Database;
struct AgencyData;

namespace AgencyHeader {

// The agency's name; the fixed title until a name is typed.
QString name(const AgencyData& a);
QString name(Database& db);
// The name for the open database of this workstation (the fixed title
// without one).
QString current();
// Address, district, city/state and postcode in one line; empty until typed.
QString address(const AgencyData& a);
// "Fone ... · E-mail ... · CNPJ ... · CRECI ..." of what is typed; empty
// until a name is typed.
QString particulars(const AgencyData& a);

} // namespace AgencyHeader
} // namespace zorva
