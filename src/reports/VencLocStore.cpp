/*
 * Lists the active leases whose pay day falls due within kDaysAhead days and that have not been
 * paid on that due date, earliest due date first. dueDays turns today into the pay days in that
 * window, each with its next due date. pagedQuery builds those pairs into the SQL as a CASE and an
 * IN list, with a lookup of the tenant and address for each page. load() reads the whole list at
 * once for grid(), and pagedRows() reads it a page at a time. paidOn checks one property's latest
 * payment against a due date.
 */
#include "reports/VencLocStore.h"

#include "common/Formats.h"
#include "data/Database.h"

#include <algorithm>

namespace zorva {

QString VencLocStore::address(const QString& street, const QString& number)
{
    return street + QLatin1Char(' ') + number;
}

QDate VencLocStore::nextDueDate(int payDay, const QDate& today)
{
    // An impossible pay day or date gives an invalid QDate, which dueDays drops.
    if (payDay < 1 || payDay > 31 || !today.isValid())
        return {};
    QDate month(today.year(), today.month(), 1);
    // Example, today the 20th: pay day 15 moves to next month, while pay day 20 stays in this
    // month.
    if (payDay < today.day())
        month = month.addMonths(1);
    // A pay day the month lacks, such as 31 in a 30-day month, falls due on the first of the month
    // after.
    if (payDay > month.daysInMonth())
        return month.addMonths(1);
    return QDate(month.year(), month.month(), payDay);
}

QVector<std::pair<int, QDate>> VencLocStore::dueDays(const QDate& today)
{
    QVector<std::pair<int, QDate>> days;
    // Every pay day from 1 to 31 is tested; days whose due date is more than kDaysAhead days away
    // are left out.
    for (int day = 1; day <= 31; ++day) {
        const QDate due = nextDueDate(day, today);
        if (due.isValid() && today.daysTo(due) <= kDaysAhead)
            days.append({day, due});
    }
    // A stable sort keeps pay days that share a due date in day order, as when 29, 30 and 31 all
    // map to the same first of the month.
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return days;
}

PagedQuery VencLocStore::pagedQuery(const QDate& today, bool postgres)
{
    const QVector<std::pair<int, QDate>> days = dueDays(today);
    // The due date of the row's pay day; on the server a bound value in a
    // CASE would be taken for text.
    const QString date = postgres ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
    QString due = QStringLiteral("CASE B.dt_DiaPagto");
    QVariantList dueBinds;
    QStringList in;
    QVariantList inBinds;
    for (const auto& [day, when] : days) {
        // Each WHEN binds its pay day, then its date, so the CASE's binds come in pairs.
        due += QStringLiteral(" WHEN ? THEN ") + date;
        dueBinds << day << when;
        in << QStringLiteral("?");
        inBinds << day;
    }
    due += QStringLiteral(" END");
    Sql s(QStringLiteral("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, ") + due
              + QStringLiteral(" AS dt_Vencto, A.cd_Inquilino AS cd_Inquilino"
                               " FROM LOCACAO A"
                               " JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
                               " WHERE A.dt_Desocup IS NULL AND ")
              + currentVersionCondition(QStringLiteral("B")),
          dueBinds);
    // With no pay days in the window, the statement keeps its form but matches no rows.
    if (in.isEmpty()) {
        s.add(QStringLiteral(" AND 1 = 0"));
    } else {
        s.add(QStringLiteral(" AND B.dt_DiaPagto IN (") + in.join(QStringLiteral(", ")) + QLatin1Char(')'), inBinds);
        // Paid on the due date: the lease's latest tenant payment (other
        // charges left out) is dated that day; one dated after it keeps the
        // row, as the latest is then another day.
        const QString payment = QStringLiteral(" FROM ALUGUEL P WHERE P.dt_DataPgtoRealInq %1 ") + due
                                + QStringLiteral(" AND P.cd_Imovel = A.cd_Imovel AND P.sq_Locacao = A.sq_Locacao"
                                                 " AND P.cd_Pagtoinq <> 3");
        // The CASE text appears in both subqueries, so its binds are added twice. They follow the
        // SELECT's binds and the IN list's binds, in the order the placeholders appear.
        s.add(QStringLiteral(" AND (NOT EXISTS (SELECT 1") + payment.arg(QStringLiteral("="))
                  + QStringLiteral(") OR EXISTS (SELECT 1") + payment.arg(QStringLiteral(">")) + QStringLiteral("))"),
              dueBinds + dueBinds);
    }
    PagedQuery q(s, {{QStringLiteral("dt_Vencto"), false, false, false},
                     {QStringLiteral("A.cd_Imovel"), false, false, false},
                     {QStringLiteral("A.sq_Locacao"), false, false, false}});
    // Tenant and address looked up for a page's rows only: sorting the
    // fortnight's leases with them took half the first page's time. (The
    // program never deletes a property, so every lease finds its own.)
    q.setLookups(QStringLiteral("K.cd_Imovel AS cd_Imovel, K.sq_Locacao AS sq_Locacao, K.dt_Vencto AS dt_Vencto,"
                                " C.nm_Cliente AS nm_Cliente, E.de_Logradouro AS de_Logradouro,"
                                " E.nu_Logradouro AS nu_Logradouro"),
                 QStringLiteral("LEFT JOIN IMOVEL E ON E.cd_Imovel = K.cd_Imovel"
                                " LEFT JOIN CLIENTE C ON C.cd_Cliente = K.cd_Inquilino"));
    return q;
}

bool VencLocStore::load(Database& db, const QDate& today)
{
    m_rows.clear();
    // The whole list is read with the same statement the paged grid uses.
    const RecordSet rs = db.query(pagedQuery(today, db.isPostgres()).statement(db.isPostgres()));
    if (!rs.isValid())
        return false;
    for (int r = 0; r < rs.recordCount(); ++r) {
        Row row;
        // Positions follow the lookups column list: property, lease, due date, tenant name,
        // street, number.
        row.cdImovel = rs.valueAt(r, 0).toInt();
        row.sqLocacao = rs.valueAt(r, 1).toInt();
        row.due = variantDate(rs.valueAt(r, 2));
        row.tenant = rs.valueAt(r, 3).toString();
        row.address = address(rs.valueAt(r, 4).toString(), rs.valueAt(r, 5).toString());
        m_rows << row;
    }
    return true;
}

ListGrid VencLocStore::grid() const
{
    ListGrid g;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    g.setColumns({QString(), QStringLiteral("Vencto."), QStringLiteral("Inquilino"), QStringLiteral("Endereço"), QString()},
                 {1, 1050, 3340, 4202, -1}, {{}, {}, left, left, {}});
    for (const Row& r : m_rows)
        g.appendRow({QString::number(r.cdImovel), formatDate(r.due), r.tenant, r.address, QString::number(r.sqLocacao)});
    return g;
}

std::shared_ptr<PagedRows> VencLocStore::pagedRows(Database& db) const
{
    auto format = [](const RecordSet& rs) {
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_Vencto")))),
                           rs.value(QStringLiteral("nm_Cliente")).toString(),
                           address(rs.value(QStringLiteral("de_Logradouro")).toString(),
                                   rs.value(QStringLiteral("nu_Logradouro")).toString()),
                           rs.value(QStringLiteral("sq_Locacao")).toString()};
    };
    // No count is preset here, so PagedRows has to work out the size itself.
    return std::make_shared<PagedRows>(&db, m_query, format);
}

Sql VencLocStore::latestPaymentOfPropertySql(int cdImovel)
{
    // The latest payment across all of the property's leases, leaving out other charges (code 3).
    return Sql("SELECT MAX(dt_DataPgtoRealInq) AS dt_Ultimo FROM ALUGUEL WHERE cd_Imovel = ? AND cd_Pagtoinq <> 3",
               {cdImovel});
}

bool VencLocStore::paidOn(Database& db, int cdImovel, const QDate& due, bool* ok)
{
    bool good = false;
    const QVariant v = db.scalar(latestPaymentOfPropertySql(cdImovel), &good);
    if (ok)
        *ok = good;
    // A failed statement and a property with no payment both give false; *ok, when given, tells
    // the two apart.
    if (!good || v.isNull())
        return false;
    return variantDate(v) == due;
}

} // namespace zorva
