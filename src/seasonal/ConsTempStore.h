#pragma once
// The reservation calendar without widgets: the list of seasonal properties
// (its statement and grid columns), the reservations of the selected
// property, the checks of the printing period and the two printed lists.
#include "common/GridWidget.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "data/PagedQuery.h"
#include "data/Sql.h"
#include "seasonal/CalendarMonths.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace zorva {

class Database;
class RecordSet;

namespace ConsTempStore {

inline const QString kMsgNenhumImovel = QStringLiteral("nenhum imóvel foi selecionado");
inline const QString kMsgInicioInvalido = QStringLiteral("Data Inicial do período inválida");
inline const QString kMsgFimInvalido = QStringLiteral("Data final do período inválida");
inline const QString kMsgFimMenor = QStringLiteral("Data final do período menor que a inicial, verifique");
inline const QString kMsgLeitura = QStringLiteral("Problema na leitura da base - tente de novo");

// The list statement of the menu: every available property of purpose 2
// with its seasonal data, where it has any.
Sql defaultStatement();

// The nine grid columns (titles, widths in twips, alignments): hidden code,
// address, district, rooms, capacity, minimum stay, the three daily rates.
QVector<GridColumn> gridColumns();
// The list as the calendar shows it, read a page at a time: `statement`
// (the menu's or a search's, "SELECT A.*, B.* ... WHERE ...") less the
// properties in `skip`, in `order` (empty: by property code).
PagedQuery listQuery(const Sql& statement, const QSet<int>& skip = {}, const QVector<OrderTerm>& order = {});
// The term a sort button puts first: `order` is "column direction", a column
// of the sort buttons below.
OrderTerm sortTerm(const QString& order);
// The rows of `query` as the grid reads them: the texts of the nine columns.
std::shared_ptr<PagedRows> listRows(Database& db, const PagedQuery& query);

// The sort column of each sort button.
inline const QString kSortEndereco = QStringLiteral("de_Logradouro");
inline const QString kSortQuartos = QStringLiteral("qt_Quarto");
inline const QString kSortDiaria = QStringLiteral("vl_DiariaAlta");
inline const QString kSortCapacidade = QStringLiteral("qt_Capacidade");

// Reservations of a property in order of their first day. `ok` is false when
// the statement failed (the calendar then marks nothing).
QVector<CalendarMonths::Stay> staysOf(Database& db, int cdImovel, bool* ok = nullptr);

// The printing period: which box is wrong, with its message.
struct PeriodProblem {
    QString message;
    QString field; // "txInicio" or "txFim"
};
std::optional<PeriodProblem> checkPeriod(const QString& inicio, const QString& fim);

// The property list, printed from the grid (landscape).
int printPropertyList(PagePrinter& printer, const ListSource& grid);

// The occupation list of one property for a period (portrait): the property,
// its owner, and every reservation that touches the period, in order of
// their first day. False, with nothing printed, when the database could not
// be read.
bool printOccupation(PagePrinter& printer, Database& db, int cdImovel, const QDate& inicio, const QDate& fim);

// The header line of the occupation list.
extern const QString kOccupationHeader;

} // namespace ConsTempStore
} // namespace zorva
