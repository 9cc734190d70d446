/*
 * Keeps edit locks as LOG_MOVIMENTO rows keyed by a client or property code and carrying the
 * user's code. A take first looks for a row with that code, inserts one when none exists, and
 * reports Taken, Refused or Failed. Releases delete by code and clearUser deletes by user; none of
 * them report a result.
 */
#include "data/EditLock.h"

#include "data/Database.h"

namespace zorva::EditLock {

namespace {

Result take(Database& db, const char* column, int code, int user)
{
    const QString col = QString::fromLatin1(column);
    RecordSet rs = db.query(Sql(QStringLiteral("SELECT * FROM LOG_MOVIMENTO WHERE %1 = ?").arg(col), {code}));
    if (!rs.isValid())
        return Result::Failed;
    if (!rs.isEmpty())
        return Result::Refused;
    // The unique key on the locked code turns a simultaneous take by another
    // workstation into a failed insert, which is a refusal like any other.
    if (!db.exec(Sql(QStringLiteral("INSERT INTO LOG_MOVIMENTO (%1, cd_corretor) VALUES (?, ?)").arg(col),
                     {code, user}))) {
        // The insert failed. A row now found for the code means another workstation took it first
        // (Refused); no row, or a table that cannot be read, is Failed.
        RecordSet again =
            db.query(Sql(QStringLiteral("SELECT * FROM LOG_MOVIMENTO WHERE %1 = ?").arg(col), {code}));
        return again.isValid() && !again.isEmpty() ? Result::Refused : Result::Failed;
    }
    return Result::Taken;
}

} // namespace

Result takeClient(Database& db, int code, int user) { return take(db, "cd_cliente", code, user); }
Result takeProperty(Database& db, int code, int user) { return take(db, "cd_imovel", code, user); }

void releaseClient(Database& db, int code)
{
    db.exec(Sql("DELETE FROM LOG_MOVIMENTO WHERE cd_cliente = ?", {code}));
}

void releaseProperty(Database& db, int code)
{
    db.exec(Sql("DELETE FROM LOG_MOVIMENTO WHERE cd_imovel = ?", {code}));
}

void clearUser(Database& db, int user)
{
    db.exec(Sql("DELETE FROM LOG_MOVIMENTO WHERE cd_Corretor = ?", {user}));
}

} // namespace zorva::EditLock
