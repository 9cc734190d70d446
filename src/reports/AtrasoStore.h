#pragma once
// Rents in arrears: every row of the current terms of a lease, rent or other
// charges, whose due date has passed without a tenant payment.
#include "charges/LateCharges.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <utility>
#include <vector>

namespace zorva {

class Database;

class AtrasoStore {
public:
    static inline const QString kMsgNenhum = QStringLiteral("Nenhum contrato possui prestações em atraso");
    // Sort columns of "&Data" and "I&nquilino".
    static inline const QString kSortData = QStringLiteral("dt_Vencimento");
    static inline const QString kSortInquilino = QStringLiteral("nm_Cliente");

    // Unpaid rows due before `today`, by due date; with `amounts`, also the
    // charges each row owes (its version's rent and rates are read apart).
    static Sql sql(const QDate& today, bool amounts = true);

    // Reads the rows and, with `amounts`, the late-charge rules that give
    // what each row owes today.
    bool load(Database& db, const QDate& today, bool amounts = true);
    int count() const { return m_rs.recordCount(); }
    // Re-sorts the rows read: "column direction" (stable).
    void sort(const QString& column, const QString& direction);
    // Property, due date, tenant, address, then hidden: tenant code, lease,
    // row number, state code; then days late and the amount due today.
    ListGrid grid() const;
    // What a row owes today: a rent instalment its full rent, its charges,
    // fine and interest; an other-charges row its charges.
    struct Due {
        int dias = 0;
        Money valor;
    };
    Due due(int record) const;
    // The sum of what every row owes today.
    Money total() const { return m_total; }
    QString error() const { return m_error.isEmpty() ? m_rs.error() : m_error; }

    // The list as the screen shows it, read a page at a time. open() reads
    // the agency's rules and, with `totals`, counts the rows and adds up what
    // they owe today (readTotals(): one lean pass over the rows' amounts,
    // nothing kept); the rows themselves are read by the grid through
    // pagedRows(). A screen shows its first page before the totals.
    bool open(Database& db, const QDate& today, bool totals = true);
    bool readTotals(Database& db);
    bool totalsRead() const { return m_totalsRead; }
    int pagedCount() const { return m_pagedCount; }
    // A sort asked of the engine: rows that tie keep the order shown.
    void sortPaged(const QString& column, const QString& direction);
    // The rows in the order shown: the texts grid() gives for each row.
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    // The statement of the rows shown, without its order (with the terms of
    // each row's lease version), and its first order.
    static PagedQuery pagedQuery(const QDate& today);
    // What open() reads to count the rows and add up their amounts.
    static Sql totalsSql(const QDate& today);

private:
    RecordSet m_rs;
    bool m_totalsRead = false;
    QDate m_today;
    bool m_amounts = false;
    LateCharges::Settings m_rules;
    Holidays::Calendar m_calendar;
    std::vector<Due> m_due; // by record, in the order read or sorted
    // The rent and rates of each lease version.
    struct Terms {
        Money aluguel;
        double multa = 0;
        double juros = 0;
    };
    using TermsKey = std::pair<std::pair<int, int>, qint64>; // property, lease, version
    QHash<TermsKey, Terms> m_terms;
    static Sql termsSql();
    static TermsKey termsKey(int cdImovel, int sqLocacao, const QDate& dtMovto);
    Money m_total;
    void computeDue();
    Due dueFor(const QDate& vencimento, int cdPagto, Money encargos, const Terms& t) const;

    PagedQuery m_query;
    int m_pagedCount = 0;
    QString m_error;
};

} // namespace zorva
