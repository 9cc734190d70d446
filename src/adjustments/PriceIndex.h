#pragma once
// The price indexes that adjust rents once a year, their published monthly
// rates (table INDICE_REAJUSTE) and the files of the Banco Central's
// time-series service they are imported from.
#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace zorva {

class Database;

namespace PriceIndex {

// Codes stored in LOCACAO.cd_Indice and INDICE_REAJUSTE.cd_Indice.
inline const QString kNenhum = QStringLiteral("NENHUM");
// The indexes that have rates, in the order the screens offer them.
QStringList codes();
// Every choice of a lease: the indexes, then "nenhum".
QStringList leaseChoices();
// "IGP-M (FGV)", ..., "nenhum"; the code itself when unknown.
QString displayName(const QString& code);
// Short name for lists and letters: "IGP-M", "IPCA", ..., "nenhum".
QString shortName(const QString& code);
// The code of a typed name ("IGP-M", "igpm", "IGP_DI"...); empty when unknown.
QString codeOf(const QString& typed);
// The Banco Central series of an index (0 for IVAR, which it does not publish).
int bcSeries(const QString& code);

// The shared setting of the index new leases take.
inline const QString kDefaultKey = QStringLiteral("reajuste.indice");
QString defaultIndex(Database& db);
bool setDefaultIndex(Database& db, const QString& code, QString* error);

// A rate in percent with four decimals, kept exact as ten-thousandths.
using Rate = int64_t;
Rate rateFromDouble(double percent);
double rateToDouble(Rate r);
// "0,53", "-3,1800": the rate as the screens show it (decimal comma).
QString rateText(Rate r);
// Parses "0,53", "-0.06", "1,2345": one decimal separator, comma or point,
// up to four decimals. False when it is not such a number.
bool parseRate(const QString& text, Rate* out);

// A month is its first day.
inline QDate monthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
// "01/2024"
QString monthText(const QDate& month);
// "01/2024" or "1/2024" or "2024-01"; invalid when not a month.
QDate parseMonth(const QString& text);

// The rates of one index stored in the database, by month.
QMap<QDate, Rate> rates(Database& db, const QString& code, bool* ok = nullptr);
// The rates of every index, month by month, from `from` to `to` (months).
QMap<QString, QMap<QDate, Rate>> ratesBetween(Database& db, const QDate& from, const QDate& to, bool* ok = nullptr);
// Stores or changes one month's rate in its own transaction.
bool setRate(Database& db, const QString& code, const QDate& month, Rate rate, QString* error);
// Removes one month's rate.
bool removeRate(Database& db, const QString& code, const QDate& month, QString* error);

// One line of an imported file.
struct FileRate {
    QDate month;
    Rate rate = 0;
    int line = 0;
};

// Reads a CSV ("data;valor", ';' separator, decimal comma, optionally
// quoted, dates dd/mm/yyyy) or its JSON form ([{"data": ..., "valor": ...}]).
// On the first malformed line: false, nothing returned, and `error` names
// the line ("Linha 7: ..."). A month given twice is malformed too.
bool parseFile(const QByteArray& content, QVector<FileRate>* out, QString* error);

// What importing a file would do to the stored rates.
struct ImportPlan {
    QVector<FileRate> added;       // months not stored yet
    QVector<FileRate> unchanged;   // the same rate already stored
    struct Change {
        QDate month;
        Rate stored = 0;
        Rate file = 0;
    };
    QVector<Change> changed;       // a different rate stored: needs the user's confirmation
    bool nothingToDo() const { return added.isEmpty() && changed.isEmpty(); }
    // "12 mês(es) novo(s), 0 alterado(s), 12 igual(is)", and the changed months one a line.
    QString summary() const;
    QString changesText() const;
};
bool planImport(Database& db, const QString& code, const QVector<FileRate>& rows, ImportPlan* plan, QString* error);
// Writes the plan in one transaction: the added months, and the changed
// ones only when `applyChanges`.
bool applyImport(Database& db, const QString& code, const ImportPlan& plan, bool applyChanges, QString* error);

} // namespace PriceIndex
} // namespace zorva
