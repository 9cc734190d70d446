#pragma once
// A large, realistic register for measuring the program on an agency's
// volume of data: clients, properties of every purpose with their owners,
// leases with their versions and instalments, payments, other charges,
// seasonal reservations, sales and purchase interests.
//
// The register is written into a new SQLite file through the raw engine API
// (one transaction, prepared statements), so that 100,000 clients and a
// million instalments take well under a minute. The same scale, seed and
// reference day always give the same rows.
#include <QDate>
#include <QMap>
#include <QString>
#include <cstdint>

namespace zorva {

// How many rows of each kind a scale asks for. Every count grows in
// proportion to the scale except the users (a fixed handful).
struct RegisterSize {
    int clients = 0;
    int properties = 0;
    int annualProperties = 0;     // purpose 1, sold ones included
    int commercialProperties = 0; // purpose 3
    int seasonalProperties = 0;   // purpose 2, each with seasonal data
    int saleProperties = 0;       // purpose 4
    int soldProperties = 0;       // sold: purpose 1, withdrawn, one VENDAS row each
    int leases = 0;
    int leasedProperties = 0;     // properties with at least one lease
    int instalments = 0;          // target for rent instalments (the real count lands close to it)
    int otherCharges = 0;         // ALUGUEL rows of code 3
    int reservations = 0;
    int interests = 0;            // INTERESSE_COMPRA rows
    int users = 0;
};

struct GeneratorOptions {
    int scale = 100;
    quint64 seed = 0x5A4F525641ULL;
    // The day the register is "as of": every payment, version, vacating date
    // and sale lies on or before it; reservations and contract ends may lie after.
    QDate today = QDate(2026, 12, 12);
    // Password of every generated user (the administrator is code 1).
    QString password = QStringLiteral("ZORVA");
    // A stored hash to reuse instead of hashing `password` (hashing is slow on
    // purpose); empty: hash once.
    QString passwordHash;
    // Photo paths point into this folder, which need not exist.
    QString photoFolder = QStringLiteral("/zorva-fotos");
};

struct GeneratorResult {
    QMap<QString, qint64> rows; // table -> rows written
    qint64 elapsedMs = 0;
};

RegisterSize registerSizeForScale(int scale);

// Creates a NEW database file at `path` (an existing file is refused and left
// alone) with every table, the lookup rows and the generated register. On
// failure the partly written file is removed and `error` says why.
bool generateRegister(const QString& path, int scale, QString* error);
bool generateRegister(const QString& path, const GeneratorOptions& options, QString* error,
                      GeneratorResult* result = nullptr);

} // namespace zorva
