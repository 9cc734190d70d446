/*
 * Lists the payments tenants made between two typed dates, filtered to rent payments, other
 * charges or both. Dates are checked by checkPeriod before use. load() reads every row into m_rs
 * for grid() and total(). open() instead takes COUNT and SUM in one statement and keeps a
 * PagedQuery that pagedRows() hands to the grid. m_paged records which of the two ran last, and
 * count(), total() and error() answer from that mode.
 */
#include "reports/PgtoPeriodoStore.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "data/Database.h"

namespace zorva {

PgtoPeriodoStore::Period PgtoPeriodoStore::checkPeriod(const QString& startText, const QString& endText)
{
    Period p;
    const auto start = parseTypedDate(startText);
    // The checks run in order: start, then end, then their order. The first failure returns with
    // its message and the box to focus.
    if (!start) {
        p.message = kMsgInicio;
        p.focusBox = 1;
        return p;
    }
    const auto end = parseTypedDate(endText);
    if (!end) {
        p.message = kMsgFim;
        p.focusBox = 2;
        return p;
    }
    // Example: a start of the 10th and an end of the 9th fail with kMsgOrdem and focus box 2.
    // Equal dates pass, since only a strictly earlier end fails.
    if (*end < *start) {
        p.message = kMsgOrdem;
        p.focusBox = 2;
        return p;
    }
    p.ok = true;
    p.start = *start;
    p.end = *end;
    return p;
}

Sql PgtoPeriodoStore::sql(const QDate& start, const QDate& end, int kind)
{
    Sql s("SELECT A.cd_Imovel AS cd_Imovel, A.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
          " A.dt_Vencimento AS dt_Vencimento, A.vl_aluguelInq AS vl_aluguelInq, C.nm_Cliente AS nm_Cliente"
          " FROM ALUGUEL A"
          " JOIN LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
          " LEFT JOIN CLIENTE C ON C.cd_Cliente = B.cd_Inquilino"
          " WHERE A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq <= ?",
          {start, end});
    if (kind == Aluguel)
        s.add(QStringLiteral(" AND A.cd_Pagtoinq < 3"));
    else if (kind == Diversos)
        s.add(QStringLiteral(" AND A.cd_Pagtoinq = 3"));
    // Oldest payment first, then property, lease and payment number so ties keep a fixed order.
    s.add(QStringLiteral(" ORDER BY A.dt_DataPgtoRealInq, A.cd_Imovel, A.sq_Locacao, A.sq_Pagto"));
    return s;
}

QString PgtoPeriodoStore::periodLine(const QString& startText, const QString& endText)
{
    // The dates are joined by "a" with two spaces on each side, as typed, without reformatting.
    return QStringLiteral("Período de ") + startText + QStringLiteral("  a  ") + endText;
}

bool PgtoPeriodoStore::load(Database& db, const QDate& start, const QDate& end, int kind)
{
    // Loading switches count() and total() back to the record set.
    m_paged = false;
    m_rs = db.query(sql(start, end, kind));
    return m_rs.isValid();
}

ListGrid PgtoPeriodoStore::grid() const
{
    ListGrid g;
    // Six columns: the first and last are one twip wide, and the last is always filled with an
    // empty text.
    g.setColumns({QString(), QStringLiteral("Dt.Recbto"), QStringLiteral("Inquilino"), QStringLiteral("Dt.Vencto"),
                  QStringLiteral("Valor"), QString()},
                 {1, 1100, 3930, 1100, 1800, 1},
                 {{}, Qt::AlignCenter, {}, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter});
    // A failed load still gives the titles and widths, with no rows.
    if (!m_rs.isValid())
        return g;
    const int im = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int dt = m_rs.fieldIndex(QStringLiteral("dt_DataPgtoRealInq"));
    const int venc = m_rs.fieldIndex(QStringLiteral("dt_Vencimento"));
    const int vl = m_rs.fieldIndex(QStringLiteral("vl_aluguelInq"));
    const int nome = m_rs.fieldIndex(QStringLiteral("nm_Cliente"));
    for (int r = 0; r < m_rs.recordCount(); ++r) {
        // An empty amount gives an empty cell instead of a formatted zero.
        const QVariant valor = m_rs.valueAt(r, vl);
        g.appendRow({m_rs.valueAt(r, im).toString(), formatDate(variantDate(m_rs.valueAt(r, dt))),
                     m_rs.valueAt(r, nome).toString(), formatDate(variantDate(m_rs.valueAt(r, venc))),
                     valor.isNull() ? QString() : formatNumber(Money::fromVariant(valor), QStringLiteral("###,##0.00 ")),
                     QString()});
    }
    return g;
}

Money PgtoPeriodoStore::total() const
{
    // In paged mode m_rs is empty, so the SUM from open() is returned.
    if (m_paged)
        return m_pagedTotal;
    Money sum;
    const int vl = m_rs.fieldIndex(QStringLiteral("vl_aluguelInq"));
    for (int r = 0; r < m_rs.recordCount(); ++r)
        sum += Money::fromVariant(m_rs.valueAt(r, vl));
    return sum;
}

// There is no special text for an empty list: the total is formatted whatever count() is.
QString PgtoPeriodoStore::totalText() const { return formatNumber(total(), QStringLiteral(" ###,##0.00")); }

namespace {

Sql periodoFromWhere(const QDate& start, const QDate& end, int kind)
{
    // The filter is shared by the totals and the page query, with start and end bound in that
    // order. It has no client join, which the totals do not need.
    Sql s(" FROM ALUGUEL A"
          " JOIN LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
          " WHERE A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq <= ?",
          {start, end});
    if (kind == PgtoPeriodoStore::Aluguel)
        s.add(QStringLiteral(" AND A.cd_Pagtoinq < 3"));
    else if (kind == PgtoPeriodoStore::Diversos)
        s.add(QStringLiteral(" AND A.cd_Pagtoinq = 3"));
    return s;
}

} // namespace

PagedQuery PgtoPeriodoStore::pagedQuery(const QDate& start, const QDate& end, int kind)
{
    const Sql where = periodoFromWhere(start, end, kind);
    // The tenant is joined on the left after the filter, as in sql().
    QString text = where.text;
    // QString::replace changes every " WHERE ", so the join is added once only while the text
    // holds a single " WHERE "; the kind filters begin with " AND ".
    text.replace(QStringLiteral(" WHERE "), QStringLiteral(" LEFT JOIN CLIENTE C ON C.cd_Cliente = B.cd_Inquilino WHERE "));
    // The inserted join has no placeholders, so the filter's binds still line up with its "?"
    // marks.
    Sql s(QStringLiteral("SELECT A.cd_Imovel AS cd_Imovel, A.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
                         " A.dt_Vencimento AS dt_Vencimento, A.vl_aluguelInq AS vl_aluguelInq, C.nm_Cliente AS nm_Cliente")
              + text,
          where.binds);
    // Ascending payment date with the same tie order as sql().
    return PagedQuery(s, {{QStringLiteral("A.dt_DataPgtoRealInq"), false, false, false},
                          {QStringLiteral("A.cd_Imovel"), false, false, false},
                          {QStringLiteral("A.sq_Locacao"), false, false, false},
                          {QStringLiteral("A.sq_Pagto"), false, false, false}});
}

Sql PgtoPeriodoStore::totalsSql(const QDate& start, const QDate& end, int kind)
{
    Sql s = periodoFromWhere(start, end, kind);
    // Only the select list is prepended; the filter's text and binds stay as they are.
    s.text.prepend(QStringLiteral("SELECT COUNT(*), SUM(A.vl_aluguelInq)"));
    return s;
}

bool PgtoPeriodoStore::open(Database& db, const QDate& start, const QDate& end, int kind)
{
    m_rs = RecordSet();
    m_paged = true;
    m_pagedCount = 0;
    m_pagedTotal = Money{};
    m_error.clear();
    m_query = pagedQuery(start, end, kind);
    // One aggregate statement gives both the row count and the sum; anything other than exactly
    // one row is a failure.
    const RecordSet t = db.query(totalsSql(start, end, kind));
    if (!t.isValid() || t.recordCount() != 1) {
        m_error = t.error().isEmpty() ? db.lastError() : t.error();
        return false;
    }
    m_pagedCount = t.valueAt(0, 0).toInt();
    m_pagedTotal = Money::fromVariant(t.valueAt(0, 1));
    return true;
}

std::shared_ptr<PagedRows> PgtoPeriodoStore::pagedRows(Database& db) const
{
    // Builds the same six texts in the same order as grid(), so both modes show identical rows.
    auto format = [](const RecordSet& rs) {
        const QVariant valor = rs.value(QStringLiteral("vl_aluguelInq"));
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_DataPgtoRealInq")))),
                           rs.value(QStringLiteral("nm_Cliente")).toString(),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_Vencimento")))),
                           valor.isNull() ? QString() : formatNumber(Money::fromVariant(valor), QStringLiteral("###,##0.00 ")),
                           QString()};
    };
    auto rows = std::make_shared<PagedRows>(&db, m_query, format);
    // The count from open() is preset so the grid does not count the rows again.
    rows->setCount(m_pagedCount);
    return rows;
}

} // namespace zorva
