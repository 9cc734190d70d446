#pragma once
// Payments not passed on: rows of the current terms that the tenant paid and
// whose amount has not yet reached the owner, newest payment first.
#include "common/Money.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

namespace zorva {

class Database;

class PgtoNaoRepasStore {
public:
    static inline const QString kSortData = QStringLiteral("dt_DataPgtoRealInq");
    static inline const QString kSortInquilino = QStringLiteral("nm_Inquilino");
    static inline const QString kSortProprietario = QStringLiteral("nm_Proprietario");

    static Sql sql();

    bool load(Database& db);
    int count() const { return m_rs.recordCount(); }
    void sort(const QString& column, const QString& direction);
    // Property, payment date, tenant, amount, owner, then hidden: lease, row
    // number, state code.
    ListGrid grid() const;
    // Sum of the listed amounts (empty ones left out).
    Money total() const;
    // The total label: " ###,##0.00", or " " when nothing is listed.
    QString totalText() const;
    QString error() const { return m_rs.error(); }

private:
    RecordSet m_rs;
};

} // namespace zorva
