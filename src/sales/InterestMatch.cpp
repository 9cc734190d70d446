/*
 * Turns the texts of an interest into Criteria, and Criteria into a bound SELECT on IMOVEL.
 * fromTexts reads each number with readNumber or readCode and reports the first unreadable field.
 * unorderedStatement adds one condition for each criterion that asks something, and statement
 * appends the order by code.
 */
#include "sales/InterestMatch.h"

#include "common/Formats.h"
#include "data/Database.h"

#include <cmath>

namespace zorva::InterestMatch {

namespace {

// A blank text is 0 (nothing asked); otherwise a display number, not negative.
bool readNumber(const QString& text, double* out)
{
    *out = 0;
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> v = parseDisplayNumber(text);
    // Infinite values are refused, so the range checks and conversions that follow only see finite
    // numbers.
    if (!v || *v < 0 || !std::isfinite(*v))
        return false;
    *out = *v;
    return true;
}

bool readCode(const QString& text, int* out)
{
    double v = 0;
    // A code must be whole and at most 1e9, so int(v) fits: "3" gives 3, and "3,5" is refused.
    if (!readNumber(text, &v) || v != std::floor(v) || v > 1e9)
        return false;
    *out = int(v);
    return true;
}

} // namespace

std::optional<Criteria> fromTexts(const QString& area, const QString& rooms, const QString& type, const QString& use,
                                  const QString& price, QString* error)
{
    // fail writes the message only when the caller passed somewhere to put it.
    auto fail = [error](const QString& msg) -> std::optional<Criteria> {
        if (error)
            *error = msg;
        return std::nullopt;
    };
    Criteria c;
    c.area = area.trimmed();
    double r = 0;
    if (!readNumber(rooms, &r) || r > 1e6)
        return fail(kMsgQuartos);
    // For example, rooms "2,5" asks for at least 3 rooms.
    c.rooms = int(std::ceil(r));
    if (!readCode(type, &c.type))
        return fail(kMsgTipo);
    if (!readCode(use, &c.use))
        return fail(kMsgFinalidade);
    double p = 0;
    if (!readNumber(price, &p) || p >= 1e15)
        return fail(kMsgValor);
    // For example, "1.500.000,49" becomes 1500000. The 1e15 bound keeps the rounded value within
    // qint64.
    c.price = std::llround(p);
    return c;
}

Sql statement(const Criteria& c, bool postgres)
{
    Sql s = unorderedStatement(c, postgres);
    s.add(QStringLiteral(" ORDER BY cd_Imovel"));
    return s;
}

Sql unorderedStatement(const Criteria& c, bool postgres)
{
    // NOT EXISTS rather than NOT IN: a VENDAS row without property must not
    // empty the list.
    Sql s(QStringLiteral("SELECT * FROM IMOVEL"
                         " WHERE NOT EXISTS (SELECT 1 FROM VENDAS V"
                         " WHERE V.cd_imovel = IMOVEL.cd_Imovel AND V.dt_venda IS NULL)"
                         " AND tp_Finalidade = 4"));
    // The area is bound through Dialect::likeContains with the dialect's escape clause appended.
    // On Postgres, ILIKE makes the match ignore case.
    if (!c.area.isEmpty())
        s.add(QStringLiteral(" AND de_Bairro ") + (postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"))
                  + QStringLiteral(" ?") + QString::fromLatin1(Dialect::kLikeEscape),
              {Dialect::likeContains(c.area)});
    // Example: rooms 2 and use 1, with nothing else asked, add " AND qt_Quarto >= ? AND tp_uso =
    // ?" bound to 2 and 1.
    if (c.rooms > 0)
        s.add(QStringLiteral(" AND qt_Quarto >= ?"), {c.rooms});
    if (c.type > 0)
        s.add(QStringLiteral(" AND tp_Imovel = ?"), {c.type});
    if (c.use > 0)
        s.add(QStringLiteral(" AND tp_uso = ?"), {c.use});
    if (c.price > 0)
        s.add(QStringLiteral(" AND vl_Imovel <= ?"), {c.price});
    return s;
}

Sql statement(const Criteria& c, const Database& db) { return statement(c, db.isPostgres()); }

} // namespace zorva::InterestMatch
