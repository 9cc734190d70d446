/*
 * Lists payments that tenants made but that were not yet passed to the owner, in the current
 * version of each lease. There are two modes, and m_paged says which one is active. load() reads
 * every row into m_rs for grid() and sort(). open() runs a single COUNT/SUM statement and keeps a
 * PagedQuery that pagedRows() hands to the grid. count(), total() and error() answer from
 * whichever mode ran last, since load() and open() each reset m_paged.
 */
#include "reports/PgtoNaoRepasStore.h"

#include "common/Formats.h"
#include "data/Database.h"

namespace zorva {

Sql PgtoNaoRepasStore::sql()
{
    // The owner's date is empty and the tenant's is set. The newest payment comes first, and ties
    // are ordered by property, lease and payment number so the order stays fixed.
    return Sql("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, A.sq_Pagto AS sq_Pagto,"
               " A.cd_Pagtoinq AS cd_Pagtoinq, A.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
               " A.vl_aluguelInq AS vl_aluguelInq, C.nm_Cliente AS nm_Inquilino, D.nm_Cliente AS nm_Proprietario"
               " FROM ALUGUEL A"
               " JOIN LOCACAO E ON E.cd_Imovel = A.cd_Imovel AND E.sq_Locacao = A.sq_Locacao"
               " LEFT JOIN CLIENTE C ON C.cd_Cliente = E.cd_Inquilino"
               " LEFT JOIN CLIENTE D ON D.cd_Cliente = E.cd_Prop"
               " WHERE A.dt_DataPgtoRealProp IS NULL AND A.dt_DataPgtoRealInq IS NOT NULL AND "
               + currentVersionCondition(QStringLiteral("A"))
               + " ORDER BY A.dt_DataPgtoRealInq DESC, A.cd_Imovel, A.sq_Locacao, A.sq_Pagto");
}

bool PgtoNaoRepasStore::load(Database& db)
{
    m_paged = false;
    m_rs = db.query(sql());
    return m_rs.isValid();
}

void PgtoNaoRepasStore::sort(const QString& column, const QString& direction)
{
    // The record set is sorted with a single "column direction" text, for example "nm_Inquilino
    // DESC". The paged mode sorts through sortPaged instead.
    m_rs.sort(column + QLatin1Char(' ') + direction);
}

ListGrid PgtoNaoRepasStore::grid() const
{
    ListGrid g;
    const Qt::Alignment centre = Qt::AlignCenter;
    // Eight columns: those one twip wide carry keys the screen reads without showing them. Only
    // five alignments are given, so the hidden trailing columns get none.
    g.setColumns({QString(), QStringLiteral("Dt.Recbto"), QStringLiteral("Inquilino"), QStringLiteral("    Valor"),
                  QStringLiteral("Proprietário"), QString(), QString(), QString()},
                 {1, 1050, 3200, 1400, 3200, 1, 1, 1},
                 {{}, centre, {}, centre, Qt::AlignLeft | Qt::AlignVCenter});
    // A failed load still yields the titles and widths, with no rows.
    if (!m_rs.isValid())
        return g;
    // Field positions are looked up once by name, not for every row.
    const int im = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int sq = m_rs.fieldIndex(QStringLiteral("sq_Locacao"));
    const int pg = m_rs.fieldIndex(QStringLiteral("sq_Pagto"));
    const int cod = m_rs.fieldIndex(QStringLiteral("cd_Pagtoinq"));
    const int dt = m_rs.fieldIndex(QStringLiteral("dt_DataPgtoRealInq"));
    const int vl = m_rs.fieldIndex(QStringLiteral("vl_aluguelInq"));
    const int inq = m_rs.fieldIndex(QStringLiteral("nm_Inquilino"));
    const int prop = m_rs.fieldIndex(QStringLiteral("nm_Proprietario"));
    for (int r = 0; r < m_rs.recordCount(); ++r) {
        // An empty amount gives an empty cell rather than a formatted zero.
        const QVariant valor = m_rs.valueAt(r, vl);
        g.appendRow({m_rs.valueAt(r, im).toString(), formatDate(variantDate(m_rs.valueAt(r, dt))),
                     m_rs.valueAt(r, inq).toString(),
                     valor.isNull() ? QString() : formatNumber(Money::fromVariant(valor), QStringLiteral("###,##0.00 ")),
                     m_rs.valueAt(r, prop).toString(), m_rs.valueAt(r, sq).toString(), m_rs.valueAt(r, pg).toString(),
                     m_rs.valueAt(r, cod).toString()});
    }
    return g;
}

Money PgtoNaoRepasStore::total() const
{
    // In paged mode m_rs is empty, so the total is the SUM taken by open().
    if (m_paged)
        return m_pagedTotal;
    Money sum;
    const int vl = m_rs.fieldIndex(QStringLiteral("vl_aluguelInq"));
    for (int r = 0; r < m_rs.recordCount(); ++r)
        sum += Money::fromVariant(m_rs.valueAt(r, vl));
    return sum;
}

QString PgtoNaoRepasStore::totalText() const
{
    // With nothing listed the label is a single space, not a formatted zero.
    if (count() == 0)
        return QStringLiteral(" ");
    return formatNumber(total(), QStringLiteral(" ###,##0.00"));
}

namespace {

// Shared by the totals and the page query, so both filter the same payments. The totals need no
// client joins.
const char* const kNaoRepasFrom = " FROM ALUGUEL A"
                                  " JOIN LOCACAO E ON E.cd_Imovel = A.cd_Imovel AND E.sq_Locacao = A.sq_Locacao";

QString naoRepasWhere()
{
    // The version looked up for each payment not passed on, a few thousand
    // read from their partial index: a join with every lease's latest version
    // made the server visit each lease's instalments instead.
    return QStringLiteral(" WHERE A.dt_DataPgtoRealProp IS NULL AND A.dt_DataPgtoRealInq IS NOT NULL AND ")
        + currentVersionCondition(QStringLiteral("A"));
}

} // namespace

PagedQuery PgtoNaoRepasStore::pagedQuery()
{
    Sql s(QStringLiteral("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, A.sq_Pagto AS sq_Pagto,"
                         " A.cd_Pagtoinq AS cd_Pagtoinq, A.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
                         " A.vl_aluguelInq AS vl_aluguelInq, C.nm_Cliente AS nm_Inquilino, D.nm_Cliente AS nm_Proprietario")
          + QLatin1String(kNaoRepasFrom)
          + QStringLiteral(" LEFT JOIN CLIENTE C ON C.cd_Cliente = E.cd_Inquilino"
                           " LEFT JOIN CLIENTE D ON D.cd_Cliente = E.cd_Prop")
          + naoRepasWhere());
    // The default order is the payment date descending, then property, lease and payment number
    // ascending, matching sql().
    return PagedQuery(s, {{QStringLiteral("A.dt_DataPgtoRealInq"), true, false, false},
                          {QStringLiteral("A.cd_Imovel"), false, false, false},
                          {QStringLiteral("A.sq_Locacao"), false, false, false},
                          {QStringLiteral("A.sq_Pagto"), false, false, false}});
}

Sql PgtoNaoRepasStore::totalsSql()
{
    return Sql(QStringLiteral("SELECT COUNT(*), SUM(A.vl_aluguelInq)") + QLatin1String(kNaoRepasFrom) + naoRepasWhere());
}

bool PgtoNaoRepasStore::open(Database& db)
{
    // The old record set is dropped so that count(), total() and error() come from the paged
    // fields.
    m_rs = RecordSet();
    m_paged = true;
    m_pagedCount = 0;
    m_pagedTotal = Money{};
    m_error.clear();
    m_query = pagedQuery();
    const RecordSet t = db.query(totalsSql());
    // Exactly one aggregate row is expected. The statement's own error is preferred, otherwise the
    // database's last error.
    if (!t.isValid() || t.recordCount() != 1) {
        m_error = t.error().isEmpty() ? db.lastError() : t.error();
        return false;
    }
    m_pagedCount = t.valueAt(0, 0).toInt();
    m_pagedTotal = Money::fromVariant(t.valueAt(0, 1));
    return true;
}

void PgtoNaoRepasStore::sortPaged(const QString& column, const QString& direction)
{
    // Any direction other than "desc", in any case, sorts ascending.
    const bool desc = direction.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    // The name columns are sorted by the joined client's name, since nm_Inquilino and
    // nm_Proprietario are aliases. Any other column gets the "A." prefix, and its last flag is set
    // for every column except the payment date.
    if (column == kSortInquilino)
        m_query.sortBy({QStringLiteral("C.nm_Cliente"), desc, true, true});
    else if (column == kSortProprietario)
        m_query.sortBy({QStringLiteral("D.nm_Cliente"), desc, true, true});
    else
        m_query.sortBy({QStringLiteral("A.") + column, desc, false, column != kSortData});
}

std::shared_ptr<PagedRows> PgtoNaoRepasStore::pagedRows(Database& db) const
{
    // Gives the same eight texts in the same order as grid(), so both modes show identical rows.
    auto format = [](const RecordSet& rs) {
        const QVariant valor = rs.value(QStringLiteral("vl_aluguelInq"));
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_DataPgtoRealInq")))),
                           rs.value(QStringLiteral("nm_Inquilino")).toString(),
                           valor.isNull() ? QString() : formatNumber(Money::fromVariant(valor), QStringLiteral("###,##0.00 ")),
                           rs.value(QStringLiteral("nm_Proprietario")).toString(),
                           rs.value(QStringLiteral("sq_Locacao")).toString(), rs.value(QStringLiteral("sq_Pagto")).toString(),
                           rs.value(QStringLiteral("cd_Pagtoinq")).toString()};
    };
    auto rows = std::make_shared<PagedRows>(&db, m_query, format);
    // The count from open() is preset so the grid knows its size without counting again.
    rows->setCount(m_pagedCount);
    return rows;
}

} // namespace zorva
