#pragma once
// Edit locks: one LOG_MOVIMENTO row per client/user or property being saved,
// held from the save button until the record is written.
#include <QString>

namespace zorva {

class Database;

namespace EditLock {

enum class Result { Taken, Refused, Failed };

// Client and user locks share the cd_cliente column.
Result takeClient(Database& db, int code, int user);
Result takeProperty(Database& db, int code, int user);
void releaseClient(Database& db, int code);
void releaseProperty(Database& db, int code);
// At login: every lock left by this user goes.
void clearUser(Database& db, int user);

inline const QString kMsgCliente =
    QStringLiteral("Os dados do cliente atual estão sendo alterados por outro usuário. Tente mais tarde");
inline const QString kMsgImovel =
    QStringLiteral("Os dados do imovel atual estão sendo alterados por outro usuário. Tente mais tarde");

} // namespace EditLock
} // namespace zorva
