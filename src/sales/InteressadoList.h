#pragma once
// The interested-buyers list without widgets: every purchase interest with
// its client's name and its type's description, the grid columns built from
// it, and the sort columns of the list's buttons.
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zorva {

class Database;

namespace InteressadoList {

inline const QString kCaption = QStringLiteral("Interessados em compra");
inline const QString kMsgLeitura = QStringLiteral("Não foi possível ler os interessados em compra");

// Grid columns.
enum Col {
    ColCliente = 0, // hidden: cd_interessado
    ColNome = 1,
    ColBairro = 2,
    ColQuartos = 3,
    ColTipo = 4,
    ColTpImovel = 5, // hidden
    ColFinalidade = 6,
    ColCdFinalidade = 7, // hidden
    ColValor = 8,
    ColIntCompra = 9, // hidden
    ColCount = 10
};

Sql listSql();
RecordSet open(Database& db);

QStringList titles();
QVector<int> widthsTwips();
// Empty alignment: the grid's general alignment.
QVector<Qt::Alignment> alignments();
// "Residencial" for 1, "Comercial" for 2, "Res / Com" otherwise.
QString finalidadeText(int code);
// The texts of every row of `rs` in its current order, column by column.
std::vector<QStringList> columns(const RecordSet& rs);

// Sort buttons: their key and the column they sort by.
QString sortColumn(const QString& key); // "bairro", "quartos", "valor"

} // namespace InteressadoList
} // namespace zorva
