#pragma once
// The complementary data of a property: its sale details (IMOVEL_VENDA) and
// its seasonal details (ITEM_TEMPORADA), one row per property, created empty
// the first time their screen opens and stored in one transaction.
#include "data/RecordSet.h"

#include <QString>

namespace zorva {

class Database;

namespace DetailsStore {

inline const QString kMsgAlteracaoOk = QStringLiteral("Alteração executada com sucesso");
inline const QString kMsgErro = QStringLiteral(" Ocorreu um erro na atualização dos dados. Tente novamente");
inline const QString kMsgConfirmaExclusaoVenda =
    QStringLiteral("O imóvel selecionado será apagado da base de dados. Confirma a operação?");
inline const QString kMsgExclusaoOk = QStringLiteral("Exclusão executada com sucesso");
inline const QString kMsgCapacidade = QStringLiteral("informe a capacidade");

// What the sale details' controls hold.
struct VendaForm {
    bool exclusivo = false, sacada = false, depEmpreg = false, mobiliado = false, elevador = false,
         habiteSe = false, vMar = false, sFestas = false, pGround = false;
    QString tempo, copa, cozinha, areaTerreno;              // read from the start of the text
    QString ocupacao, entrega, titProp, viaConst, chaves, hrVisita; // stored unchanged
};

// The sale row of the property (every row when cdImovel is 0), by code.
RecordSet openVenda(Database& db, int cdImovel);
// Adds the empty row of the property when `rs` has none; false on failure.
bool ensureVendaRow(Database& db, RecordSet& rs, int cdImovel);
VendaForm vendaFromRow(const RecordSet& rs);
// Writes every column of the current row in one transaction.
bool storeVenda(Database& db, RecordSet& rs, const VendaForm& f);
bool removeVenda(Database& db, int cdImovel);

// The seasonal details' boxes, in the order of the screen.
struct TemporadaForm {
    QString capacidade, periodo, cadastro, tv, vent, camaCasal, camaSolteiro, beliche, sofaCama, bicama, distancia;
};

RecordSet openTemporada(Database& db, int cdImovel);
bool ensureTemporadaRow(Database& db, RecordSet& rs, int cdImovel);
TemporadaForm temporadaFromRow(const RecordSet& rs);
// The capacity read from the start of its box is 0 (an empty box included).
bool capacidadeMissing(const TemporadaForm& f);
// Writes the counts (never the daily rates) in one transaction; a box that is
// not a whole number fails the whole store.
bool storeTemporada(Database& db, RecordSet& rs, const TemporadaForm& f);

} // namespace DetailsStore
} // namespace zorva
