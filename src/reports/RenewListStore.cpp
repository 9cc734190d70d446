#include "reports/RenewListStore.h"

#include "common/Formats.h"
#include "data/Database.h"

namespace zorva {

Sql RenewListStore::statement(const QDate& today)
{
    return Sql(QStringLiteral("SELECT A.cd_Imovel, A.sq_Locacao, C.nm_Cliente, E.de_Logradouro, B.dt_Termino, E.nu_Logradouro"
                              " FROM LOCACAO A"
                              " JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
                              " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
                              " LEFT JOIN IMOVEL E ON E.cd_Imovel = A.cd_Imovel"
                              " WHERE A.dt_Desocup IS NULL"
                              " AND B.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M"
                              " WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao)"
                              " AND B.dt_Termino <= ?"
                              " ORDER BY B.dt_Termino, A.cd_Imovel, A.sq_Locacao"),
               {limit(today)});
}

Sql RenewListStore::activeCountStatement()
{
    return Sql(QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup IS NULL"));
}

QStringList RenewListStore::titles()
{
    return {QString(), QStringLiteral("Vencto."), QStringLiteral("Inquilino"), QStringLiteral("Endereço"), QString()};
}

QVector<int> RenewListStore::widths() { return {1, 1150, 3340, 4202, 1}; }

bool RenewListStore::load(Database& db, const QDate& today)
{
    m_active = 0;
    m_error.clear();
    bool ok = false;
    const QVariant n = db.scalar(activeCountStatement(), &ok);
    if (!ok) {
        m_rs = RecordSet();
        m_error = db.lastError();
        return false;
    }
    m_active = n.toInt();
    m_rs = db.query(statement(today));
    if (!m_rs.isValid()) {
        m_error = m_rs.error();
        return false;
    }
    return true;
}

std::vector<QStringList> RenewListStore::columns() const
{
    std::vector<QStringList> cols(kCols);
    const int n = m_rs.recordCount();
    if (!m_rs.isValid())
        return cols;
    for (QStringList& c : cols)
        c.reserve(n);
    const int fCode = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int fSeq = m_rs.fieldIndex(QStringLiteral("sq_Locacao"));
    const int fEnd = m_rs.fieldIndex(QStringLiteral("dt_Termino"));
    const int fTenant = m_rs.fieldIndex(QStringLiteral("nm_Cliente"));
    const int fStreet = m_rs.fieldIndex(QStringLiteral("de_Logradouro"));
    const int fNumber = m_rs.fieldIndex(QStringLiteral("nu_Logradouro"));
    const QString blank(QLatin1Char(' '));
    for (int r = 0; r < n; ++r) {
        cols[0] << m_rs.valueAt(r, fCode).toString();
        cols[1] << formatDate(m_rs.valueAt(r, fEnd).toDate());
        cols[2] << m_rs.valueAt(r, fTenant).toString();
        cols[3] << m_rs.valueAt(r, fStreet).toString() + blank + m_rs.valueAt(r, fNumber).toString();
        cols[4] << m_rs.valueAt(r, fSeq).toString();
    }
    return cols;
}

TableSource RenewListStore::table() const { return TableSource::fromColumns(titles(), columns()); }

} // namespace zorva
