/*
 * Loads two index series from resource files, one after the other. Each file is read whole, parsed
 * into rates, turned into an import plan for its code, and applied. The first failure ends the
 * loop with its message in *error, and the series after it are not read.
 */
#include "demo/IndexDemo.h"

#include "adjustments/PriceIndex.h"

#include <QFile>

namespace zorva {

bool addIndexDemo(Database& db, QString* error)
{
    const struct {
        const char* code;
        const char* file;
    } files[] = {{"IGPM", ":/indices/bcdata.sgs.189.igpm-2023-2024.csv"},
                 {"IPCA", ":/indices/bcdata.sgs.433.ipca-2023-2024.csv"}};
    for (const auto& f : files) {
        QFile in(QString::fromLatin1(f.file));
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(in.fileName(), in.errorString());
            return false;
        }
        QVector<PriceIndex::FileRate> rows;
        PriceIndex::ImportPlan plan;
        const QString code = QString::fromLatin1(f.code);
        if (!PriceIndex::parseFile(in.readAll(), &rows, error) || !PriceIndex::planImport(db, code, rows, &plan, error)
            || !PriceIndex::applyImport(db, code, plan, true, error))
            return false;
    }
    return true;
}

} // namespace zorva
