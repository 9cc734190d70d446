/*
 * Creates a new register database, either a SQLite file or an empty PostgreSQL database, refusing
 * any target that already exists or already holds the program's tables. After the connection is
 * made, the schema is built; then the administrator user (code 1) and any optional data from
 * `o.addData` are written in one transaction. On failure, a SQLite file made here is deleted, and
 * the message goes to `error` when it is given.
 */
#include "data/DbCreate.h"

#include "data/Database.h"
#include "data/Password.h"
#include "data/Schema.h"

#include <QDir>
#include <QStandardPaths>

#include <QFile>
#include <QFileInfo>

namespace zorva {

bool createDatabase(const CreateOptions& o, QString* error)
{
    // Every early exit goes through this lambda, so `error` is filled only when the caller passed
    // a pointer.
    auto fail = [error](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    if (o.adminPassword.isEmpty())
        return fail(QStringLiteral("Senha do administrador não informada."));
    // The length is counted in UTF-16 code units.
    if (o.adminPassword.size() > 14)
        return fail(QStringLiteral("A senha pode ter no máximo 14 caracteres."));
    Database db;
    const bool pg = o.path.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
                 || o.path.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    if (pg) {
        const OpenResult r = db.open(o.path);
        if (r.ok())
            return fail(QStringLiteral("O banco de dados já contém as tabelas do sistema; nada foi alterado."));
        // A successful open means the tables exist. Only an `Unrecognized` error on a connection
        // that stayed open counts as an empty database.
        if (r.errorNumber != DbError::Unrecognized || !db.isOpen())
            return fail(QStringLiteral("Não foi possível conectar ao servidor: %1").arg(r.detail));
    } else {
        if (QFileInfo::exists(o.path))
            return fail(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(o.path));
        const OpenResult r = db.createSqlite(o.path);
        if (!r.ok())
            return fail(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(o.path, r.detail));
    }
    const QString hash = Password::hash(o.adminPassword);
    if (hash.isEmpty())
        return fail(QStringLiteral("Falha ao proteger a senha."));
    QString err;
    bool ok = Schema::create(db, &err);
    if (ok) {
        // The admin row and `addData` share this transaction, so the commit is attempted only if
        // both succeed.
        Transaction tx(db);
        ok = db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio, "
                         "dt_admissao) VALUES (1, ?, ?, 4, 0, ?)",
                         {QStringLiteral("Administrador do Sistema"), hash, QDate::currentDate()}));
        if (ok && o.addData) {
            // Pictures stay on disk beside the database (or in the user's
            // data folder when the database is on a server).
            const QString folder = pg ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                            + QStringLiteral("/fotos")
                                      : QFileInfo(o.path).absolutePath() + QStringLiteral("/fotos");
            ok = o.addData(db, hash, folder, &err);
        }
        ok = ok && tx.commit();
        // A message already set by `Schema::create` or `addData` is kept over the driver's last
        // error.
        if (!ok && err.isEmpty())
            err = db.lastError();
    }
    db.close();
    if (!ok) {
        if (!pg)
            QFile::remove(o.path); // a half-made file is of no use to anybody
        return fail(QStringLiteral("Falha ao criar o banco de dados: %1").arg(err));
    }
    return true;
}

} // namespace zorva
