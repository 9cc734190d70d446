#pragma once
// A list read a page at a time. The statement without its ORDER BY and the
// order it is shown in (ending with the row's key, so that every row has one
// place) are kept apart: a page is the statement with the order, LIMIT and
// OFFSET; a sort asks the engine again with a new order instead of sorting
// rows in memory; the count and any total are their own aggregate
// statements. A screen's grid reads the pages as it draws rows
// (GridWidget::setSource), so a list of 100,000 rows shows its first
// screenful after reading one page.
#include "common/GridWidget.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

namespace zorva {

class Database;

// One term of an ORDER BY.
struct OrderTerm {
    QString expr;          // a column or expression of the statement
    bool desc = false;
    bool folded = false;   // text compared without case, as a re-sort in memory did
    bool nullable = true;  // nulls first ascending, last descending, on both engines
};

// A list button's sort text, "column direction" as SortState gives it.
struct SortText {
    QString column;
    bool desc = false;
    static SortText parse(const QString& text);
};

class PagedQuery {
public:
    PagedQuery() = default;
    // `select`: the whole statement but its ORDER BY; `order`: how its rows
    // are shown, the last terms being the row's key.
    PagedQuery(Sql select, QVector<OrderTerm> order) : m_select(std::move(select)), m_order(std::move(order)) {}

    // Columns read for the rows of a page only, once the page is cut: a
    // long list then sorts narrow rows (its keys and what its order needs)
    // instead of every looked-up name and address. `columns` is the select
    // list over the page's rows, named K, and `joins` the joins from K; the
    // order terms name the page's columns by their output names (the part
    // after any table alias: "A.cd_Imovel" is K.cd_Imovel).
    void setLookups(const QString& columns, const QString& joins)
    {
        m_lookupColumns = columns;
        m_lookupJoins = joins;
    }

    bool isEmpty() const { return m_select.isEmpty(); }
    const Sql& select() const { return m_select; }
    const QVector<OrderTerm>& order() const { return m_order; }
    // A stable re-sort: `term` first, then the order so far (without the
    // terms on the same expression), so rows that tie keep the order they
    // were shown in, as before the sort.
    void sortBy(const OrderTerm& term);

    // The ORDER BY clause (with its keywords) for the engine; `outer`: over
    // the page's rows K, when there are lookups.
    QString orderBy(bool postgres, bool outer = false) const;
    // Every row, in order: what a printout or an export reads.
    Sql statement(bool postgres) const;
    // Rows [offset, offset + limit) in order.
    Sql page(bool postgres, int offset, int limit) const;
    // The same order turned round (the key last still tells every row
    // apart, so it is exactly the list read from its end).
    PagedQuery reversed() const;
    // The number of rows of the statement, counted by the engine.
    Sql countStatement() const;

private:
    // `inner` with the lookups around it.
    Sql withLookups(const Sql& inner, bool postgres) const;

    Sql m_select;
    QVector<OrderTerm> m_order;
    QString m_lookupColumns;
    QString m_lookupJoins;
};

// The rows of a paged query as a grid reads them: the texts of each row come
// from `format` (the record set positioned on the row), for the rows asked
// for only. Rows are read a page (GridModel::kPageRows) at a time, the page
// that holds the rows asked for; reading one row after another (a printout, a
// scroll to the end) reads ahead in pages that double, so that reading every
// row costs a few statements, not one per page.
class PagedRows : public GridRowSource {
public:
    using Format = std::function<QStringList(const RecordSet&)>;

    // `count`: the statement that counts the rows (empty: counted from the
    // query itself).
    PagedRows(Database* db, PagedQuery query, Format format, Sql count = Sql());

    int count() override;
    // The count when the caller has it already (read with a total), or the
    // rows known so far while the count is still to come.
    void setCount(int rows) { m_rows = rows; }
    // Reads the first `n` rows ahead (the grid's first page then costs no
    // further statement) and returns how many there were, -1 on an error.
    // Fewer than `n` is the whole list: it is then counted.
    int readFirst(int n);
    bool fetch(int first, int n, std::vector<QStringList>& out) override;
    QString error() const override { return m_error; }
    // Statements run so far (counted for tests of the reading pattern).
    int statementsRun() const { return m_statements; }

private:
    void forgetRead();

    Database* m_db;
    PagedQuery m_query;
    Format m_format;
    Sql m_count;
    int m_rows = -2; // not counted yet
    QString m_error;
    int m_statements = 0;
    // The rows of the last read, from list row m_readFirst on (turned round
    // when read from the end); a row becomes texts only when it is handed over.
    RecordSet m_read;
    int m_readFirst = 0;
    bool m_readReversed = false;
    int m_nextChunk = 0;
};

} // namespace zorva
