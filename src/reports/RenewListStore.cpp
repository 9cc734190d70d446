#include "reports/RenewListStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "reports/ListGrid.h"

namespace zorva {

namespace {

// The statement's columns, by place: a row's texts are read by position.
enum Field { FCode, FSeq, FTenant, FStreet, FEnd, FNumber };

// Not vacated, in its current terms, ending by the bound date.
const QString kCurrentEnding = QStringLiteral(
    " WHERE A.dt_Desocup IS NULL"
    " AND B.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M"
    " WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao)"
    " AND B.dt_Termino <= ?");

} // namespace

PagedQuery RenewListStore::pagedQuery(const QDate& today, bool postgres)
{
    // SQLite walks the versions in the order of their end date (its index)
    // and stops after a page, instead of testing every running lease and
    // sorting those listed (half the time at scale 100); CROSS JOIN keeps it
    // from starting at the leases. The server plans the join itself (and
    // has no CROSS JOIN with ON): there the index walk was no faster.
    const QString join = postgres ? QStringLiteral(" JOIN") : QStringLiteral(" CROSS JOIN");
    // The tenant and the address are looked up for the rows of the page
    // only: the server evaluates these after its sort and LIMIT, where joins
    // would be made for every lease listed.
    Sql s(QStringLiteral("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao,"
                         " (SELECT C.nm_Cliente FROM CLIENTE C WHERE C.cd_Cliente = A.cd_Inquilino) AS nm_Cliente,"
                         " (SELECT E.de_Logradouro FROM IMOVEL E WHERE E.cd_Imovel = A.cd_Imovel) AS de_Logradouro,"
                         " B.dt_Termino AS dt_Termino,"
                         " (SELECT E.nu_Logradouro FROM IMOVEL E WHERE E.cd_Imovel = A.cd_Imovel) AS nu_Logradouro"
                         " FROM MOV_LOCACAO B")
              + join + QStringLiteral(" LOCACAO A ON A.cd_Imovel = B.cd_Imovel AND A.sq_Locacao = B.sq_Locacao")
              + kCurrentEnding,
          {limit(today)});
    // No end date is empty here (the condition leaves those out); the lease
    // (the version's own property and lease) tells rows ending the same day apart.
    return PagedQuery(s, {{QStringLiteral("B.dt_Termino"), false, false, false},
                          {QStringLiteral("B.cd_Imovel"), false, false, false},
                          {QStringLiteral("B.sq_Locacao"), false, false, false}});
}

Sql RenewListStore::countSql(const QDate& today)
{
    return Sql(QStringLiteral("SELECT COUNT(*) FROM LOCACAO A"
                              " JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao")
                   + kCurrentEnding,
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

QStringList RenewListStore::rowTexts(const RecordSet& rs)
{
    return {rs.value(FCode).toString(), formatDate(variantDate(rs.value(FEnd))), rs.value(FTenant).toString(),
            rs.value(FStreet).toString() + QLatin1Char(' ') + rs.value(FNumber).toString(), rs.value(FSeq).toString()};
}

bool RenewListStore::open(Database& db, const QDate& today)
{
    m_active = 0;
    m_error.clear();
    m_query = pagedQuery(today, db.isPostgres());
    m_count = countSql(today);
    bool ok = false;
    const QVariant n = db.scalar(activeCountStatement(), &ok);
    if (!ok) {
        m_error = db.lastError();
        return false;
    }
    m_active = n.toInt();
    return true;
}

std::shared_ptr<PagedRows> RenewListStore::pagedRows(Database& db) const
{
    return std::make_shared<PagedRows>(&db, m_query, &RenewListStore::rowTexts, m_count);
}

} // namespace zorva
