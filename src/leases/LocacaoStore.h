#pragma once
// The lease screen without widgets: what it shows when it opens on a new or
// on the active lease of a property, the tenant and guarantor choices, the
// checks before a save, the save itself (lease, version of the day, schedule,
// property rent) in one transaction, and cancelling or ending a lease.
#include "common/Money.h"
#include "common/Seams.h"
#include "data/Sql.h"

#include <QAbstractListModel>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zorva {

class Database;
class RecordSet;

// What the screen shows at opening, as text for each control.
struct LeaseView {
    // The property with its owner.
    bool propertyFound = false;
    QString endereco;     // lblEndereco
    QString proprietario; // lblProp
    int owner = 0;        // the owner's cd_Cliente (gCdCliente)
    int tipo = 0;         // tp_Imovel
    int finalidade = 0;   // tp_Finalidade

    // Rent, new lease: labels; active lease: boxes.
    QString alugBonif; // lblAlugBonif / txtvalorimov
    QString bonific;   // lblBonific / txtBonific
    QString aluguel;   // lblAluguel
    QString dtContrato;

    // The active lease and its terms in force.
    bool leaseFound = false;
    bool versionFound = false;
    int sqLocacao = 0;
    int tenant = 0;
    int guarantor = 0;
    QDate dtMovto;
    bool startEditable = true; // false: the start is shown in lbldtContrato
    QString dtTermino, garantia, caucao, multaAtraso, multaResc, diaPgto;
    QString jurosAtraso; // tx_Juros; empty: the agency's rate
    bool compet = true; // "Mês corrente"
    // The yearly adjustment: index code (PriceIndex), months of lag, and
    // whether a negative accumulated rate lowers the rent.
    QString indice;
    int defasagem = 1;
    bool reducao = false;

    // Messages to show, in order.
    QStringList messages;
};

// The tenant and guarantor choices: every client but the owner, by name.
// One model serves both lists; a list of a hundred thousand names opens
// without an item per entry.
class ClientChoices : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ClientChoices(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Loads every client except `owner`, ordered by name. False on failure.
    bool load(Database& db, int owner);
    // Loads only the clients with these codes (the lease's tenant and
    // guarantor), so that a screen shows its choices at once and reads the
    // whole list when the user first turns to it.
    bool loadSome(Database& db, int owner, const QList<int>& codes);
    bool complete() const { return m_complete; }
    int count() const { return int(m_codes.size()); }
    int code(int row) const;
    QString name(int row) const;
    // Row of the entry that carries the code; -1 when none does.
    int rowOf(int code) const;

private:
    void fill(RecordSet& rs);

    std::vector<int> m_codes;
    std::vector<QString> m_names;
    bool m_complete = false;
};

// The boxes and choices of the screen at the moment of a save, as shown.
struct LeaseForm {
    bool novo = true;      // opened for a new lease ("&Grava")
    int sqLocacao = 0;     // the lease the screen works on; 0 until a new lease is stored
    int tenant = 0;        // 0: none chosen
    int guarantor = 0;     // 0: none chosen
    QString garantia;
    QString alugBonif;     // rent with bonus (label or box)
    QString bonific;       // bonus rate (label or box)
    QString caucao, multaAtraso, multaResc;
    QString jurosAtraso;   // empty or 0: the agency's rate
    QString dtContrato, dtTermino, diaPgto;
    bool compet = true;    // "Mês corrente"
    // The yearly adjustment; an empty index leaves the lease's as it is (a
    // new lease then takes the agency's default index).
    QString indice;
    int defasagem = 1;
    bool reducao = false;
};

// A check that stops the save: the message, its icon and the control that
// gets the focus (empty when none).
struct LeaseProblem {
    QString message;
    QString field;
    MsgIcon icon = MsgIcon::None;
};

enum class SaveOutcome {
    Saved,
    Taken,  // another workstation leased the property meanwhile
    Gone,   // the lease this screen shows was ended meanwhile
    Failed, // the transaction failed and was rolled back
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    int sqLocacao = 0;
    bool created = false;    // a new lease was added (gEstado 9)
    bool newVersion = false; // the version of the day was added, not overwritten
    bool shortened = false;
    int added = 0;           // instalments added
    int removed = 0;         // instalments removed by a shortened end
    int moved = 0;           // unpaid rows moved to the payment day
    bool propertySynced = false;
    QString error;           // engine text, for diagnosis only
};

enum class CancelOutcome {
    NoActive,       // no active lease (or not the one the screen showed)
    Removed,        // started today with nothing open: lease and schedule removed
    Ended,          // vacating date set to today
    VersionMissing, // started today, but no version was found
    Failed,         // nothing changed
};

namespace LocacaoStore {

// Messages of the lease screen.
inline const QString kMsgBaseDados = QStringLiteral("Problema na base de dados");
inline const QString kMsgBaseLocacao = QStringLiteral("Problema com a base <LOCAÇÃO>");
inline const QString kMsgBaseMovLocacao = QStringLiteral("Problema com a base <MOV_LOCAÇÃO>");
inline const QString kMsgSemAluguel =
    QStringLiteral("Não é possivel gravar locação para imóvel sem valor de aluguel - Atualize cadastro do imóvel");
inline const QString kMsgLocador = QStringLiteral("selecione o locador");
inline const QString kMsgMesmaPessoa = QStringLiteral("Locador e fiador não podem ser a mesma pessoa");
inline const QString kMsgDatas = QStringLiteral("Informe datas Contrato/Término");
inline const QString kMsgInformeDia = QStringLiteral("Favor informar o dia de pagamento");
inline const QString kMsgCompetencia =
    QStringLiteral("Mesmo mês de competência e dia pagamento menor que o dia do contrato");
inline const QString kMsgDiaInvalido = QStringLiteral("Dia para pagamento inválido");
inline const QString kMsgDtContrato = QStringLiteral("data do contrato inválida, verifique");
inline const QString kMsgDtTermino = QStringLiteral("data de término do contrato inválida, verifique");
inline const QString kMsgTerminoAntes =
    QStringLiteral("data de término de contrato mais recente que data de início, retifique");
inline const QString kMsgGravada = QStringLiteral("Ok, locação gravada");
inline const QString kMsgProblema = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kMsgConfirma = QStringLiteral(" Confirma exclusão ?");
inline const QString kMsgMovLocacao = QStringLiteral("Ocorreu um problema com MOV_LOCACAO !");
inline const QString kMsgProblemaExclusao = QStringLiteral("Problema na exclusão - tente de novo");
inline const QString kMsgExclusaoOk = QStringLiteral("Exclusão ok");
// Bad input and other workstations.
inline const QString kMsgCaucao = QStringLiteral("Valor da caução inválido, verifique");
inline const QString kMsgMultaAtraso = QStringLiteral("Multa por atraso inválida, verifique");
inline const QString kMsgMultaResc = QStringLiteral("Multa por rescisão inválida, verifique");
inline const QString kMsgJurosAtraso = QStringLiteral("Juros por atraso inválidos, verifique (de 0 a 100 % ao mês)");
inline const QString kMsgJaLocado =
    QStringLiteral("Este imóvel acaba de ser locado em outra estação - a locação não foi gravada");
inline const QString kMsgLocacaoEncerrada =
    QStringLiteral("Esta locação foi encerrada em outra estação - nada foi gravado");

// Display formats of the screen.
inline const QString kFmtAluguelNovo = QStringLiteral("##,###0.00");     // lblAlugBonif, then a blank
inline const QString kFmtContratual = QStringLiteral("###,##0.00 ");     // lblAluguel from the rent boxes
inline const QString kFmtValor = QStringLiteral("##,###,##0.00");        // stored amounts, txtCaucao
inline const QString kFmtTaxa = QStringLiteral("##0.00");                // stored rates, the fines
inline const QString kFmtTaxaBox = QStringLiteral("##0.00 ");            // txtBonific on leaving
inline const QString kFmtDia = QStringLiteral("00");

// Loading. A failed read is reported with the load's own messages.
LeaseView loadNew(Database& db, int cdImovel, const QDate& today);
LeaseView loadActive(Database& db, int cdImovel, const QDate& today);
// The statement of the tenant and guarantor choices (benchmark baseline).
Sql clientChoicesSql(int owner);

// Contractual rent from the rent with bonus and the bonus rate as shown (an
// empty rate counts as 0); none when the rent is unreadable or the rate
// unreadable, negative, or 100 or more.
std::optional<Money> contractual(const QString& alugBonif, const QString& bonific);
// The same as lblAluguel shows it ("###,##0.00 "), empty when there is none.
QString contractualText(const QString& alugBonif, const QString& bonific);

// Leaving boxes: the message for a payment day box (empty text passes), for
// the start and for the end (the end is compared with the start when both
// are dates). Empty when the box is fine.
QString checkDiaPgto(const QString& text);
QString checkDtContrato(const QString& text);
QString checkDtTermino(const QString& startText, const QString& endText);

// The checks of a save, in order, then the readability of the amounts.
std::optional<LeaseProblem> check(const LeaseForm& f);

// The greatest lease number the property has used, in any of the lease tables.
int lastLeaseNumber(Database& db, int cdImovel, bool* ok = nullptr);

// Stores the lease in one transaction: nothing of it stays on failure. The
// form must have passed check().
SaveResult save(Database& db, const LeaseForm& f, int cdImovel, int owner, const QDate& today);

// A new version of the active lease's terms written by the yearly
// adjustment: the terms in force with a new rent, dated the anniversary.
struct AdjustedVersion {
    int cdImovel = 0;
    int sqLocacao = 0;
    QDate date;          // the anniversary: dt_Movto, and the first due date regenerated
    Money rent;          // the new contractual rent (vl_Locacao)
    QString indexCode;   // stored in cd_IndiceReajuste
    double accumulated = 0; // percent, stored in tx_Reajuste
};

// Writes the adjusted version with the same save as the screen, inside the
// caller's transaction when one is open: the version row (a version already
// dated that day is overwritten), the property's rent, and the schedule from
// that date: every unpaid instalment moves to the new version (and so to the
// new rent), the months from that date on that have no instalment get one,
// and paid ones stay as they are (a month already paid gets no second one). `error`
// receives a check that stops it (a lease whose terms the screen would refuse).
SaveResult writeAdjustment(Database& db, const AdjustedVersion& a, const QDate& today, QString* problem = nullptr);

// "E&xclui" after the question: removes a lease started today whose version
// has nothing open and no payment, otherwise ends it. `sqLocacao` is the lease
// the screen shows; a different active lease is left alone.
CancelOutcome cancel(Database& db, int cdImovel, int sqLocacao, const QDate& today, QString* error = nullptr);

} // namespace LocacaoStore
} // namespace zorva
