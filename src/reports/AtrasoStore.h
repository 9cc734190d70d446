#pragma once
// Rents in arrears: every row of the current terms of a lease, rent or other
// charges, whose due date has passed without a tenant payment.
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>

namespace zorva {

class Database;

class AtrasoStore {
public:
    static inline const QString kMsgNenhum = QStringLiteral("Nenhum contrato possui prestações em atraso");
    // Sort columns of "&Data" and "I&nquilino".
    static inline const QString kSortData = QStringLiteral("dt_Vencimento");
    static inline const QString kSortInquilino = QStringLiteral("nm_Cliente");

    // Unpaid rows due before `today`, by due date.
    static Sql sql(const QDate& today);

    bool load(Database& db, const QDate& today);
    int count() const { return m_rs.recordCount(); }
    // Re-sorts the rows read: "column direction" (stable).
    void sort(const QString& column, const QString& direction);
    // Property, due date, tenant, address, then hidden: tenant code, lease,
    // row number, state code.
    ListGrid grid() const;
    QString error() const { return m_rs.error(); }

private:
    RecordSet m_rs;
};

} // namespace zorva
