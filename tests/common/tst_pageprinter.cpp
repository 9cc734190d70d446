/*
 * Tests the page printer, which places text at a current x and y in page units. Printing moves x
 * along by the character width, and a line break sends x back to zero and moves y down one line. A
 * tab jumps to a column, and running past the bottom of the page starts a new page by itself. A
 * recording printer logs texts, pages and orientation requests into a log that its factory keeps;
 * a QPrinter-backed printer writes PDFs into a folder. printDocument takes its printer from the
 * seams, runs a drawing callback and reports the outcome through the message seam.
 */
#include "TestSupport.h"

#include "common/PagePrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorva;

namespace {

using test::EnvGuard;

// Returns the first n bytes of the file, or an empty array when the file cannot be opened, so a
// missing PDF fails the header comparison instead of crashing.
QByteArray fileHead(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

// Each slot builds its own printer, and tests that touch seams or the environment put them back
// through guards.
class TestPagePrinter : public QObject {
    Q_OBJECT
private slots:
    void printMovesAlongTheLine();
    void tabulation_data();
    void tabulation();
    void automaticPageAdvance_data();
    void automaticPageAdvance();
    void newPageKeepsFont();
    void orientationBlock();
    void orientationOnlyBeforePrinting();
    void orientationRequestsRecorded();
    void factoryKeepsLogsAfterThePrinterIsGone();
    void printerFactoryUsesTheSeam();
    void pdfWhenForcedByEnvironment();
    void pdfInAGivenFolderIsOpenedAndNeverOverwritten();
    void timesNewRomanResolves();
    void pdfInsteadOfPrinterIsTold_data();
    void pdfInsteadOfPrinterIsTold();
    void printDocumentTellsTheOutcome_data();
    void printDocumentTellsTheOutcome();
    void jobNamedAfterTheFirstTextWithoutOne();
};

void TestPagePrinter::printMovesAlongTheLine()
{
    // At 12 points the recording printer's figures are 120 units per character and 276 per line;
    // the expected values below are built from them.
    RecordingPagePrinter p;
    p.setFontSize(12);
    p.setCurrentX(500);
    p.setCurrentY(800);
    p.print(QStringLiteral("abc"), false);
    // With a false line-break flag, x moves by three characters, 500 + 3 × 120 = 860, and y stays
    // where it was.
    QCOMPARE(p.currentX(), 500.0 + 3 * 120);
    QCOMPARE(p.currentY(), 800.0);
    p.print(QStringLiteral("de"), true);
    QCOMPARE(p.currentX(), 0.0);
    // The "de" ends the line, so x goes back to 0 and y goes down one line of 276.
    QCOMPARE(p.currentY(), 800.0 + 276);
    p.printLine(); // blank line: moves down, draws nothing
    QCOMPARE(p.currentY(), 800.0 + 2 * 276);

    const QList<PrintedText> t = p.texts();
    // Only two texts are recorded: the blank printLine moved y but drew nothing.
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0].text, QStringLiteral("abc"));
    QCOMPARE(t[0].x, 500.0);
    QCOMPARE(t[0].y, 800.0);
    QCOMPARE(t[1].text, QStringLiteral("de"));
    // The second text starts where the first one left x, at 860, not back at 500.
    QCOMPARE(t[1].x, 860.0);
    QCOMPARE(t[1].fontName, QStringLiteral("Times New Roman"));
    QCOMPARE(t[1].fontSize, 12.0);
    QVERIFY(!t[1].bold);
}

// In each row a column number maps to x = (column − 1) × character width: column 10 at 12 points
// is 9 × 120 = 1080, and column 20 at 10 points is 19 × 100 = 1900.
void TestPagePrinter::tabulation_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("startX");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("yMove");
    QTest::newRow("column 1 is x 0") << 12.0 << 0.0 << 1 << 0.0 << 0.0;
    QTest::newRow("column 10 at 12 points") << 12.0 << 0.0 << 10 << 1080.0 << 0.0;
    QTest::newRow("column 10 at 10 points") << 10.0 << 0.0 << 10 << 900.0 << 0.0;
    QTest::newRow("column 20 at 10 points") << 10.0 << 0.0 << 20 << 1900.0 << 0.0;
    QTest::newRow("before the column") << 12.0 << 500.0 << 10 << 1080.0 << 0.0;
    // Being exactly at the column counts as not yet past it, so y does not move.
    QTest::newRow("exactly at the column") << 12.0 << 1080.0 << 10 << 1080.0 << 0.0;
    // One unit past the column goes to the next line at the same column, so y moves by 276.
    QTest::newRow("past the column: next line") << 12.0 << 1081.0 << 10 << 1080.0 << 276.0;
    // At 10 points column 7 is 6 × 100 = 600; starting at 9000 is past it, so y moves by one line
    // of 230.
    QTest::newRow("far past at 10 points") << 10.0 << 9000.0 << 7 << 600.0 << 230.0;
}

void TestPagePrinter::tabulation()
{
    QFETCH(double, size);
    QFETCH(double, startX);
    QFETCH(int, column);
    QFETCH(double, x);
    QFETCH(double, yMove);
    RecordingPagePrinter p;
    p.setFontSize(size);
    p.setCurrentY(1000);
    p.setCurrentX(startX);
    p.tab(column);
    QCOMPARE(p.currentX(), x);
    QCOMPARE(p.currentY(), 1000.0 + yMove);
    // The text printed after the tab is placed at the tabbed position, which shows that tab moved
    // the printing point and not only the reported x.
    p.print(QStringLiteral("x"), true);
    QCOMPARE(p.texts().first().x, x);
    QCOMPARE(p.texts().first().y, 1000.0 + yMove);
}

void TestPagePrinter::automaticPageAdvance_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("linesOnFirstPage");
    // 10 points: 230 twips a line; 15840 / 230 and 12240 / 230, whole lines.
    QTest::newRow("portrait") << 1 << 68;
    QTest::newRow("landscape") << 2 << 53;
}

void TestPagePrinter::automaticPageAdvance()
{
    QFETCH(int, orientation);
    QFETCH(int, linesOnFirstPage);
    RecordingPagePrinter p;
    QVERIFY(p.setOrientation(orientation));
    p.setFontSize(10);
    // Three lines beyond what fits leave exactly three lines on the second page.
    const int total = linesOnFirstPage + 3;
    for (int i = 1; i <= total; ++i)
        p.print(QStringLiteral("linha %1").arg(i), true);
    p.endDoc();

    QCOMPARE(p.pages(), 2);
    // The page break was made by the printer as it ran past the bottom; it is logged as an
    // automatic page, and no explicit new page is logged.
    QCOMPARE(p.log()->events(PrinterEvent::AutoPage).size(), 1);
    QCOMPARE(p.log()->events(PrinterEvent::NewPage).size(), 0);
    const QList<PrintedText> first = p.log()->textsOnPage(1);
    const QList<PrintedText> second = p.log()->textsOnPage(2);
    QCOMPARE(first.size(), linesOnFirstPage);
    // The last line on the first page sits at (linesOnFirstPage − 1) × 230; in portrait that is 67
    // × 230 = 15410.
    QCOMPARE(first.last().y, (linesOnFirstPage - 1) * 230.0);
    QCOMPARE(second.size(), 3);
    QCOMPARE(second[0].text, QStringLiteral("linha %1").arg(linesOnFirstPage + 1));
    // The second page starts again at y 0, and later lines step down by 230 from there.
    QCOMPARE(second[0].y, 0.0);
    QCOMPARE(second[1].y, 230.0);
}

void TestPagePrinter::newPageKeepsFont()
{
    RecordingPagePrinter p;
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(22);
    p.setFontBold(true);
    p.setCurrentY(5000);
    p.setCurrentX(3000);
    p.print(QStringLiteral("um"), false);
    // newPage resets x and y to zero but keeps the font name, size and bold that were set before
    // it.
    p.newPage();
    QCOMPARE(p.currentY(), 0.0);
    QCOMPARE(p.currentX(), 0.0);
    QCOMPARE(p.page(), 2);
    p.print(QStringLiteral("dois"), true);
    const PrintedText t = p.textsOnPage(2).first();
    QCOMPARE(t.fontName, QStringLiteral("Arial"));
    QCOMPARE(t.fontSize, 22.0);
    QVERIFY(t.bold);
    QCOMPARE(t.y, 0.0);
    QCOMPARE(p.log()->events(PrinterEvent::NewPage).size(), 1);
}

// The orientation block is 20 bytes, with the value in the first byte and zeros after it. Applying
// it swaps page width and height.
void TestPagePrinter::orientationBlock()
{
    for (int value : {1, 2}) {
        const QByteArray block = PagePrinter::orientationBlock(value);
        QCOMPARE(block.size(), 20);
        QCOMPARE(quint8(block[0]), quint8(value));
        for (int i = 1; i < 20; ++i)
            QCOMPARE(quint8(block[i]), quint8(0));
    }
    RecordingPagePrinter p;
    QCOMPARE(p.pageWidth(), 12240.0);
    QVERIFY(p.escapeOrientation(2));
    QCOMPARE(p.orientation(), 2);
    QCOMPARE(p.pageWidth(), 15840.0);
    QCOMPARE(p.pageHeight(), 12240.0);
    // The generic escape with the orientation code and a well-formed block does the same as
    // escapeOrientation.
    QVERIFY(p.escape(PagePrinter::kEscapeGetSetOrientation, PagePrinter::orientationBlock(1)));
    QCOMPARE(p.orientation(), 1);
    // A short block, another escape or an unknown value change nothing.
    QVERIFY(!p.escape(30, PagePrinter::orientationBlock(2).left(19)));
    QVERIFY(!p.escape(31, PagePrinter::orientationBlock(2)));
    QVERIFY(!p.escapeOrientation(3));
    QVERIFY(!p.setOrientation(0));
    QCOMPARE(p.orientation(), 1);
}

// Orientation can still change while only blank lines have moved y. It is refused once text has
// been drawn, and endDoc lifts that refusal.
void TestPagePrinter::orientationOnlyBeforePrinting()
{
    RecordingPagePrinter p;
    p.setCurrentY(800);
    p.printLine(); // a blank line draws nothing yet
    QVERIFY(p.setOrientation(2));
    p.print(QStringLiteral("título"), true);
    // Both ways of asking are refused once "título" has been printed, and the orientation stays at
    // 2.
    QVERIFY(!p.escapeOrientation(1));
    QVERIFY(!p.setOrientation(1));
    QCOMPARE(p.orientation(), 2);
    p.endDoc();
    // The next document may ask again.
    QVERIFY(p.setOrientation(1));
    QCOMPARE(p.orientation(), 1);
}

// The log records every request together with whether it was accepted.
void TestPagePrinter::orientationRequestsRecorded()
{
    RecordingPagePrinter p;
    p.escapeOrientation(2);
    p.setOrientation(2);
    p.print(QStringLiteral("x"), true);
    p.setOrientation(1);
    const QList<PrinterEvent> esc = p.log()->events(PrinterEvent::Escape);
    const QList<PrinterEvent> set = p.log()->events(PrinterEvent::SetOrientation);
    QCOMPARE(esc.size(), 1);
    QCOMPARE(esc[0].value, 2);
    QVERIFY(esc[0].accepted);
    QCOMPARE(esc[0].block, PagePrinter::orientationBlock(2));
    QCOMPARE(set.size(), 2);
    QVERIFY(set[0].accepted);
    // The second setOrientation came after printing, so it is logged as refused, and the log's
    // orientation stays 2.
    QVERIFY(!set[1].accepted);
    QCOMPARE(p.log()->orientation(), 2);
}

// Each printer the factory creates writes into a log the factory keeps. The checks read those logs
// after both printers have been destroyed.
void TestPagePrinter::factoryKeepsLogsAfterThePrinterIsGone()
{
    RecordingPrinterFactory factory;
    {
        std::unique_ptr<PagePrinter> p = factory.create();
        p->print(QStringLiteral("primeiro"), true);
        p->endDoc();
    }
    {
        std::unique_ptr<PagePrinter> p = factory.create();
        p->print(QStringLiteral("segundo"), true);
        p->newPage();
        p->print(QStringLiteral("fim"), true);
        p->endDoc();
    }
    QCOMPARE(factory.created(), 2);
    // history() holds the logs in creation order, and last() is the log of the most recent
    // printer.
    QCOMPARE(factory.history().first()->strings(), QStringList{QStringLiteral("primeiro")});
    QCOMPARE(factory.last()->strings(), (QStringList{QStringLiteral("segundo"), QStringLiteral("fim")}));
    QCOMPARE(factory.last()->pages(), 2);
    QVERIFY(factory.last()->ended());
}

// printerFactory() returns the factory set in the seams, and falls back to a DefaultPrinterFactory
// when the seam is null.
void TestPagePrinter::printerFactoryUsesTheSeam()
{
    test::SeamGuard guard;
    RecordingPrinterFactory factory;
    seams().printers = &factory;
    QCOMPARE(&printerFactory(), static_cast<PrinterFactory*>(&factory));
    seams().printers = nullptr;
    QVERIFY(dynamic_cast<DefaultPrinterFactory*>(&printerFactory()) != nullptr);
}

void TestPagePrinter::pdfWhenForcedByEnvironment()
{
    test::SeamGuard guard;
    QTemporaryDir out;
    // The environment variable sends a default-built QPrinterPagePrinter into the given folder as
    // a PDF; the guard restores the variable at scope end.
    EnvGuard env("ZORVA_PDF_DIR", out.path().toLocal8Bit());
    QString file;
    {
        QPrinterPagePrinter p;
        // The real printer accepts a landscape request before anything is drawn and reports a page
        // wider than it is tall.
        QVERIFY(p.escapeOrientation(2));
        QVERIFY(p.pageWidth() > p.pageHeight());
        QVERIFY(p.averageCharWidth() > 0);
        QVERIFY(p.lineHeight() > 0);
        p.setCurrentY(800);
        p.setFontSize(22);
        p.setCurrentX(5500);
        p.print(QStringLiteral("IMÓVEIS LOCADOS"), true);
        p.setFontSize(10);
        for (int i = 0; i < 80; ++i) { // runs past the first page by itself
            p.tab(10);
            p.print(QStringLiteral("Rua %1").arg(i), true);
        }
        p.newPage();
        p.print(QStringLiteral("fim"), true);
        p.endDoc();
        // The output path is read before the printer goes out of scope at the closing brace.
        file = p.outputFile();
    }
    QVERIFY(!file.isEmpty());
    const QFileInfo info(file);
    QCOMPARE(info.absolutePath(), QDir(out.path()).absolutePath());
    // The name starts with the first printed text, lower-cased, stripped of accents and joined by
    // hyphens, followed by the stamp the test expects.
    QVERIFY(info.fileName().startsWith(QStringLiteral("imoveis-locados-20261212-100000")));
    QVERIFY(info.size() > 0);
    // A written PDF begins with the "%PDF-" header.
    QCOMPARE(fileHead(file, 5), QByteArray("%PDF-"));
    QVERIFY(guard.launcher.opened.isEmpty()); // a forced folder is for checks, nothing opens
}

// A printer given a folder opens each PDF it writes through the launcher seam, in the order the
// files were written.
void TestPagePrinter::pdfInAGivenFolderIsOpenedAndNeverOverwritten()
{
    test::SeamGuard guard;
    QTemporaryDir out;
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        QPrinterPagePrinter p(out.path());
        p.print(QStringLiteral("Cadastro de Usuário"), true);
        p.endDoc();
        files << p.outputFile();
    }
    QCOMPARE(guard.launcher.opened, files);
    QVERIFY(files[0] != files[1]); // same clock second: the second gets a suffix
    // The second file, written in the same second as the first, ends in "-2.pdf" and does not
    // replace the first.
    QVERIFY(files[1].endsWith(QStringLiteral("-2.pdf")));
    for (const QString& f : files)
        QVERIFY(QFileInfo(f).size() > 0);
}

void TestPagePrinter::timesNewRomanResolves()
{
    // The check runs only where one of the two families is installed; otherwise there is nothing
    // for resolveFontFamily to resolve to.
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Times New Roman"), Qt::CaseInsensitive)
        && !families.contains(QStringLiteral("Liberation Serif"), Qt::CaseInsensitive))
        QSKIP("neither Times New Roman nor Liberation Serif is installed");
    const QString family = resolveFontFamily(QStringLiteral("Times New Roman"));
    // The resolved name must be a family the font database actually lists.
    QVERIFY(families.contains(family, Qt::CaseInsensitive));
}

namespace {

// A desktop that has no viewer for PDFs.
class NoViewer : public test::RecordingLauncher {
public:
    // Records the path like the recording launcher does, but returns false, as a desktop that
    // cannot open the file would.
    bool openDocument(const QString& path) override
    {
        opened << path;
        return false;
    }
};

// Printers that write PDFs into a folder, as on a workstation without a
// printer.
class PdfFactory : public PrinterFactory {
public:
    explicit PdfFactory(QString folder) : m_folder(std::move(folder)) {}
    // Each create() builds a new printer writing into the same folder, so each job gets its own
    // file name.
    std::unique_ptr<PagePrinter> create() override { return std::make_unique<QPrinterPagePrinter>(m_folder); }

private:
    QString m_folder;
};

} // namespace

// The document became a PDF: the user is told so, with the file; when the
// desktop cannot open it, that is said too, with the path.
void TestPagePrinter::pdfInsteadOfPrinterIsTold_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("aberto") << true;
    QTest::newRow("sem visualizador") << false;
}

void TestPagePrinter::pdfInsteadOfPrinterIsTold()
{
    QFETCH(bool, viewer);
    test::SeamGuard guard;
    NoViewer noViewer;
    // With a viewer, the guard's own recording launcher stays in place; only the no-viewer row
    // swaps in NoViewer.
    if (!viewer)
        seams().launcher = &noViewer;
    QTemporaryDir out;
    PdfFactory factory(out.path());
    seams().printers = &factory;
    const PrintResult r = printDocument(QStringLiteral("ALUGUÉIS A RECEBER"), [](PagePrinter& p) {
        p.print(QStringLiteral("ALUGUÉIS A RECEBER"), true);
        p.endDoc();
    });
    // The printer wrote a file instead of printing, so the status is SavedPdf and the path is
    // returned.
    QCOMPARE(r.status, PrintResult::SavedPdf);
    QVERIFY(QFileInfo(r.pdfPath).size() > 0);
    QVERIFY(QFileInfo(r.pdfPath).fileName().startsWith(QStringLiteral("alugueis-a-receber-")));
    // pdfOpened reflects what the launcher returned: true with the recording launcher, false with
    // NoViewer.
    QCOMPARE(r.pdfOpened, viewer);
    QCOMPARE(guard.messages.shown.size(), 1);
    const QString text = guard.messages.last();
    QVERIFY2(text.contains(QStringLiteral("gravado em PDF")), qPrintable(text));
    QVERIFY2(text.contains(r.pdfPath), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("não pôde ser aberto")), !viewer);
    // A file that could not be opened raises the icon from information to exclamation.
    QCOMPARE(guard.messages.shown.last().icon, viewer ? MsgIcon::Information : MsgIcon::Exclamation);
    // Exactly one launcher was asked to open the file, whichever one the row installed.
    QCOMPARE((viewer ? guard.launcher.opened : noViewer.opened), QStringList{r.pdfPath});
}

// What the user hears for each outcome of a job; the printer seam stands
// for a print system that fails, a dialog cancelled, a job printed.
void TestPagePrinter::printDocumentTellsTheOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failureMessage");
    QTest::addColumn<QString>("expected"); // empty: nothing said
    QTest::newRow("impresso") << int(PrintResult::Printed) << QString() << QString();
    QTest::newRow("cancelado") << int(PrintResult::Cancelled) << QString() << QString();
    QTest::newRow("falha") << int(PrintResult::Failed) << QString()
                           << QStringLiteral("Não foi possível imprimir \"CONTRATOS A RENOVAR\".\n\n"
                                             "Impressora \"Laser\": a impressora não está aceitando trabalhos.");
    QTest::newRow("falha com a mensagem do documento")
        << int(PrintResult::Failed) << QStringLiteral("Não foi possível imprimir o recibo.")
        << QStringLiteral("Não foi possível imprimir o recibo.\n\n"
                          "Impressora \"Laser\": a impressora não está aceitando trabalhos.");
}

// The factory returns a preset outcome, and printDocument alone decides what to say. Printed and
// cancelled jobs stay silent, and a failure shows one critical message.
void TestPagePrinter::printDocumentTellsTheOutcome()
{
    QFETCH(int, status);
    QFETCH(QString, failureMessage);
    QFETCH(QString, expected);
    test::SeamGuard guard;
    RecordingPrinterFactory factory;
    PrintResult outcome;
    outcome.status = PrintResult::Status(status);
    outcome.printer = QStringLiteral("Laser");
    // A reason is set only for failures, and it is placed after the printer name in the message.
    if (outcome.status == PrintResult::Failed)
        outcome.reason = QStringLiteral("a impressora não está aceitando trabalhos");
    factory.setOutcome(outcome);
    seams().printers = &factory;
    const PrintResult r = printDocument(
        QStringLiteral("CONTRATOS A RENOVAR"),
        [](PagePrinter& p) {
            p.print(QStringLiteral("CONTRATOS A RENOVAR"), true);
            p.endDoc();
        },
        failureMessage);
    QCOMPARE(int(r.status), status);
    // The title passed to printDocument becomes the printer's job name.
    QCOMPARE(factory.last()->jobName(), QStringLiteral("CONTRATOS A RENOVAR"));
    if (expected.isEmpty()) {
        QVERIFY(guard.messages.shown.isEmpty());
    } else {
        QCOMPARE(guard.messages.texts(), QStringList{expected});
        QCOMPARE(guard.messages.shown.last().icon, MsgIcon::Critical);
    }
}

// A printer given no job name takes the first text (a list's title) for it.
void TestPagePrinter::jobNamedAfterTheFirstTextWithoutOne()
{
    test::SeamGuard guard;
    QTemporaryDir out;
    QPrinterPagePrinter p(out.path());
    p.print(QStringLiteral("IMÓVEIS PARA LOCAR"), true);
    p.endDoc();
    // With no job name set, the file name comes from the first printed text: "IMÓVEIS PARA LOCAR"
    // becomes "imoveis-para-locar-".
    QVERIFY(QFileInfo(p.outputFile()).fileName().startsWith(QStringLiteral("imoveis-para-locar-")));
    QPrinterPagePrinter named(out.path());
    named.setJobName(QStringLiteral("Cadastro de Usuário - Ana"));
    named.print(QStringLiteral("Cadastro de Usuário"), true);
    named.endDoc();
    // An explicit job name wins over the first text. Its accents, spaces and the " - " separator
    // collapse into single hyphens.
    QVERIFY(QFileInfo(named.outputFile()).fileName().startsWith(QStringLiteral("cadastro-de-usuario-ana-")));
}

QTEST_MAIN(TestPagePrinter)
#include "tst_pageprinter.moc"
