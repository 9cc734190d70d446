#include "search/SearchStatement.h"

#include "common/Dates.h"
#include "data/Database.h"
#include "data/TextFold.h"

#include <QRegularExpression>
#include <QStringList>

namespace zorva {

namespace {

const char* kSeasonalBase = "SELECT A.*, B.* FROM IMOVEL A LEFT JOIN ITEM_TEMPORADA B ON A.cd_Imovel = B.cd_Imovel";

// A count typed in a box: digits only (blanks around are ignored).
bool readCount(const QString& text, int* value)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return false;
    *value = t.toInt();
    return true;
}

// The conditions of the criteria, in the order the users know them, on the
// property table named by `a` ("" or "A.").
struct Conditions {
    QStringList parts;
    QVariantList binds;
    void add(const Sql& s)
    {
        parts << s.text;
        binds += s.binds;
    }
};

Conditions conditions(const SearchCriteria& c, int banheiros, int quartos, const QString& a,
                      bool withPurpose)
{
    Conditions out;
    // Texts are compared through their folded copies.
    auto prefix = [&](const QString& copy, const QString& text) {
        if (!text.isEmpty())
            out.add(TextFold::startsWith(a + copy, text));
    };
    prefix(QStringLiteral("de_LogradouroBusca"), c.logradouro);
    prefix(QStringLiteral("de_BairroBusca"), c.bairro);
    prefix(QStringLiteral("de_CidadeBusca"), c.cidade);
    if (!c.fone.isEmpty())
        out.add(Sql(a + QStringLiteral("nu_Fone LIKE ?") + QLatin1String(Dialect::kLikeEscape),
                    {Dialect::likeStartsWith(c.fone)}));
    if (!c.proprietario.isEmpty()) {
        const Sql name = TextFold::startsWith(QStringLiteral("K.nm_ClienteBusca"), c.proprietario);
        out.add(Sql(a + QStringLiteral("cd_Imovel IN (SELECT P.cd_Imovel FROM CLIENTE K CROSS JOIN PROPRIETARIO_IMOVEL P"
                                       " WHERE P.cd_Cliente = K.cd_Cliente AND ")
                        + name.text + QLatin1Char(')'),
                    name.binds));
    }
    if (!c.inquilino.isEmpty()) {
        // The tenant of a lease not yet vacated. The names are read first
        // (CROSS JOIN keeps that order on SQLite): the folded-name index finds
        // a few clients, where the running leases are thousands.
        const Sql name = TextFold::startsWith(QStringLiteral("K.nm_ClienteBusca"), c.inquilino);
        out.add(Sql(a + QStringLiteral("cd_Imovel IN (SELECT L.cd_Imovel FROM CLIENTE K CROSS JOIN LOCACAO L"
                                       " WHERE L.cd_Inquilino = K.cd_Cliente AND L.dt_Desocup IS NULL AND ")
                        + name.text + QLatin1Char(')'),
                    name.binds));
    }
    if (c.tipo != 99)
        out.add(Sql(a + QStringLiteral("tp_Imovel = ?"), {c.tipo}));
    if (withPurpose)
        out.add(Sql(a + QStringLiteral("tp_Finalidade = ?"), {c.finalidade}));
    if (!c.banheiros.trimmed().isEmpty())
        out.add(Sql(a + QStringLiteral("qt_Banheiro = ?"), {banheiros}));
    if (!c.quartos.trimmed().isEmpty())
        out.add(Sql(a + QStringLiteral("qt_Quarto = ?"), {quartos}));
    return out;
}

Sql joined(const QString& base, const Conditions& before, const Conditions& conds)
{
    Sql s(base + QStringLiteral(" WHERE "));
    QStringList parts = before.parts + conds.parts;
    s.text += parts.join(QStringLiteral(" AND "));
    s.binds = before.binds + conds.binds;
    return s;
}

} // namespace

SearchStatement SearchStatement::build(const SearchCriteria& c)
{
    SearchStatement out;
    // A purpose with a period option asks for a day, even while the period
    // frame is hidden by another purpose.
    std::optional<QDate> day;
    if (c.finalidade != 99 && c.periodo != 0) {
        day = parseTypedDate(c.dia);
        if (!day) {
            out.error = Error::BadDate;
            return out;
        }
    }
    int banheiros = 0, quartos = 0;
    if (!c.banheiros.trimmed().isEmpty() && !readCount(c.banheiros, &banheiros)) {
        out.error = Error::BadBathrooms;
        return out;
    }
    if (!c.quartos.trimmed().isEmpty() && !readCount(c.quartos, &quartos)) {
        out.error = Error::BadRooms;
        return out;
    }

    const bool seasonal = c.finalidade == 2;
    const Conditions plain = conditions(c, banheiros, quartos, QString(), c.finalidade != 99);
    if (plain.parts.isEmpty()) {
        out.error = Error::NoCriteria;
        return out;
    }
    const Conditions qualified = conditions(c, banheiros, quartos, QStringLiteral("A."), false);

    // Free on D: no stay starts on or before D and ends after it, so a stay
    // ending on D leaves the day free. Occupied on D: some stay covers D, its
    // first and last days included.
    Conditions period;
    if (seasonal && c.periodo != 0) {
        const bool free = c.periodo == 1;
        period.add(Sql(QStringLiteral("A.cd_Imovel %1 (SELECT C.cd_Imovel FROM RES_TEMPORADA C"
                                      " WHERE C.cd_Imovel = A.cd_Imovel AND C.dt_Inicio <= ? AND C.dt_Fim >= ?)")
                           .arg(free ? QStringLiteral("NOT IN") : QStringLiteral("IN")),
                       {*day, free ? day->addDays(1) : *day}));
    }
    Conditions seasonalPurpose = period;
    seasonalPurpose.add(Sql(QStringLiteral("A.tp_Finalidade = ?"), {2}));

    out.seasonalSql = joined(QString::fromLatin1(kSeasonalBase), seasonalPurpose, qualified);
    if (seasonal)
        out.sql = out.seasonalSql;
    else
        out.sql = joined(QStringLiteral("SELECT * FROM IMOVEL"), Conditions(), plain);
    return out;
}

QString SearchStatement::message() const
{
    switch (error) {
    case Error::BadDate:
        return QStringLiteral("Informe uma data válida");
    case Error::NoCriteria:
        return QStringLiteral("Por favor informe pelo menos um parâmetro para esta consulta");
    case Error::BadBathrooms:
        return QStringLiteral("Informe o número de banheiros só com algarismos");
    case Error::BadRooms:
        return QStringLiteral("Informe o número de quartos só com algarismos");
    case Error::None:
        break;
    }
    return QString();
}

QString SearchStatement::focusControl() const
{
    switch (error) {
    case Error::BadDate:
        return QStringLiteral("txtDtTemp");
    case Error::BadBathrooms:
        return QStringLiteral("txtQtBanheiros");
    case Error::BadRooms:
        return QStringLiteral("txtQtQuartos");
    default:
        return QString();
    }
}

} // namespace zorva

namespace zorva {

SearchOutcome runSearch(Database& db, const SearchCriteria& criteria)
{
    SearchOutcome out;
    const SearchStatement st = SearchStatement::build(criteria);
    if (!st.ok()) {
        out.message = st.message();
        out.focus = st.focusControl();
        return out;
    }
    // Only the first property found matters here; the list opened reads the rest.
    Sql probe = st.sql;
    probe.text += QStringLiteral(" LIMIT 1");
    const RecordSet rs = db.query(probe);
    if (!rs.isValid()) {
        out.message = QString::fromUtf8(kMsgErroConsulta);
        return out;
    }
    if (rs.isEmpty()) {
        out.message = QString::fromUtf8(kMsgNadaEncontrado);
        return out;
    }
    // The first property found decides the screen, whatever purpose was chosen.
    const int purpose = rs.valueAt(0, rs.fieldIndex(QStringLiteral("tp_Finalidade"))).toInt();
    switch (purpose) {
    case 2:
        out.landing = SearchOutcome::Landing::Calendar;
        // The calendar needs the seasonal columns: when another purpose was
        // chosen it lists the seasonal properties among those found.
        out.statement = st.seasonalSql;
        break;
    case 4:
        out.landing = SearchOutcome::Landing::SaleList;
        out.statement = st.sql;
        break;
    default:
        out.landing = SearchOutcome::Landing::Results;
        out.statement = st.sql;
        break;
    }
    return out;
}

} // namespace zorva
