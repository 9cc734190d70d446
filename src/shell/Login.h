#pragma once
// Who may log in: the user found by the typed code, and the password check.
#include <QString>
#include <optional>

namespace zorva {

class Database;

namespace Login {

struct User {
    int code = 0;
    QString name;
    int type = 0;
    int privilege = 0;
    QString passwordHash;
};

// The code is read as a number: leading zeros and text after the digits
// are ignored.
std::optional<User> findUser(Database& db, const QString& typedCode);
// "Corretor", "Administrativo", "Diretor", otherwise "Adm. Sistema".
QString typeName(int type);
bool passwordMatches(const User& u, const QString& typed);

inline const QString kMsgCodigo = QStringLiteral(
    "Código de acesso ao sistema não autorizado. Informe corretamente seu código de acesso.");
inline const QString kMsgInformeSenha = QStringLiteral("Informe sua senha de acesso ao sistema.");
inline const QString kMsgSenhaInvalida =
    QStringLiteral("Senha inválida para o código de acesso informado. Tente novamente.");

} // namespace Login
} // namespace zorva
