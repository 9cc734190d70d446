#pragma once
// Payments received: what tenants paid between two dates, rent payments,
// other charges or both, with the total.
#include "common/Money.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <memory>

namespace zorva {

class Database;

class PgtoPeriodoStore {
public:
    // The options of "opções", by index.
    enum Kind { Aluguel = 0, Diversos = 1, Todos = 2 };

    static inline const QString kMsgNenhum = QStringLiteral("Nenhum pagamento recebido no período");
    static inline const QString kMsgInicio = QStringLiteral("Data Inicial do período inválida");
    static inline const QString kMsgFim = QStringLiteral("Data final do período inválida");
    static inline const QString kMsgOrdem = QStringLiteral("Data final do período menor que a inicial, verifique");

    // The check of the two date boxes: the first fault, with the box (1 or 2)
    // that gets the focus; ok with the dates otherwise. Equal dates pass.
    struct Period {
        bool ok = false;
        QString message;
        int focusBox = 0;
        QDate start;
        QDate end;
    };
    static Period checkPeriod(const QString& startText, const QString& endText);

    // Payments dated from `start` to `end`, both included, by payment date.
    static Sql sql(const QDate& start, const QDate& end, int kind);
    // "Período de dd/mm/yyyy  a  dd/mm/yyyy", the printed period line.
    static QString periodLine(const QString& startText, const QString& endText);

    bool load(Database& db, const QDate& start, const QDate& end, int kind);
    int count() const { return m_paged ? m_pagedCount : m_rs.recordCount(); }
    // Property, payment date, tenant, due date, amount, hidden empty column.
    ListGrid grid() const;
    Money total() const;
    // The total label, " ###,##0.00" (" 0,00" when nothing was found).
    QString totalText() const;
    QString error() const { return m_error.isEmpty() ? m_rs.error() : m_error; }

    // The list as the screen shows it, read a page at a time: open() counts
    // the payments and adds them up by one aggregate statement; count(),
    // total() and totalText() then answer for every row, and the grid reads
    // the rows through pagedRows().
    bool open(Database& db, const QDate& start, const QDate& end, int kind);
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    static PagedQuery pagedQuery(const QDate& start, const QDate& end, int kind);
    static Sql totalsSql(const QDate& start, const QDate& end, int kind);

private:
    RecordSet m_rs;
    bool m_paged = false;
    PagedQuery m_query;
    int m_pagedCount = 0;
    Money m_pagedTotal;
    QString m_error;
};

} // namespace zorva
