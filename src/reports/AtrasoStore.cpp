/*
 * Lists the unpaid rent and other-charge rows due before a given day and what each owes on that
 * day, by two routes. load() reads every row at once, with the late-charge rules, the holiday
 * calendar and the rent and rates of every lease version, and computeDue() fills one Due per
 * record; grid() turns the rows into list texts and sort() reorders them. open() instead prepares
 * a paged statement with each row's terms joined, readTotals() counts and adds up the rows in one
 * pass, and pagedRows() formats each page as it is read. Every route computes amounts through
 * dueFor(), so the totals and the row texts agree.
 */
#include "reports/AtrasoStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "reports/VencLocStore.h"

namespace zorva {

// The day is a bound parameter and the test is strict, so a row due on that very day is not yet
// late. With amounts the version date is also read, so that computeDue() can find the row's terms.
Sql AtrasoStore::sql(const QDate& today, bool amounts)
{
    // The tenant is joined on the left: a lease whose tenant was removed from
    // the clients still owes its rows.
    const QString owed = amounts ? QStringLiteral(", B.dt_Movto AS dt_Movto, B.vl_Iptuinq AS vl_Iptuinq,"
                                                  " B.vl_Diversoinq AS vl_Diversoinq")
                                 : QString();
    // Rows that share a due date are ordered by property, lease and row number, which gives the
    // list a fixed order; pagedQuery() starts with the same keys.
    return Sql("SELECT A.cd_Cliente AS cd_Cliente, A.nm_Cliente AS nm_Cliente, B.cd_Imovel AS cd_Imovel,"
               " B.cd_Pagtoinq AS cd_Pagtoinq, B.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
               " B.dt_Vencimento AS dt_Vencimento, B.sq_Locacao AS sq_Locacao, B.sq_Pagto AS sq_Pagto,"
               " C.de_Logradouro AS de_Logradouro, C.nu_Logradouro AS nu_Logradouro"
               + owed +
               " FROM ALUGUEL B"
               " JOIN LOCACAO D ON D.cd_Imovel = B.cd_Imovel AND D.sq_Locacao = B.sq_Locacao"
               " JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel"
               " LEFT JOIN CLIENTE A ON A.cd_Cliente = D.cd_Inquilino"
               " WHERE B.dt_DataPgtoRealInq IS NULL AND B.dt_Vencimento < ? AND "
                   + currentVersionCondition(QStringLiteral("B"))
                   + " ORDER BY B.dt_Vencimento, B.cd_Imovel, B.sq_Locacao, B.sq_Pagto",
               {today});
}

// Every call starts from empty dues and a zero total, so a failed load never leaves amounts of an
// earlier load behind.
bool AtrasoStore::load(Database& db, const QDate& today, bool amounts)
{
    m_today = today;
    m_amounts = amounts;
    m_due.clear();
    m_total = Money{};
    if (amounts) {
        bool rules = false, holidays = false;
        m_rules = LateCharges::Settings::load(db, &rules);
        // The calendar is read only when the rules were read; otherwise the holidays flag stays
        // false and the test below fails either way.
        if (rules)
            m_calendar = Holidays::Calendar::load(db, &holidays);
        if (!rules || !holidays) {
            // Clearing the set makes count() 0 after a failed rules read.
            m_rs = RecordSet();
            return false;
        }
    }
    m_rs = db.query(sql(today, amounts));
    if (!m_rs.isValid())
        return false;
    m_terms.clear();
    // The table of versions is read only when amounts are wanted and there is at least one row.
    if (amounts && m_rs.recordCount() > 0) {
        // The terms of every lease version in one pass over the small table
        // of versions: looking each row's version up costs the list a quarter
        // more page reads than the list itself.
        const RecordSet v = db.query(termsSql());
        if (!v.isValid()) {
            m_rs = RecordSet();
            return false;
        }
        m_terms.reserve(v.recordCount());
        // The columns are read by position, in the order termsSql() selects them: property, lease,
        // version date, rent, fine rate, interest rate.
        for (int r = 0; r < v.recordCount(); ++r)
            m_terms.insert(termsKey(v.valueAt(r, 0).toInt(), v.valueAt(r, 1).toInt(), variantDate(v.valueAt(r, 2))),
                           {Money::fromVariant(v.valueAt(r, 3)), v.valueAt(r, 4).toDouble(), v.valueAt(r, 5).toDouble()});
    }
    // The dues must be computed after the terms are in the hash, since computeDue() looks every
    // row up there.
    computeDue();
    return true;
}

Sql AtrasoStore::termsSql()
{
    return Sql("SELECT cd_Imovel, sq_Locacao, dt_Movto, vl_Locacao, tx_Atraso, tx_Juros FROM MOV_LOCACAO");
}

AtrasoStore::TermsKey AtrasoStore::termsKey(int cdImovel, int sqLocacao, const QDate& dtMovto)
{
    // The version date enters the key as its Julian day number, so two rows of the same lease and
    // version give the same key.
    return {{cdImovel, sqLocacao}, dtMovto.toJulianDay()};
}

// m_due is indexed by record number, so it must be rebuilt whenever the set is reread or
// reordered, or due(r) would give another row's amount. Without amounts it stays empty and due()
// returns zero for every row.
void AtrasoStore::computeDue()
{
    m_due.clear();
    m_total = Money{};
    if (!m_amounts)
        return;
    const int venc = m_rs.fieldIndex(QStringLiteral("dt_Vencimento"));
    const int cod = m_rs.fieldIndex(QStringLiteral("cd_Pagtoinq"));
    const int iptu = m_rs.fieldIndex(QStringLiteral("vl_Iptuinq"));
    const int outros = m_rs.fieldIndex(QStringLiteral("vl_Diversoinq"));
    const int imovel = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int locacao = m_rs.fieldIndex(QStringLiteral("sq_Locacao"));
    const int movto = m_rs.fieldIndex(QStringLiteral("dt_Movto"));
    m_due.reserve(m_rs.recordCount());
    for (int r = 0; r < m_rs.recordCount(); ++r) {
        const Money encargos = Money::fromVariant(m_rs.valueAt(r, iptu)) + Money::fromVariant(m_rs.valueAt(r, outros));
        const int cd = m_rs.valueAt(r, cod).toInt();
        // A state code of 3 is an other-charges row and needs no terms. A row whose version is not
        // in the hash gets default terms, zero rent and zero rates, because QHash::value returns a
        // default-constructed value.
        const Terms t = cd == 3 ? Terms{}
                                : m_terms.value(termsKey(m_rs.valueAt(r, imovel).toInt(), m_rs.valueAt(r, locacao).toInt(),
                                                         variantDate(m_rs.valueAt(r, movto))));
        const Due d = dueFor(variantDate(m_rs.valueAt(r, venc)), cd, encargos, t);
        m_total += d.valor;
        m_due.push_back(d);
    }
}

// The days late run from the due date to the stored day, for example due on the 10th with today
// the 25th gives 15; an invalid due date gives 0. The payment date given to LateCharges is that
// same day, so the fine and interest are those owed if paid today.
AtrasoStore::Due AtrasoStore::dueFor(const QDate& vencimento, int cdPagto, Money encargos, const Terms& t) const
{
    Due d;
    LateCharges::Input in;
    in.vencimento = vencimento;
    in.pagamento = m_today;
    d.dias = in.vencimento.isValid() ? int(in.vencimento.daysTo(m_today)) : 0;
    in.encargos = encargos;
    if (cdPagto == 3) {
        // Other charges bear no fine or interest.
        d.valor = in.encargos;
    } else {
        in.aluguel = t.aluguel;
        in.taxaMulta = t.multa;
        in.taxaJurosLocacao = t.juros;
        // A rent row owes its full rent, its charges and the late-charge total computed from the
        // rules, the calendar and this input.
        d.valor = in.aluguel + in.encargos + LateCharges::compute(m_rules, m_calendar, in).total();
    }
    return d;
}

AtrasoStore::Due AtrasoStore::due(int record) const
{
    // An index outside the records, or any index when no amounts were computed, gives days 0 and
    // amount zero.
    return record >= 0 && record < int(m_due.size()) ? m_due[size_t(record)] : Due{};
}

void AtrasoStore::sort(const QString& column, const QString& direction)
{
    // The dues are recomputed after sorting because they follow the record order.
    m_rs.sort(column + QLatin1Char(' ') + direction);
    computeDue();
}

ListGrid AtrasoStore::grid() const
{
    ListGrid g;
    // Ten columns, widths in twips. The columns with an empty title and a width of 1 carry the
    // property code and the codes of tenant, lease, row and state.
    g.setColumns({QString(), QStringLiteral("Vencto."), QStringLiteral("Inquilino"), QStringLiteral("Endereço"), QString(),
                  QString(), QString(), QString(), QStringLiteral("Dias"), QStringLiteral("Devido hoje")},
                 {1, 1150, 3440, 4202, 1, 1, 1, 1, 700, 1400},
                 {{}, {}, {}, Qt::AlignLeft | Qt::AlignVCenter, {}, {}, {}, {}, Qt::AlignRight | Qt::AlignVCenter,
                  Qt::AlignRight | Qt::AlignVCenter});
    // Exactly one grid row per listed row.
    g.setMinRows(1);
    // An invalid set gives the titles with no data rows.
    if (!m_rs.isValid())
        return g;
    const int cli = m_rs.fieldIndex(QStringLiteral("cd_Cliente"));
    const int nome = m_rs.fieldIndex(QStringLiteral("nm_Cliente"));
    const int im = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int cod = m_rs.fieldIndex(QStringLiteral("cd_Pagtoinq"));
    const int venc = m_rs.fieldIndex(QStringLiteral("dt_Vencimento"));
    const int sq = m_rs.fieldIndex(QStringLiteral("sq_Locacao"));
    const int pg = m_rs.fieldIndex(QStringLiteral("sq_Pagto"));
    const int log = m_rs.fieldIndex(QStringLiteral("de_Logradouro"));
    const int nu = m_rs.fieldIndex(QStringLiteral("nu_Logradouro"));
    for (int r = 0; r < m_rs.recordCount(); ++r) {
        const Due d = due(r);
        // Without amounts the days and the amount cells are left empty.
        g.appendRow({m_rs.valueAt(r, im).toString(), formatDate(variantDate(m_rs.valueAt(r, venc))),
                     m_rs.valueAt(r, nome).toString(),
                     VencLocStore::address(m_rs.valueAt(r, log).toString(), m_rs.valueAt(r, nu).toString()),
                     m_rs.valueAt(r, cli).toString(), m_rs.valueAt(r, sq).toString(), m_rs.valueAt(r, pg).toString(),
                     m_rs.valueAt(r, cod).toString(), m_amounts ? QString::number(d.dias) : QString(),
                     m_amounts ? formatNumber(d.valor, QStringLiteral("#,##0.00")) : QString()});
    }
    return g;
}

// The rows' own statement with the terms of each row's version joined, so
// that a page reads what its rows owe without the table of versions.
PagedQuery AtrasoStore::pagedQuery(const QDate& today)
{
    // The version terms are joined on the left by the row's own version date, so a row is listed
    // even when no version row matches it.
    Sql s("SELECT A.cd_Cliente AS cd_Cliente, A.nm_Cliente AS nm_Cliente, B.cd_Imovel AS cd_Imovel,"
          " B.cd_Pagtoinq AS cd_Pagtoinq, B.dt_Vencimento AS dt_Vencimento, B.sq_Locacao AS sq_Locacao,"
          " B.sq_Pagto AS sq_Pagto, C.de_Logradouro AS de_Logradouro, C.nu_Logradouro AS nu_Logradouro,"
          " B.vl_Iptuinq AS vl_Iptuinq, B.vl_Diversoinq AS vl_Diversoinq,"
          " V.vl_Locacao AS vl_Locacao, V.tx_Atraso AS tx_Atraso, V.tx_Juros AS tx_Juros"
          " FROM ALUGUEL B"
          " JOIN LOCACAO D ON D.cd_Imovel = B.cd_Imovel AND D.sq_Locacao = B.sq_Locacao"
          " JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel"
          " LEFT JOIN CLIENTE A ON A.cd_Cliente = D.cd_Inquilino"
          " LEFT JOIN MOV_LOCACAO V ON V.cd_Imovel = B.cd_Imovel AND V.sq_Locacao = B.sq_Locacao"
          " AND V.dt_Movto = B.dt_Movto"
          " WHERE B.dt_DataPgtoRealInq IS NULL AND B.dt_Vencimento < ? AND "
              // Each row's version looked up as the page is read in due-date
              // order: joined with every lease's latest version instead, the
              // server read all the unpaid instalments before the first page.
              + currentVersionCondition(QStringLiteral("B")),
          {today});
    // Four ascending keys, the same as in sql(), so the paged list starts in the order load()
    // reads.
    return PagedQuery(s, {{QStringLiteral("B.dt_Vencimento"), false, false, false},
                          {QStringLiteral("B.cd_Imovel"), false, false, false},
                          {QStringLiteral("B.sq_Locacao"), false, false, false},
                          {QStringLiteral("B.sq_Pagto"), false, false, false}});
}

Sql AtrasoStore::totalsSql(const QDate& today)
{
    // readTotals() reads these columns by position, so their order must stay as written. The
    // client table is not joined, since no tenant field is needed for the count or the sum.
    return Sql("SELECT B.dt_Vencimento, B.cd_Pagtoinq, B.vl_Iptuinq, B.vl_Diversoinq,"
               " V.vl_Locacao, V.tx_Atraso, V.tx_Juros"
               " FROM ALUGUEL B"
               " JOIN LOCACAO D ON D.cd_Imovel = B.cd_Imovel AND D.sq_Locacao = B.sq_Locacao"
               " JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel"
               " LEFT JOIN MOV_LOCACAO V ON V.cd_Imovel = B.cd_Imovel AND V.sq_Locacao = B.sq_Locacao"
               " AND V.dt_Movto = B.dt_Movto"
               " WHERE B.dt_DataPgtoRealInq IS NULL AND B.dt_Vencimento < ? AND "
                   + currentVersionIn(QStringLiteral("B")),
               {today});
}

// On this route m_rs stays empty, so count() is 0 and error() reports m_error; the rows are read
// only by the pager.
bool AtrasoStore::open(Database& db, const QDate& today, bool totals)
{
    m_today = today;
    m_amounts = true;
    m_total = Money{};
    m_pagedCount = 0;
    m_totalsRead = false;
    m_error.clear();
    m_rs = RecordSet();
    m_due.clear();
    bool rules = false, holidays = false;
    m_rules = LateCharges::Settings::load(db, &rules);
    if (rules)
        m_calendar = Holidays::Calendar::load(db, &holidays);
    if (!rules || !holidays) {
        // A failed rules or calendar read is reported through the database's last error.
        m_error = db.lastError();
        return false;
    }
    m_query = pagedQuery(today);
    // With totals false nothing is counted yet; readTotals() may be called later, and until then
    // pagedRows() gives no count.
    return !totals || readTotals(db);
}

bool AtrasoStore::readTotals(Database& db)
{
    // The count and the total in one pass; each row's amount is added up and
    // dropped, so the pass keeps nothing of the rows.
    const RecordSet rs = db.query(totalsSql(m_today));
    if (!rs.isValid()) {
        // The set's own error is preferred; the database's last error is used only when the set
        // has none.
        m_error = rs.error().isEmpty() ? db.lastError() : rs.error();
        return false;
    }
    Money total;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Columns 4 to 6 are the version's rent and rates, 0 the due date, 1 the state code, and 2
        // and 3 the charges, added together.
        const Terms t{Money::fromVariant(rs.valueAt(r, 4)), rs.valueAt(r, 5).toDouble(), rs.valueAt(r, 6).toDouble()};
        total += dueFor(variantDate(rs.valueAt(r, 0)), rs.valueAt(r, 1).toInt(),
                        Money::fromVariant(rs.valueAt(r, 2)) + Money::fromVariant(rs.valueAt(r, 3)), t)
                     .valor;
    }
    m_total = total;
    // The count is the number of rows read in this same pass, so it matches the total.
    m_pagedCount = rs.recordCount();
    m_totalsRead = true;
    return true;
}

void AtrasoStore::sortPaged(const QString& column, const QString& direction)
{
    // Any direction other than "desc", in any letter case, sorts ascending.
    const bool desc = direction.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    if (column == kSortInquilino)
        m_query.sortBy({QStringLiteral("A.nm_Cliente"), desc, true, true});
    else
        m_query.sortBy({QStringLiteral("B.") + column, desc, false, false});
}

std::shared_ptr<PagedRows> AtrasoStore::pagedRows(Database& db) const
{
    // The texts of grid(), row by row, from the page's own record set.
    AtrasoStore self = *this; // the rules and the day, for the rows' amounts
    // The copy drops the rows, the terms and the dues, so the formatter carries only the rules,
    // the calendar and the day; it keeps working after this store is reloaded or destroyed.
    self.m_rs = RecordSet();
    self.m_terms.clear();
    self.m_due.clear();
    auto format = [self = std::move(self)](const RecordSet& rs) {
        const QDate venc = variantDate(rs.value(QStringLiteral("dt_Vencimento")));
        const int cod = rs.intValue(QStringLiteral("cd_Pagtoinq"));
        const Terms t{rs.money(QStringLiteral("vl_Locacao")), rs.doubleValue(QStringLiteral("tx_Atraso")),
                      rs.doubleValue(QStringLiteral("tx_Juros"))};
        // The terms come from the joined version columns of the page's own row, with the same
        // dueFor() that readTotals() uses.
        const Due d = self.dueFor(venc, cod, rs.money(QStringLiteral("vl_Iptuinq")) + rs.money(QStringLiteral("vl_Diversoinq")), t);
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(), formatDate(venc),
                           rs.value(QStringLiteral("nm_Cliente")).toString(),
                           VencLocStore::address(rs.value(QStringLiteral("de_Logradouro")).toString(),
                                                 rs.value(QStringLiteral("nu_Logradouro")).toString()),
                           rs.value(QStringLiteral("cd_Cliente")).toString(), rs.value(QStringLiteral("sq_Locacao")).toString(),
                           rs.value(QStringLiteral("sq_Pagto")).toString(), rs.value(QStringLiteral("cd_Pagtoinq")).toString(),
                           QString::number(d.dias), formatNumber(d.valor, QStringLiteral("#,##0.00"))};
    };
    auto rows = std::make_shared<PagedRows>(&db, m_query, std::move(format));
    // The count is handed over only when the totals pass has run.
    if (m_totalsRead)
        rows->setCount(m_pagedCount);
    return rows;
}

} // namespace zorva
