/*
 * Holds one month's adjustment list and the user's marks, and turns chosen rows into applied
 * adjustments. load replaces the list and drops the marks, so marks always index the current rows.
 * apply hands each open row to RentAdjustment::applyOne, which reads the lease again in its own
 * transaction, and writes the reread row back into the list so grid, summary and letter show the
 * outcome; applyAll collects the open rows and goes through apply.
 */
#include "adjustments/ReajusteList.h"

#include <algorithm>

namespace zorva {

bool ReajusteList::load(Database& db, const QDate& month)
{
    // Marks are row positions, so they are cleared before the rows change.
    m_marked.clear();
    m_list = RentAdjustment::monthList(db, month);
    return m_list.ok;
}

QString ReajusteList::summary() const
{
    // Applied is tested first because an applied row also has adjustable cleared; rows refused
    // during apply are counted in not_.
    int applied = 0, open = 0, not_ = 0;
    for (const auto& r : m_list.rows) {
        if (r.applied)
            ++applied;
        else if (r.adjustable)
            ++open;
        else
            ++not_;
    }
    QString s = QStringLiteral("%1 locação(ões) com aniversário em %2: %3 a reajustar, %4 sem reajuste")
                    .arg(m_list.rows.size())
                    .arg(PriceIndex::monthText(m_list.month))
                    .arg(open)
                    .arg(not_);
    if (applied > 0)
        s += QStringLiteral(", %1 reajustada(s) agora").arg(applied);
    return s;
}

void ReajusteList::toggleMark(int row)
{
    if (row < 0 || row >= rows())
        return;
    // remove returns false when the row was not marked, so one call both unmarks and marks.
    if (!m_marked.remove(row))
        m_marked.insert(row);
}

QList<int> ReajusteList::marked() const
{
    // QSet has no order; sorting gives the rows top to bottom, e.g. {5, 1, 3} becomes 1, 3, 5.
    QList<int> out(m_marked.cbegin(), m_marked.cend());
    std::sort(out.begin(), out.end());
    return out;
}

QString ReajusteList::Outcome::message() const
{
    QString s = QStringLiteral("%1 locação(ões) reajustada(s).").arg(applied);
    if (refused > 0)
        s += QStringLiteral(" %1 locação(ões) não reajustada(s).").arg(refused);
    if (failed > 0)
        s += QStringLiteral(" %1 falha(s) na gravação - nada foi gravado nessas locações, tente de novo.").arg(failed);
    if (!problems.isEmpty())
        s += QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
    return s;
}

ReajusteList::Outcome ReajusteList::apply(Database& db, const QList<int>& rows)
{
    Outcome o;
    for (int i : rows) {
        // Out-of-range and already applied rows are skipped without being counted.
        if (i < 0 || i >= this->rows())
            continue;
        RentAdjustment::Row& r = m_list.rows[i];
        if (r.applied)
            continue;
        if (!r.adjustable) {
            ++o.refused;
            o.problems << QStringLiteral("%1: %2").arg(r.endereco, r.reason);
            continue;
        }
        const RentAdjustment::Result res = RentAdjustment::applyOne(db, r.cdImovel, r.sqLocacao, m_list.month);
        switch (res.outcome) {
        case RentAdjustment::Outcome::Applied:
            r = res.row;
            r.adjustable = false; // done: not offered again
            m_marked.remove(i);
            ++o.applied;
            break;
        case RentAdjustment::Outcome::NotAdjustable:
            // The reread row replaces the listed one only when the lease was found again; either
            // way the row stops being offered.
            if (res.row.cdImovel)
                r = res.row;
            r.adjustable = false;
            r.reason = res.message;
            ++o.refused;
            o.problems << QStringLiteral("%1: %2").arg(r.endereco, res.message);
            break;
        case RentAdjustment::Outcome::Failed:
            // A failed write leaves the row adjustable and marked, so it can be tried again.
            ++o.failed;
            o.problems << QStringLiteral("%1: %2").arg(r.endereco, res.message);
            break;
        }
    }
    return o;
}

ReajusteList::Outcome ReajusteList::applyAll(Database& db)
{
    QList<int> rows;
    for (int i = 0; i < this->rows(); ++i)
        if (m_list.rows[i].adjustable && !m_list.rows[i].applied)
            rows << i;
    return apply(db, rows);
}

bool ReajusteList::hasLetter(int row) const
{
    // Only rows with a new rent, open or applied, have a letter.
    return row >= 0 && row < rows() && (m_list.rows[row].adjustable || m_list.rows[row].applied);
}

ContractRecord ReajusteList::letter(Database& db, int row, const QDate& today) const
{
    return hasLetter(row) ? RentAdjustment::letterRecord(db, m_list.rows[row], today) : ContractRecord();
}

} // namespace zorva
