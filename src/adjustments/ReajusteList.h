#pragma once
// The screen "Reajustes do mês" without widgets: the month's list, the rows
// the user marked, applying one, the marked or all of them (each lease in
// its own transaction) and what the screen says afterwards.
#include "adjustments/RentAdjustment.h"

#include <QSet>

namespace zorva {

class ReajusteList {
public:
    // Reads the month again; marks are cleared. False when the database failed.
    bool load(Database& db, const QDate& month);
    const RentAdjustment::MonthList& list() const { return m_list; }
    QDate month() const { return m_list.month; }
    int rows() const { return int(m_list.rows.size()); }
    // Row `row` of the list (0-based).
    const RentAdjustment::Row& row(int row) const { return m_list.rows.at(row); }

    // The grid, with the marks.
    ListGrid grid() const { return RentAdjustment::grid(m_list, m_marked); }
    // "12 locação(ões) com aniversário em 05/2024: 10 a reajustar, 2 sem reajuste"
    QString summary() const;

    void toggleMark(int row);
    bool isMarked(int row) const { return m_marked.contains(row); }
    QList<int> marked() const;

    struct Outcome {
        int applied = 0;
        int refused = 0; // not adjustable when read again
        int failed = 0;  // the database failed; nothing of that lease was written
        QStringList problems;
        // The message the screen shows.
        QString message() const;
    };
    // Applies the given rows (0-based) one lease at a time; rows that are
    // not adjustable in the list are counted as refused with their reason.
    // The rows show the outcome afterwards; marks of applied rows are cleared.
    Outcome apply(Database& db, const QList<int>& rows);
    // Every row that can be adjusted.
    Outcome applyAll(Database& db);

    // The letter of a row; none for a row without a new rent.
    bool hasLetter(int row) const;
    ContractRecord letter(Database& db, int row, const QDate& today) const;

private:
    RentAdjustment::MonthList m_list;
    QSet<int> m_marked;
};

} // namespace zorva
