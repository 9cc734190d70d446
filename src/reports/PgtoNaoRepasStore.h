#pragma once
// Payments not passed on: rows of the current terms that the tenant paid and
// whose amount has not yet reached the owner, newest payment first.
#include "common/Money.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"

#include <memory>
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
    int count() const { return m_paged ? m_pagedCount : m_rs.recordCount(); }
    void sort(const QString& column, const QString& direction);
    // Property, payment date, tenant, amount, owner, then hidden: lease, row
    // number, state code.
    ListGrid grid() const;
    // Sum of the listed amounts (empty ones left out).
    Money total() const;
    // The total label: " ###,##0.00", or " " when nothing is listed.
    QString totalText() const;
    QString error() const { return m_error.isEmpty() ? m_rs.error() : m_error; }

    // The list as the screen shows it, read a page at a time: open() counts
    // the rows and adds up their amounts by one aggregate statement; then
    // count(), total() and totalText() answer for every row, and the grid
    // reads the rows through pagedRows(), in the order sortPaged() set.
    bool open(Database& db);
    void sortPaged(const QString& column, const QString& direction);
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    static PagedQuery pagedQuery();
    static Sql totalsSql();

private:
    RecordSet m_rs;
    bool m_paged = false;
    PagedQuery m_query;
    int m_pagedCount = 0;
    Money m_pagedTotal;
    QString m_error;
};

} // namespace zorva
