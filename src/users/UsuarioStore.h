#pragma once
// The rules of the user register that are not about widgets: reading the
// users, adding, changing and deleting one, the types and privileges, and the
// guard that keeps at least one system administrator who can manage users.
#include "data/RecordSet.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace zorva {

class Database;

namespace UsuarioStore {

// User types (tp_Usuario) and privileges (cd_Privilegio).
enum Type { Corretor = 1, Administrativo = 2, Diretor = 3, AdmSistema = 4 };
enum Privilege { Atualizacao = 0, Consulta = 1 };

// The type list in order, as (caption, number); "Adm. Sistema" only for a
// system administrator.
QList<QPair<QString, int>> typeList(bool forSystemAdministrator);

struct Fields {
    QString nome;
    QString endereco;
    QString bairro;
    QString fone;
    QDate admissao;
    // Typed password; empty keeps the stored one (a new user needs one).
    QString senha;
    int tipo = 0;
    int privilegio = Atualizacao;
};

// All users by code.
RecordSet openAll(Database& db);
// Greatest user code plus one (1 on an empty register).
int nextCode(Database& db);
// True when the user has a stored password.
bool hasPassword(Database& db, int code);

enum class Result {
    Ok,
    LockRefused,   // another workstation is saving the same code
    LastAdmin,     // the last system administrator would be lost
    NoPassword,    // a new user without a password
    Failed,        // the database refused; nothing was written
};

// Adds a user in one transaction. When `code` was taken meanwhile by another
// workstation, the next free code is used; *usedCode tells which.
Result insert(Database& db, int code, const Fields& f, int* usedCode = nullptr);
// Changes a user under the edit lock (the client lock column), in one
// transaction; `lockHolder` is the logged-in user.
Result update(Database& db, int code, const Fields& f, int lockHolder);
// Deletes a user in one transaction, unless it is the last system administrator.
Result remove(Database& db, int code);

// Messages of the user register.
inline const QString kMsgAdmTotal = QStringLiteral("Administrador do sistema tem que ter acesso total aos recursos");
inline const QString kMsgDataAdmissao = QStringLiteral("Data de Admissao inválida");
inline const QString kMsgSenha = QStringLiteral("Senha não informada");
inline const QString kMsgNome = QStringLiteral("Nome do usuário não informado");
inline const QString kMsgTipo = QStringLiteral("Tipo de usuário não informado");
inline const QString kMsgLeitura = QStringLiteral("Não foi possível ler os usuários do banco de dados - tente de novo");
inline const QString kMsgSucesso = QStringLiteral("Alteração executada com sucesso");
inline const QString kMsgErro = QStringLiteral(" Ocorreu um erro na atualização dos dados. Tente novamente");
inline const QString kMsgConfirmaExclusao =
    QStringLiteral("O usuário selecionado será apagado da base de dados. Confirma a operação?");
inline const QString kMsgExcluido = QStringLiteral("Exclusão executada com sucesso");
inline const QString kMsgUltimoAdmExclusao =
    QStringLiteral("Exclusão proibida - este usuário é o único administrador do sistema");
inline const QString kMsgUltimoAdmAlteracao = QStringLiteral(
    "Alteração proibida - este usuário é o único administrador do sistema e tem que continuar com acesso total");

} // namespace UsuarioStore
} // namespace zorva
