#pragma once
// The properties to rent, to sell, or matching a purchase interest: the
// statement of each mode, the grid's columns and texts, the re-sorts and the
// printed list's parameters. No widgets: the screen frmConsImovel shows what
// this class reads.
#include "common/ListLayout.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "sales/InterestMatch.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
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

    // The statement of a mode; `criteria` matter only when matching.
    static Sql statement(Mode m, const InterestMatch::Criteria& criteria, bool postgres);

    // Grid layout: titles of row 0, widths in twips and alignments.
    static QStringList titles(Mode m);
    static QVector<int> widths(Mode m);
    static QVector<Qt::Alignment> alignments();
    static ListParams printParams(Mode m) { return listParams(ListKind::PropertiesToRentOrSell, saleLayout(m)); }

    // Opens the list. False (with error()) when the statement failed.
    bool load(Database& db, Mode m, const InterestMatch::Criteria& criteria = {});
    // An empty list in a mode.
    void clear(Mode m)
    {
        m_mode = m;
        m_rs = RecordSet();
        m_dropped.clear();
    }
    QString error() const { return m_rs.error(); }
    Mode mode() const { return m_mode; }
    // Properties listed (those dropped after a lease excluded).
    int count() const;
    bool isEmpty() const { return count() == 0; }
    // Re-sorts by "column direction" ("de_Logradouro asc"...).
    bool sort(const QString& order) { return m_rs.sort(order); }
    // A leased property leaves the list shown.
    void drop(int cdImovel) { m_dropped.insert(cdImovel); }

    // The grid's data texts, column by column (kCols columns, one text per
    // property in the current order).
    std::vector<QStringList> columns() const;
    // The same as rows of texts, row 0 the titles, for printing without a grid.
    TableSource table() const;

    // "##,###0.00 " of rent / (1 - bonus / 100); empty when the rent is empty
    // or the bonus leaves no contract rent (100 or more).
    static QString contractRent(const QVariant& rent, const QVariant& bonus);
    // An amount as "#,##0.00" shows it ("1.234,50").
    static QString formatAmount(double v);

private:
    RecordSet m_rs;
    Mode m_mode = Mode::Rent;
    QSet<int> m_dropped;
};

} // namespace zorva
