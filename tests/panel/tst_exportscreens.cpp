// zorva-test: both engines
// The "Exportar" button of the list screens inside the main window: every
// list opened from the menu has it after its print button, and a click
// writes the rows the screen shows, read back by Python's csv module.
#include "PanelFixture.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/ListExport.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Screens handed to the ScreenCloser. The last three rows of the data table (frmReajustes,
// frmIndices, frmEnviados) open screens that are not on this list.
const QStringList kScreens = {"frmVencLoc", "frmContrVenc", "frmAtraso", "frmPgtoPeriodo", "frmPgtoNaoRepas",
                              "frmConsImovLoc", "frmConsHistLoc", "frmConsImovel", "frmConsTemp",
                              "frmConsInteressado", "frmConsCliente", "frmImpRenda", "frmAvisos"};

// Each test function builds its own main window on a temporary database. Members are destroyed in
// reverse order of declaration, so closer goes first, then the window, then the database and the
// seams.
struct App {
    SeamGuard seams;
    TempDb t;
    std::unique_ptr<MainWindow> main;
    ScreenCloser closer{kScreens};

    App()
    {
        // The clock is pinned to 12/12/2026 before the window is created, so the expected figures
        // worked out from PanelFixture.h hold.
        seams.clock.day = panelToday();
        main = std::make_unique<MainWindow>(false);
        main->resize(1280, 900);
        main->show();
        ScreenContext& c = ctx();
        // The test logs in as user 1 with user type 4. The business menus are enabled explicitly
        // so that their actions can be triggered.
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        main->setBusinessMenusEnabled(true);
    }
    QWidget* menu(const char* entry, const char* screen)
    {
        // Both the action and the opened screen are looked up by object name.
        main->action(QString::fromLatin1(entry))->trigger();
        return Shell::find(QString::fromLatin1(screen));
    }
};

// The rows of a CSV file as Python's csv module reads them.
QJsonArray readCsv(const QString& path)
{
    QProcess p;
    // The absolute interpreter path is preferred; otherwise it falls back to whatever python3 is
    // found on PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                              : QStringLiteral("python3");
    // The script reads the file as UTF-8, skipping a leading byte order mark if there is one, and
    // splits each line on semicolons. It then prints the rows as a JSON array of string arrays.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', "
                                    "encoding='utf-8-sig'), delimiter=';'))))"),
                     path});
    // A timeout after 60 s or a non-zero exit gives an empty array, so the callers' row-count
    // comparisons fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

class TstExportScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void everyListHasTheButton_data();
    void everyListHasTheButton();
    void arrearsExportsTheRowsShown();
    void clientLookupExportsItsNames();
};

// Each row names a menu action, the screen object it opens, and the button that must come just
// before cmdExportar in the tab order. Most screens use cmdImprimeProprietario; the last four use
// cmdImprime, cmdImporta or cmdAtualizar.
void TstExportScreens::everyListHasTheButton_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("print");
    QTest::newRow("a receber") << "mnuRelAReceber" << "frmVencLoc" << "cmdImprimeProprietario";
    QTest::newRow("renovar") << "mnuRelRenovar" << "frmContrVenc" << "cmdImprimeProprietario";
    QTest::newRow("atraso") << "mnuRelAtraso" << "frmAtraso" << "cmdImprimeProprietario";
    QTest::newRow("recebidos") << "mnuRelPagtosRecebidos" << "frmPgtoPeriodo" << "cmdImprimeProprietario";
    QTest::newRow("não repassados") << "mnuRelNaoRepassados" << "frmPgtoNaoRepas" << "cmdImprimeProprietario";
    QTest::newRow("locados") << "mnuConsLocados" << "frmConsImovLoc" << "cmdImprimeProprietario";
    QTest::newRow("histórico") << "mnuCadHistorico" << "frmConsHistLoc" << "cmdImprimeProprietario";
    QTest::newRow("para locar") << "mnuConsImovLocar" << "frmConsImovel" << "cmdImprimeProprietario";
    QTest::newRow("temporada") << "mnuConsTemporada" << "frmConsTemp" << "cmdImprimeProprietario";
    QTest::newRow("interessados") << "mnuConsInteressados" << "frmConsInteressado" << "cmdImprimeProprietario";
    QTest::newRow("clientes") << "mnuConsTodos" << "frmConsCliente" << "cmdImprimeProprietario";
    QTest::newRow("imposto de renda") << "mnuRecImpostoRenda" << "frmImpRenda" << "cmdImprimeProprietario";
    QTest::newRow("avisos") << "mnuRecAvisos" << "frmAvisos" << "cmdImprime";
    QTest::newRow("reajustes") << "mnuConsReajustes" << "frmReajustes" << "cmdImprime";
    QTest::newRow("índices") << "mnuConsIndices" << "frmIndices" << "cmdImporta";
    QTest::newRow("enviados") << "mnuRecEnviados" << "frmEnviados" << "cmdAtualizar";
}

void TstExportScreens::everyListHasTheButton()
{
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, print);
    App app;
    QVERIFY(app.t.ok);
    // The register is loaded once the window is up, but before the menu opens the screen.
    QVERIFY(addPanelRegister(app.t.db));
    QWidget* s = app.menu(entry.toLatin1().constData(), screen.toLatin1().constData());
    QVERIFY2(s, qPrintable(screen));
    auto* b = s->findChild<QPushButton*>(QStringLiteral("cmdExportar"));
    QVERIFY(b);
    // The ampersand makes Alt+X the button's mnemonic.
    QCOMPARE(b->text(), QStringLiteral("E&xportar"));
    QVERIFY(b->isVisible());
    auto* printButton = s->findChild<QPushButton*>(print);
    QVERIFY(printButton);
    // Reached by Tab right after the print button.
    QCOMPARE(printButton->nextInFocusChain(), b);
}

void TstExportScreens::arrearsExportsTheRowsShown()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    QWidget* s = app.menu("mnuRelAtraso", "frmAtraso");
    QVERIFY(s);
    auto* grid = s->findChild<GridWidget*>();
    QVERIFY(grid);
    // The user sorts by tenant first: the export follows the order shown.
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("cmdSortInq")), Qt::LeftButton);
    QList<QStringList> shown;
    // Row 0 holds the column titles. The scan stops at the first row whose first cell is blank.
    // Hidden columns are left out, since the file is compared against what the user sees.
    for (int r = 1; r < grid->rows() && !grid->text(r, 0).isEmpty(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->cols(); ++c)
            if (!grid->isColHidden(c))
                row << grid->text(r, c).trimmed();
        shown << row;
    }
    // Five overdue instalments on 12/12: 10/08, 25/09 and 10/11 of lease 10, plus 20/10 and 20/11
    // of lease 11's current version. The 20/08 row of that lease's first version is not among
    // them.
    QCOMPARE(shown.size(), 5);

    const QString path = app.seams.dir.filePath(QStringLiteral("atraso.csv"));
    // The queued path is the answer to the file prompt. The first prompt text recorded in asked
    // must begin with the title and the file name, separated by bars.
    app.seams.files.answers.enqueue(path);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("cmdExportar")), Qt::LeftButton);
    QVERIFY(app.seams.files.asked.first().startsWith(QStringLiteral("Exportar a lista|Aluguéis em atraso.xlsx|")));
    const QJsonArray rows = readCsv(path);
    // One header row plus one line per grid row, in the same order.
    QCOMPARE(rows.size(), shown.size() + 1);
    QCOMPARE(rows.at(0).toArray().at(0).toString(), QStringLiteral("Vencto."));
    for (int r = 0; r < shown.size(); ++r) {
        QStringList got;
        // Texts go as the grid holds them, blanks the screen stores included.
        for (const QJsonValue& v : rows.at(r + 1).toArray())
            got << v.toString().trimmed();
        QStringList expected = shown.at(r);
        // Amounts go without the thousands dot, as numbers for the spreadsheet.
        expected.last().remove(QLatin1Char('.'));
        QCOMPARE(got, expected);
    }
}

void TstExportScreens::clientLookupExportsItsNames()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    QWidget* s = app.menu("mnuConsTodos", "frmConsCliente");
    QVERIFY(s);
    const QString path = app.seams.dir.filePath(QStringLiteral("clientes.csv"));
    app.seams.files.answers.enqueue(path);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("cmdExportar")), Qt::LeftButton);
    const QJsonArray rows = readCsv(path);
    // One header row and the four clients of the fixture.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0).toArray(), (QJsonArray{QStringLiteral("Nome"), QStringLiteral("Código")}));
    QStringList names;
    for (int r = 1; r < rows.size(); ++r)
        names << rows.at(r).toArray().at(0).toString();
    // Tânia comes before Tito even though â follows i by code point, so the file keeps the
    // screen's order rather than a plain code-point sort.
    QCOMPARE(names, (QStringList{QStringLiteral("Olga Proprietária"), QStringLiteral("Tânia"), QStringLiteral("Tito"),
                                 QStringLiteral("Ugo")}));
}

QTEST_MAIN(TstExportScreens)
#include "tst_exportscreens.moc"
