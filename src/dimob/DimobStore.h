#pragma once
// The DIMOB of a year from what the database holds: the agency's data and
// its municipality codes from the shared settings, then the register's
// leases and sales, the checks, and the file. The DIMOB screen and the
// command line both go through here.
#include "dimob/Dimob.h"

namespace zorva {

class Database;
struct AgencyData;

namespace DimobStore {

// Shared setting: other charges (IPTU, condominium) count as rent received.
inline const QString kIncluirEncargosKey = QStringLiteral("dimob.incluirEncargos");
bool includeCharges(Database& db);
bool setIncludeCharges(Database& db, bool on, QString* error);

Dimob::Declarant declarant(const AgencyData& data);

struct Prepared {
    bool ok = false;   // false: the settings or the register could not be read (error)
    QString error;
    Dimob::Options options;
    Dimob::Declarant declarant;
    Dimob::Municipalities codes;
    Dimob::Register reg;
    QVector<Dimob::Problem> problems;
    bool canWrite() const { return ok && problems.isEmpty(); }
};
Prepared prepare(Database& db, const Dimob::Options& options);
// Writes the file of a prepared declaration that passed the checks.
bool write(const Prepared& p, const QString& path, QString* error);

// The text shown once the file is written.
QString writtenMessage(const Prepared& p, const QString& path);

} // namespace DimobStore
} // namespace zorva
