#pragma once
// The printed working lists: the standard list printed from a screen's grid,
// the client lists printed from a list box, and the single-record sheet.
// Every list differs from the others only in the parameters of ListParams.
#include "common/PagePrinter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zorva {

// What a list prints from: a grid of texts whose row 0 holds the column
// titles and whose column 0 holds the record's key (empty on unused rows).
class ListSource {
public:
    virtual ~ListSource() = default;
    virtual int rows() const = 0; // including row 0
    virtual QString cell(int row, int col) const = 0;
};

// A list box: row 0 is an empty title row, row r (1...) holds entry r-1 in
// column 0.
class StringListSource : public ListSource {
public:
    explicit StringListSource(QStringList entries) : m_entries(std::move(entries)) {}
    int rows() const override { return int(m_entries.size()) + 1; }
    QString cell(int row, int col) const override
    {
        return row >= 1 && col == 0 ? m_entries.value(row - 1) : QString();
    }

private:
    QStringList m_entries;
};

// A grid held as rows of texts (row 0 the titles); missing cells are empty.
class TableSource : public ListSource {
public:
    TableSource() = default;
    explicit TableSource(QVector<QStringList> rows) : m_rows(std::move(rows)) {}
    // The titles, then one row across every column, for the columns of a
    // list as its grid is filled.
    static TableSource fromColumns(const QStringList& titles, const std::vector<QStringList>& columns)
    {
        TableSource t;
        t.append(titles);
        const qsizetype n = columns.empty() ? 0 : columns.front().size();
        for (qsizetype r = 0; r < n; ++r) {
            QStringList row;
            row.reserve(qsizetype(columns.size()));
            for (const QStringList& c : columns)
                row << c.at(r);
            t.append(row);
        }
        return t;
    }
    void append(const QStringList& row) { m_rows << row; }
    int rows() const override { return int(m_rows.size()); }
    QString cell(int row, int col) const override { return m_rows.value(row).value(col); }

private:
    QVector<QStringList> m_rows;
};

// The column header lines of the lists, with their exact runs of blanks.
namespace ListHeaders {
extern const QString A; // rents receivable, contracts to renew
extern const QString Atraso; // arrears: A, days late and the amount due today
extern const QString B; // payments received
extern const QString C; // payments not passed on
extern const QString D; // leased properties
extern const QString E; // lease history
extern const QString F; // search results
extern const QString G; // properties to rent or sell, first part
extern const QString H; // properties to rent, second part
extern const QString VlImovel; // properties to sell, second part: "Vl Imóvel"
extern const QString Temporada; // seasonal properties
} // namespace ListHeaders

// Where one grid column (or one header cell) goes on the line.
struct ListCell {
    int column = 0;    // grid column (unused for header cells)
    int x = -1;        // position in twips, or
    int tabColumn = 0; // tabulation column when > 0
    QString text;      // header cells only
};

struct ListParams {
    // How the list breaks its pages.
    enum class Breaks {
        Standard,   // footer, new page, title + " (cont.)", header
        HeaderOnly, // new page and the header line again; no footer at all
    };

    QString title;
    int titleX = 0;
    QString titleAfterBreak; // empty: the title
    // Orientation requests made before printing, in this order: the escape 30
    // with this value (0: not asked), then the orientation setting (0: not set).
    int escapeOrientation = 0;
    int orientationSetting = 0;
    // A line printed at headerTab after the title, before the header, on the
    // first page only (the period of the payments received).
    QString introLine;
    // The column header: one line at tabulation column headerTab, or, when
    // headerCells is not empty, texts at their own positions.
    QString header;
    int headerTab = 10;
    QVector<ListCell> headerCells;
    // Row cells in printing order; the last one ends the line.
    QVector<ListCell> cells;
    // A blank line between the header and the first row.
    bool blankAfterHeader = true;
    int footerX = 13000;
    int footerBlanks = 2; // blanks before "página"
    int finalFooterX = 13000;
    int finalFooterBlanks = 2;
    bool hasTotal = false;
    int rowsPerPage = 34;
    Breaks breaks = Breaks::Standard;
    // HeaderOnly lists break at most this many times; past that the printer's
    // own page advance takes over.
    int maxBreaks = 8;

    QString titleAfter() const { return titleAfterBreak.isEmpty() ? title : titleAfterBreak; }
};

enum class ListKind {
    LeasedProperties,       // "IMÓVEIS LOCADOS"
    LeaseHistory,           // "CONTRATOS ENCERRADOS"
    RentsReceivable,        // "ALUGUÉIS A RECEBER"
    ContractsToRenew,       // "CONTRATOS A RENOVAR"
    RentsInArrears,         // "ALUGUÉIS EM ATRASO"
    PaymentsReceived,       // "PAGAMENTOS RECEBIDOS" (introLine: the period, set by the screen)
    PaymentsNotPassedOn,    // "PAGAMENTOS NÃO REPASSADOS"
    SearchResults,          // "IMÓVEIS PARA LOCAR"
    PropertiesToRentOrSell, // "IMÓVEIS PARA LOCAR" / "IMÓVEIS PARA VENDER"
    InterestedBuyers,       // "Clientes interessados em compra"
    SeasonalProperties,     // "LOCAÇÃO DE TEMPORADA"
};

// The parameters of each printed list; `saleMode` matters only for the
// properties to rent or sell.
ListParams listParams(ListKind kind, bool saleMode = false);

// The page footer: the agency's name (the fixed title when none is given),
// "  página " (or " página ") and the number.
QString footerText(int page, int blanks = 2, const QString& agency = QString());

// Prints a grid as a list: orientation, title in 22 points, header in 12,
// rows in 10, a page break before the row that would be row 35 of a page,
// the total line where the list has one, and the final footer with the last
// page number. Printing stops at the first row whose column 0 is empty.
// Returns the number of rows printed.
int printStandardList(PagePrinter& printer, const ListParams& params, const ListSource& source,
                      const QString& totalText = QString());

// The client lists: kind 1 owners, 2 tenants, 3 guarantors, other all clients.
QString clientListTitle(int clientKind);
// Prints every entry, in order, 54 to a page at tabulation column 20, under
// the title of the kind; portrait by the escape.
void printClientList(PagePrinter& printer, int clientKind, const QStringList& entries);

// The single-record sheet: portrait by the orientation setting, the title in
// 14 points bold centred, then "label: value" lines in 12 points at x 1000.
void printRecordSheet(PagePrinter& printer, const QString& title, const QList<QPair<QString, QString>>& lines);

} // namespace zorva
