#pragma once
// The properties to rent, to sell, or matching a purchase interest: the
// statement of each mode, the grid's columns and texts, the re-sorts and the
// printed list's parameters. No widgets: the screen frmConsImovel shows what
// this class reads.
#include "common/ListLayout.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "sales/InterestMatch.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace zorva {

class Database;

class PropertyListStore {
public:
    enum class Mode {
        Rent,     // available, purpose 1 or 3, not leased
        Sale,     // purpose 4, in code order
        Matching, // purpose 4 matching a purchase interest
    };
    static constexpr int kCols = 6;

    static Mode modeFor(bool venda, bool intCompra);
    // Sale and matching modes share the sale layout.
    static bool saleLayout(Mode m) { return m != Mode::Rent; }
    static QString caption(Mode m);
    static QString goCaption(Mode m);
    static QString goHint(Mode m);
    static QString valueHint(Mode m);

    // The statement of a mode, every row in code order; `criteria` matter
    // only when matching.
    static Sql statement(Mode m, const InterestMatch::Criteria& criteria, bool postgres);
    // The same read a page at a time, less the properties in `dropped`.
    static PagedQuery pagedQuery(Mode m, const InterestMatch::Criteria& criteria, bool postgres,
                                 const QSet<int>& dropped = {});

    // Grid layout: titles of row 0, widths in twips and alignments.
    static QStringList titles(Mode m);
    static QVector<int> widths(Mode m);
    static QVector<Qt::Alignment> alignments();
    static ListParams printParams(Mode m) { return listParams(ListKind::PropertiesToRentOrSell, saleLayout(m)); }

    // Reads the whole list (printing without a grid). False (with error())
    // when the statement failed.
    bool load(Database& db, Mode m, const InterestMatch::Criteria& criteria = {});
    // The list as the screen shows it: open() sets the mode and the
    // statement, and the grid reads the rows through pagedRows(), a page at a
    // time, in the order sortPaged() set.
    void open(Mode m, const InterestMatch::Criteria& criteria, bool postgres);
    std::shared_ptr<PagedRows> pagedRows(Database& db) const;
    // Re-sorts by "column direction" ("de_Logradouro asc"...): a stable sort,
    // rows that tie keep the order they were shown in.
    void sortPaged(const QString& order);
    // An empty list in a mode.
    void clear(Mode m)
    {
        m_mode = m;
        m_rs = RecordSet();
        m_query = PagedQuery();
        m_dropped.clear();
    }
    QString error() const { return m_rs.error(); }
    Mode mode() const { return m_mode; }
    bool isOpen() const { return !m_query.isEmpty(); }
    // Properties read by load() (those dropped after a lease excluded).
    int count() const;
    bool isEmpty() const { return count() == 0; }
    // A leased or sold property leaves the list shown.
    void drop(int cdImovel);

    // The grid's data texts of load()'s rows, column by column (kCols
    // columns, one text per property in the current order).
    std::vector<QStringList> columns() const;
    // The same as rows of texts, row 0 the titles, for printing without a grid.
    TableSource table() const;
    // The texts of the row `rs` stands on, in a mode's layout.
    static QStringList rowTexts(const RecordSet& rs, bool sale);

    // "##,###0.00 " of rent / (1 - bonus / 100); empty when the rent is empty
    // or the bonus leaves no contract rent (100 or more).
    static QString contractRent(const QVariant& rent, const QVariant& bonus);
    // An amount as "#,##0.00" shows it ("1.234,50").
    static QString formatAmount(double v);

private:
    RecordSet m_rs;
    Mode m_mode = Mode::Rent;
    QSet<int> m_dropped;
    PagedQuery m_query;
    InterestMatch::Criteria m_criteria;
    bool m_postgres = false;
};

} // namespace zorva
