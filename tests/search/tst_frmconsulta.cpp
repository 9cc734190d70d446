// The search and results screens inside the main window: criteria typed and
// clicked as a user does, the messages that stop a search, the landing on
// the calendar, the sale list or the results, a second search from the same
// open screen, and the results list's sorts, printing and openings.
// zorva-test: both engines
#include "SearchFixture.h"
#include "TestSupport.h"

#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "search/frmGradeConsulta.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace stand {

// What a screen opened from the search saw in the context.
struct Seen {
    // Counts how many times a screen of that name was built.
    int loads = 0;
    // The statement found in gSQL when the screen was built.
    Sql sql;
    bool venda = false;
    int imovel = 0;
    int tpCliente = -1;
    int estado = -1;
};
QHash<QString, Seen>& seen()
{
    // A static map keyed by object name and shared across tests; init clears it.
    static QHash<QString, Seen> s;
    return s;
}
// What the next stand-in sets in gEstado before it closes itself (-1: stays open).
int& closeWith()
{
    static int v = -1;
    return v;
}

class Stand : public Screen {
public:
    explicit Stand(const char* name)
    {
        // The object name is the key under which the screen records what it was given.
        setObjectName(QString::fromLatin1(name));
        // The context is read in the constructor, so each field holds the value at the moment the
        // screen opened.
        Seen& s = seen()[objectName()];
        ++s.loads;
        s.sql = ctx().gSQL;
        s.venda = ctx().gVenda;
        s.imovel = ctx().gCdImovel;
        s.tpCliente = ctx().gTpCliente;
        s.estado = ctx().gEstado;
        if (closeWith() >= 0) {
            const int estado = closeWith();
            // Queued, so the close runs only after construction returns and the event loop turns;
            // tests call flushEvents to let it run.
            QMetaObject::invokeMethod(
                this, [this, estado]() { ctx().gEstado = estado; closeScreen(); }, Qt::QueuedConnection);
        }
    }
};

// Defines a class named after the screen, whose object name is the same text, and registers it
// under that name.
#define STAND_SCREEN(Name)                                                                                  \
    class Name : public Stand {                                                                            \
    public:                                                                                                \
        Name() : Stand(#Name) {}                                                                           \
    };                                                                                                     \
    ZORVA_REGISTER_SCREEN(Name)

// The screens a search lands on or opens, standing in for the real ones so
// that what they are handed can be read.
STAND_SCREEN(frmConsTemp)
STAND_SCREEN(frmConsImovel)
STAND_SCREEN(frmImovel)
STAND_SCREEN(frmLocacao)
STAND_SCREEN(frmVendas)

} // namespace stand

namespace {

// Points the seams at the recording factory for its lifetime; the destructor body clears the
// pointer before the factory member is destroyed.
struct PrinterGuard {
    RecordingPrinterFactory factory;
    PrinterGuard() { seams().printers = &factory; }
    ~PrinterGuard() { seams().printers = nullptr; }
};

template <typename T = QWidget>
T* child(QWidget* screen, const char* name)
{
    // A null screen yields null instead of a search.
    return screen ? screen->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QStringList column(GridWidget* g, int col)
{
    QStringList out;
    // Starts after the title row and stops at the first row whose code is empty, so padding rows
    // are not counted.
    for (int r = 1; r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, col);
    return out;
}

} // namespace

class TstFrmConsulta : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void searchLandsOnResultsAndStaysOpen();
    void messagesStopTheSearch();
    void seasonalFrameAndFreeDay();
    void landingOnSaleListAndCalendar();
    void secondSearchFromTheSameScreen();
    void limparEmptiesTheBoxes();
    void resultsSortsToggle();
    void resultsPrintContinuesOnASecondPage();
    void resultsAcessaAndLocar();
    void resultsWithoutStatement();
    void resultsSaleModeOpensTheSaleScreen();

private:
    QWidget* openSearch();
    void clickSearch(QWidget* s);
    // Held by pointer so that cleanup can destroy the window, the database and the seams in that
    // order.
    std::unique_ptr<SeamGuard> m_seams;
    std::unique_ptr<TempDb> m_db;
    std::unique_ptr<MainWindow> m_main;
};

void TstFrmConsulta::init()
{
    m_seams = std::make_unique<SeamGuard>();
    m_db = std::make_unique<TempDb>();
    // When the database cannot be reached, the test is skipped.
    if (m_db->unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(m_db->ok);
    buildSearchRegister(*m_db);
    stand::seen().clear();
    stand::closeWith() = -1;
    ctx().gCdUsuario = 1;
    ctx().gCdPrivilegio = 2;
    m_main = std::make_unique<MainWindow>(false);
    m_main->setBusinessMenusEnabled(true);
    m_main->resize(1200, 800);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TstFrmConsulta::cleanup()
{
    // Modal scripts are cleared and subwindows closed, and the events are flushed before anything
    // is reset, so deferred deletes run while the window and the database still exist.
    Shell::clearModalScripts();
    if (m_main)
        m_main->mdiArea()->closeAllSubWindows();
    flushEvents();
    m_main.reset();
    m_db.reset();
    m_seams.reset();
}

QWidget* TstFrmConsulta::openSearch()
{
    // Runs the menu action and flushes, then returns the search screen found by name, or null.
    m_main->action(QStringLiteral("mnuConsImoveis"))->trigger();
    flushEvents();
    QWidget* s = Shell::find(QStringLiteral("frmConsulta"));
    return s;
}

void TstFrmConsulta::clickSearch(QWidget* s)
{
    // Command3D2 starts the search; the flush lets the screens it opens appear before the caller
    // checks.
    QTest::mouseClick(child<QPushButton>(s, "Command3D2"), Qt::LeftButton);
    flushEvents();
}

void TstFrmConsulta::searchLandsOnResultsAndStaysOpen()
{
    QWidget* s = openSearch();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QStringLiteral("Consulta de imóveis"));
    QComboBox* fin = child<QComboBox>(s, "CboFinalidade");
    QComboBox* tipo = child<QComboBox>(s, "CboTpImovel");
    QCOMPARE(fin->itemText(0), QStringLiteral("Todas"));
    QCOMPARE(tipo->itemText(0), QStringLiteral("Todos"));
    // Each combo holds an "all" entry ahead of the real choices.
    QCOMPARE(fin->count(), 5);
    QCOMPARE(tipo->count(), 9);
    QVERIFY(child(s, "fraTemp")->isHidden());

    QLineEdit* cidade = child<QLineEdit>(s, "txtcidade");
    // Clicking gives the box focus, so the keystrokes go to it.
    QTest::mouseClick(cidade, Qt::LeftButton);
    QTest::keyClicks(cidade, QStringLiteral("florianopolis"));
    QTest::keyClicks(child<QLineEdit>(s, "txtQtQuartos"), QStringLiteral("3"));
    clickSearch(s);
    // On failure, the shown messages are joined into the report.
    QVERIFY2(m_seams->messages.shown.isEmpty(), qPrintable(m_seams->messages.texts().join('|')));

    auto* r = qobject_cast<frmGradeConsulta*>(Shell::find(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    QCOMPARE(r->windowTitle(), QStringLiteral("Imóveis consultados"));
    GridWidget* g = r->grid();
    QCOMPARE(g->rows(), 17);
    QCOMPARE(g->text(0, 4), QStringLiteral("$ Contrato"));
    QStringList codes = column(g, 0);
    codes.sort();
    QCOMPARE(codes, (QStringList{"1", "7"})); // the seasonal property 3 is not offered here
    // The results use the rent layout, with address width 4202.
    QCOMPARE(g->colWidthTwips(1), 4202);
    QVERIFY(g->isColHidden(0));
    QCOMPARE(g->currentRow(), 1);
    // The search stays open behind, with its criteria.
    QWidget* still = Shell::find(QStringLiteral("frmConsulta"));
    QCOMPARE(still, s);
    QCOMPARE(cidade->text(), QStringLiteral("florianopolis"));
}

void TstFrmConsulta::messagesStopTheSearch()
{
    QWidget* s = openSearch();
    // No criteria are given.
    clickSearch(s);
    QCOMPARE(m_seams->messages.last(),
             QStringLiteral("Por favor informe pelo menos um parâmetro para esta consulta"));

    QLineEdit* quartos = child<QLineEdit>(s, "txtQtQuartos");
    // "3a" fails the digits-only check, and focus goes back to the rooms box.
    QTest::keyClicks(quartos, QStringLiteral("3a"));
    clickSearch(s);
    QCOMPARE(m_seams->messages.last(), QStringLiteral("Informe o número de quartos só com algarismos"));
    QCOMPARE(QApplication::focusWidget(), quartos);

    quartos->clear();
    QTest::keyClicks(quartos, QStringLiteral("9"));
    // Nine rooms find nothing: no results screen opens and the criteria stay in place.
    clickSearch(s);
    QCOMPARE(m_seams->messages.last(), QStringLiteral("Não encontramos imóvel com as caracterísiticas informadas"));
    QVERIFY(!Shell::find(QStringLiteral("frmGradeConsulta")));
    QCOMPARE(quartos->text(), QStringLiteral("9"));
}

void TstFrmConsulta::seasonalFrameAndFreeDay()
{
    QWidget* s = openSearch();
    QComboBox* fin = child<QComboBox>(s, "CboFinalidade");
    QGroupBox* fra = child<QGroupBox>(s, "fraTemp");
    QLineEdit* dia = child<QLineEdit>(s, "txtDtTemp");
    // Choosing the purpose whose data is 2 shows the seasonal frame, with its first option checked
    // and the day box disabled.
    fin->setCurrentIndex(fin->findData(2));
    QVERIFY(fra->isVisible());
    QVERIFY(child<QRadioButton>(s, "optTemp_0")->isChecked());
    QVERIFY(!dia->isEnabled());
    // Clicks near the corner, where the radio indicator sits.
    QTest::mouseClick(child<QRadioButton>(s, "optTemp_1"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(dia->isEnabled());
    // Day 32 is not a valid date, so the calendar does not open and focus goes to the day box.
    QTest::keyClicks(dia, QStringLiteral("32/12/2025"));
    clickSearch(s);
    QCOMPARE(m_seams->messages.last(), QStringLiteral("Informe uma data válida"));
    QCOMPARE(QApplication::focusWidget(), dia);
    QCOMPARE(stand::seen().value("frmConsTemp").loads, 0);

    dia->clear();
    QTest::keyClicks(dia, QStringLiteral("10/01/2027"));
    clickSearch(s);
    const stand::Seen cal = stand::seen().value("frmConsTemp");
    QCOMPARE(cal.loads, 1);
    // The calendar is handed the free-on-the-day statement: 3 (a stay ends that day) and 6.
    const RecordSet rs = m_db->db.query(cal.sql);
    QVERIFY(rs.isValid());
    QList<int> found;
    // Codes are read through the field index, so the column order of the statement doesn't matter.
    for (int i = 0; i < rs.recordCount(); ++i)
        found << rs.valueAt(i, rs.fieldIndex("cd_Imovel")).toInt();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, (QList<int>{3, 6}));
    // The statement carries the daily-rate columns that the calendar needs.
    QVERIFY(rs.hasField("vl_DiariaBaixa"));

    // Another purpose hides the frame; the chosen option still asks for a day.
    fin->setCurrentIndex(fin->findData(1));
    QVERIFY(fra->isHidden());
    // "xx" is still rejected because the second option stays chosen.
    dia->setText(QStringLiteral("xx"));
    clickSearch(s);
    QCOMPARE(m_seams->messages.last(), QStringLiteral("Informe uma data válida"));
}

void TstFrmConsulta::landingOnSaleListAndCalendar()
{
    QWidget* s = openSearch();
    // This neighbourhood leads to the sale list, opened with gVenda set.
    QTest::keyClicks(child<QLineEdit>(s, "txtbairro"), QStringLiteral("trindade"));
    clickSearch(s);
    QCOMPARE(stand::seen().value("frmConsImovel").loads, 1);
    QVERIFY(stand::seen().value("frmConsImovel").venda);

    // Purpose "Todas", first property seasonal: the calendar gets seasonal columns.
    child<QLineEdit>(s, "txtbairro")->clear();
    // Only the street criterion is set, so the purpose is "Todas".
    QTest::keyClicks(child<QLineEdit>(s, "txtlogr"), QStringLiteral("avenida"));
    clickSearch(s);
    const stand::Seen cal = stand::seen().value("frmConsTemp");
    QCOMPARE(cal.loads, 1);
    const RecordSet rs = m_db->db.query(cal.sql);
    QCOMPARE(rs.recordCount(), 1);
    QVERIFY(rs.hasField("qt_Capacidade"));
}

void TstFrmConsulta::secondSearchFromTheSameScreen()
{
    QWidget* s = openSearch();
    QLineEdit* quartos = child<QLineEdit>(s, "txtQtQuartos");
    QTest::keyClicks(quartos, QStringLiteral("3"));
    clickSearch(s);
    auto* r = qobject_cast<frmGradeConsulta*>(Shell::find(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    // Three rooms give two properties.
    QCOMPARE(column(r->grid(), 0).size(), 2);

    quartos->clear();
    QTest::keyClicks(quartos, QStringLiteral("1"));
    clickSearch(s);
    flushEvents();
    auto* r2 = qobject_cast<frmGradeConsulta*>(Shell::find(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r2);
    // A fresh list of the second search, not the first one brought forward.
    QCOMPARE(column(r2->grid(), 0), QStringList{"5"});
    // The search screen and one results list.
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
}

void TstFrmConsulta::limparEmptiesTheBoxes()
{
    QWidget* s = openSearch();
    // Every text box gets one digit, so that Limpar has something to clear in each.
    const char* boxes[] = {"txtlogr", "txtbairro", "txtcidade", "txtfone", "txtProp", "txtInq", "txtQtBanheiros",
                           "txtQtQuartos"};
    for (const char* b : boxes)
        QTest::keyClicks(child<QLineEdit>(s, b), QStringLiteral("1"));
    QComboBox* fin = child<QComboBox>(s, "CboFinalidade");
    fin->setCurrentIndex(fin->findData(2));
    child<QLineEdit>(s, "txtDtTemp")->setText(QStringLiteral("10/01/2027"));
    QTest::mouseClick(child<QPushButton>(s, "cmdLimpar"), Qt::LeftButton);
    for (const char* b : boxes)
        QVERIFY2(child<QLineEdit>(s, b)->text().isEmpty(), b);
    // Limpar resets both combos and hides the frame, but leaves the date box as it was.
    QCOMPARE(fin->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(s, "CboTpImovel")->currentIndex(), 0);
    QVERIFY(child(s, "fraTemp")->isHidden());
    QCOMPARE(child<QLineEdit>(s, "txtDtTemp")->text(), QStringLiteral("10/01/2027"));
}

void TstFrmConsulta::resultsSortsToggle()
{
    for (int i = 0; i < 3; ++i)
        insertProperty(*m_db, 20 + i, "Rua Nova", "Centro", "Biguaçu", "1", 1, 1, 1, 3 - i, 500 + 100 * i, 0);
    // The results screen runs the statement in gSQL when it opens.
    ctx().gSQL = Sql("SELECT * FROM IMOVEL WHERE de_Cidade = ?", {QStringLiteral("Biguaçu")});
    auto* r = qobject_cast<frmGradeConsulta*>(Shell::open(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    auto* quartos = child<QPushButton>(r, "Command3D4");
    QTest::mouseClick(quartos, Qt::LeftButton);
    QCOMPARE(column(r->grid(), 3), (QStringList{"1", "2", "3"}));
    QTest::mouseClick(quartos, Qt::LeftButton);
    QCOMPARE(column(r->grid(), 3), (QStringList{"3", "2", "1"}));
    QTest::mouseClick(quartos, Qt::LeftButton);
    QCOMPARE(column(r->grid(), 3), (QStringList{"1", "2", "3"}));
    QTest::mouseClick(quartos, Qt::LeftButton);
    QCOMPARE(column(r->grid(), 3), (QStringList{"3", "2", "1"}));
    // Another column in between: rooms start again at ascending.
    QTest::mouseClick(child<QPushButton>(r, "Command3D3"), Qt::LeftButton);
    // Ascending by value: 500, 600, 700.
    QCOMPARE(column(r->grid(), 5), (QStringList{"500,00 ", "600,00 ", "700,00 "}));
    QTest::mouseClick(quartos, Qt::LeftButton);
    QCOMPARE(column(r->grid(), 3), (QStringList{"1", "2", "3"}));
}

void TstFrmConsulta::resultsPrintContinuesOnASecondPage()
{
    for (int i = 0; i < 40; ++i)
        insertProperty(*m_db, 100 + i, "Rua Longa", "Centro", "Tijucas", "1", 1, 1, 1, 2, 900, 10);
    ctx().gSQL = Sql("SELECT * FROM IMOVEL WHERE de_Cidade = ?", {QStringLiteral("Tijucas")});
    PrinterGuard printers;
    auto* r = qobject_cast<frmGradeConsulta*>(Shell::open(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    QTest::mouseClick(child<QPushButton>(r, "cmdImprimeProprietario"), Qt::LeftButton);
    const auto log = printers.factory.last();
    QVERIFY(log);
    QCOMPARE(log->pages(), 2);
    const QStringList page1 = log->stringsOnPage(1);
    const QStringList page2 = log->stringsOnPage(2);
    QVERIFY(page1.contains(QStringLiteral("IMÓVEIS PARA LOCAR")));
    QVERIFY(page1.contains(QStringLiteral("ZORVA - Sistema de Controle Imobiliário LTDA.  página 1")));
    QVERIFY(page2.contains(QStringLiteral(" (cont.)")));
    QVERIFY(page1.contains(QStringLiteral("1.000,00 ")));
    QVERIFY(page2.contains(QStringLiteral("ZORVA - Sistema de Controle Imobiliário LTDA. página 2")));
    // Thirty-four rows fit on page 1, so 40 rows leave 6 for page 2.
    QCOMPARE(page1.filter(QStringLiteral("Rua Longa")).size(), 34);
    QCOMPARE(page2.filter(QStringLiteral("Rua Longa")).size(), 6);
}

void TstFrmConsulta::resultsAcessaAndLocar()
{
    // The list holds the purpose-1 properties of the search register.
    ctx().gSQL = Sql("SELECT * FROM IMOVEL WHERE tp_Finalidade = ?", {1});
    auto* r = qobject_cast<frmGradeConsulta*>(Shell::open(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    GridWidget* g = r->grid();
    r->grid()->setCurrentRow(1);
    const QString first = g->text(1, 0);

    // "&Acessa": the property record with the row's code; a deletion removes the row.
    stand::closeWith() = 9;
    QTest::mouseClick(child<QPushButton>(r, "Command3D2"), Qt::LeftButton);
    flushEvents();
    stand::Seen seen = stand::seen().value("frmImovel");
    QCOMPARE(seen.loads, 1);
    QCOMPARE(QString::number(seen.imovel), first);
    QCOMPARE(seen.tpCliente, 1);
    // The property screen receives gEstado 3.
    QCOMPARE(seen.estado, 3);
    QCOMPARE(column(g, 0).size(), 1);
    QVERIFY(!column(g, 0).contains(first));
    // gEstado is back to 0 after the handler.
    QCOMPARE(ctx().gEstado, 0);

    // "&Locar": the lease screen; a lease made takes the property off the list.
    const QString second = g->text(1, 0);
    QTest::mouseClick(child<QPushButton>(r, "Command3D1"), Qt::LeftButton);
    flushEvents();
    seen = stand::seen().value("frmLocacao");
    QCOMPARE(seen.loads, 1);
    QCOMPARE(QString::number(seen.imovel), second);
    QCOMPARE(seen.estado, 0);
    QVERIFY(column(g, 0).isEmpty());
    // On an empty row neither button opens anything.
    QTest::mouseClick(child<QPushButton>(r, "Command3D1"), Qt::LeftButton);
    flushEvents();
    QCOMPARE(stand::seen().value("frmLocacao").loads, 1);
}

void TstFrmConsulta::resultsWithoutStatement()
{
    // An empty statement shows "Erro na consulta", and the results screen does not stay open.
    ctx().gSQL = Sql();
    Shell::open(QStringLiteral("frmGradeConsulta"));
    flushEvents();
    QCOMPARE(m_seams->messages.last(), QStringLiteral("Erro na consulta"));
    QVERIFY(!Shell::find(QStringLiteral("frmGradeConsulta")));
}

void TstFrmConsulta::resultsSaleModeOpensTheSaleScreen()
{
    ctx().gSQL = Sql("SELECT * FROM IMOVEL WHERE tp_Finalidade = ?", {1});
    // gVenda makes Command3D1 open the sale screen instead of the lease screen.
    ctx().gVenda = true;
    auto* r = qobject_cast<frmGradeConsulta*>(Shell::open(QStringLiteral("frmGradeConsulta")));
    QVERIFY(r);
    // The sale screen closes with 0, which removes nothing.
    stand::closeWith() = 0;
    QTest::mouseClick(child<QPushButton>(r, "Command3D1"), Qt::LeftButton);
    flushEvents();
    QCOMPARE(stand::seen().value("frmVendas").loads, 1);
    QCOMPARE(stand::seen().value("frmLocacao").loads, 0);
    // Nothing was sold: the row stays.
    QCOMPARE(column(r->grid(), 0).size(), 2);
    // Sair clears gVenda and closes the list.
    QTest::mouseClick(child<QPushButton>(r, "cmdSair"), Qt::LeftButton);
    flushEvents();
    QVERIFY(!ctx().gVenda);
    QVERIFY(!Shell::find(QStringLiteral("frmGradeConsulta")));
}

QTEST_MAIN(TstFrmConsulta)
#include "tst_frmconsulta.moc"
