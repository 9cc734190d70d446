#pragma once
// The arithmetic of the payment screen, free of widgets: rent periods and the
// rent due for them, the totals of both sides with the agency's commission,
// which instalment the screen opens on, and how a receipt message is cut into
// printed lines.
#include "common/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zorva::Pagamento {

// State codes of ALUGUEL.cd_Pagtoinq / cd_Pagtoprop.
enum Codigo { Espelho = 0, SemBonif = 1, ComBonif = 2, Diversos = 3 };

// Display patterns of the screen.
inline const QString kFmtTotal = QStringLiteral("##,##0.00 ");
inline const QString kFmtBox = QStringLiteral("#,##0.00");
inline const QString kFmtComissao = QStringLiteral("##0.00 ");

// A period is a whole month when its end is its start plus one month
// (the day clipped to the end of a shorter month).
bool isWholeMonth(const QDate& start, const QDate& end);

// Rent due for a period: the monthly rent for a whole month, otherwise
// days × monthly / 30, rounded once to cents, half away from zero.
Money periodRent(const QDate& start, const QDate& end, Money monthly);

// One entry of the rent list: the period it covers and whether its start
// was stored on the row.
struct Periodo {
    QDate start;
    QDate end;
    bool recorded = false;
};
// What a rent row contributes to its period.
struct PeriodoRow {
    QDate inicio; // dt_InicioPeriodo, invalid when Null
    QDate fim;    // dt_FimPeriodo, invalid when Null
};
// The periods of the rent rows (in due-date order): a stored start is kept;
// otherwise the first row starts at the contract date and each later one at
// the end of the one before; a missing end is the start plus one month,
// except for the last of several rows without a stored start, which ends
// with the contract.
QVector<Periodo> buildPeriods(const QVector<PeriodoRow>& rows, const QDate& contrato, const QDate& termino);

// Last and next period end after the newest instalment (latest due date).
struct PeriodEnds {
    QDate last;
    QDate next;
};
// `newest` is the stored period of the newest instalment, or nothing when
// there is no instalment. Without a stored end both come from the contract
// date; a whole month whose end day is not past its start day continues from
// the start (so a period begun on the 31st keeps ending on the last day).
PeriodEnds periodEnds(std::optional<PeriodoRow> newest, const QDate& contrato);

// Inputs of a recalculation, as the screen shows them.
struct RecalcIn {
    int mode = 0;             // 0 rent, 1 other charges
    int option = Espelho;     // Espelho, SemBonif, ComBonif
    Money aluguel;            // A: full rent for the period as shown
    Money bonif;              // B: reduced rent for the period as shown
    double taxa = 0;          // commission rate, percent
    bool aluguelVisible = true; // commission recomputed only while the rents show
    Money iptu[2];
    Money outros[2];
    // Late charges: what the tenant pays, and the owner's share of it, which
    // is passed on and bears the commission; the agency's share does not.
    Money encargos;
    Money encargosProp;
    Money lastComissao;       // c of the last recalculation
    Money lastComissaoBonif;  // cb of the last recalculation
};
struct RecalcOut {
    QString total[2];         // lblValorPago(0), lblValorPago(1)
    QString comissaoText;     // lblcomissao ("" when not recalculated)
    bool comissaoSet = false; // rent mode rewrites the commission label
    QString taxaText;         // lbladmin(0) in rent mode
    Money comissao;           // c
    Money comissaoBonif;      // cb
    Money totalValue[2];
};
// The totals of both sides, late charges included. The commission base is
// the rounded period rent (plus the owner's share of the late charges);
// the owner total subtracts the unrounded commission before its own rounding.
RecalcOut recalc(const RecalcIn& in);

// The rate as lbladmin(0) shows it ("10", "8,5"; empty for none).
QString taxaText(double taxa);

// Which list entry the screen opens on: the last one due in today's month,
// or, when opened from a list with a preselected row, the first with that
// row number; failing both, the first entry. -1 for an empty list.
int openingEntry(const QVector<QDate>& dues, const QVector<int>& numbers, const QDate& today,
                 std::optional<int> preselected);
// The last entry due in today's month and year, -1 when none.
int entryOfMonth(const QVector<QDate>& dues, const QDate& today);

// Receipt message lines: fewer than 45 characters print as one line with a
// trailing blank; longer text is cut at word boundaries into at most seven
// lines of at most 45 characters. A word longer than a line is cut at the
// line length.
inline constexpr int kLinhaObs = 45;
QStringList messageLines(const QString& message);

// Messages are stored without trailing blanks plus one blank, so that saving
// an unchanged message never makes it grow.
QString storedMessage(const QString& typed);

} // namespace zorva::Pagamento
