#pragma once
// The agency's own data and its table of the Receita's municipality codes,
// shared by every workstation through the settings table: checked field by
// field and saved together in one transaction. Printed headers, charge
// notices and the DIMOB file read them from here.
#include "data/SharedSettings.h"

#include <QString>
#include <QVector>

namespace zorva {

class Database;

namespace AgencyStore {

// One city of the table: state, name as the property register writes it, and
// the Receita's 4-digit code (not the IBGE's 7-digit one).
struct Municipality {
    QString uf, cidade, codigo;
    bool operator==(const Municipality&) const = default;
};

// The settings key that holds the table, one "UF;Cidade;Código" line per city.
inline const QString kMunicipiosKey = QStringLiteral("receita.municipios");

QVector<Municipality> loadMunicipalities(Database& db, bool* ok = nullptr);
QString municipalitiesText(const QVector<Municipality>& rows);
QVector<Municipality> parseMunicipalities(const QString& text);

// The codes the program ships (the Receita's table for the cities of the
// region and a few capitals), to fill in a city's code.
QVector<Municipality> receitaTable();
// The shipped code of a city, or empty.
QString receitaCode(const QString& uf, const QString& cidade);

// A field that cannot be saved as typed: its control's name and the message.
struct FieldProblem {
    QString field;   // "txtCnpj", ..., "grdMunicipios"
    QString message;
};
// Checks every value; empty when all can be saved. Only the name is
// required; every other value is checked when it is filled.
QVector<FieldProblem> validate(const AgencyData& data, const QVector<Municipality>& rows);

// Saves both in one transaction (after validate() found nothing).
bool save(Database& db, const AgencyData& data, const QVector<Municipality>& rows, QString* error);

// The 27 states' abbreviations.
const QStringList& states();

inline const QString kMsgSomenteAdm =
    QStringLiteral("Somente o administrador do sistema altera os dados da imobiliária.");

} // namespace AgencyStore
} // namespace zorva
