#include "reports/VencLocStore.h"

#include "common/Formats.h"
#include "data/Database.h"

#include <QHash>
#include <algorithm>

namespace zorva {

QString VencLocStore::address(const QString& street, const QString& number)
{
    return street + QLatin1Char(' ') + number;
}

QDate VencLocStore::nextDueDate(int payDay, const QDate& today)
{
    if (payDay < 1 || payDay > 31 || !today.isValid())
        return {};
    QDate month(today.year(), today.month(), 1);
    if (payDay < today.day())
        month = month.addMonths(1);
    if (payDay > month.daysInMonth())
        return month.addMonths(1);
    return QDate(month.year(), month.month(), payDay);
}

Sql VencLocStore::leasesSql()
{
    return Sql("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, B.dt_DiaPagto AS dt_DiaPagto,"
               " C.nm_Cliente AS nm_Cliente, E.de_Logradouro AS de_Logradouro, E.nu_Logradouro AS nu_Logradouro"
               " FROM LOCACAO A"
               " JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
               " JOIN IMOVEL E ON E.cd_Imovel = A.cd_Imovel"
               " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
               " WHERE A.dt_Desocup IS NULL AND " + currentVersionCondition(QStringLiteral("B")));
}

Sql VencLocStore::latestPaymentsSql(const QDate& today)
{
    // The latest of each lease is taken here rather than by grouping, which
    // would lead the engine through every row of the table in lease order.
    return Sql("SELECT cd_Imovel, sq_Locacao, dt_DataPgtoRealInq AS dt_Ultimo FROM ALUGUEL"
               " WHERE dt_DataPgtoRealInq >= ? AND cd_Pagtoinq <> 3",
               {today});
}

Sql VencLocStore::latestPaymentOfPropertySql(int cdImovel)
{
    return Sql("SELECT MAX(dt_DataPgtoRealInq) AS dt_Ultimo FROM ALUGUEL WHERE cd_Imovel = ? AND cd_Pagtoinq <> 3",
               {cdImovel});
}

bool VencLocStore::load(Database& db, const QDate& today)
{
    m_rows.clear();
    const RecordSet leases = db.query(leasesSql());
    if (!leases.isValid())
        return false;
    const RecordSet paid = db.query(latestPaymentsSql(today));
    if (!paid.isValid())
        return false;
    QHash<QPair<int, int>, QDate> latest;
    {
        const int im = paid.fieldIndex(QStringLiteral("cd_Imovel"));
        const int sq = paid.fieldIndex(QStringLiteral("sq_Locacao"));
        const int dt = paid.fieldIndex(QStringLiteral("dt_Ultimo"));
        for (int r = 0; r < paid.recordCount(); ++r) {
            const QPair<int, int> key{paid.valueAt(r, im).toInt(), paid.valueAt(r, sq).toInt()};
            const QDate day = variantDate(paid.valueAt(r, dt));
            if (!latest.contains(key) || latest.value(key) < day)
                latest.insert(key, day);
        }
    }
    const int im = leases.fieldIndex(QStringLiteral("cd_Imovel"));
    const int sq = leases.fieldIndex(QStringLiteral("sq_Locacao"));
    const int dia = leases.fieldIndex(QStringLiteral("dt_DiaPagto"));
    const int nome = leases.fieldIndex(QStringLiteral("nm_Cliente"));
    const int log = leases.fieldIndex(QStringLiteral("de_Logradouro"));
    const int nu = leases.fieldIndex(QStringLiteral("nu_Logradouro"));
    for (int r = 0; r < leases.recordCount(); ++r) {
        const QVariant day = leases.valueAt(r, dia);
        if (day.isNull())
            continue;
        const QDate due = nextDueDate(day.toInt(), today);
        if (!due.isValid() || today.daysTo(due) > kDaysAhead)
            continue;
        Row row;
        row.cdImovel = leases.valueAt(r, im).toInt();
        row.sqLocacao = leases.valueAt(r, sq).toInt();
        // Paid on the due date: the lease's latest payment is dated that day.
        if (latest.value({row.cdImovel, row.sqLocacao}) == due)
            continue;
        row.due = due;
        row.tenant = leases.valueAt(r, nome).toString();
        row.address = address(leases.valueAt(r, log).toString(), leases.valueAt(r, nu).toString());
        m_rows << row;
    }
    // Same-day leases keep the order in which the database returned them.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.due < b.due; });
    return true;
}

void VencLocStore::removeRow(int row)
{
    if (row >= 1 && row <= m_rows.size())
        m_rows.removeAt(row - 1);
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

bool VencLocStore::paidOn(Database& db, int cdImovel, const QDate& due, bool* ok)
{
    bool good = false;
    const QVariant v = db.scalar(latestPaymentOfPropertySql(cdImovel), &good);
    if (ok)
        *ok = good;
    if (!good || v.isNull())
        return false;
    return variantDate(v) == due;
}

} // namespace zorva
