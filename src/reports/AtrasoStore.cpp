#include "reports/AtrasoStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "reports/VencLocStore.h"

namespace zorva {

Sql AtrasoStore::sql(const QDate& today, bool amounts)
{
    // The tenant is joined on the left: a lease whose tenant was removed from
    // the clients still owes its rows.
    const QString owed = amounts ? QStringLiteral(", B.dt_Movto AS dt_Movto, B.vl_Iptuinq AS vl_Iptuinq,"
                                                  " B.vl_Diversoinq AS vl_Diversoinq")
                                 : QString();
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

bool AtrasoStore::load(Database& db, const QDate& today, bool amounts)
{
    m_today = today;
    m_amounts = amounts;
    m_due.clear();
    m_total = Money{};
    if (amounts) {
        bool rules = false, holidays = false;
        m_rules = LateCharges::Settings::load(db, &rules);
        if (rules)
            m_calendar = Holidays::Calendar::load(db, &holidays);
        if (!rules || !holidays) {
            m_rs = RecordSet();
            return false;
        }
    }
    m_rs = db.query(sql(today, amounts));
    if (!m_rs.isValid())
        return false;
    m_terms.clear();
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
        for (int r = 0; r < v.recordCount(); ++r)
            m_terms.insert(termsKey(v.valueAt(r, 0).toInt(), v.valueAt(r, 1).toInt(), variantDate(v.valueAt(r, 2))),
                           {Money::fromVariant(v.valueAt(r, 3)), v.valueAt(r, 4).toDouble(), v.valueAt(r, 5).toDouble()});
    }
    computeDue();
    return true;
}

Sql AtrasoStore::termsSql()
{
    return Sql("SELECT cd_Imovel, sq_Locacao, dt_Movto, vl_Locacao, tx_Atraso, tx_Juros FROM MOV_LOCACAO");
}

AtrasoStore::TermsKey AtrasoStore::termsKey(int cdImovel, int sqLocacao, const QDate& dtMovto)
{
    return {{cdImovel, sqLocacao}, dtMovto.toJulianDay()};
}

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
        Due d;
        LateCharges::Input in;
        in.vencimento = variantDate(m_rs.valueAt(r, venc));
        in.pagamento = m_today;
        d.dias = in.vencimento.isValid() ? int(in.vencimento.daysTo(m_today)) : 0;
        in.encargos = Money::fromVariant(m_rs.valueAt(r, iptu)) + Money::fromVariant(m_rs.valueAt(r, outros));
        if (m_rs.valueAt(r, cod).toInt() == 3) {
            // Other charges bear no fine or interest.
            d.valor = in.encargos;
        } else {
            const Terms t = m_terms.value(termsKey(m_rs.valueAt(r, imovel).toInt(), m_rs.valueAt(r, locacao).toInt(),
                                                   variantDate(m_rs.valueAt(r, movto))));
            in.aluguel = t.aluguel;
            in.taxaMulta = t.multa;
            in.taxaJurosLocacao = t.juros;
            d.valor = in.aluguel + in.encargos + LateCharges::compute(m_rules, m_calendar, in).total();
        }
        m_total += d.valor;
        m_due.push_back(d);
    }
}

AtrasoStore::Due AtrasoStore::due(int record) const
{
    return record >= 0 && record < int(m_due.size()) ? m_due[size_t(record)] : Due{};
}

void AtrasoStore::sort(const QString& column, const QString& direction)
{
    m_rs.sort(column + QLatin1Char(' ') + direction);
    computeDue();
}

ListGrid AtrasoStore::grid() const
{
    ListGrid g;
    g.setColumns({QString(), QStringLiteral("Vencto."), QStringLiteral("Inquilino"), QStringLiteral("Endereço"), QString(),
                  QString(), QString(), QString(), QStringLiteral("Dias"), QStringLiteral("Devido hoje")},
                 {1, 1150, 3440, 4202, 1, 1, 1, 1, 700, 1400},
                 {{}, {}, {}, Qt::AlignLeft | Qt::AlignVCenter, {}, {}, {}, {}, Qt::AlignRight | Qt::AlignVCenter,
                  Qt::AlignRight | Qt::AlignVCenter});
    // Exactly one grid row per listed row.
    g.setMinRows(1);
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
        g.appendRow({m_rs.valueAt(r, im).toString(), formatDate(variantDate(m_rs.valueAt(r, venc))),
                     m_rs.valueAt(r, nome).toString(),
                     VencLocStore::address(m_rs.valueAt(r, log).toString(), m_rs.valueAt(r, nu).toString()),
                     m_rs.valueAt(r, cli).toString(), m_rs.valueAt(r, sq).toString(), m_rs.valueAt(r, pg).toString(),
                     m_rs.valueAt(r, cod).toString(), m_amounts ? QString::number(d.dias) : QString(),
                     m_amounts ? formatNumber(d.valor, QStringLiteral("#,##0.00")) : QString()});
    }
    return g;
}

} // namespace zorva
