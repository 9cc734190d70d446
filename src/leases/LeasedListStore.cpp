/*
 * Lists the leases still running, those with no vacating date, in two ways. load() reads
 * statement() whole into m_rs, which columns() and table() turn into five text columns. open()
 * instead counts the rows and prepares m_query, which sortPaged() reorders and pagedRows() reads a
 * page at a time. pagedRows() uses the query and count that open() left, so open() must come
 * first.
 */
#include "leases/LeasedListStore.h"

#include "data/Database.h"

namespace zorva {

// Newest lease first, ties broken by property code and then lease number.
Sql LeasedListStore::statement()
{
    // The two names are told apart by their qualified aliases ("C.nm_Cliente"),
    // which the sorts use. Outer joins: a lease whose tenant, owner or property row went missing
    // still shows, with the missing names empty.
    return Sql(QStringLiteral("SELECT A.cd_Imovel, A.sq_Locacao, A.dt_Locacao, C.nm_Cliente AS \"C.nm_Cliente\", D.nm_Cliente AS \"D.nm_Cliente\","
                              " E.de_Logradouro, E.nu_Logradouro"
                              " FROM LOCACAO A"
                              " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
                              " LEFT JOIN CLIENTE D ON D.cd_Cliente = A.cd_Prop"
                              " LEFT JOIN IMOVEL E ON E.cd_Imovel = A.cd_Imovel"
                              " WHERE A.dt_Desocup IS NULL"
                              " ORDER BY A.dt_Locacao DESC, A.cd_Imovel, A.sq_Locacao"));
}

QStringList LeasedListStore::titles()
{
    return {QString(), QStringLiteral("Endereço"), QStringLiteral("Proprietário"), QStringLiteral("Inquilino"),
            QString()};
}

// Width 1 keeps the property code and lease number columns out of view while they carry the keys.
QVector<int> LeasedListStore::widths() { return {1, 4250, 2300, 2300, 1}; }

bool LeasedListStore::load(Database& db)
{
    m_rs = db.query(statement());
    return m_rs.isValid();
}

std::vector<QStringList> LeasedListStore::columns() const
{
    std::vector<QStringList> cols(kCols);
    const int n = m_rs.recordCount();
    // A failed load gives kCols empty columns.
    if (!m_rs.isValid())
        return cols;
    for (QStringList& c : cols)
        c.reserve(n);
    const int fCode = m_rs.fieldIndex(QStringLiteral("A.cd_Imovel"));
    const int fSeq = m_rs.fieldIndex(QStringLiteral("A.sq_Locacao"));
    const int fStreet = m_rs.fieldIndex(QStringLiteral("E.de_Logradouro"));
    const int fNumber = m_rs.fieldIndex(QStringLiteral("E.nu_Logradouro"));
    const int fOwner = m_rs.fieldIndex(QStringLiteral("D.nm_Cliente"));
    const int fTenant = m_rs.fieldIndex(QStringLiteral("C.nm_Cliente"));
    const QString blank(QLatin1Char(' '));
    for (int r = 0; r < n; ++r) {
        cols[0] << m_rs.valueAt(r, fCode).toString();
        // Street and number joined by one blank: street "Rua A" and number "12" give "Rua A 12". A
        // missing property row leaves just the blank.
        cols[1] << m_rs.valueAt(r, fStreet).toString() + blank + m_rs.valueAt(r, fNumber).toString();
        cols[2] << m_rs.valueAt(r, fOwner).toString();
        cols[3] << m_rs.valueAt(r, fTenant).toString();
        cols[4] << m_rs.valueAt(r, fSeq).toString();
    }
    return cols;
}

PagedQuery LeasedListStore::pagedQuery()
{
    // Plain aliases here, unlike statement(); the format lambda in pagedRows() reads these names.
    Sql s(QStringLiteral("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, C.nm_Cliente AS nm_Inquilino,"
                         " D.nm_Cliente AS nm_Proprietario, E.de_Logradouro AS de_Logradouro, E.nu_Logradouro AS nu_Logradouro"
                         " FROM LOCACAO A"
                         " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
                         " LEFT JOIN CLIENTE D ON D.cd_Cliente = A.cd_Prop"
                         " LEFT JOIN IMOVEL E ON E.cd_Imovel = A.cd_Imovel"
                         " WHERE A.dt_Desocup IS NULL"));
    // Plain DESC, as the statement always had (the index read backwards).
    return PagedQuery(s, {{QStringLiteral("A.dt_Locacao"), true, false, false},
                          {QStringLiteral("A.cd_Imovel"), false, false, false},
                          {QStringLiteral("A.sq_Locacao"), false, false, false}});
}

// The same filter on LOCACAO alone, without the joins.
Sql LeasedListStore::countSql() { return Sql("SELECT COUNT(*) FROM LOCACAO A WHERE A.dt_Desocup IS NULL"); }

bool LeasedListStore::open(Database& db)
{
    // Clears any earlier load and error, so a failed count leaves a zero count with the reason in
    // m_error.
    m_rs = RecordSet();
    m_error.clear();
    m_pagedCount = 0;
    m_query = pagedQuery();
    bool ok = false;
    const QVariant n = db.scalar(countSql(), &ok);
    if (!ok) {
        m_error = db.lastError();
        return false;
    }
    m_pagedCount = n.toInt();
    return true;
}

void LeasedListStore::sortPaged(const QString& order)
{
    const SortText t = SortText::parse(order);
    // Any column other than the tenant's or the owner's sorts by street. Only the chosen term is
    // added, in the direction the text carries.
    const QString expr = t.column == tenantColumn() ? QStringLiteral("C.nm_Cliente")
        : t.column == ownerColumn()                  ? QStringLiteral("D.nm_Cliente")
                                                     : QStringLiteral("E.de_Logradouro");
    m_query.sortBy({expr, t.desc, true, true});
}

std::shared_ptr<PagedRows> LeasedListStore::pagedRows(Database& db) const
{
    auto format = [](const RecordSet& rs) {
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           rs.value(QStringLiteral("de_Logradouro")).toString() + QLatin1Char(' ')
                               + rs.value(QStringLiteral("nu_Logradouro")).toString(),
                           rs.value(QStringLiteral("nm_Proprietario")).toString(),
                           rs.value(QStringLiteral("nm_Inquilino")).toString(),
                           rs.value(QStringLiteral("sq_Locacao")).toString()};
    };
    auto rows = std::make_shared<PagedRows>(&db, m_query, format);
    // The rows get the total that open() read.
    rows->setCount(m_pagedCount);
    return rows;
}

// Built from m_rs, so it needs load(), not open().
TableSource LeasedListStore::table() const { return TableSource::fromColumns(titles(), columns()); }

} // namespace zorva
