#pragma once
// The yearly rent adjustment by price index, without widgets: the factor of
// twelve published months, the leases whose anniversary falls in a month
// (with the reason when one cannot be adjusted), and applying them, each
// lease in its own transaction, through the lease save that makes a new
// version and regenerates the unpaid instalments. The screen "Reajustes do
// mês", the command line and the panel's counter all use this.
#include "adjustments/PriceIndex.h"
#include "common/ContractWriter.h"
#include "common/Money.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

namespace zorva {

class Database;

namespace RentAdjustment {

// The twelve months an anniversary in `anniversaryMonth` uses: the last is
// `lag` months before it (1 or 2), the first eleven months before the last.
struct Window {
    QDate first, last; // months (first days)
};
Window window(const QDate& anniversaryMonth, int lag);
// "05/2023 a 04/2024"
QString windowText(const Window& w);

// The product of (1 + rate / 100) over the window, unrounded; `missing`
// receives the months without a rate (then the factor means nothing).
struct Accumulated {
    double factor = 1.0;
    QVector<QDate> missing;
    bool complete() const { return missing.isEmpty(); }
    double percent() const { return (factor - 1.0) * 100.0; }
};
Accumulated accumulate(const QMap<QDate, PriceIndex::Rate>& rates, const Window& w);

// The new rent: the current rent times the factor, rounded to the cent
// (half away from zero). A factor below 1 keeps the rent unless the lease
// asks for the reduction.
Money newRent(const Money& current, double factor, bool reduce);

// "-3,18 %", with two decimals.
QString percentText(double percent);

// The anniversary of a lease started on `start`, in a month (the start's day,
// or the month's last day when the month is shorter).
QDate anniversary(const QDate& start, const QDate& month);

// One running lease whose anniversary falls in the month.
struct Row {
    int cdImovel = 0;
    int sqLocacao = 0;
    QString endereco;   // street and number
    QString bairro, cidade;
    int cdInquilino = 0;
    QString inquilino;
    int cdProp = 0;
    QString indice;     // code (PriceIndex)
    int lag = 1;
    bool reduce = false;
    QDate start, anniversary, versionDate, termino;
    int payDay = 0;
    bool compet = true;
    Window months;
    Accumulated acc;
    Money current;      // contractual rent in force
    Money proposed;     // the new rent (the current one when not adjustable)
    QDate firstDue;     // first due date at the new rent
    bool adjustable = false;
    QString reason;     // why not, when not adjustable
    QDate lastAdjusted; // the latest adjustment of the lease, if any
    // Set once applied by this program in this session.
    bool applied = false;
};

struct MonthList {
    bool ok = false;
    QString error;
    QDate month;
    QVector<Row> rows;
    int adjustableCount() const;
};

// Every running lease (not ended) whose anniversary falls in `month`, at
// least a year after its start, by property address.
MonthList monthList(Database& db, const QDate& month);

// The statements the month's list runs (leases, rates, last adjustments),
// for the benchmark's baseline.
QVector<Sql> monthStatements(Database& db, const QDate& month);

// The number of leases of a month that can be adjusted (the panel's counter).
int countAdjustable(Database& db, const QDate& month, bool* ok = nullptr);

// The list as a grid's texts (column 0: the property's code, column 1 the
// lease number, column 2 "X" on the rows marked, by their index in the list),
// and as the printed list reads it.
ListGrid grid(const MonthList& list, const QSet<int>& marked = {});
// The rates of one index as the rates screen lists them, newest first:
// month, rate and the twelve months accumulated up to it (empty while a
// month is missing).
ListGrid ratesGrid(const QMap<QDate, PriceIndex::Rate>& rates);

// Header line of the printed list and its parameters.
ListParams printParams(const QDate& month);

enum class Outcome {
    Applied,       // new version written
    NotAdjustable, // read again inside the transaction: not adjustable (reason)
    Failed,        // the transaction failed and was rolled back
};

struct Result {
    Outcome outcome = Outcome::Failed;
    Row row;          // as read again inside the transaction
    QString message;  // the reason or the failure
};

// Applies one lease in its own transaction. The lease is read again inside
// it (after taking the property's turn), so that another workstation that
// adjusted it meanwhile, or a change made on the lease screen, is seen.
Result applyOne(Database& db, int cdImovel, int sqLocacao, const QDate& month);

// Applies each of the leases given (or, with an empty list, every lease of
// the month that can be adjusted), one transaction each.
QVector<Result> applyMany(Database& db, const QDate& month, const QVector<QPair<int, int>>& leases = {});

// A line of the printed report of the command line.
QString rowText(const Row& r);

// The letter to the tenant: fields of the template "reajuste.doc".
inline const QString kLetterTemplate = QStringLiteral("reajuste.doc");
ContractRecord letterRecord(Database& db, const Row& r, const QDate& today);

// Messages.
inline const QString kMsgNenhum = QStringLiteral("índice \"nenhum\": a locação não tem reajuste");
inline const QString kMsgProblema = QStringLiteral("Problema na base de dados - tente de novo");

} // namespace RentAdjustment
} // namespace zorva
