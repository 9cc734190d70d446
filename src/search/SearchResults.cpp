/*
 * Holds the rental search results in two forms. load() reads the whole statement into m_set, and
 * rebuild() turns it into six text columns. open() instead counts the rows of a wrapped statement
 * that pagedRows() later reads a page at a time. Both forms leave out purposes 2 and 4, rebuild()
 * in memory and pagedQuery() in SQL. open() empties the in-memory columns, so count() and
 * columns() only describe load()'s list.
 */
#include "search/SearchResults.h"

#include "common/Formats.h"
#include "data/Database.h"

namespace zorva {

bool SearchResults::load(Database& db, const Sql& sql)
{
    m_set = db.query(sql);
    // Rebuilt even when the query failed, so the columns of an earlier list never outlive it.
    rebuild();
    return m_set.isValid();
}

void SearchResults::sort(const QString& order)
{
    m_set.sort(order);
    rebuild();
}

QString SearchResults::contractRent(double rentWithBonus, double bonusRate)
{
    // With 900 and a rate of 10 the result is 900 / 0.9, shown as "1.000,00 "; at 100 the divisor
    // would be zero.
    if (bonusRate >= 100)
        return QString();
    return formatNumber(rentWithBonus / (1 - bonusRate / 100), QStringLiteral("##,###0.00")) + QLatin1Char(' ');
}

void SearchResults::rebuild()
{
    for (QStringList& c : m_cols)
        c.clear();
    if (!m_set.isValid())
        return;
    // Field positions are looked up once per rebuild, not for each row.
    const int code = m_set.fieldIndex(QStringLiteral("cd_Imovel"));
    const int logr = m_set.fieldIndex(QStringLiteral("de_Logradouro"));
    const int num = m_set.fieldIndex(QStringLiteral("nu_Logradouro"));
    const int bairro = m_set.fieldIndex(QStringLiteral("de_Bairro"));
    const int quartos = m_set.fieldIndex(QStringLiteral("qt_Quarto"));
    const int valor = m_set.fieldIndex(QStringLiteral("vl_Imovel"));
    const int bonus = m_set.fieldIndex(QStringLiteral("tx_Bonific"));
    const int fim = m_set.fieldIndex(QStringLiteral("tp_Finalidade"));
    const QString pattern = QStringLiteral("##,###0.00");
    for (QStringList& c : m_cols)
        c.reserve(m_set.recordCount());
    for (int r = 0; r < m_set.recordCount(); ++r) {
        // A null purpose reads as 0 and stays listed, as in pagedQuery(). count() therefore counts
        // the kept rows, not recordCount().
        const int purpose = m_set.valueAt(r, fim).toInt();
        if (purpose == 2 || purpose == 4)
            continue;
        const double rent = m_set.valueAt(r, valor).toDouble();
        m_cols[0] << m_set.valueAt(r, code).toString();
        m_cols[1] << m_set.valueAt(r, logr).toString() + QLatin1Char(' ') + m_set.valueAt(r, num).toString();
        m_cols[2] << m_set.valueAt(r, bairro).toString();
        m_cols[3] << m_set.valueAt(r, quartos).toString();
        m_cols[4] << contractRent(rent, m_set.valueAt(r, bonus).toDouble());
        m_cols[5] << formatNumber(rent, pattern) + QLatin1Char(' ');
    }
}

// The caller's statement is wrapped as R so the filter and the sort apply to any statement. IS
// NULL is spelled out because NOT IN yields unknown for a null purpose and would drop that row.
PagedQuery SearchResults::pagedQuery(const Sql& sql)
{
    // Seasonal properties and properties for sale are other screens' lists.
    Sql s(QStringLiteral("SELECT R.* FROM (") + sql.text
              + QStringLiteral(") R WHERE (R.tp_Finalidade IS NULL OR R.tp_Finalidade NOT IN (2, 4))"),
          sql.binds);
    return PagedQuery(s, {{QStringLiteral("R.cd_Imovel"), false, false, false}});
}

bool SearchResults::open(Database& db, const Sql& sql)
{
    m_set = RecordSet();
    rebuild();
    m_pagedCount = 0;
    m_query = pagedQuery(sql);
    bool ok = false;
    // On failure m_pagedCount stays 0 while m_query already holds the new statement.
    const QVariant n = db.scalar(m_query.countStatement(), &ok);
    if (!ok)
        return false;
    m_pagedCount = n.toInt();
    return true;
}

void SearchResults::sortPaged(const QString& order)
{
    const SortText t = SortText::parse(order);
    const bool text = t.column.startsWith(QLatin1String("de_"), Qt::CaseInsensitive);
    // Columns are qualified with R because the rows come from the wrapped statement; only de_
    // columns compare as text.
    m_query.sortBy({QStringLiteral("R.") + t.column, t.desc, text, true});
}

std::shared_ptr<PagedRows> SearchResults::pagedRows(Database& db) const
{
    auto format = [](const RecordSet& rs) {
        const double rent = rs.doubleValue(QStringLiteral("vl_Imovel"));
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           rs.value(QStringLiteral("de_Logradouro")).toString() + QLatin1Char(' ')
                               + rs.value(QStringLiteral("nu_Logradouro")).toString(),
                           rs.value(QStringLiteral("de_Bairro")).toString(), rs.value(QStringLiteral("qt_Quarto")).toString(),
                           contractRent(rent, rs.doubleValue(QStringLiteral("tx_Bonific"))),
                           formatNumber(rent, QStringLiteral("##,###0.00")) + QLatin1Char(' ')};
    };
    auto rows = std::make_shared<PagedRows>(&db, m_query, format);
    // The rows get the count open() read instead of counting again.
    rows->setCount(m_pagedCount);
    return rows;
}

QStringList SearchResults::titles()
{
    return {QString(), QStringLiteral("Endereço"), QStringLiteral("Bairro"), QStringLiteral("Qts."),
            QStringLiteral("$ Contrato"), QStringLiteral("$ c/bônus")};
}

const QVector<int>& SearchResults::widthsTwips()
{
    static const QVector<int> w = {1, 4202, 1852, 400, 1055, 1055};
    return w;
}

Sql SearchResults::availableSql()
{
    // The bound true is compared with cd_SitImovel, and a lease with no dt_Desocup counts as still
    // running.
    return Sql("SELECT * FROM IMOVEL WHERE cd_Imovel NOT IN"
               " (SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL) AND cd_SitImovel = ?",
               {true});
}

} // namespace zorva
