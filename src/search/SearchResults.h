#pragma once
// The list of properties a search found (for rent): the rows the results
// grid shows, their sorts, and the statement that replaces the list after a
// property was changed.
#include "common/ListLayout.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace zorva {

class Database;

class SearchResults {
public:
    // Opens the statement; false when the database refused it.
    bool load(Database& db, const Sql& sql);
    bool isEmpty() const { return m_cols[0].isEmpty(); }
    int count() const { return int(m_cols[0].size()); }
    // Sorts by "column direction" ("qt_Quarto desc") and rebuilds the rows.
    void sort(const QString& order);

    // Grid texts, one QStringList per column: code, address, district,
    // rooms, contract rent, rent with the bonus. Seasonal properties and
    // properties for sale are not listed here.
    const std::vector<QStringList>& columns() const { return m_cols; }
    static QStringList titles();
    static const QVector<int>& widthsTwips();

    // The contract rent: the rent with the bonus deducted divided by one less
    // the bonus rate; empty when the rate leaves no contract rent (100 or more).
    static QString contractRent(double rentWithBonus, double bonusRate);
    // Every available property without a running lease.
    static Sql availableSql();

    // The list as the screen shows it, read a page at a time: open() counts
    // the properties `sql` finds (those the list shows); the grid reads the
    // rows through pagedRows(), by code, or in the order sortPaged() set
    // ("column direction").
    bool open(Database& db, const Sql& sql);
    int pagedCount() const { return m_pagedCount; }
    void sortPaged(const QString& order);
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    // The rows of `sql` the list shows, by code.
    static PagedQuery pagedQuery(const Sql& sql);

private:
    void rebuild();
    PagedQuery m_query;
    int m_pagedCount = 0;
    RecordSet m_set;
    std::vector<QStringList> m_cols = std::vector<QStringList>(6);
};

} // namespace zorva
