#pragma once
// The property register without widgets: which properties a property screen
// browses, the checks before a property is stored, the availability rules,
// the write (property, rent history, seasonal daily rates, owner link) in
// one transaction, and the deletion.
#include "common/Money.h"
#include "common/Seams.h"
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorva {

class Database;

// What the property screen's boxes hold, as typed.
struct ImovelForm {
    enum class Frame { Aluguel, Diarias, Venda };

    QString logr, nuLogr, bairro, cidade, uf, cep, fone, cadastro, observ;
    int tipo = 0;        // cd_TipoImovel of the chosen type, 0 when none
    int finalidade = 0;  // cd_FimImovel of the chosen purpose, 0 when none
    QString finalidadeText;
    int uso = 0;         // 1..3, 0 when none
    QString areaUtil, areaTotal;
    QString qtSalas, qtQuartos, qtSuites, qtBanheiros, qtGaragens;
    bool opFone = false, opVar = false, opServ = false, opAr = false, opChur = false, opPisc = false;
    bool disponivel = true;
    QString comis, valor, bonific, vlVenda;
    QString alta, media, baixa, comisTemp;
    Frame frame = Frame::Aluguel;

    bool isVenda() const { return finalidadeText == QLatin1String("Venda"); }
};

// A failed check: the message, its icon and the box that gets the focus.
struct ImovelProblem {
    QString message;
    QString field; // object name of the box, empty when none
    MsgIcon icon = MsgIcon::None;
};

struct Availability {
    bool disponivel = true;
    QStringList warnings; // in the order they are shown
};

struct ImovelWriteResult {
    bool ok = false;
    int code = 0;         // the property's code (a new one may move past a taken code)
    bool historyWritten = false;
    QString error;        // engine text, for diagnosis only
};

namespace ImovelStore {

// Messages of the property screen.
inline const QString kMsgEndereco = QStringLiteral("Informe o endereço do imóvel");
inline const QString kMsgVenda = QStringLiteral("informe o valor de venda do imóvel");
inline const QString kMsgTipo = QStringLiteral("selecione Tipo de Imóvel");
inline const QString kMsgFinalidade = QStringLiteral("selecione Finalidade do Imóvel");
inline const QString kMsgUso = QStringLiteral("selecione o Uso do Imóvel");
inline const QString kMsgSemProprietario = QStringLiteral("Imovel sem proprietário não pode estar disponível");
inline const QString kMsgLocadoIndisponivel = QStringLiteral("Imovel locado não pode ficar indisponível");
inline const QString kMsgGravado = QStringLiteral("Ok. Gravado!");
inline const QString kMsgProblema = QStringLiteral("Problema na atualização, tente de novo");
inline const QString kMsgLocadoExclusao = QStringLiteral("Este imóvel está locado. Exclusão proibida !");
inline const QString kMsgConfirmaExclusao = QStringLiteral("Confirma exclusão ?");
inline const QString kMsgVazio = QStringLiteral("Vazio !");
inline const QString kMsgDataInvalida = QStringLiteral("data inválida");
// Bad input the register cannot take as a number.
inline const QString kMsgArea = QStringLiteral("Área inválida, verifique");
inline const QString kMsgQuantidade = QStringLiteral("Quantidade inválida, verifique");
inline const QString kMsgAluguel = QStringLiteral("Valor do aluguel inválido, verifique");
inline const QString kMsgBonific = QStringLiteral("Taxa de bonificação inválida, verifique");
inline const QString kMsgComissao = QStringLiteral("Taxa de comissão inválida, verifique");
inline const QString kMsgValorVenda = QStringLiteral("Valor de venda inválido, verifique");
inline const QString kMsgDiaria = QStringLiteral("Valor da diária inválido, verifique");

// Kinds of opener (gTpCliente) the property screen tells apart.
constexpr int kKindOwner = 1;
constexpr int kKindTenant = 2;
constexpr int kKindMenu = 6;

// The properties a screen browses, ordered by de_Logradouro: a client's
// (owner kind 1 or tenant kind 2) when cdCliente is set, else one property
// when cdImovel is set, else all.
Sql propertySet(int kind, int cdCliente, int cdImovel);
// The codes of the same properties in the same order (the code breaking
// ties), for the screen's keyed set; and the statement that reads one of them.
Sql propertyKeys(int kind, int cdCliente, int cdImovel);
Sql propertyRow(int cdImovel);
// The greatest property code, 0 on an empty register.
int maxCode(Database& db, bool* ok = nullptr);
// A lease of the property not yet vacated.
bool hasRunningLease(Database& db, int cdImovel, bool* ok = nullptr);
bool hasOwner(Database& db, int cdImovel, bool* ok = nullptr);
// Name of the first owner found, empty when the property has none.
QString firstOwnerName(Database& db, int cdImovel);

// Seasonal daily rates and commission of a property as box texts (all empty
// when it has no seasonal row).
struct SeasonalRates {
    QString comis, alta, media, baixa;
};
SeasonalRates seasonalRates(Database& db, int cdImovel);

// Box texts of stored values.
QString moneyBox(const Money& m);          // "2.200,00 "
QString rateText(const QVariant& v);       // 10 -> "10", 2.5 -> "2,5", null -> ""
QString numberText(const QVariant& v);     // areas and counts: 120 -> "120", 85.5 -> "85.5"
// Contract rent label: rent / (1 - bonus / 100) as "1.000,00 ", empty when
// either box is empty, unreadable, or the bonus is 100 or more.
QString contractRent(const QString& rentText, const QString& bonusText);

// The checks of "&Ok" (isNew) and "&Alterar", in order, then the readability
// of every box that is stored as a number.
std::optional<ImovelProblem> check(const ImovelForm& f, bool isNew);

// The availability rules, in order: no owner (checked only when the screen
// was not opened for a client) makes a property unavailable; a running lease
// makes it available.
Availability availability(Database& db, int cdImovel, int cdCliente, bool disponivel);

// Writes the property in one transaction. `rs` is the screen's record set:
// for a change its current row is the property; a new property is appended
// to it with `code` (or the next free code when `code` was taken meanwhile).
// `linkOwner` > 0 adds the owner link of a property entered for an owner.
// `heldLock` > 0 is the property lock taken for this save: it goes with the
// same commit. On failure nothing stays written (the lock included: the
// caller releases it) and `rs` must be reloaded by the caller.
ImovelWriteResult write(Database& db, RecordSet& rs, const ImovelForm& f, bool isNew, int code, int linkOwner,
                        const QDate& today, int heldLock = 0);

// Removes the ownership links and the property (the current row of `rs`).
bool remove(Database& db, RecordSet& rs, int cdImovel);

} // namespace ImovelStore
} // namespace zorva
