#pragma once
// Seasonal reservations without widgets: the property's seasonal data, the
// stay a calendar day falls in, the checks before a save, the overlap rule,
// the save (check and write in one transaction, so that two workstations can
// never both store overlapping stays), the deletion and the contract fields.
#include "common/Money.h"
#include "common/Seams.h"
#include "data/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorva {

class Database;

namespace ReservaStore {

// Messages of the reservation screen.
inline const QString kMsgSemTemporada =
    QStringLiteral("O imóvel selecionado não possui informações para locação de temporada - verifique");
inline const QString kMsgLivre = QStringLiteral("Situação LIVRE não pode ser atualizada");
inline const QString kMsgLocatario = QStringLiteral("selecione o locatário");
inline const QString kMsgDatas = QStringLiteral("Informe datas Início/Fim");
inline const QString kMsgDias = QStringLiteral("Verifique quantidade de dias");
inline const QString kMsgDiaria = QStringLiteral("Verifique valor da diária");
inline const QString kMsgInicioInvalido = QStringLiteral("Data Inicio inválida");
inline const QString kMsgInicioSuperior = QStringLiteral("Data inicio superior a final");
inline const QString kMsgFimInvalido = QStringLiteral("Data Fim inválida");
inline const QString kMsgFimAnterior = QStringLiteral("Data Fim anterior a inicial");
inline const QString kMsgConfirmaExclusao = QStringLiteral(" Confirma exclusão ?");
inline const QString kMsgExclusaoOk = QStringLiteral("Exclusão ok");
inline const QString kMsgProblemaExclusao = QStringLiteral("Problema na exclusão - tente de novo");
inline const QString kMsgProblemaAtualizacao = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kMsgSemLocatario = QStringLiteral("Locatário não selecionado");
inline const QString kMsgProblemaBase = QStringLiteral("Atenção ! problema na base ");
inline const QString kMsgSemTotal = QStringLiteral("Informe dias e valor da diária para calcular o total");
// "Período selecionado já está reservado/confirmado (dd/mm/yyyy - dd/mm/yyyy)"
QString overlapMessage(const QDate& inicio, const QDate& fim);

// States of cboSituacao: "Livre" 0 (never stored), "Reservado" 1, "Confirmado" 2.
constexpr int kLivre = 0;
constexpr int kReservado = 1;
constexpr int kConfirmado = 2;

// The property as the screen shows it.
struct PropertyInfo {
    QString endereco;    // de_Logradouro, a blank, nu_Logradouro
    QString proprietario;
    int cdProprietario = 0;
    QString diasMin;
    Money alta, media, baixa;
};
// Nothing when the property has no seasonal data or no owner; `ok` false on
// a failed read.
std::optional<PropertyInfo> propertyInfo(Database& db, int cdImovel, bool* ok = nullptr);

// Every client but `leaveOut` (0: none), by name.
Sql tenantStatement(int leaveOut);

// One stored reservation.
struct Reserva {
    int sq = 0;
    int cdImovel = 0;
    QDate inicio, fim;
    int st = 0;
    int cdCliente = 0; // 0 when empty
    QDate dtMovto;
    int tpDiaria = 2;
    QVariant qtDias;   // as stored (may be empty)
    QVariant vlDiaria;
    QVariant vlTotal;
};

// What the screen shows for a clicked day: the stay that begins that day,
// else a stay that covers it without ending on it; nothing when the day is
// free (a stay that only ends on it leaves it free for a new stay).
std::optional<Reserva> stayForDay(Database& db, int cdImovel, const QDate& day, bool* ok = nullptr);
std::optional<Reserva> reservaBySq(Database& db, int sq, bool* ok = nullptr);

// The boxes of the screen, as typed.
struct ReservaForm {
    int situacao = -1; // code of the chosen state, -1 none chosen
    int cdCliente = 0; // 0: no tenant chosen
    QString inicio, fim, dias, diaria;
};
// The values ready to store, once the checks passed.
struct ReservaValues {
    int st = 0;
    int cdCliente = 0;
    QDate inicio, fim;
    int dias = 0;
    Money diaria, total;
};
struct Problem {
    QString message;
    QString field; // object name of the box that gets the focus, empty when none
};
// The checks of "&Atualiza" before the overlap, in order: state, tenant,
// dates present, days present, rate present; then dates that are real days
// in order, days a whole number above 0, a rate that is a number of 0 or more.
std::optional<Problem> check(const ReservaForm& f, ReservaValues* out = nullptr);

// Days from the first to the last day (last minus first).
int daysBetween(const QDate& inicio, const QDate& fim);
// days x rate; nothing when either text is not a number.
std::optional<Money> total(const QString& dias, const QString& diaria);
// "##,###0.00" followed by a blank.
QString moneyText(const Money& m);

// The first stay of the property (other than `ownSq`) that the period
// [inicio, fim] may not share days with: a stay may end on the new first
// day, or begin on the new last day (unless the new stay has one day only).
// `ok` false on a failed read.
std::optional<Reserva> firstConflict(Database& db, int cdImovel, const QDate& inicio, const QDate& fim, int ownSq,
                                     bool* ok = nullptr);

struct SaveResult {
    enum class Outcome { Saved, Overlap, Failed };
    Outcome outcome = Outcome::Failed;
    int sq = 0;                  // the reservation's number when saved
    std::optional<Reserva> conflict;
    QString error;               // engine text, for diagnosis
};
// Stores a new reservation (sq 0: numbered over the whole table) or changes
// reservation `sq`, after the overlap check, both inside one transaction
// that holds the table's write lock. `dtMovto` is written for new rows only.
// `afterCheck` (tests) runs inside the transaction between check and write.
SaveResult save(Database& db, int cdImovel, int sq, const ReservaValues& v, int tpDiaria, const QDate& dtMovto,
                const std::function<void()>& afterCheck = {});

// Removes reservation `sq`; false on a database failure.
bool remove(Database& db, int sq);

// The seasonal contract's merge fields.
extern const QStringList kContractFields;
// What the screen holds when the contract is asked for.
struct ContractScreen {
    int cdImovel = 0;
    int cdCliente = 0;
    QString total;       // lblTotal as shown
    QString proprietario; // lblProp
    QString dias, inicio, fim;
};
// The 19 values in the order of kContractFields; nothing when the property,
// its owner, its seasonal data or the tenant cannot be found.
std::optional<QStringList> contractValues(Database& db, const ContractScreen& s, bool* ok = nullptr);
// Lower-case marital status word of the contracts, empty for other codes.
QString estadoCivil(const QVariant& code);

} // namespace ReservaStore
} // namespace zorva
