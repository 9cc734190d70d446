#pragma once
// Charge notices: one per open instalment, sent to the tenant before the due
// date with a Pix code for the amount due on time. The data comes from the
// rent schedule in force; the page holds two notices with a cut line between
// them; output goes to the office printer or a PDF like the program's other
// printed documents.
#include "charges/PixCode.h"
#include "common/Money.h"
#include "common/PagePrinter.h"
#include "data/PagedQuery.h"
#include "data/SharedSettings.h"

#include <QDate>
#include <QString>
#include <QHash>
#include <QVector>

class QPainter;
class QRectF;

namespace zorva {

class Database;

struct ChargeNotice {
    int cdImovel = 0;
    int sqLocacao = 0;
    int sqPagto = 0;
    QString tenant;
    QString tenantDocument; // CPF or CNPJ as stored
    QString address;        // street and number
    QString district;       // district, city / state
    QDate periodStart;
    QDate periodEnd;
    QDate due;
    Money rent;             // full rent for the period
    Money rentOnTime;       // rent with the punctuality bonus
    double bonusRate = 0;   // percent
    Money iptu;
    Money other;
    double fineRate = 0;    // late-payment fine of the lease, percent
    double interestRate = 0; // late-payment interest, percent a month: the lease's, else the agency's
    QString txid;
    QString payload;        // the Pix code, once attached

    Money discount() const { return rent - rentOnTime; }
    Money onTime() const { return rentOnTime + iptu + other; }
    Money afterDue() const { return rent + iptu + other; }
    Money fine() const { return (rent * (fineRate / 100.0)).round2(); }
};

namespace ChargeNotices {

// Open instalments (not paid, of the schedule in force of an active lease)
// due from `from` to `to`, by due date, property, lease and row.
bool loadRange(Database& db, const QDate& from, const QDate& to, QVector<ChargeNotice>* out, QString* error);
// The same list read a page at a time, as a screen shows it: the amounts of
// a page need the schedules of its leases, so showing the first rows of a
// fortnight on a large register must not read every lease of it.
class RangePages {
public:
    RangePages(Database* db, const QDate& from, const QDate& to);
    // Instalments in the range, counted by the engine; -1 on an error.
    int count(QString* error);
    // The count once known (-2 before it was asked).
    int counted() const { return m_count; }
    // Makes notices [first, first + n) available, reading those not read
    // yet; false on an error. Fewer rows than asked means the list ended.
    bool read(int first, int n, QString* error);
    // Notice `i` once read, else nullptr.
    const ChargeNotice* at(int i) const;
    // Rows read so far at the start of the list (those at(i) has for every i below).
    int readAhead() const { return m_prefix; }
    // The keys of the range's instalments in the list's order: what a page is
    // cut from and what the count counts.
    static PagedQuery keys(const QDate& from, const QDate& to);

private:
    Database* m_db;
    PagedQuery m_query;
    QHash<int, ChargeNotice> m_read;
    int m_prefix = 0;
    int m_count = -2;
    int m_chunk = 200;
};

// One instalment; `found` false when it is paid, gone or not in the schedule in force.
bool loadOne(Database& db, int cdImovel, int sqLocacao, int sqPagto, ChargeNotice* out, bool* found, QString* error);

// The Pix code of each notice, for the amount due on time. Fails, changing
// nothing, when the settings are missing or invalid.
bool attachPayloads(QVector<ChargeNotice>& notices, const Pix::Settings& settings, QString* error);

// Width of the printed QR symbol.
inline constexpr double kQrWidthMm = 38.0;

// Paints one A4 sheet (up to two notices, with the cut line) onto a device
// whose page is `page` (device pixels) at `dpi`.
void paintSheet(QPainter& painter, const QRectF& page, double dpi, const QVector<const ChargeNotice*>& notices,
                const AgencyData& agency);
// A sheet rendered to an image (white A4 at `dpi`): what the printer gets.
QImage renderSheet(const QVector<const ChargeNotice*>& notices, const AgencyData& agency, double dpi);

// Prints the notices, two per page, to `target`: the default printer, or a
// PDF (at target.pdfPath when it is set, else a new file in target.folder).
// `written` receives the PDF made. A PDF that could not be finished is removed.
bool output(const QVector<ChargeNotice>& notices, const AgencyData& agency, PrintTarget target, QString* written,
            QString* error);
// Where "PDF" goes from a screen: ZORVA_PDF_DIR when set (not opened, for
// checks), otherwise the user's documents folder, opened afterwards.
PrintTarget pdfTarget();

// Reads the agency's Pix settings and data, makes the codes and prints: what
// the screens and the command line share.
bool printFor(Database& db, QVector<ChargeNotice> notices, const PrintTarget& target, QString* written, QString* error);

// The notice of one instalment (the payment screen's "Aviso").
bool printInstalment(Database& db, int cdImovel, int sqLocacao, int sqPagto, const PrintTarget& target,
                     QString* written, QString* error);

// A date typed as dd/mm/yyyy (invalid otherwise).
QDate parseDate(const QString& text);

inline const QString kMsgNenhum = QStringLiteral("Nenhuma parcela em aberto vence neste período.");

} // namespace ChargeNotices
} // namespace zorva
