#pragma once
// The properties for sale that match a purchase interest: offered for sale
// (purpose 4), without a sale in progress (a VENDAS row without sale date),
// the district containing the wanted area, at least the wanted rooms, the same
// type and use, and a price at most the wanted value; ordered by code.
// An empty criterion (blank area, no rooms, type or use 0, price 0) asks
// nothing. Every value travels bound.
//
//   auto c = InterestMatch::fromTexts(area, rooms, type, use, price, &error);
//   if (!c) { msgBox(error); return; }
//   RecordSet rs = db.query(InterestMatch::statement(*c, db));
#include "data/Sql.h"

#include <QString>
#include <optional>

namespace zorva {

class Database;

namespace InterestMatch {

struct Criteria {
    QString area;        // text the district must contain (case ignored); blank: any
    int rooms = 0;       // at least this many rooms; 0: any
    int type = 0;        // TIPO_IMOVEL code; 0: any
    int use = 0;         // tp_uso: 1 residential, 2 commercial, 3 both; 0: any
    qint64 price = 0;    // at most this value, whole reais; 0: any
};

// Criteria from texts as the screens show them: the interested-buyers grid
// (columns 2, 3, 5, 7, 8) or the interest screen's boxes. Numbers are read
// in the display form ("2", "300,00 ", "1.500.000,00"); the price is rounded
// to whole reais and a fractional room count rounded up (rooms are counted
// whole). Blank texts ask nothing. A text that is not a number gives
// no criteria and, in *error, a message naming the field.
std::optional<Criteria> fromTexts(const QString& area, const QString& rooms, const QString& type,
                                  const QString& use, const QString& price, QString* error = nullptr);

// The statement (select * from IMOVEL ...). `postgres` chooses the
// case-insensitive match of the engine.
Sql statement(const Criteria& c, bool postgres);
Sql statement(const Criteria& c, const Database& db);
// The same without its ORDER BY (by code), for a list read a page at a time.
Sql unorderedStatement(const Criteria& c, bool postgres);

inline const QString kMsgQuartos = QStringLiteral("Número de quartos inválido, verifique");
inline const QString kMsgValor = QStringLiteral("Valor do imóvel inválido, verifique");
inline const QString kMsgTipo = QStringLiteral("Tipo de imóvel inválido, verifique");
inline const QString kMsgFinalidade = QStringLiteral("Finalidade inválida, verifique");

} // namespace InterestMatch
} // namespace zorva
