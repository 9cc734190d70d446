#include "search/PropertyListStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <cmath>

namespace zorva {

PropertyListStore::Mode PropertyListStore::modeFor(bool venda, bool intCompra)
{
    if (intCompra)
        return Mode::Matching;
    return venda ? Mode::Sale : Mode::Rent;
}

QString PropertyListStore::caption(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Imóveis para vender") : QStringLiteral("Imóveis para Locar");
}

QString PropertyListStore::goCaption(Mode m)
{
    return saleLayout(m) ? QStringLiteral("&Vender") : QStringLiteral("&Locar");
}

QString PropertyListStore::goHint(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Para registrar os dados da venda")
                         : QStringLiteral("Para registrar os dados da locação");
}

QString PropertyListStore::valueHint(Mode m)
{
    return saleLayout(m) ? QStringLiteral("Classifica os imóveis pelo valor de venda")
                         : QStringLiteral("Classifica os imóveis pelo valor do aluguel");
}

namespace {

// "1.234,50": what formatNumber gives for "##,###0.00" and "#,##0.00", built
// without parsing the pattern for each of the thousands of rows.
QString amount(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9e14)
        return formatNumber(v, QStringLiteral("#,##0.00"));
    const int64_t units = Money::fromDouble(v).units();
    const bool negative = units < 0;
    uint64_t cents = (uint64_t(negative ? -units : units) + 50) / 100;
    char buf[40];
    int p = int(sizeof buf);
    const bool zero = cents == 0;
    buf[--p] = char('0' + cents % 10);
    buf[--p] = char('0' + cents / 10 % 10);
    buf[--p] = ',';
    cents /= 100;
    int digits = 0;
    do {
        if (digits && digits % 3 == 0)
            buf[--p] = '.';
        buf[--p] = char('0' + cents % 10);
        cents /= 10;
        ++digits;
    } while (cents);
    if (negative && !zero)
        buf[--p] = '-';
    return QString::fromLatin1(buf + p, qsizetype(sizeof buf) - p);
}

// The columns the list shows and sorts by: reading the whole row of a large
// register would cost more than the list itself.
const QString kColumns =
    QStringLiteral("cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, qt_Quarto, vl_Imovel, tx_Bonific");
} // namespace

Sql PropertyListStore::statement(Mode m, const InterestMatch::Criteria& criteria, bool postgres)
{
    switch (m) {
    case Mode::Rent:
        // Ordered by code so that both engines list alike; each property's
        // running lease is looked up by its key (28 s on a large register
        // when SQLite read every running lease for each property).
        return Sql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM IMOVEL"
                                  " WHERE cd_SitImovel = ?"
                                  " AND (tp_Finalidade = 1 OR tp_Finalidade = 3)"
                                  " AND NOT EXISTS (SELECT 1 FROM LOCACAO L"
                                  " WHERE L.cd_Imovel = IMOVEL.cd_Imovel AND ")
                       + Schema::notVacatedByKey(QStringLiteral("L."), postgres) + QLatin1Char(')')
                       + QStringLiteral(" ORDER BY cd_Imovel"),
                   {true});
    case Mode::Sale:
        return Sql(QStringLiteral("SELECT ") + kColumns
                   + QStringLiteral(" FROM IMOVEL WHERE tp_Finalidade = 4 ORDER BY cd_Imovel"));
    case Mode::Matching:
        return InterestMatch::statement(criteria, postgres);
    }
    return {};
}

QStringList PropertyListStore::titles(Mode m)
{
    const bool sale = saleLayout(m);
    return {QString(),
            QStringLiteral("Endereço"),
            QStringLiteral("Bairro"),
            QStringLiteral("Qts."),
            sale ? QStringLiteral("Vl Imóvel") : QStringLiteral("$ Contrato"),
            sale ? QString() : QStringLiteral("$ c/bônus")};
}

QVector<int> PropertyListStore::widths(Mode m)
{
    const bool sale = saleLayout(m);
    return {1, sale ? 5257 : 4202, 1852, 400, 1055, sale ? 1 : 1055};
}

QVector<Qt::Alignment> PropertyListStore::alignments()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {Qt::Alignment(), Qt::AlignLeft | Qt::AlignVCenter, Qt::Alignment(), Qt::AlignCenter, right, right};
}

bool PropertyListStore::load(Database& db, Mode m, const InterestMatch::Criteria& criteria)
{
    m_mode = m;
    m_dropped.clear();
    m_rs = db.query(statement(m, criteria, db.isPostgres()));
    return m_rs.isValid();
}

int PropertyListStore::count() const
{
    if (m_dropped.isEmpty())
        return m_rs.recordCount();
    return int(columns().front().size());
}

QString PropertyListStore::formatAmount(double v) { return amount(v); }

QString PropertyListStore::contractRent(const QVariant& rent, const QVariant& bonus)
{
    if (rent.isNull() || rent.toString().trimmed().isEmpty())
        return {};
    const double b = bonus.isNull() ? 0.0 : bonus.toDouble();
    if (b >= 100)
        return {};
    return amount(rent.toDouble() / (1.0 - b / 100.0)) + QLatin1Char(' ');
}

std::vector<QStringList> PropertyListStore::columns() const
{
    std::vector<QStringList> cols(kCols);
    const int n = m_rs.recordCount();
    for (QStringList& c : cols)
        c.reserve(n);
    if (!m_rs.isValid())
        return cols;
    const int fCode = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int fStreet = m_rs.fieldIndex(QStringLiteral("de_Logradouro"));
    const int fNumber = m_rs.fieldIndex(QStringLiteral("nu_Logradouro"));
    const int fDistrict = m_rs.fieldIndex(QStringLiteral("de_Bairro"));
    const int fRooms = m_rs.fieldIndex(QStringLiteral("qt_Quarto"));
    const int fValue = m_rs.fieldIndex(QStringLiteral("vl_Imovel"));
    const int fBonus = m_rs.fieldIndex(QStringLiteral("tx_Bonific"));
    const bool sale = saleLayout(m_mode);
    const QString blank(QLatin1Char(' '));
    for (int r = 0; r < n; ++r) {
        const QVariant code = m_rs.valueAt(r, fCode);
        if (!m_dropped.isEmpty() && m_dropped.contains(code.toInt()))
            continue;
        cols[0] << code.toString();
        cols[1] << m_rs.valueAt(r, fStreet).toString() + blank + m_rs.valueAt(r, fNumber).toString();
        cols[2] << m_rs.valueAt(r, fDistrict).toString();
        cols[3] << m_rs.valueAt(r, fRooms).toString();
        const QVariant value = m_rs.valueAt(r, fValue);
        if (sale) {
            cols[4] << (value.isNull() ? QString() : amount(value.toDouble()));
            cols[5] << QString();
        } else {
            cols[4] << contractRent(value, m_rs.valueAt(r, fBonus));
            cols[5] << (value.isNull() ? QString() : amount(value.toDouble()) + blank);
        }
    }
    return cols;
}

TableSource PropertyListStore::table() const { return TableSource::fromColumns(titles(m_mode), columns()); }

} // namespace zorva
