#pragma once
// The rules of the client register that are not about widgets: which clients
// each kind of screen browses or lists, the code counter, storing and deleting
// a client with its ownership links, and the texts the client screens show.
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zorva {

class Database;

namespace ClienteStore {

// Client kinds of the screen context (gTpCliente).
enum Kind { Owners = 1, Tenants = 2, Guarantors = 3, All = 4, Buyers = 5, PropertyOwners = 6 };

// Civil states in list order; the stored code is the position plus one.
QStringList civilStates();
// List position for a stored code (-1 for 0 or an unknown code).
int civilIndex(int code);
// Stored code for a list position (0 when nothing is chosen).
int civilCode(int index);

// The CLIENTE columns the client screen edits, in the order of its form.
QStringList editedColumns();
// Columns written as dates.
bool isDateColumn(const QString& column);

// Window caption of the client screen for a kind; empty: keep the design caption.
QString screenCaption(int kind);
inline const QString kDesignCaption = QStringLiteral("CLIENTE");
// Window caption of the client lookup for a kind.
QString lookupCaption(int kind);

// The clients the client screen browses: by kind, narrowed by the property
// when `imovel` is set, else by the client when `cliente` is set; by name.
// `columns` is the select list ("*" or "cd_Cliente", ...).
Sql clientSetSql(int kind, int imovel, int cliente, const QString& columns = QStringLiteral("*"));
// Their codes in that order: the screen moves through these and reads the
// record it shows afresh, so that opening on a large register stays quick.
QVector<int> clientCodes(Database& db, int kind, int imovel, int cliente, bool* ok = nullptr);
// One client, updatable (no row when the code is gone).
RecordSet openClient(Database& db, int code);
// An updatable, empty set of CLIENTE with every column, for a new client.
RecordSet openNewClient(Database& db);

// The clients the lookup lists for a kind (code and name), by name.
Sql lookupSql(int kind, bool foldedOrder = false);

// Greatest client code, or 0 on an empty table (also on failure: *ok false).
int readCounter(Database& db, bool* ok = nullptr);
// `wanted` when no client has that code yet, otherwise the greatest code plus
// one: another workstation may have taken the number since it was counted.
int freeCode(Database& db, int wanted);

// Remarks: shown as the stored text plus one blank; stored as the box text
// without its trailing blanks plus one blank, so that saving an unchanged
// text never lengthens it.
QString shownRemarks(const QVariant& stored);
QString storedRemarks(const QString& boxText);
// Longest remark (without the trailing blank).
constexpr int kRemarksMax = 200;

// True when a lock row holds the client (or a user of that code).
bool isLocked(Database& db, int code, bool* ok = nullptr);

// Deletion.
enum class DeleteBlock { None, Tenant, Guarantor, Failed };
// A client who rents under a running lease, or is guarantor of one, stays.
DeleteBlock deleteBlock(Database& db, int code);
// True when one of the client's properties is under a running lease, or the
// client is the lessor named by a running lease.
bool ownsLeasedProperty(Database& db, int code, bool* ok = nullptr);
// Removes the client's ownership links of properties not under a running
// lease; those properties become unavailable. Runs inside the caller's
// transaction.
bool removeFreeOwnerships(Database& db, int code);

// Makes the client owner of the property: its first ownership row gets the
// client, or a row is added when the property has none.
bool makeOwner(Database& db, int cliente, int imovel);

// Messages of the client screens.
inline const QString kMsgInformeNome = QStringLiteral("Informe o nome do cliente");
inline const QString kMsgGravado = QStringLiteral("Ok. Gravado!");
inline const QString kMsgDataNasc = QStringLiteral("data de nascimento inválida, verifique");
inline const QString kMsgInquilino = QStringLiteral("Exclusão proibida - este cliente é inquilino atualmente ");
inline const QString kMsgFiador = QStringLiteral("Exclusão proibida - este cliente é fiador atualmente ");
inline const QString kMsgLocado =
    QStringLiteral("Algum dos imóveis deste cliente está locado. Confirma a exclusão dos demais ?");
inline const QString kMsgConfirma = QStringLiteral(" Confirma exclusão ?");
inline const QString kMsgExclusaoParcial =
    QStringLiteral("Exclusao ok - demais imóveis permanecem cadastrados, porém sem proprietário");
inline const QString kMsgProblema = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kMsgImpressao = QStringLiteral("Não foi possível imprimir os dados do cliente");
inline const QString kMsgLeitura = QStringLiteral("Não foi possível ler os clientes do banco de dados - tente de novo");

} // namespace ClienteStore
} // namespace zorva
