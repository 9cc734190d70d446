#pragma once
// The sales register without widgets: the recorded sales the sale screen
// moves through, the property on sale with its seller, the lists of buyers,
// guarantors, brokers and contract templates, the checks before a sale is
// stored, the sale itself (property off the market, first ownership passed to
// the buyer, the sale row) in one transaction, and the sale contract's data.
#include "common/Money.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zorva {

class Database;

namespace VendaStore {

inline const QString kCaption = QStringLiteral("VENDAS");
inline const QString kMsgModelo = QStringLiteral("Selecione um tipo de contrato");
inline const QString kMsgComprador = QStringLiteral("Selecione um comprador");
inline const QString kMsgConcluida = QStringLiteral("Operação de venda concluída. Imprima o contrato");
inline const QString kMsgErro = QStringLiteral(" Ocorreu um erro na atualização. Tente novamente.");
// Bad input and states the sale cannot be recorded in.
inline const QString kMsgMesmoCliente =
    QStringLiteral("O comprador não pode ser o proprietário do imóvel. Selecione outro comprador");
inline const QString kMsgData = QStringLiteral("Data da venda inválida, verifique");
inline const QString kMsgValor = QStringLiteral("Valor da venda inválido, verifique");
inline const QString kMsgSemProprietario =
    QStringLiteral("Este imóvel não tem proprietário cadastrado. A venda não pode ser registrada");
inline const QString kMsgJaVendido =
    QStringLiteral("Este imóvel já foi vendido ou não está mais à venda. A venda não foi registrada");
inline const QString kMsgLeitura = QStringLiteral("Não foi possível ler os dados da venda");
inline const QString kMsgSemImovel = QStringLiteral("Imóvel não encontrado. A venda não pode ser registrada");
// The question for a property under a running lease; %1 is the tenant.
QString leaseQuestion(const QString& tenant);

// Every sale of an existing property by date, updatable.
Sql salesSql();
RecordSet openSales(Database& db);

// The property on sale and its first owner, as the sale screen shows them.
struct Imovel {
    bool found = false;   // the property exists
    bool hasOwner = false;
    int cdImovel = 0;
    int tpFinalidade = 0;
    QString endereco, complemento, bairro, cidade, cep, uf;
    QString valor;        // "#,##0.00#"
    int cdProprietario = 0;
    QString nmProprietario, foneRes, foneComl;
};
Imovel readImovel(Database& db, int cdImovel, bool* ok = nullptr);
// A client's name and telephones (empty when there is none).
struct Pessoa {
    QString nome, foneRes, foneComl;
};
Pessoa pessoa(Database& db, int cdCliente);

// A person offered in a list: code and name.
struct Entry {
    int code = 0;
    QString name;
};
// The users who sell (broker or director) by name. (The clients come from
// the lease screen's list of clients, read when the user turns to it.)
QVector<Entry> brokers(Database& db, bool* ok = nullptr);
// The contract templates: every "*.doc" file of the folder, by name without
// regard to case.
QStringList templates(const QString& folder);

// What the sale screen holds when it stores a sale.
struct Venda {
    int cdImovel = 0;
    int seller = 0;       // 0 when the property has no owner
    int buyer = 0;        // 0 when none is chosen
    int guarantor = 0;
    int broker = 0;
    QString modelo;       // chosen template, empty when none
    QString data;         // sale date as typed
    QString valor;        // price as typed
};

struct Problem {
    QString message;
    QString field; // object name of the control that gets the focus
};
// The two checks of saving and of the contract: template, buyer.
std::optional<Problem> checkChoices(const Venda& v);
// Every check before storing, in order: template, buyer, an owner to sell
// from, a buyer who is not the seller, the date, the price.
std::optional<Problem> check(const Venda& v);

// The tenant of a running lease of the property, empty when none.
QString runningLeaseTenant(Database& db, int cdImovel, bool* ok = nullptr);

enum class SaveResult { Ok, AlreadySold, Failed };
// Stores a sale in one transaction: the property gets purpose 1 and becomes
// unavailable, its first ownership row passes to the buyer, and the sale row
// is added (`editRow` false) or the current row of `sales` is rewritten.
// A new sale is refused (AlreadySold, nothing stored) when the property is
// no longer for sale: another workstation sold it meanwhile. The caller has
// run check() first. On failure nothing stays written and `sales` must be
// reopened.
SaveResult save(Database& db, const Venda& v, bool editRow, RecordSet& sales, QString* error = nullptr);
// After a save: the position in a freshly opened `sales` of the row just
// stored (the last one of that property, buyer and date), -1 when none.
int findSale(const RecordSet& sales, int cdImovel, int buyer, const QDate& date);

// The sale contract's merge record.
QString contractHeader();
// Civil state word of a code: 0 one blank, 1..5 the words, otherwise empty.
QString civilState(const QVariant& code);
struct ContractData {
    int seller = 0, buyer = 0, guarantor = 0;
    // The property's labels and the boxes as shown.
    QString endereco, complemento, bairro, cidade, uf, cep, valor, data;
};
// The 51 values in the order of the header; a person who is not found (or
// code 0) gives empty fields.
QStringList contractValues(Database& db, const ContractData& d);

} // namespace VendaStore
} // namespace zorva
