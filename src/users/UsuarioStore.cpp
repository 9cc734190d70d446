/*
 * Reads and writes the USUARIO table for the user register. insert, update and remove each do
 * their reads and writes inside one Transaction and commit only when every step has succeeded.
 * update also holds the client edit lock around its transaction and releases it on every path once
 * the lock is taken. update and remove consult isLastAdmin, so no user who is the only managing
 * administrator can be demoted or deleted. Password hashing always happens before any lock or
 * transaction is taken.
 */
#include "users/UsuarioStore.h"

#include "data/Database.h"
#include "data/EditLock.h"
#include "data/Password.h"

namespace zorva::UsuarioStore {

namespace {

// A system administrator who may change data: the only kind of user who can
// manage the register.
const char* kEffectiveAdmin = "tp_Usuario = 4 AND (cd_Privilegio IS NULL OR cd_Privilegio <> 1)";

// The same rule as kEffectiveAdmin, in C++: type 4 with privilege 0 counts, type 4 with privilege
// 1 does not.
bool isEffectiveAdmin(int type, int privilege) { return type == AdmSistema && privilege != Consulta; }

// True when `code` is a managing administrator and no other user is one.
bool isLastAdmin(Database& db, int code, bool* ok)
{
    const RecordSet me = db.query(Sql("SELECT tp_Usuario, cd_Privilegio FROM USUARIO WHERE cd_Usuario = ?", {code}));
    // *ok becomes false only when the query itself fails; an unknown code leaves *ok true and
    // returns false.
    if (!me.isValid()) {
        *ok = false;
        return false;
    }
    *ok = true;
    if (me.isEmpty() || !isEffectiveAdmin(me.intValue(QStringLiteral("tp_Usuario")),
                                          me.intValue(QStringLiteral("cd_Privilegio"))))
        return false;
    // Counts the managing administrators other than `code`; scalar() sets *ok for this query.
    const QVariant others = db.scalar(
        Sql(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE cd_Usuario <> ? AND %1").arg(QLatin1String(kEffectiveAdmin)),
            {code}),
        ok);
    // Example: if user 7 is the only managing administrator, the count is 0 and the result is
    // true; if one more exists, it is false.
    return *ok && others.toInt() == 0;
}

// An invalid date (an admission date that could not be parsed) is stored as NULL.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

} // namespace

QList<QPair<QString, int>> typeList(bool forSystemAdministrator)
{
    // The list order is the order of the type combo box; the numbers are the Type values.
    QList<QPair<QString, int>> out{{QStringLiteral("Corretor"), Corretor},
                                   {QStringLiteral("Administrativo"), Administrativo},
                                   {QStringLiteral("Diretor"), Diretor}};
    if (forSystemAdministrator)
        out.append({QStringLiteral("Adm. Sistema"), AdmSistema});
    return out;
}

RecordSet openAll(Database& db) { return db.query(Sql("SELECT * FROM USUARIO ORDER BY cd_Usuario ")); }

int nextCode(Database& db)
{
    const QVariant v = db.scalar(Sql("SELECT MAX(cd_Usuario) AS cdusuario FROM USUARIO"));
    // MAX over an empty table is NULL, giving 1; with a highest code of 12 the result is 13.
    return v.isNull() ? 1 : v.toInt() + 1;
}

bool hasPassword(Database& db, int code)
{
    const QVariant v = db.scalar(Sql("SELECT de_Senha FROM USUARIO WHERE cd_Usuario = ?", {code}));
    // A NULL password and an empty one both count as no password.
    return !v.toString().isEmpty();
}

Result insert(Database& db, int code, const Fields& f, int* usedCode)
{
    // A new user without a password is refused before any database work.
    if (f.senha.isEmpty())
        return Result::NoPassword;
    // Hashing is slow on purpose: done before the write lock is taken.
    const QString hash = Password::hash(f.senha);
    if (hash.isEmpty())
        return Result::Failed;
    Transaction tx(db);
    if (!tx.started())
        return Result::Failed;
    bool ok = false;
    // The collision check runs inside the transaction, so it is made together with the insert.
    const QVariant taken = db.scalar(Sql("SELECT COUNT(*) FROM USUARIO WHERE cd_Usuario = ?", {code}), &ok);
    if (!ok)
        return Result::Failed;
    if (taken.toInt() > 0)
        code = std::max(code, nextCode(db));
    if (!db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_endereco, de_bairro, dt_admissao, nu_fone, "
                     "de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?,?,?,?,?)",
                     {code, f.nome, f.endereco, f.bairro, dateOrNull(f.admissao), f.fone, hash, f.tipo,
                      f.privilegio})))
        return Result::Failed;
    if (!tx.commit())
        return Result::Failed;
    // *usedCode is written only after a successful commit.
    if (usedCode)
        *usedCode = code;
    return Result::Ok;
}

Result update(Database& db, int code, const Fields& f, int lockHolder)
{
    // An empty hash later means the SET clause leaves de_Senha unchanged.
    QString hash;
    if (!f.senha.isEmpty()) {
        hash = Password::hash(f.senha);
        if (hash.isEmpty())
            return Result::Failed;
    }
    // The lock is taken before the transaction; a refusal or failure returns without touching the
    // row.
    switch (EditLock::takeClient(db, code, lockHolder)) {
    case EditLock::Result::Refused: return Result::LockRefused;
    case EditLock::Result::Failed: return Result::Failed;
    case EditLock::Result::Taken: break;
    }
    Result result = Result::Failed;
    {
        Transaction tx(db);
        bool ok = false;
        if (tx.started()) {
            const bool last = isLastAdmin(db, code, &ok);
            // Refused only when the user is the last managing administrator and the new fields
            // would take that role away; other changes go ahead.
            if (ok && last && !isEffectiveAdmin(f.tipo, f.privilegio)) {
                result = Result::LastAdmin;
            } else if (ok) {
                Sql sql("UPDATE USUARIO SET nm_Usuario = ?, de_endereco = ?, de_bairro = ?, dt_admissao = ?, "
                        "nu_fone = ?, tp_Usuario = ?, cd_Privilegio = ?",
                        {f.nome, f.endereco, f.bairro, dateOrNull(f.admissao), f.fone, f.tipo, f.privilegio});
                // The password column is only in the UPDATE when a new password was typed.
                if (!hash.isEmpty())
                    sql.add(QStringLiteral(", de_Senha = ?"), {hash});
                sql.add(QStringLiteral(" WHERE cd_Usuario = ?"), {code});
                if (db.exec(sql) && tx.commit())
                    result = Result::Ok;
            }
        }
    }
    // The lock is released whatever the result, including when the transaction did not start.
    EditLock::releaseClient(db, code);
    return result;
}

Result remove(Database& db, int code)
{
    Transaction tx(db);
    if (!tx.started())
        return Result::Failed;
    bool ok = false;
    const bool last = isLastAdmin(db, code, &ok);
    if (!ok)
        return Result::Failed;
    // The last managing administrator cannot be deleted; the transaction ends uncommitted.
    if (last)
        return Result::LastAdmin;
    if (!db.exec(Sql("DELETE FROM USUARIO WHERE cd_Usuario = ?", {code})))
        return Result::Failed;
    return tx.commit() ? Result::Ok : Result::Failed;
}

} // namespace zorva::UsuarioStore
