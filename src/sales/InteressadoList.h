#pragma once
// The interested-buyers list without widgets: every purchase interest with
// its client's name and its type's description, read a page at a time in the
// order of the list's sort buttons, and the grid's texts of each row.
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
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

// Every interest, by number first; the sort buttons put their term in front
// (PagedQuery::sortBy), the number staying last.
PagedQuery pagedQuery();
// The interests counted without the names and types they are shown with.
Sql countSql();
// Every interest in the list's first order (the statement of pagedQuery()).
RecordSet open(Database& db);
// The rows of `query` as the grid reads them, a page at a time.
std::shared_ptr<PagedRows> pagedRows(Database& db, const PagedQuery& query);

QStringList titles();
QVector<int> widthsTwips();
// Empty alignment: the grid's general alignment.
QVector<Qt::Alignment> alignments();
// "Residencial" for 1, "Comercial" for 2, "Res / Com" otherwise.
QString finalidadeText(int code);
// The grid's texts of the row `rs` stands on, one a column.
QStringList rowTexts(const RecordSet& rs);
// The texts of every row of `rs` in its current order, column by column.
std::vector<QStringList> columns(const RecordSet& rs);

// The order term of a sort button ("bairro", "quartos", "valor") in a
// direction: districts compared without case, empty values first ascending.
OrderTerm sortTerm(const QString& key, bool desc);

} // namespace InteressadoList
} // namespace zorva
