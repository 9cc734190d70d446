/*
 * Prints the fixed-layout paper lists through a PagePrinter. listParams describes each ListKind:
 * its title, orientation, header, the horizontal place of each cell and its paging rule.
 * printStandardList then prints a ListSource with those parameters: the heading, the rows with
 * page breaks, an optional total and a footer. printClientList and printRecordSheet print two
 * simpler layouts with the same font and footer helpers. A header is either one string padded with
 * runs of blanks or a set of separately placed pieces (headerCells), and every footer signs with
 * the agency name, or kTitulo while none is set, followed by the page number.
 */
#include "common/ListLayout.h"

#include "common/AgencyHeader.h"

#include <algorithm>

namespace zorva {

namespace {

const QString kFont = QStringLiteral("Times New Roman");
// Vertical start of the first page, the point sizes of title, header and rows, and the horizontal
// start of the TOTAL line.
constexpr int kTopY = 800;
constexpr int kTitlePoints = 22;
constexpr int kHeaderPoints = 12;
constexpr int kRowPoints = 10;
constexpr int kTotalX = 11800;

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Words separated by the given runs of blanks; a trailing run is allowed.
QString spaced(std::initializer_list<const char*> words, std::initializer_list<int> runs)
{
    // Word i is followed by run i while runs remain, and words beyond the runs get none;
    // spaced({"A", "B"}, {3}) is "A   B". A run left over after the last word is appended as
    // trailing blanks.
    QString out;
    auto run = runs.begin();
    for (const char* w : words) {
        out += QString::fromUtf8(w);
        if (run != runs.end())
            out += blanks(*run++);
    }
    return out;
}

// at places a cell by horizontal position, tabAt by a tab column (x -1 is unused then), and
// headerAt carries fixed header text instead of a source column.
ListCell at(int column, int x) { return ListCell{column, x, 0, {}}; }
ListCell tabAt(int column, int tab) { return ListCell{column, -1, tab, {}}; }
ListCell headerAt(const char* text, int x) { return ListCell{0, x, 0, QString::fromUtf8(text)}; }

void place(PagePrinter& p, const ListCell& c)
{
    // A positive tab column takes precedence over x, so cells built with at() (tab 0) always go to
    // their x.
    if (c.tabColumn > 0)
        p.tab(c.tabColumn);
    else
        p.setCurrentX(c.x);
}

void printHeader(PagePrinter& p, const ListParams& params)
{
    // Without headerCells the whole header is one padded string at headerTab; otherwise each piece
    // goes to its own place and only the last passes true, so all pieces share one line.
    if (params.headerCells.isEmpty()) {
        p.tab(params.headerTab);
        p.print(params.header, true);
        return;
    }
    for (int i = 0; i < params.headerCells.size(); ++i) {
        place(p, params.headerCells[i]);
        p.print(params.headerCells[i].text, i == params.headerCells.size() - 1);
    }
}

void printRow(PagePrinter& p, const ListParams& params, const ListSource& src, int row)
{
    // Each cell reads its own source column, which need not be consecutive: the arrears list
    // prints source columns 1, 2, 3, 8 and 9.
    for (int i = 0; i < params.cells.size(); ++i) {
        const ListCell& c = params.cells[i];
        place(p, c);
        p.print(src.cell(row, c.column), i == params.cells.size() - 1);
    }
    // A layout without cells still advances one line per row.
    if (params.cells.isEmpty())
        p.printLine();
}

void printFooter(PagePrinter& p, int x, int page, int blanksBeforePage, const QString& agency)
{
    p.printLine();
    // The footer positions of the wide lists would run past the printable
    // width of the paper and cut the page number off: pull it back to end at
    // the right edge.
    const QString text = footerText(page, blanksBeforePage, agency);
    // The x is clamped to [0, room]: with a page width of 15000 and a footer 4000 wide, room is
    // 11000, so a requested 11800 becomes 11000 and 9000 stays 9000; a footer wider than the page
    // starts at 0.
    const double room = p.pageWidth() - p.textWidth(text);
    p.setCurrentX(std::max(0.0, std::min(double(x), room)));
    p.print(text, true);
}

} // namespace

namespace ListHeaders {
// The runs of blanks set each title over its column in the printed rows; for example A is "DATA DE
// VENCIMENTO", 9 blanks, "INQUILINO", 62 blanks, "ENDEREÇO".
const QString A = spaced({"DATA DE VENCIMENTO", "INQUILINO", "ENDEREÇO"}, {9, 62});
// The arrears list adds what each row owes today.
const QString Atraso = A + spaced({"", "DIAS", "DEVIDO HOJE"}, {40, 5});
const QString B = spaced({"DATA DE PAGAMENTO", "INQUILINO", "DATA DE VENCIMENTO", "VALOR PAGO"}, {9, 62, 6});
const QString C = spaced({"DATA DE RECEBIMENTO", "INQUILINO", "VALOR", "PROPRIETÁRIO"}, {7, 73, 8});
const QString D = spaced({"ENDEREÇO", "PROPRIETÁRIO", "INQUILINO"}, {75, 55});
const QString E = spaced({"ENDEREÇO", "INÍCIO", "FIM", "INQUILINO"}, {75, 9, 34});
const QString F = spaced({"ENDEREÇO", "BAIRRO", "QTS.", "$ALUG.", "$BONIF."}, {86, 23, 9, 18});
// G is completed by H ("$ALUG.", 18 blanks, "$BONIF.") for rent or by VlImovel for sale, as
// PropertiesToRentOrSell chooses.
const QString G = spaced({"ENDEREÇO", "BAIRRO", "QTS."}, {86, 23, 9});
const QString H = spaced({"$ALUG.", "$BONIF."}, {18});
const QString VlImovel = QStringLiteral("Vl Imóvel");
const QString Temporada =
    spaced({"ENDEREÇO", "BAIRRO", "QTS.", "CAPAC.", "$ALTA", "$MÉDIA", "$BAIXA"}, {75, 23, 9, 2, 6, 6});
} // namespace ListHeaders

QString footerText(int page, int blanksBeforePage, const QString& agency)
{
    // For example agency "X", 2 blanks and page 3 give "X  página 3".
    return (agency.isEmpty() ? kTitulo : agency) + blanks(blanksBeforePage) + QStringLiteral("página ")
        + QString::number(page);
}

ListParams listParams(ListKind kind, bool saleMode)
{
    ListParams p;
    // Two separate ways to ask for landscape, an escape and the printer setting; some kinds set
    // both, others only one.
    const auto landscapeByEscape = [&p] { p.escapeOrientation = PagePrinter::kLandscape; };
    const auto landscapeBySetting = [&p] { p.orientationSetting = PagePrinter::kLandscape; };
    // Source columns 1 to 3 of the due-date lists, shared by three kinds; the arrears list extends
    // its copy.
    const QVector<ListCell> dueCells = {at(1, 1800), at(2, 4100), at(3, 9200)};
    switch (kind) {
    case ListKind::LeasedProperties:
        p.title = QStringLiteral("IMÓVEIS LOCADOS");
        p.titleX = 5500;
        landscapeByEscape();
        p.header = ListHeaders::D;
        // The first column goes by tab column 10 and the others by position.
        p.cells = {tabAt(1, 10), at(2, 6800), at(3, 12000)};
        break;
    case ListKind::LeaseHistory:
        p.title = QStringLiteral("CONTRATOS ENCERRADOS");
        p.titleX = 5500;
        landscapeByEscape();
        p.header = ListHeaders::E;
        p.cells = {tabAt(1, 10), at(2, 6800), at(3, 8000), at(4, 10000)};
        break;
    case ListKind::RentsReceivable:
        p.title = QStringLiteral("ALUGUÉIS A RECEBER");
        p.titleX = 6000;
        landscapeByEscape();
        landscapeBySetting();
        p.header = ListHeaders::A;
        p.cells = dueCells;
        break;
    case ListKind::ContractsToRenew:
        p.title = QStringLiteral("CONTRATOS A RENOVAR");
        p.titleX = 6000;
        landscapeByEscape();
        p.header = ListHeaders::A;
        p.cells = dueCells;
        break;
    case ListKind::RentsInArrears:
        p.title = QStringLiteral("ALUGUÉIS EM ATRASO");
        p.titleX = 6000;
        landscapeByEscape();
        landscapeBySetting();
        p.header = ListHeaders::Atraso;
        p.cells = dueCells;
        // Columns 8 and 9 hold the days overdue and the amount owed today, under the DIAS and
        // DEVIDO HOJE titles of the Atraso header.
        p.cells << at(8, 12900) << at(9, 13600);
        p.hasTotal = true;
        p.blankAfterHeader = false;
        // The arrears list pages by the HeaderOnly rule of printStandardList and has no blank line
        // under its header.
        p.breaks = ListParams::Breaks::HeaderOnly;
        break;
    case ListKind::PaymentsReceived:
        p.title = QStringLiteral("PAGAMENTOS RECEBIDOS");
        p.titleX = 6000;
        landscapeByEscape();
        landscapeBySetting();
        p.header = ListHeaders::B;
        p.cells = {at(1, 1800), at(2, 4100), at(3, 10300), at(4, 12900)};
        p.hasTotal = true;
        break;
    case ListKind::PaymentsNotPassedOn:
        p.title = QStringLiteral("PAGAMENTOS NÃO REPASSADOS");
        p.titleAfterBreak = QStringLiteral("PAGAMENTOS NÃO REPASSADOS ");
        p.titleX = 5000;
        landscapeByEscape();
        landscapeBySetting();
        p.header = ListHeaders::C;
        p.cells = {at(1, 1800), at(2, 4100), at(3, 10000), at(4, 11300)};
        // Both footer positions are subject to the right-edge clamp in printFooter.
        p.footerX = 11000;
        p.finalFooterX = 11000;
        p.hasTotal = true;
        break;
    case ListKind::SearchResults:
        p.title = QStringLiteral("IMÓVEIS PARA LOCAR");
        p.titleX = 5000;
        landscapeByEscape();
        p.header = ListHeaders::F;
        p.cells = {tabAt(1, 10), at(2, 7500), at(3, 10000), at(4, 11000), at(5, 13000)};
        p.finalFooterBlanks = 1;
        break;
    case ListKind::PropertiesToRentOrSell:
        p.title = QStringLiteral("IMÓVEIS PARA ") + (saleMode ? QStringLiteral("VENDER") : QStringLiteral("LOCAR"));
        p.titleX = 5000;
        landscapeBySetting();
        p.header = ListHeaders::G + (saleMode ? ListHeaders::VlImovel : ListHeaders::H);
        p.cells = {tabAt(1, 10), at(2, 7500), at(3, 10000), at(4, 11000)};
        // Sale mode prints four cells under a header ending in "Vl Imóvel"; rent mode adds source
        // column 5 for the bonus.
        if (!saleMode)
            p.cells << at(5, 13000);
        p.finalFooterBlanks = 1;
        break;
    case ListKind::InterestedBuyers:
        p.title = QStringLiteral("Clientes interessados em compra");
        p.titleX = 5000;
        landscapeBySetting();
        // Each header piece sits at the same x as its cell below; source columns 5 and 7 are not
        // printed.
        p.headerCells = {headerAt("NOME", 1000), headerAt("BAIRRO", 6000), headerAt("QTS.", 9000),
                         headerAt("TIPO", 10000), headerAt("FINALIDADE", 11500), headerAt("$VALOR", 13000)};
        p.cells = {at(1, 1000), at(2, 6000), at(3, 9000), at(4, 10000), at(6, 11500), at(8, 13000)};
        p.finalFooterX = 11000;
        p.finalFooterBlanks = 1;
        break;
    case ListKind::SeasonalProperties:
        p.title = QStringLiteral("LOCAÇÃO DE TEMPORADA");
        p.titleAfterBreak = QStringLiteral("LOCAÇÃO TEMPORADA");
        p.titleX = 5000;
        landscapeBySetting();
        p.header = ListHeaders::Temporada;
        // The header tab matches the tab of the first cell, so the padded Temporada header starts
        // above it.
        p.headerTab = 7;
        p.cells = {tabAt(1, 7), at(2, 6500), at(3, 9000), at(4, 10200), at(6, 11000), at(7, 12200), at(8, 13500)};
        p.finalFooterX = 12000;
        p.finalFooterBlanks = 1;
        break;
    }
    return p;
}

// Returns the number of rows printed, counting from source row 1 (row 0 holds titles) up to, but
// not including, the first row whose column 0 is empty.
int printStandardList(PagePrinter& p, const ListParams& params, const ListSource& src, const QString& totalText)
{
    // The agency signs its lists once it has typed its name.
    const QString agency = AgencyHeader::current();
    // A zero orientation means that way of setting it is left alone; both must come before the
    // first print.
    if (params.escapeOrientation != 0)
        p.escapeOrientation(params.escapeOrientation);
    if (params.orientationSetting != 0)
        p.setOrientation(params.orientationSetting);

    // Heading of the first page.
    p.setCurrentY(kTopY);
    p.setFontName(kFont);
    p.setFontBold(false);
    p.setFontSize(kTitlePoints);
    p.setCurrentX(params.titleX);
    p.print(params.title, true);
    p.setFontSize(kHeaderPoints);
    p.printLine();
    if (!params.introLine.isEmpty()) {
        p.tab(params.headerTab);
        p.print(params.introLine, true);
        p.printLine();
    }
    printHeader(p, params);
    if (params.blankAfterHeader)
        p.printLine();
    p.setFontSize(kRowPoints);

    // The counter starts at 1, so with rowsPerPage 50 a standard list breaks when the counter
    // reaches 51, before the 51st row, and every page holds 50 rows.
    const int breakAt = params.rowsPerPage + 1;
    const bool standard = params.breaks == ListParams::Breaks::Standard;
    int counter = 1;
    int page = 1;
    int breaks = 0;
    int printed = 0;
    for (int row = 1; row < src.rows(); ++row) {
        if (src.cell(row, 0).isEmpty())
            break;
        if (standard && counter == breakAt) {
            printFooter(p, params.footerX, page, params.footerBlanks, agency);
            p.newPage();
            ++page;
            p.printLine();
            p.printLine();
            p.setFontSize(kTitlePoints);
            p.setCurrentX(params.titleX);
            p.print(params.titleAfter(), false);
            p.setFontSize(kHeaderPoints);
            p.print(QStringLiteral(" (cont.)"), true);
            p.printLine();
            p.printLine();
            printHeader(p, params);
            p.setFontSize(kRowPoints);
            p.printLine();
            counter = 1;
        } else if (!standard && counter % breakAt == 0 && breaks < params.maxBreaks) {
            // This list never resets its counter: the header alone starts
            // each further page.
            p.newPage();
            ++page;
            ++breaks;
            printHeader(p, params);
        }
        printRow(p, params, src, row);
        ++counter;
        ++printed;
    }

    // The total is the caller's text, printed after two blank lines.
    if (params.hasTotal) {
        p.printLine();
        p.printLine();
        p.setCurrentX(kTotalX);
        p.print(QStringLiteral("TOTAL R$ ") + totalText, true);
    }
    // Only Standard lists get footers; a HeaderOnly list prints no page numbers at all.
    if (standard)
        printFooter(p, params.finalFooterX, page, params.finalFooterBlanks, agency);
    p.endDoc();
    return printed;
}

QString clientListTitle(int clientKind)
{
    // Kinds 1, 2 and 3 name owners, tenants and guarantors; any other value gives the general
    // client title.
    switch (clientKind) {
    case 1: return QStringLiteral("RELAÇÃO  DE  PROPRIETÁRIOS");
    case 2: return QStringLiteral("RELAÇÃO  DE  INQUILINOS");
    case 3: return QStringLiteral("RELAÇÃO  DE  FIADORES");
    default: return QStringLiteral("RELAÇÃO  DE  CLIENTES  DA  IMOBILIÁRIA");
    }
}

void printClientList(PagePrinter& p, int clientKind, const QStringList& entries)
{
    constexpr int kTitleX = 1500;
    constexpr int kFooterX = 9000;
    constexpr int kEntryTab = 20;
    constexpr int kPerPage = 54;
    const QString title = clientListTitle(clientKind);
    const QString agency = AgencyHeader::current();

    p.escapeOrientation(PagePrinter::kPortrait);
    p.setCurrentY(kTopY);
    p.setFontName(kFont);
    p.setFontBold(false);
    p.setFontSize(kTitlePoints);
    p.setCurrentX(kTitleX);
    p.print(title, true);
    p.printLine();
    p.setFontSize(kRowPoints);

    int counter = 1;
    int page = 1;
    for (const QString& entry : entries) {
        // 54 entries per page: the 55th opens a new page after the footer, with the title
        // repeated. An empty list still prints the title and one footer.
        if (counter == kPerPage + 1) {
            printFooter(p, kFooterX, page, 2, agency);
            p.newPage();
            ++page;
            p.printLine();
            p.printLine();
            p.setCurrentX(kTitleX);
            p.setFontSize(kTitlePoints);
            p.print(title, true);
            p.setFontSize(kRowPoints);
            p.printLine();
            p.printLine();
            counter = 1;
        }
        p.tab(kEntryTab);
        p.print(entry, true);
        ++counter;
    }
    printFooter(p, kFooterX, page, 2, agency);
    p.endDoc();
}

void printRecordSheet(PagePrinter& p, const QString& title, const QList<QPair<QString, QString>>& lines)
{
    constexpr int kLineX = 1000;
    p.setOrientation(PagePrinter::kPortrait);
    p.setFontName(kFont);
    p.setFontSize(14);
    p.setFontBold(true);
    // Centred title: with a page width of 12000 and a title 4000 wide, x is 4000; a title wider
    // than the page starts at 0. This sheet sets its orientation rather than using an escape, and
    // prints no footer.
    p.setCurrentX(std::max(0.0, (p.pageWidth() - p.textWidth(title)) / 2));
    p.print(title, true);
    p.setFontBold(false);
    p.setFontSize(12);
    for (const auto& line : lines) {
        p.setCurrentX(kLineX);
        // Each line is "label: value" at the same left position; the function breaks no pages
        // itself.
        p.print(line.first + QStringLiteral(": ") + line.second, true);
    }
    p.endDoc();
}

} // namespace zorva
