#pragma once
// Purchase interests of prospective buyers without widgets: the interests a
// buyer screen browses, what its boxes show and store, the checks of the
// typed values, adding (with a number unique over the whole table), changing
// and deleting an interest, and the printed sheet of one interest.
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zorva {

class Database;

namespace InteresseStore {

inline const QString kMsgAlteracaoOk = QStringLiteral("Alteração executada com sucesso");
inline const QString kMsgConfirmaExclusao = QStringLiteral(
    "O registro de interesse do imóvel selecionado será apagado da base de dados. Confirma a operação?");
inline const QString kMsgExclusaoOk = QStringLiteral("Exclusão executada com sucesso");
inline const QString kMsgErro = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kMsgLeitura = QStringLiteral("Não foi possível ler os interesses de compra");
// Bad input.
inline const QString kMsgTipo = QStringLiteral("Selecione o tipo do imóvel");
inline const QString kMsgFinalidade = QStringLiteral("Selecione a finalidade do imóvel");
inline const QString kMsgValor = QStringLiteral("Valor inválido, verifique");
inline const QString kMsgQuartos = QStringLiteral("Número de quartos inválido, verifique");
inline const QString kSheetTitle = QStringLiteral("Características de imóveis para compra");

// The uses of the interest screen's list, in list order (code = position + 1).
QStringList usos();

// One client's interests (by number), or exactly one interest (list mode).
Sql clientSql(int cdCliente);
Sql oneSql(int cdCliente, int cdIntCompra);
RecordSet openClient(Database& db, int cdCliente);
RecordSet openOne(Database& db, int cdCliente, int cdIntCompra);

struct Tipo {
    int code = 0;
    QString name;
};
// The property types as the table returns them.
QVector<Tipo> tipos(Database& db, bool* ok = nullptr);

// What the interest screen's fields hold.
struct Form {
    int tipo = 0;        // code carried by the chosen type, 0 when none
    int finalidade = 0;  // 1..3, 0 when none
    QString valor;       // highest price, display convention ("300.000,00")
    QString local;
    QString quartos;
    bool escPublica = false;
    QString obs;
};
// The fields for the current row: a price or a room count of 0 shows empty.
Form fromRow(const RecordSet& rs);

struct Problem {
    QString message;
    QString field;
};
// Type, use, then the price and the room count: empty is 0, otherwise the
// display convention of amounts, never negative, rooms a whole number.
std::optional<Problem> check(const Form& f);
// The stored values of the two number boxes (after check()).
double valorOf(const QString& text);
double quartosOf(const QString& text);

// Adds an interest of the client in one transaction with the greatest
// number of the table plus one; the new row becomes the current row of `rs`.
// Returns the number, 0 on failure (nothing stored).
int include(Database& db, RecordSet& rs, int cdCliente, const Form& f, const QDate& today);
// Rewrites the current row (the client and the date of today included).
bool alter(Database& db, RecordSet& rs, int cdCliente, const Form& f, const QDate& today);
// Deletes the current row.
bool remove(Database& db, RecordSet& rs);

// The lines of the printed sheet, each "label" and value.
struct SheetData {
    QString cliente, valor, bairro, finalidade, quartos, tipo, obs;
    bool escPublica = false;
};
QList<QPair<QString, QString>> sheetLines(const SheetData& d);

} // namespace InteresseStore
} // namespace zorva
