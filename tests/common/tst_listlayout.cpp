/*
 * Checks the printed layout of the standard lists, the client lists and the record sheet. Each
 * test prints into a RecordingPagePrinter and reads back its log of texts, positions, fonts, pages
 * and printer events. grid builds a TableSource of keyed rows under a title row, and printList
 * prints it with the ListParams of a ListKind. Positions are in twips and are compared against
 * line heights: 506 for a 22-point line, 276 for 12 points and 230 for 10 points. Page breaks are
 * checked by row counts: 34 rows on a first page of a standard list, 54 names on a client-list
 * page.
 */
#include "TestSupport.h"

#include "common/ListLayout.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zorva;

namespace {

// A grid of `rows` filled rows under a title row; row r holds key r and the
// texts "c<col> r<r>" in columns 1 to `cols`.
TableSource grid(int rows, int cols = 4)
{
    TableSource src;
    QStringList titles{QString()};
    for (int c = 1; c <= cols; ++c)
        titles << QStringLiteral("Coluna %1").arg(c);
    src.append(titles);
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QString::number(r)};
        for (int c = 1; c <= cols; ++c)
            row << QStringLiteral("c%1 r%2").arg(c).arg(r);
        src.append(row);
    }
    return src;
}

// The printer is local, but the shared log it returns lives on after printing for the test to
// inspect.
std::shared_ptr<PrintLog> printList(ListKind kind, const ListSource& src, const QString& total = QString(),
                                    bool saleMode = false)
{
    RecordingPagePrinter p;
    printStandardList(p, listParams(kind, saleMode), src, total);
    return p.log();
}

// Lengths of each run of two or more blanks, in order; single blanks between words are not
// counted, e.g. 'A  B   C' gives {2, 3}.
QList<int> blankRuns(const QString& s)
{
    QList<int> runs;
    static const QRegularExpression re(QStringLiteral(" {2,}"));
    for (auto it = re.globalMatch(s); it.hasNext();)
        runs << int(it.next().capturedLength());
    return runs;
}

// Page-1 footer with two blanks before 'página'; some kinds end the list with one blank instead
// (see finalFooterBlanks).
const QString kFooter1 = kTitulo + QStringLiteral("  página 1");

} // namespace

class TestListLayout : public QObject {
    Q_OBJECT
private slots:
    void firstPageLayout();
    void thirtyFourRowsFitOnePage();
    void rowThirtyFiveStartsPageTwo();
    void laterPagesRepeatTitleWithCont();
    void emptyKeyEndsTheList();
    void emptyGridPrintsHeadingAndFooter();
    void totalLine();
    void finalFooterBlanks_data();
    void finalFooterBlanks();
    void orientationRequests_data();
    void orientationRequests();
    void headerLines_data();
    void headerLines();
    void saleModeList();
    void interestedBuyersHeaderCells();
    void arrearsBreaksWithHeaderOnly();
    void paymentsReceivedPeriodLine();
    void clientListTitles_data();
    void clientListTitles();
    void clientListFiftyFourPerPage();
    void recordSheet();
};

namespace {
// A footer stands at its x unless it would run past the printable width; then
// it ends at the right edge (the recording printer: 10 twips a character per
// point, pages 12240 twips wide, 15840 in landscape).
double fitted(double x, const PrintedText& t, const PrintLog& log)
{
    // A 10-point footer of 50 characters placed at 13000 on a portrait page would end past 12240,
    // so it moves to 12240 - 5000 = 7240.
    const double width = (log.orientation() == PagePrinter::kLandscape) ? 15840.0 : 12240.0;
    return std::min(x, width - 10.0 * t.fontSize * t.text.size());
}
} // namespace

void TestListLayout::firstPageLayout()
{
    const auto log = printList(ListKind::RentsReceivable, grid(2, 3));
    const QList<PrintedText> t = log->texts();
    QCOMPARE(t[0].text, QStringLiteral("ALUGUÉIS A RECEBER"));
    QCOMPARE(t[0].x, 6000.0);
    QCOMPARE(t[0].y, 800.0);
    QCOMPARE(t[0].fontSize, 22.0);
    QCOMPARE(t[0].fontName, QStringLiteral("Times New Roman"));
    // 22-point title line, a 12-point blank line, then the header at column 10.
    QCOMPARE(t[1].text, ListHeaders::A);
    QCOMPARE(t[1].fontSize, 12.0);
    // A column is 10 twips per point of the font, so column 10 at 12 points starts at 9 * 120 =
    // 1080.
    QCOMPARE(t[1].x, 9 * 120.0);
    QCOMPARE(t[1].y, 800.0 + 506 + 276);
    // A blank line at 12 points, then the rows at 10 points.
    const double firstRowY = 800.0 + 506 + 3 * 276;
    // x of grid columns 1 to 3; the key in column 0 is not printed, so the row's first text is 'c1
    // r1'.
    const QList<double> xs = {1800, 4100, 9200};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(t[2 + i].text, QStringLiteral("c%1 r1").arg(i + 1));
        QCOMPARE(t[2 + i].x, xs[i]);
        QCOMPARE(t[2 + i].y, firstRowY);
        QCOMPARE(t[2 + i].fontSize, 10.0);
    }
    // t[5] is the first cell of row 2, one 10-point line (230) below row 1.
    QCOMPARE(t[5].y, firstRowY + 230);
}

void TestListLayout::thirtyFourRowsFitOnePage()
{
    const auto log = printList(ListKind::LeasedProperties, grid(34));
    QCOMPARE(log->pages(), 1);
    // Neither a requested new page nor an automatic one: 34 rows fit with the footer.
    QVERIFY(log->events(PrinterEvent::NewPage).isEmpty());
    QVERIFY(log->events(PrinterEvent::AutoPage).isEmpty());
    QCOMPARE(log->strings().last(), kFooter1);
    QVERIFY(log->ended());
}

void TestListLayout::rowThirtyFiveStartsPageTwo()
{
    const auto log = printList(ListKind::LeasedProperties, grid(35));
    QCOMPARE(log->pages(), 2);
    QCOMPARE(log->events(PrinterEvent::NewPage).size(), 1);

    const QList<PrintedText> page1 = log->textsOnPage(1);
    const PrintedText footer = page1.last();
    QCOMPARE(footer.text, kFooter1);
    // The page footer of this kind stands at 13000 unless it would overrun the page.
    QCOMPARE(footer.x, fitted(13000.0, footer, *log));
    const PrintedText* row34 = log->find(QStringLiteral("c1 r34"));
    QVERIFY(row34);
    QCOMPARE(row34->page, 1);
    QCOMPARE(footer.y, row34->y + 2 * 230); // a blank line between
    const PrintedText* row35 = log->find(QStringLiteral("c1 r35"));
    QVERIFY(row35);
    QCOMPARE(row35->page, 2);
    // The final footer carries the last page number.
    QCOMPARE(log->strings().last(), kTitulo + QStringLiteral("  página 2"));
    QCOMPARE(log->texts().last().page, 2);
}

void TestListLayout::laterPagesRepeatTitleWithCont()
{
    // 70 rows: breaks before rows 35 and 69; title after the break differs.
    const auto log = printList(ListKind::PaymentsNotPassedOn, grid(70), QStringLiteral(" 10,00"));
    QCOMPARE(log->pages(), 3);
    // Continuation pages start two 10-point lines down (y 460), not at the first page's 800.
    for (int page : {2, 3}) {
        const QList<PrintedText> t = log->textsOnPage(page);
        QCOMPARE(t[0].text, QStringLiteral("PAGAMENTOS NÃO REPASSADOS "));
        QCOMPARE(t[0].fontSize, 22.0);
        QCOMPARE(t[0].x, 5000.0);
        QCOMPARE(t[0].y, 2 * 230.0); // two blank lines at 10 points
        QCOMPARE(t[1].text, QStringLiteral(" (cont.)"));
        QCOMPARE(t[1].fontSize, 12.0);
        QCOMPARE(t[1].y, t[0].y);
        // ' (cont.)' follows the 26-character title set at 22 points, 220 twips per character:
        // 5000 + 26 * 220.
        QCOMPARE(t[1].x, 5000.0 + 26 * 220);
        QCOMPARE(t[2].text, ListHeaders::C);
        QCOMPARE(t[2].fontSize, 12.0);
        QCOMPARE(t[2].y, t[0].y + 3 * 276); // " (cont.)" ends the line in 12 points
        QCOMPARE(t[3].fontSize, 10.0);
        // On page 1 a 12-point blank follows the header; here the gap after the header line is one
        // 10-point line.
        QCOMPARE(t[3].y, t[2].y + 276 + 230);
    }
    // Page 2 holds rows 35 to 68, 34 rows, so row 69 opens page 3.
    QCOMPARE(log->find(QStringLiteral("c1 r69"))->page, 3);
    QCOMPARE(log->find(QStringLiteral("c1 r68"))->page, 2);
    QCOMPARE(log->stringsOnPage(2).last(), kTitulo + QStringLiteral("  página 2"));
    QCOMPARE(log->strings().last(), kTitulo + QStringLiteral("  página 3"));
    // Only the first page has the plain title.
    QCOMPARE(log->strings().count(QStringLiteral("PAGAMENTOS NÃO REPASSADOS")), 1);
}

void TestListLayout::emptyKeyEndsTheList()
{
    TableSource src = grid(3);
    src.append({QString(), QStringLiteral("perdido"), QStringLiteral("x"), QStringLiteral("y")});
    src.append({QStringLiteral("9"), QStringLiteral("depois"), QStringLiteral("x"), QStringLiteral("y")});
    RecordingPagePrinter p;
    // Returns 3, the rows before the first empty key; the keyed row after it is not printed
    // either.
    QCOMPARE(printStandardList(p, listParams(ListKind::ContractsToRenew), src), 3);
    const QStringList s = p.log()->strings();
    QVERIFY(s.contains(QStringLiteral("c1 r3")));
    QVERIFY(!s.contains(QStringLiteral("perdido")));
    QVERIFY(!s.contains(QStringLiteral("depois")));
    QCOMPARE(s.last(), kFooter1);
}

void TestListLayout::emptyGridPrintsHeadingAndFooter()
{
    // With no rows, only the title, the header and the page-1 footer are printed.
    const auto log = printList(ListKind::LeaseHistory, grid(0));
    QCOMPARE(log->strings(), (QStringList{QStringLiteral("CONTRATOS ENCERRADOS"), ListHeaders::E, kFooter1}));
    QCOMPARE(log->pages(), 1);
    QVERIFY(log->ended());
}

void TestListLayout::totalLine()
{
    const auto log = printList(ListKind::PaymentsNotPassedOn, grid(2), QStringLiteral(" 1.234,50"));
    const QList<PrintedText> t = log->texts();
    // The total is the next-to-last text, just before the footer.
    const PrintedText total = t[t.size() - 2];
    // The total text passed in brings its own leading blank, hence the two blanks after 'R$'.
    QCOMPARE(total.text, QStringLiteral("TOTAL R$  1.234,50"));
    QCOMPARE(total.x, 11800.0);
    QCOMPARE(total.fontSize, 10.0);
    const PrintedText* lastRow = log->find(QStringLiteral("c4 r2"));
    QCOMPARE(total.y, lastRow->y + 3 * 230); // two blank lines
    QCOMPARE(t.last().text, kFooter1);
    QCOMPARE(t.last().x, fitted(11000.0, t.last(), *log));
    QCOMPARE(t.last().y, total.y + 2 * 230);

    // A list without a total prints no total line.
    QVERIFY(!printList(ListKind::LeasedProperties, grid(2), QStringLiteral("9"))
                 ->strings().join(QString()).contains(QStringLiteral("TOTAL R$")));
}

// Per kind: the x and blanks of the footer ending page 1, then those of the final footer ending
// the list. Several kinds end with one blank and some at another x.
void TestListLayout::finalFooterBlanks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("footerX");
    QTest::addColumn<QString>("pageFooter");
    QTest::addColumn<double>("finalX");
    QTest::addColumn<QString>("finalFooter");
    const QString two = QStringLiteral("  página ");
    const QString one = QStringLiteral(" página ");
    QTest::newRow("leased") << int(ListKind::LeasedProperties) << 13000.0 << two << 13000.0 << two;
    QTest::newRow("search") << int(ListKind::SearchResults) << 13000.0 << two << 13000.0 << one;
    QTest::newRow("to rent") << int(ListKind::PropertiesToRentOrSell) << 13000.0 << two << 13000.0 << one;
    QTest::newRow("buyers") << int(ListKind::InterestedBuyers) << 13000.0 << two << 11000.0 << one;
    QTest::newRow("not passed on") << int(ListKind::PaymentsNotPassedOn) << 11000.0 << two << 11000.0 << two;
    QTest::newRow("seasonal") << int(ListKind::SeasonalProperties) << 13000.0 << two << 12000.0 << one;
}

void TestListLayout::finalFooterBlanks()
{
    QFETCH(int, kind);
    QFETCH(double, footerX);
    QFETCH(QString, pageFooter);
    QFETCH(double, finalX);
    QFETCH(QString, finalFooter);
    // 40 rows of 8 columns make two pages, so page 1 ends with a page footer and page 2 with the
    // final one.
    const auto log = printList(ListKind(kind), grid(40, 8));
    const PrintedText pageEnd = log->textsOnPage(1).last();
    QCOMPARE(pageEnd.text, kTitulo + pageFooter + QStringLiteral("1"));
    QCOMPARE(pageEnd.x, fitted(footerX, pageEnd, *log));
    QCOMPARE(log->texts().last().text, kTitulo + finalFooter + QStringLiteral("2"));
    QCOMPARE(log->texts().last().x, fitted(finalX, log->texts().last(), *log));
}

void TestListLayout::orientationRequests_data()
{
    QTest::addColumn<int>("kind");
    // Orientation number sent as an escape block; the column after it is the number passed to
    // setOrientation.
    QTest::addColumn<int>("escape");  // 0: not asked
    QTest::addColumn<int>("setting"); // 0: not set
    QTest::newRow("leased E2") << int(ListKind::LeasedProperties) << 2 << 0;
    QTest::newRow("history E2") << int(ListKind::LeaseHistory) << 2 << 0;
    QTest::newRow("receivable E2 P2") << int(ListKind::RentsReceivable) << 2 << 2;
    QTest::newRow("renew E2") << int(ListKind::ContractsToRenew) << 2 << 0;
    QTest::newRow("arrears E2 P2") << int(ListKind::RentsInArrears) << 2 << 2;
    QTest::newRow("received E2 P2") << int(ListKind::PaymentsReceived) << 2 << 2;
    QTest::newRow("not passed on E2 P2") << int(ListKind::PaymentsNotPassedOn) << 2 << 2;
    QTest::newRow("search E2") << int(ListKind::SearchResults) << 2 << 0;
    QTest::newRow("to rent P2") << int(ListKind::PropertiesToRentOrSell) << 0 << 2;
    QTest::newRow("buyers P2") << int(ListKind::InterestedBuyers) << 0 << 2;
    QTest::newRow("seasonal P2") << int(ListKind::SeasonalProperties) << 0 << 2;
}

void TestListLayout::orientationRequests()
{
    QFETCH(int, kind);
    QFETCH(int, escape);
    QFETCH(int, setting);
    const auto log = printList(ListKind(kind), grid(1, 8));
    const QList<PrinterEvent> esc = log->events(PrinterEvent::Escape);
    const QList<PrinterEvent> set = log->events(PrinterEvent::SetOrientation);
    QCOMPARE(esc.size(), escape ? 1 : 0);
    QCOMPARE(set.size(), setting ? 1 : 0);
    if (escape) {
        QCOMPARE(esc[0].block, PagePrinter::orientationBlock(escape));
        QVERIFY(esc[0].accepted);
    }
    if (setting)
        QVERIFY(set[0].accepted);
    // Asked before anything was printed: the first events are the requests.
    QVERIFY(log->events().first().kind != PrinterEvent::Text);
    // Whichever request or requests a kind makes, every kind in this table ends in orientation 2.
    QCOMPARE(log->orientation(), 2);
}

// Each header is checked by its words (split on runs of two or more blanks), the lengths of those
// runs, and whether it ends in a blank. G alone ends in one, and saleModeList prints G directly
// followed by H or 'Vl Imóvel'.
void TestListLayout::headerLines_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<bool>("trailing");
    using L = QList<int>;
    // Expected words are given as one '|'-separated UTF-8 string.
    auto w = [](const char* s) { return QString::fromUtf8(s).split(QLatin1Char('|')); };
    QTest::newRow("A") << ListHeaders::A << w("DATA DE VENCIMENTO|INQUILINO|ENDEREÇO") << L{9, 62} << false;
    QTest::newRow("B") << ListHeaders::B << w("DATA DE PAGAMENTO|INQUILINO|DATA DE VENCIMENTO|VALOR PAGO")
                       << L{9, 62, 6} << false;
    QTest::newRow("C") << ListHeaders::C << w("DATA DE RECEBIMENTO|INQUILINO|VALOR|PROPRIETÁRIO") << L{7, 73, 8}
                       << false;
    QTest::newRow("D") << ListHeaders::D << w("ENDEREÇO|PROPRIETÁRIO|INQUILINO") << L{75, 55} << false;
    QTest::newRow("E") << ListHeaders::E << w("ENDEREÇO|INÍCIO|FIM|INQUILINO") << L{75, 9, 34} << false;
    QTest::newRow("F") << ListHeaders::F << w("ENDEREÇO|BAIRRO|QTS.|$ALUG.|$BONIF.") << L{86, 23, 9, 18} << false;
    QTest::newRow("G") << ListHeaders::G << w("ENDEREÇO|BAIRRO|QTS.") << L{86, 23, 9} << true;
    QTest::newRow("H") << ListHeaders::H << w("$ALUG.|$BONIF.") << L{18} << false;
}

void TestListLayout::headerLines()
{
    QFETCH(QString, header);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, runs);
    QFETCH(bool, trailing);
    QCOMPARE(blankRuns(header), runs);
    QCOMPARE(header.split(QRegularExpression(QStringLiteral(" {2,}")), Qt::SkipEmptyParts), words);
    QCOMPARE(header.endsWith(QLatin1Char(' ')), trailing);
    QVERIFY(!header.startsWith(QLatin1Char(' ')));
}

void TestListLayout::saleModeList()
{
    const auto rent = printList(ListKind::PropertiesToRentOrSell, grid(1, 5), {}, false);
    QCOMPARE(rent->strings().first(), QStringLiteral("IMÓVEIS PARA LOCAR"));
    QCOMPARE(rent->strings()[1], ListHeaders::G + ListHeaders::H);
    QVERIFY(rent->find(QStringLiteral("c5 r1")));
    // In rent mode grid column 5 prints at 13000; in sale mode it is left out and column 4 prints
    // at 11000.
    QCOMPARE(rent->find(QStringLiteral("c5 r1"))->x, 13000.0);

    const auto sale = printList(ListKind::PropertiesToRentOrSell, grid(1, 5), {}, true);
    QCOMPARE(sale->strings().first(), QStringLiteral("IMÓVEIS PARA VENDER"));
    QCOMPARE(sale->strings()[1], ListHeaders::G + QStringLiteral("Vl Imóvel"));
    QVERIFY(!sale->find(QStringLiteral("c5 r1")));
    QCOMPARE(sale->find(QStringLiteral("c4 r1"))->x, 11000.0);
    QCOMPARE(sale->find(QStringLiteral("c1 r1"))->x, 900.0); // column 10 at 10 points
}

void TestListLayout::interestedBuyersHeaderCells()
{
    const auto log = printList(ListKind::InterestedBuyers, grid(1, 8));
    const QList<PrintedText> t = log->texts();
    const QStringList names = {QStringLiteral("NOME"), QStringLiteral("BAIRRO"), QStringLiteral("QTS."),
                               QStringLiteral("TIPO"), QStringLiteral("FINALIDADE"), QStringLiteral("$VALOR")};
    // Header cells are separate texts with their own x, all on the header line at 12 points.
    const QList<double> xs = {1000, 6000, 9000, 10000, 11500, 13000};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(t[1 + i].text, names[i]);
        QCOMPARE(t[1 + i].x, xs[i]);
        QCOMPARE(t[1 + i].y, 800.0 + 506 + 276);
        QCOMPARE(t[1 + i].fontSize, 12.0);
    }
    // Row cells: grid columns 1, 2, 3, 4, 6 and 8, not 5 and 7.
    const QStringList row = log->strings().mid(7, 6);
    QCOMPARE(row, (QStringList{QStringLiteral("c1 r1"), QStringLiteral("c2 r1"), QStringLiteral("c3 r1"),
                               QStringLiteral("c4 r1"), QStringLiteral("c6 r1"), QStringLiteral("c8 r1")}));
    // Row cells start two 12-point lines below the header.
    QCOMPARE(t[7].y, t[1].y + 2 * 276);
}

void TestListLayout::arrearsBreaksWithHeaderOnly()
{
    const auto log = printList(ListKind::RentsInArrears, grid(71, 3));
    // This list prints no footer on any page.
    QVERIFY(!log->strings().join(QString()).contains(QStringLiteral("página")));
    QCOMPARE(log->pages(), 3);
    // No blank line after the header on the first page.
    const QList<PrintedText> t = log->texts();
    QCOMPARE(t[2].y, t[1].y + 276);
    // Page 2: the header at its top in 10 points, then rows 35 to 69.
    const QList<PrintedText> p2 = log->textsOnPage(2);
    QCOMPARE(p2[0].text, ListHeaders::Atraso);
    QCOMPARE(p2[0].y, 0.0);
    QCOMPARE(p2[0].x, 900.0);
    QCOMPARE(p2[1].text, QStringLiteral("c1 r35"));
    QCOMPARE(p2[1].y, 230.0);
    // Page 2 holds rows 35 to 69, 35 rows, one more than page 1, so row 70 opens page 3.
    QCOMPARE(log->find(QStringLiteral("c1 r69"))->page, 2);
    QCOMPARE(log->find(QStringLiteral("c1 r70"))->page, 3);
    QVERIFY(log->ended());
}

void TestListLayout::paymentsReceivedPeriodLine()
{
    ListParams params = listParams(ListKind::PaymentsReceived);
    // The period line is printed once, between the title and the header.
    params.introLine = QStringLiteral("Período de 01/12/2026  a  12/12/2026");
    RecordingPagePrinter p;
    printStandardList(p, params, grid(36), QStringLiteral(" 50,00"));
    const QList<PrintedText> t = p.texts();
    QCOMPARE(t[1].text, params.introLine);
    // Column 10 at 12 points: 9 * 120.
    QCOMPARE(t[1].x, 1080.0);
    QCOMPARE(t[1].y, 800.0 + 506 + 276);
    QCOMPARE(t[2].text, ListHeaders::B);
    // A 12-point blank line separates the period line from the header.
    QCOMPARE(t[2].y, t[1].y + 2 * 276);
    QCOMPARE(p.log()->strings().count(params.introLine), 1); // not repeated after the break
    // On page 2 the header is the third string printed.
    QCOMPARE(p.log()->stringsOnPage(2)[2], ListHeaders::B);
}

void TestListLayout::clientListTitles_data()
{
    // printClientList takes a kind from 1 to 4; the titles keep two blanks between words.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("1") << 1 << QStringLiteral("RELAÇÃO  DE  PROPRIETÁRIOS");
    QTest::newRow("2") << 2 << QStringLiteral("RELAÇÃO  DE  INQUILINOS");
    QTest::newRow("3") << 3 << QStringLiteral("RELAÇÃO  DE  FIADORES");
    QTest::newRow("4") << 4 << QStringLiteral("RELAÇÃO  DE  CLIENTES  DA  IMOBILIÁRIA");
}

void TestListLayout::clientListTitles()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    RecordingPagePrinter p;
    printClientList(p, kind, {QStringLiteral("Ana"), QString(), QStringLiteral("Bia")});
    const QList<PrintedText> t = p.texts();
    QCOMPARE(t[0].text, title);
    QCOMPARE(t[0].x, 1500.0);
    QCOMPARE(t[0].y, 800.0);
    QCOMPARE(t[0].fontSize, 22.0);
    // A blank line in 22 points, then the names in 10 points at column 20.
    QCOMPARE(t[1].text, QStringLiteral("Ana"));
    QCOMPARE(t[1].x, 1900.0);
    QCOMPARE(t[1].y, 800.0 + 2 * 506);
    QCOMPARE(t[1].fontSize, 10.0);
    QCOMPARE(t[2].text, QStringLiteral("Bia"));
    QCOMPARE(t[2].y, t[1].y + 2 * 230); // the empty name keeps its line
    QCOMPARE(t[3].text, kFooter1);
    // The client-list footer stands at 9000 unless it would overrun the page.
    QCOMPARE(t[3].x, fitted(9000.0, t[3], *p.log()));
    const QList<PrinterEvent> esc = p.log()->events(PrinterEvent::Escape);
    QCOMPARE(esc.size(), 1);
    // Client lists ask for orientation 1 through an escape block.
    QCOMPARE(esc[0].block, PagePrinter::orientationBlock(1));
    QVERIFY(p.log()->ended());
}

void TestListLayout::clientListFiftyFourPerPage()
{
    QStringList names;
    for (int i = 1; i <= 55; ++i)
        names << QStringLiteral("Cliente %1").arg(i);
    {
        RecordingPagePrinter p;
        // Exactly 54 names fit on one page with the footer; a 55th opens page 2.
        printClientList(p, 2, names.mid(0, 54));
        QCOMPARE(p.pages(), 1);
        QCOMPARE(p.log()->strings().last(), kFooter1);
    }
    RecordingPagePrinter p;
    printClientList(p, 2, names);
    QCOMPARE(p.pages(), 2);
    const QList<PrintedText> p1 = p.textsOnPage(1);
    QCOMPARE(p1[p1.size() - 2].text, QStringLiteral("Cliente 54"));
    QCOMPARE(p1.last().text, kFooter1);
    // One blank 10-point line separates the last name from the footer.
    QCOMPARE(p1.last().y, p1[p1.size() - 2].y + 2 * 230);
    const QList<PrintedText> p2 = p.textsOnPage(2);
    QCOMPARE(p2[0].text, QStringLiteral("RELAÇÃO  DE  INQUILINOS")); // no " (cont.)"
    QCOMPARE(p2[0].x, 1500.0);
    QCOMPARE(p2[0].y, 2 * 230.0);
    QCOMPARE(p2[0].fontSize, 22.0);
    QCOMPARE(p2[1].text, QStringLiteral("Cliente 55"));
    // Below the title come one 22-point line and then two 10-point lines before the first name.
    QCOMPARE(p2[1].y, p2[0].y + 506 + 2 * 230);
    QCOMPARE(p2[2].text, kTitulo + QStringLiteral("  página 2"));
}

void TestListLayout::recordSheet()
{
    RecordingPagePrinter p;
    p.setOrientation(2); // left over from an earlier list: the sheet turns it back
    printRecordSheet(p, QStringLiteral("Cadastro de Usuário"),
                     {{QStringLiteral("Nome"), QStringLiteral("Ana")}, {QStringLiteral("Fone"), QString()}});
    const QList<PrintedText> t = p.texts();
    QCOMPARE(t.size(), 3);
    QCOMPARE(p.orientation(), 1);
    QCOMPARE(t[0].text, QStringLiteral("Cadastro de Usuário"));
    QCOMPARE(t[0].fontSize, 14.0);
    QVERIFY(t[0].bold);
    // Centred on the portrait width: 19 characters at 14 points take 19 * 140 twips.
    QCOMPARE(t[0].x, (12240.0 - 19 * 140) / 2);
    QCOMPARE(t[1].text, QStringLiteral("Nome: Ana"));
    QCOMPARE(t[1].x, 1000.0);
    // The fields start at 322 and step down by 276 per 12-point line.
    QCOMPARE(t[1].y, 322.0);
    QCOMPARE(t[1].fontSize, 12.0);
    QVERIFY(!t[1].bold);
    // An empty value still prints its label and ': '.
    QCOMPARE(t[2].text, QStringLiteral("Fone: "));
    QCOMPARE(t[2].y, 322.0 + 276);
    QVERIFY(p.log()->ended());
}

QTEST_MAIN(TestListLayout)
#include "tst_listlayout.moc"
