#pragma once
// The lease contract: its 49 merge fields in file order, read from what the
// lease screen (or the lease history screen) shows and from the parties and
// the property in the database, and the template that takes them.
//
// The lease screen's "&Imprime" (`Command3D2`) only needs:
//
//     LeaseContractInput in;
//     in.cdImovel = ctx().gCdImovel;
//     in.cdProp = ctx().gCdCliente;               // the owner loaded with the property
//     in.cdInquilino = <code carried by cboCliente's entry>, 0 when none is chosen;
//     in.cdFiador = <code carried by CboFiador's entry>, 0 when none is chosen;
//     in.nmLocador = lblProp->text();
//     in.dtContrato = <txtDtContrato or lbldtContrato text>;
//     in.dtTermino = txtDtTermino->text();
//     in.vlContrato = lblAluguel->text();
//     in.diaPagamento = txtDiaPgto->text();
//     in.txBonific = <txtBonific text for the active lease, lblBonific text for a new lease>;
//     in.multaAtraso = txtMultaAtraso->text();
//     in.multaRescisao = txtMultaResc->text();
//     in.caucao = txtCaucao->text();
//     in.garantia = txtGarantia->toPlainText();
//     printLeaseContract(*ctx().gBase, in);     // shows every message itself
//
// The history screen passes the lease's `cd_Prop`, `cd_Inquilino`,
// `cd_Fiador`, its vacating date as `dtTermino`, and
// LeaseContractSource::HistoryScreen.
#include "common/ContractWriter.h"

#include <QString>
#include <QStringList>

namespace zorva {

class Database;

// The screen's values as shown, and the parties' codes.
struct LeaseContractInput {
    int cdImovel = 0;
    int cdInquilino = 0;  // the tenant; 0 when none is chosen yet
    int cdFiador = 0;     // the guarantor; 0 or less when there is none
    int cdProp = 0;       // the owner; 0: the property's first owner in PROPRIETARIO_IMOVEL
    QString nmLocador;    // the owner's name as shown ("Locador:"); empty: read with the owner
    QString dtContrato;   // "Início:"
    QString dtTermino;    // "Término:" (history screen: the vacating date)
    QString vlContrato;   // "Contratual:"
    QString diaPagamento; // "Dia pagamento:"
    // The bonus rate as shown: the box of the active lease, or for a new lease
    // the label that shows the rate there (left empty, every new lease's
    // contract would print its punctuality bonus without a rate).
    QString txBonific;
    QString multaAtraso;
    QString multaRescisao;
    QString caucao;
    QString garantia;     // several lines
};

enum class LeaseContractSource { LeaseScreen, HistoryScreen };

// The 49 header names in file order.
const QStringList& leaseContractHeaders();

// The marital status as contracts write it: 1 "casado", 2 "solteiro",
// 3 "viúvo", 4 "separado", 5 "outros"; anything else empty.
QString maritalStatusWord(int code);

// The template of a lease contract; empty when no word processor is to be
// started (the merge data file is written all the same). The lease screen
// gives a property of type 8 (a telephone line) "contrfon.doc", otherwise
// purpose 1 "contrano.doc", 2 "contrtem.doc", 3 "contrcom.doc"; the history
// screen looks at the purpose only: "CONTRANO.doc", "CONTRTEM.doc",
// "CONTRCOM.doc".
QString leaseTemplateFor(LeaseContractSource source, int tpImovel, int tpFinalidade);

struct LeaseContractData {
    bool ok = false;
    QString error;          // the message for the user when !ok
    ContractRecord record;  // the 49 fields
    int tpImovel = 0;
    int tpFinalidade = 0;
};

// Reads the property, owner, tenant and guarantor (one statement, bound
// values) and builds the record. Shows nothing.
LeaseContractData buildLeaseContract(Database& db, const LeaseContractInput& in);

// The contract button: "selecione o locador" when no tenant is chosen
// (nothing written); "Atenção ! problema na base " when the parties or the
// property cannot be read; otherwise the merge data file, the template by
// `source`, and the word processor in a normal window. Every message is
// shown here, once. Returns what was done.
ContractResult printLeaseContract(Database& db, const LeaseContractInput& in,
                                  LeaseContractSource source = LeaseContractSource::LeaseScreen,
                                  const ContractOptions& options = ContractOptions());

} // namespace zorva
