/*
 * Finds a user by a typed code and checks the password. findUser reads the leading number of the
 * text, queries USUARIO with it as a bound parameter and copies the matching row into a User.
 * passwordMatches then verifies the typed password against that stored hash.
 */
#include "shell/Login.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "data/Password.h"

#include <cmath>

namespace zorva::Login {

std::optional<User> findUser(Database& db, const QString& typedCode)
{
    const double v = valPrefix(typedCode);
    // Non-finite values, or values beyond the int range, return no user without touching the
    // database. Example: "9999999999" is rejected, while "0042abc" queries code 42.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    RecordSet rs = db.query(Sql("SELECT * FROM USUARIO WHERE cd_Usuario = ?", {qint64(v)}));
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    User u;
    u.code = rs.intValue(QStringLiteral("cd_Usuario"));
    u.name = rs.text(QStringLiteral("nm_Usuario"));
    u.type = rs.intValue(QStringLiteral("tp_Usuario"));
    u.privilege = rs.intValue(QStringLiteral("cd_Privilegio"));
    u.passwordHash = rs.text(QStringLiteral("de_Senha"));
    return u;
}

QString typeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Corretor");
    case 2: return QStringLiteral("Administrativo");
    case 3: return QStringLiteral("Diretor");
    // Every code other than 1, 2 and 3, including 0 and negatives, maps to the last name.
    default: return QStringLiteral("Adm. Sistema");
    }
}

bool passwordMatches(const User& u, const QString& typed) { return Password::verify(typed, u.passwordHash); }

} // namespace zorva::Login
