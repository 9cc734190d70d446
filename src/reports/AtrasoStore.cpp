#include "reports/AtrasoStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "reports/VencLocStore.h"

namespace zorva {

Sql AtrasoStore::sql(const QDate& today)
{
    // The tenant is joined on the left: a lease whose tenant was removed from
    // the clients still owes its rows.
    return Sql("SELECT A.cd_Cliente AS cd_Cliente, A.nm_Cliente AS nm_Cliente, B.cd_Imovel AS cd_Imovel,"
               " B.cd_Pagtoinq AS cd_Pagtoinq, B.dt_DataPgtoRealInq AS dt_DataPgtoRealInq,"
               " B.dt_Vencimento AS dt_Vencimento, B.sq_Locacao AS sq_Locacao, B.sq_Pagto AS sq_Pagto,"
               " C.de_Logradouro AS de_Logradouro, C.nu_Logradouro AS nu_Logradouro"
               " FROM ALUGUEL B"
               " JOIN LOCACAO D ON D.cd_Imovel = B.cd_Imovel AND D.sq_Locacao = B.sq_Locacao"
               " JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel"
               " LEFT JOIN CLIENTE A ON A.cd_Cliente = D.cd_Inquilino"
               " WHERE B.dt_DataPgtoRealInq IS NULL AND B.dt_Vencimento < ? AND "
                   + currentVersionCondition(QStringLiteral("B"))
                   + " ORDER BY B.dt_Vencimento, B.cd_Imovel, B.sq_Locacao, B.sq_Pagto",
               {today});
}

bool AtrasoStore::load(Database& db, const QDate& today)
{
    m_rs = db.query(sql(today));
    return m_rs.isValid();
}

void AtrasoStore::sort(const QString& column, const QString& direction)
{
    m_rs.sort(column + QLatin1Char(' ') + direction);
}

ListGrid AtrasoStore::grid() const
{
    ListGrid g;
    g.setColumns({QString(), QStringLiteral("Vencto."), QStringLiteral("Inquilino"), QStringLiteral("Endereço"), QString(),
                  QString(), QString(), QString()},
                 {1, 1150, 3440, 4202, 1, 1, 1, 1},
                 {{}, {}, {}, Qt::AlignLeft | Qt::AlignVCenter});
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
        g.appendRow({m_rs.valueAt(r, im).toString(), formatDate(variantDate(m_rs.valueAt(r, venc))),
                     m_rs.valueAt(r, nome).toString(),
                     VencLocStore::address(m_rs.valueAt(r, log).toString(), m_rs.valueAt(r, nu).toString()),
                     m_rs.valueAt(r, cli).toString(), m_rs.valueAt(r, sq).toString(), m_rs.valueAt(r, pg).toString(),
                     m_rs.valueAt(r, cod).toString()});
    }
    return g;
}

} // namespace zorva
