/*
 * Builds and formats the lists of properties to rent, to sell or matching a purchase interest.
 * Each mode gets one statement from pagedQuery(). The grid reads it a page at a time after open(),
 * while load() runs it whole into m_rs for printing. open() keeps the mode, criteria and engine so
 * that drop() can rebuild the paged statement without the dropped codes, and columns() filters
 * load()'s rows by the same set. rowTexts() is the one place a row becomes grid texts, shared by
 * the paged rows and by columns().
 */
#include "search/PropertyListStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <algorithm>
#include <cmath>

namespace zorva {

PropertyListStore::Mode PropertyListStore::modeFor(bool venda, bool intCompra)
{
    if (intCompra)
        return Mode::Matching;
    return venda ? Mode::Sale : Mode::Rent;
}

QString PropertyListStore::caption(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Imóveis para vender") : QStringLiteral("Imóveis para Locar");
}

QString PropertyListStore::goCaption(Mode m)
{
    return saleLayout(m) ? QStringLiteral("&Vender") : QStringLiteral("&Locar");
}

QString PropertyListStore::goHint(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Para registrar os dados da venda")
                         : QStringLiteral("Para registrar os dados da locação");
}

QString PropertyListStore::valueHint(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Classifica os imóveis pelo valor de venda")
                         : QStringLiteral("Classifica os imóveis pelo valor do aluguel");
}

namespace {

// "1.234,50": what formatNumber gives for "##,###0.00" and "#,##0.00", built
// without parsing the pattern for each of the thousands of rows.
QString amount(double v)
{
    // Infinite, NaN or very large amounts go through the general formatter; the path below only
    // handles sizes its integer units and digit buffer hold.
    if (!std::isfinite(v) || std::fabs(v) >= 9e14)
        return formatNumber(v, QStringLiteral("#,##0.00"));
    const int64_t units = Money::fromDouble(v).units();
    const bool negative = units < 0;
    // The two digits after the comma come from the units divided by 100, so adding 50 first rounds
    // half up to whole cents. Digits are then written from the end of the buffer backwards.
    uint64_t cents = (uint64_t(negative ? -units : units) + 50) / 100;
    char buf[40];
    int p = int(sizeof buf);
    // Taken before cents is cut to its integer part, so an amount that rounds to zero cents gets
    // no minus sign (-0.001 shows as "0,00").
    const bool zero = cents == 0;
    buf[--p] = char('0' + cents % 10);
    buf[--p] = char('0' + cents / 10 % 10);
    buf[--p] = ',';
    cents /= 100;
    int digits = 0;
    // Groups the integer part in threes from the right. With 1234.50 the loop writes 4, 3 and 2,
    // then a dot before the 1, giving "1.234,50"; the do-while still writes a lone 0 for amounts
    // under one.
    do {
        if (digits && digits % 3 == 0)
            buf[--p] = '.';
        buf[--p] = char('0' + cents % 10);
        cents /= 10;
        ++digits;
    } while (cents);
    if (negative && !zero)
        buf[--p] = '-';
    return QString::fromLatin1(buf + p, qsizetype(sizeof buf) - p);
}

// The columns the list shows and sorts by: reading the whole row of a large
// register would cost more than the list itself.
const QString kColumns =
    QStringLiteral("cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, qt_Quarto, vl_Imovel, tx_Bonific");
} // namespace

PagedQuery PropertyListStore::pagedQuery(Mode m, const InterestMatch::Criteria& criteria, bool postgres,
                                         const QSet<int>& dropped)
{
    Sql s;
    switch (m) {
    // For rent, only the available properties (bound true) of purpose 1 or 3 with no running
    // lease; Schema supplies the lease condition in each engine's spelling.
    case Mode::Rent:
        // Each property's running lease is looked up by its key (28 s on a
        // large register when SQLite read every running lease for each
        // property).
        s = Sql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM IMOVEL"
                                                                      " WHERE cd_SitImovel = ?"
                                                                      " AND (tp_Finalidade = 1 OR tp_Finalidade = 3)"
                                                                      " AND NOT EXISTS (SELECT 1 FROM LOCACAO L"
                                                                      " WHERE L.cd_Imovel = IMOVEL.cd_Imovel AND ")
                    + Schema::notVacatedByKey(QStringLiteral("L."), postgres) + QLatin1Char(')'),
                {true});
        break;
    case Mode::Sale:
        s = Sql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM IMOVEL WHERE tp_Finalidade = 4"));
        break;
    case Mode::Matching:
        s = InterestMatch::unorderedStatement(criteria, postgres);
        break;
    }
    // Dropped codes are excluded in the statement itself, so the paged count and pages agree with
    // what the grid shows.
    if (!dropped.isEmpty()) {
        const Sql out = notIn(QStringLiteral("cd_Imovel"), dropped.values());
        s.add(QStringLiteral(" AND ") + out.text, out.binds);
    }
    // By code, so that both engines list alike.
    return PagedQuery(s, {{QStringLiteral("cd_Imovel"), false, false, false}});
}

Sql PropertyListStore::statement(Mode m, const InterestMatch::Criteria& criteria, bool postgres)
{
    return pagedQuery(m, criteria, postgres).statement(postgres);
}

QStringList PropertyListStore::titles(Mode m)
{
    const bool sale = saleLayout(m);
    return {QString(),
            QStringLiteral("Endereço"),
            QStringLiteral("Bairro"),
            QStringLiteral("Qts."),
            sale ? QStringLiteral("Vl Imóvel") : QStringLiteral("$ Contrato"),
            sale ? QString() : QStringLiteral("$ c/bônus")};
}

QVector<int> PropertyListStore::widths(Mode m)
{
    const bool sale = saleLayout(m);
    // In the sale layout the address takes the 1055 twips of the unused bonus column (4202 + 1055
    // = 5257), and that column shrinks to 1.
    return {1, sale ? 5257 : 4202, 1852, 400, 1055, sale ? 1 : 1055};
}

QVector<Qt::Alignment> PropertyListStore::alignments()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {Qt::Alignment(), Qt::AlignLeft | Qt::AlignVCenter, Qt::Alignment(), Qt::AlignCenter, right, right};
}

bool PropertyListStore::load(Database& db, Mode m, const InterestMatch::Criteria& criteria)
{
    // m_query is left as it was; count(), columns() and table() work from m_rs.
    m_mode = m;
    m_dropped.clear();
    m_rs = db.query(statement(m, criteria, db.isPostgres()));
    return m_rs.isValid();
}

void PropertyListStore::open(Mode m, const InterestMatch::Criteria& criteria, bool postgres)
{
    m_mode = m;
    m_criteria = criteria;
    m_postgres = postgres;
    m_dropped.clear();
    // No rows are read here. The empty m_rs keeps count() at 0 for the paged list, and the
    // criteria and engine are kept for drop().
    m_rs = RecordSet();
    m_query = pagedQuery(m, criteria, postgres);
}

void PropertyListStore::sortPaged(const QString& order)
{
    // Only the street name compares as text; the other columns sort by value.
    const SortText t = SortText::parse(order);
    // Texts without regard to case, as the list always compared them.
    m_query.sortBy({t.column, t.desc, t.column == QLatin1String("de_Logradouro"), true});
}

void PropertyListStore::drop(int cdImovel)
{
    // The code is kept even for a loaded list, since columns() filters by it.
    m_dropped.insert(cdImovel);
    // m_query.order() carries the current sort into the rebuilt query, so dropping a property does
    // not reset the user's order.
    if (!m_query.isEmpty())
        m_query = PagedQuery(pagedQuery(m_mode, m_criteria, m_postgres, m_dropped).select(), m_query.order());
}

std::shared_ptr<PagedRows> PropertyListStore::pagedRows(Database& db) const
{
    const bool sale = saleLayout(m_mode);
    return std::make_shared<PagedRows>(&db, m_query, [sale](const RecordSet& rs) { return rowTexts(rs, sale); });
}

int PropertyListStore::count() const
{
    // With drops, counting walks every row through columns(), since m_rs still holds the dropped
    // ones.
    if (m_dropped.isEmpty())
        return m_rs.recordCount();
    return int(columns().front().size());
}

QString PropertyListStore::formatAmount(double v) { return amount(v); }

QString PropertyListStore::contractRent(const QVariant& rent, const QVariant& bonus)
{
    // With rent 900 and bonus 10, 900 / 0.9 gives "1.000,00 ". A null bonus counts as 0, and the
    // trailing space matches the other right-aligned amounts.
    if (rent.isNull() || rent.toString().trimmed().isEmpty())
        return {};
    const double b = bonus.isNull() ? 0.0 : bonus.toDouble();
    if (b >= 100)
        return {};
    return amount(rent.toDouble() / (1.0 - b / 100.0)) + QLatin1Char(' ');
}

QStringList PropertyListStore::rowTexts(const RecordSet& rs, bool sale)
{
    const QString blank(QLatin1Char(' '));
    const QVariant value = rs.value(QStringLiteral("vl_Imovel"));
    QStringList row{rs.value(QStringLiteral("cd_Imovel")).toString(),
                    rs.value(QStringLiteral("de_Logradouro")).toString() + blank
                        + rs.value(QStringLiteral("nu_Logradouro")).toString(),
                    rs.value(QStringLiteral("de_Bairro")).toString(), rs.value(QStringLiteral("qt_Quarto")).toString()};
    // The sale layout has no bonus, so its last column is left empty and every row still has kCols
    // texts for columns() to read.
    if (sale)
        row << (value.isNull() ? QString() : amount(value.toDouble())) << QString();
    else
        row << contractRent(value, rs.value(QStringLiteral("tx_Bonific")))
            << (value.isNull() ? QString() : amount(value.toDouble()) + blank);
    return row;
}

std::vector<QStringList> PropertyListStore::columns() const
{
    std::vector<QStringList> cols(kCols);
    if (!m_rs.isValid())
        return cols;
    RecordSet rs = m_rs;
    const bool sale = saleLayout(m_mode);
    // Starts from the first row, whatever row the set stood on.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!m_dropped.isEmpty() && m_dropped.contains(rs.value(QStringLiteral("cd_Imovel")).toInt()))
            continue;
        const QStringList row = rowTexts(rs, sale);
        for (int c = 0; c < kCols; ++c)
            cols[size_t(c)] << row.at(c);
    }
    return cols;
}

TableSource PropertyListStore::table() const { return TableSource::fromColumns(titles(m_mode), columns()); }

} // namespace zorva
