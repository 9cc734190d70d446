// zorva-test: both engines
// The properties to rent, to sell and matching a purchase interest: the store
// on a small register, then the screen inside the main window: modes, sorts,
// the printed list, the property, lease and sale screens it opens, and its
// rebuild while one of its handlers waits for the screen it opened.
#include "ListScreenKit.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/Formats.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "search/PropertyListStore.h"
#include "search/frmConsImovel.h"
#include "shell/MainWindow.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// 1, 2, 8, 9 to rent; 5, 6 to sell; 3 leased, 4 unavailable, 7 seasonal.
void seed(Database& db)
{
    // Each entry of rows below fills these eleven placeholders in column order, so the last field,
    // cd_SitImovel, is the availability flag and the ninth and tenth are the value and the bonus
    // percentage.
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, tp_Imovel, tp_Finalidade,"
                      " tp_uso, qt_Quarto, vl_Imovel, tx_Bonific, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    // A null QVariant binds as NULL: property 2 has no bonus, so its contract rent equals its
    // rent, and property 6 has no value, so its sale amount prints empty.
    const QVariant none;
    // The purpose, the sixth field, puts 1 and 3 on the rent list, 4 on the sale list and 2 on
    // neither; property 3 has purpose 3 and is available, and only its open lease below keeps it
    // off.
    const QList<QVariantList> rows{
        {1, "Rua A", "10", "Centro", 1, 1, 1, 2, 900, 10, true},
        {2, "Rua B", "20", "Trindade", 1, 3, 2, 3, 1600, none, true},
        {3, "Rua C", "30", "Centro", 1, 3, 1, 2, 800, 0, true},
        {4, "Rua D", "40", "Centro", 1, 1, 1, 2, 800, 0, false},
        {5, "Av. Beira-Mar", "3400", "Agronômica", 1, 4, 1, 3, 780000, 0, true},
        {6, "Rua F", "6", "Centro", 2, 4, 1, 1, none, 0, false},
        {7, "Rua G", "7", "Lagoa", 1, 2, 1, 3, 450, 0, true},
        {8, "Rua H", "8", "Saco", 1, 1, 1, 1, 500, 100, true},
        {9, "Rua I", "9", "Centro", 1, 1, 1, 4, 700, 0, true},
    };
    // Inside this void helper a failing QVERIFY2 returns from seed and fails the running test,
    // showing the database's own error text.
    for (const QVariantList& r : rows)
        QVERIFY2(db.exec(Sql(ins, r)), qPrintable(db.lastError()));
    // Clients 1 and 2 exist so that the leases below have a tenant and an owner.
    QVERIFY(db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Ana'), (2, 'Bruno')")));
    const char* lease = "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                        " VALUES (?,?,?,?,?,?)";
    // This lease has a vacate date, so property 2 still counts as free and stays on the rent list.
    QVERIFY(db.exec(Sql(lease, {2, 1, QDate(2024, 1, 10), 2, 1, QDate(2025, 1, 9)})));
    // A null value typed as a date leaves property 3's lease without a vacate date, and an open
    // lease removes a property from the rent list.
    QVERIFY(db.exec(Sql(lease, {3, 1, QDate(2026, 1, 10), 2, 1, QVariant(QMetaType(QMetaType::QDate))})));
}

// Returns a copy of column c of the store's column-major result, where each QStringList is one
// column; c must be below cols.size().
QStringList column(const std::vector<QStringList>& cols, int c) { return cols[size_t(c)]; }

// The interested-buyers list as the matching mode reads it: a grid whose
// current row holds one purchase interest.
class BuyersStandIn : public StandIn {
public:
    // Registered under the name that the matching mode looks up, so the list reads this grid
    // rather than a real buyers screen.
    BuyersStandIn() : StandIn(QStringLiteral("frmConsInteressado"))
    {
        auto* l = new QVBoxLayout(this);
        grid = new GridWidget(this);
        grid->setObjectName(QStringLiteral("grdImovel"));
        l->addWidget(grid);
        QStringList titles;
        // Ten empty titles, one for each field of the interest row held by row().
        for (int i = 0; i < 10; ++i)
            titles << QString();
        // The data row is copied from row() when the screen is built, so a test assigns row()
        // before it opens this screen.
        grid->setRowData(titles, {row()});
        // Row 0 holds the titles, so row 1 is the interest that the matching mode reads.
        grid->setCurrentRow(1);
    }
    // A function-local static shared by every instance and every test, which keeps its value until
    // a test assigns it again.
    static QStringList& row()
    {
        static QStringList r;
        return r;
    }
    GridWidget* grid;
};

// Registers a stand-in under the name of a screen, in place of the real one
// when it is part of this build, so that the list's own behaviour is seen.
void standInFor(const char* name)
{
    // Only the three names below register anything; any other name leaves the registry as it was.
    if (qstrcmp(name, "frmConsInteressado") == 0) {
        registerScreen(name, []() -> QWidget* { return new BuyersStandIn; });
        return;
    }
    if (!strcmp(name, "frmLocacao"))
        registerScreen(name, []() -> QWidget* { return new StandIn(QStringLiteral("frmLocacao")); });
    else if (!strcmp(name, "frmVendas"))
        registerScreen(name, []() -> QWidget* { return new StandIn(QStringLiteral("frmVendas")); });
}

// The program inside its main window, logged in, with a small register.
struct Program {
    // Members are built in declaration order and destroyed in reverse, so the window goes first,
    // and its screens close while the database, the printer factory and the seams still exist.
    SeamGuard seams;
    TempDb t;
    PrinterGuard printers;
    ScreenCloser closer{{"frmImovel", "frmLocacao", "frmVendas", "frmConsInteressado", "frmConsImovel"}};
    MainWindow w{false};
    Program()
    {
        // Seeded before the window opens, so the first list query already sees the small register.
        seed(t.db);
        ctx().gCdUsuario = 1;
        w.setBusinessMenusEnabled(true);
        w.show();
        // Emptied after start-up, so every count that a test reads covers only the screens that
        // its own clicks opened.
        openedScreens().clear();
    }
    // ctx() is shared by all tests, so resetting it keeps the flags one test sets from reaching
    // the next.
    ~Program() { ctx() = ScreenContext(); }
    // Triggers the main window's action named entry and returns the list screen found by name
    // afterwards, or null when none is open.
    frmConsImovel* menu(const char* entry)
    {
        w.action(QString::fromLatin1(entry))->trigger();
        return list();
    }
    // qobject_cast yields null when the screen found under that name is not a frmConsImovel.
    static frmConsImovel* list() { return qobject_cast<frmConsImovel*>(Shell::find(QStringLiteral("frmConsImovel"))); }
};

} // namespace

class TstFrmConsImovel : public QObject {
    Q_OBJECT
private slots:
    void storeRentList();
    void storeSaleList();
    void amountsAsTheDisplayFormat();
    void storePrintsSaleWithoutBonusColumn();
    void menuModes_data();
    void menuModes();
    void sortsToggleDirections();
    void printsTheGrid_data();
    void printsTheGrid();
    void emptyListDoesNothing();
    void acessaOpensPropertyAndRebuildsSafely();
    void locarDropsTheLeasedRow();
    void rebuildWhileLocarWaits();
    void venderOpensSaleScreen();
    void matchingModeReadsTheBuyersRow();
    void matchingModeBadCriteria();
    void sairClearsFlags();
    void longerThanAPage();
};

void TstFrmConsImovel::storeRentList()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    PropertyListStore s;
    QVERIFY2(s.load(t.db, PropertyListStore::Mode::Rent), qPrintable(s.error()));
    const auto cols = s.columns();
    // Only 1, 2, 8 and 9 pass, in code order: 3 has an open lease, 4 is unavailable, 5 and 6 are
    // for sale and 7 is seasonal.
    QCOMPARE(column(cols, 0), (QStringList{"1", "2", "8", "9"}));
    // The address joins street and number with one space.
    QCOMPARE(column(cols, 1), (QStringList{"Rua A 10", "Rua B 20", "Rua H 8", "Rua I 9"}));
    QCOMPARE(column(cols, 2), (QStringList{"Centro", "Trindade", "Saco", "Centro"}));
    QCOMPARE(column(cols, 3), (QStringList{"2", "3", "1", "4"}));
    // Contract rent: rent / (1 - bonus / 100); no contract rent at a bonus of 100.
    QCOMPARE(column(cols, 4), (QStringList{"1.000,00 ", "1.600,00 ", "", "700,00 "}));
    // Worked through column 4: property 1 gives 900 / (1 - 10/100) = 1000, shown as "1.000,00 ";
    // property 2's null bonus leaves 1600; property 8's bonus of 100 shows empty; rent amounts end
    // with one space, sale values do not.
    QCOMPARE(column(cols, 5), (QStringList{"900,00 ", "1.600,00 ", "500,00 ", "700,00 "}));
}

void TstFrmConsImovel::storeSaleList()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    PropertyListStore s;
    QVERIFY(s.load(t.db, PropertyListStore::Mode::Sale));
    const auto cols = s.columns();
    // Every property for sale in code order, available or not.
    QCOMPARE(column(cols, 0), (QStringList{"5", "6"}));
    // Property 6 has a NULL value, so its cell is empty, and sale amounts carry no trailing space.
    QCOMPARE(column(cols, 4), (QStringList{"780.000,00", ""}));
    // In sale mode column 5 is empty for every row.
    QCOMPARE(column(cols, 5), (QStringList{"", ""}));
    // A sale changes the purpose to 1: the property leaves the list.
    QVERIFY(t.db.exec(Sql("UPDATE IMOVEL SET tp_Finalidade = 1 WHERE cd_Imovel = 5")));
    // Loading the same store again replaces its earlier columns rather than adding to them, so
    // only 6 is left.
    QVERIFY(s.load(t.db, PropertyListStore::Mode::Sale));
    QCOMPARE(column(s.columns(), 0), QStringList{"6"});
}

void TstFrmConsImovel::amountsAsTheDisplayFormat()
{
    // Half-cent cases such as 0.005, 1.005, 2.675 and 999.995, whose binary values lie close to
    // the midpoint, are checked together with large values and negatives.
    QList<double> values{0, 0.004, 0.005, 1.005, 2.675, 999.995, 1000, 1234.5, 780000, 1234567.891, 12345678901.25,
                         -0.004, -1.005, -2500.5};
    // Adds 19999 multiples of 7.3337 and the same number of contract rents 900 / (1 - k/100), with
    // k = i % 97 running from 0 to 96, so every bonus below 100 is covered.
    for (int i = 1; i < 20000; ++i)
        values << i * 7.3337 << 900.0 / (1.0 - (i % 97) / 100.0);
    for (double v : values) {
        // formatNumber with each of two patterns, whose group separators sit in different places,
        // must give the same text as formatAmount for every value.
        const QString expected = formatNumber(v, QStringLiteral("##,###0.00"));
        QCOMPARE(PropertyListStore::formatAmount(v), expected);
        QCOMPARE(formatNumber(v, QStringLiteral("#,##0.00")), expected);
    }
}

void TstFrmConsImovel::storePrintsSaleWithoutBonusColumn()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    PropertyListStore s;
    QVERIFY(s.load(t.db, PropertyListStore::Mode::Sale));
    RecordingPagePrinter p;
    QCOMPARE(printStandardList(p, PropertyListStore::printParams(s.mode()), s.table()), 2);
    const auto log = p.log();
    QVERIFY(log->find(QStringLiteral("IMÓVEIS PARA VENDER")));
    QVERIFY(log->find(ListHeaders::G + QStringLiteral("Vl Imóvel")));
    // In the rent printout x 13000 holds the bonus column, so in sale mode only the footer, which
    // starts with kTitulo, may stand there.
    for (const PrintedText& x : log->texts())
        QVERIFY2(x.x != 13000 || x.text.startsWith(kTitulo), qPrintable(x.text));
    // The sale value takes x 11000, where the rent printout puts the contract rent.
    QCOMPARE(log->find(QStringLiteral("780.000,00"))->x, 11000.0);
    QVERIFY(log->find(kTitulo + QStringLiteral(" página 1")));
}

void TstFrmConsImovel::menuModes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("codes");
    // Widths are in twips; the code column has width 1 and is hidden.
    QTest::newRow("to rent") << "mnuConsImovLocar" << "Imóveis para Locar" << "&Locar"
                             << QStringList{"", "Endereço", "Bairro", "Qts.", "$ Contrato", "$ c/bônus"}
                             << QList<int>{1, 4202, 1852, 400, 1055, 1055} << QStringList{"1", "2", "8", "9"};
    // Sale mode drops the bonus column by giving it width 1 and widens the address by that
    // column's width: 4202 + 1055 = 5257.
    QTest::newRow("to sell") << "mnuConsVenda" << "Imóveis para vender" << "&Vender"
                             << QStringList{"", "Endereço", "Bairro", "Qts.", "Vl Imóvel", ""}
                             << QList<int>{1, 5257, 1852, 400, 1055, 1} << QStringList{"5", "6"};
}

void TstFrmConsImovel::menuModes()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, widths);
    Program p;
    frmConsImovel* l = p.menu(qPrintable(entry));
    QVERIFY(l);
    QTEST(l->windowTitle(), "caption");
    QTEST(l->findChild<QPushButton*>(QStringLiteral("Command3D1"))->text(), "go");
    GridWidget* g = l->grid();
    // The grid has 17 rows whether it holds four properties or two: the title row plus data rows,
    // padded with empty rows.
    QCOMPARE(g->rows(), 17);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(g->text(0, c), titles[c]);
        QCOMPARE(g->colWidthTwips(c), widths[c]);
    }
    QVERIFY(g->isColHidden(0));
    QCOMPARE(g->colAlignment(3), Qt::Alignment(Qt::AlignCenter));
    // Amounts are never cut: a value of millions, a rent of tens of thousands fits.
    const QString sample = widths[5] > 1 ? QStringLiteral("99.999,99 ") : QStringLiteral("9.999.999,99 ");
    // Only visible amount columns are measured, so the hidden column 5 of sale mode is skipped.
    for (int c = 4; c < 6; ++c)
        if (!g->isColHidden(c))
            QVERIFY(g->columnWidth(c) > g->fontMetrics().horizontalAdvance(sample));
    QTEST(gridColumn(g, 0), "codes");
    // The first data row is current after the list is built.
    QCOMPARE(g->currentRow(), 1);
}

void TstFrmConsImovel::sortsToggleDirections()
{
    Program p;
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    GridWidget* g = l->grid();
    // A second click on the same button reverses the order, and a click on another button starts
    // ascending; by rooms, 8 has 1, 1 has 2, 2 has 3 and 9 has 4, and by value the order runs 500,
    // 700, 900 and 1600.
    const QList<QPair<const char*, QStringList>> steps{
        {"Command3D5", {"1", "2", "8", "9"}}, // address asc
        {"Command3D5", {"9", "8", "2", "1"}}, // address desc
        {"Command3D4", {"8", "1", "2", "9"}}, // rooms asc
        {"Command3D4", {"9", "2", "1", "8"}}, // rooms desc
        {"Command3D3", {"8", "9", "1", "2"}}, // value asc
        {"Command3D5", {"1", "2", "8", "9"}}, // address starts again ascending
    };
    // Each sort sets the current row back to the first data row.
    for (const auto& s : steps) {
        click(l, s.first);
        QCOMPARE(gridColumn(g, 0), s.second);
        QCOMPARE(g->currentRow(), 1);
    }
}

void TstFrmConsImovel::printsTheGrid_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("to rent") << "mnuConsImovLocar" << "IMÓVEIS PARA LOCAR" << ListHeaders::G + ListHeaders::H
                             << QStringList{"Rua A 10", "Centro", "2", "1.000,00 ", "900,00 "};
    QTest::newRow("to sell") << "mnuConsVenda" << "IMÓVEIS PARA VENDER" << ListHeaders::G + "Vl Imóvel"
                             << QStringList{"Av. Beira-Mar 3400", "Agronômica", "3", "780.000,00"};
}

void TstFrmConsImovel::printsTheGrid()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, header);
    QFETCH(QStringList, firstRow);
    Program p;
    frmConsImovel* l = p.menu(qPrintable(entry));
    click(l, "cmdImprimeProprietario");
    // Each click on the print button builds exactly one printer.
    QCOMPARE(p.printers.factory.created(), 1);
    const auto log = p.printers.factory.last();
    QVERIFY(log->ended());
    QCOMPARE(log->orientation(), PagePrinter::kLandscape);
    // nonEmpty drops blank strings, so the printed text runs: title, header, then the cells of the
    // first row.
    const QStringList printed = nonEmpty(log->strings());
    QCOMPARE(printed.mid(0, 2), (QStringList{title, header}));
    QCOMPARE(printed.mid(2, firstRow.size()), firstRow);
    QCOMPARE(printed.last(), kTitulo + " página 1");
    // Index 0 is never read, because the loop starts at 1 and leaves the address's x unchecked.
    const QList<double> xs{-1, 7500, 10000, 11000, 13000};
    for (int i = 1; i < firstRow.size(); ++i)
        QCOMPARE(log->find(firstRow[i])->x, xs[i]);
}

void TstFrmConsImovel::emptyListDoesNothing()
{
    Program p;
    // Marks every property unavailable, so the rent list opens with no data rows.
    QVERIFY(p.t.db.exec(Sql("UPDATE IMOVEL SET cd_SitImovel = ?", {false})));
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    QCOMPARE(l->grid()->rows(), 17);
    QCOMPARE(l->grid()->text(1, 0), QString());
    // Registers a recording lease screen, so an open from a wrongful click would show up in
    // openedScreens().
    standInFor("frmLocacao");
    // Every button that sorts, prints or opens another screen is clicked on the empty list.
    for (const char* b : {"Command3D5", "Command3D4", "Command3D3", "cmdImprimeProprietario", "Command3D2",
                          "Command3D1"})
        click(l, b);
    QCOMPARE(p.printers.factory.created(), 0);
    QVERIFY(openedScreens().isEmpty());
    QVERIFY(!Shell::find(QStringLiteral("frmImovel")));
    // The empty list is neither closed nor rebuilt by the clicks.
    QCOMPARE(Program::list(), l);
}

void TstFrmConsImovel::acessaOpensPropertyAndRebuildsSafely()
{
    Program p;
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    // Row 2 holds property 2.
    l->grid()->setCurrentRow(2);
    QPointer<frmConsImovel> old = l;
    ScreenContext seen;
    // The callback runs inside the modal property screen while the list's click handler is still
    // waiting for it, so it reads the context as that screen received it.
    closeNextModalFromWithin([&](QWidget* child) {
        seen = ctx();
        // The property changes while it is open; its screen closes by "&Sair".
        QVERIFY(p.t.db.exec(Sql("UPDATE IMOVEL SET de_Logradouro = 'Rua Nova' WHERE cd_Imovel = 2")));
        click(child, "Command3D5");
    });
    click(l, "Command3D2");
    QCOMPARE(seen.gCdImovel, 2);
    QCOMPARE(seen.gEstado, 3);
    QCOMPARE(seen.gTpCliente, 1);
    QCOMPARE(seen.gCdCliente, 0);
    QVERIFY(seen.gDeConsImovel);
    // The context's gEstado is back to 0 once the handler returns.
    QCOMPARE(ctx().gEstado, 0);
    // The handler has returned and the list it ran in still exists ...
    QVERIFY(old);
    QVERIFY(!Shell::find(QStringLiteral("frmImovel")));
    // The old list is checked for deletion only after two passes of the event loop.
    flushEvents();
    flushEvents();
    // ... and is then replaced by a list queried afresh.
    QVERIFY(!old);
    frmConsImovel* now = Program::list();
    QVERIFY(now);
    // The new street appears only because the new list queried the database again.
    QCOMPARE(now->grid()->text(2, 1), QStringLiteral("Rua Nova 20"));
    // A single subwindow shows that the new list replaced the old one rather than opening beside
    // it.
    QCOMPARE(p.w.mdiArea()->subWindowList().size(), 1);
}

void TstFrmConsImovel::locarDropsTheLeasedRow()
{
    standInFor("frmLocacao");
    Program p;
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    l->grid()->setCurrentRow(2);
    // The callback leaves 9 in gEstado before the lease screen closes, and that value makes the
    // list drop the leased row.
    closeNextModalFromWithin([](QWidget*) { ctx().gEstado = 9; });
    click(l, "Command3D1");
    const Opened o = openedScreens().value(QStringLiteral("frmLocacao"));
    QCOMPARE(o.count, 1);
    QCOMPARE(o.context.gCdImovel, 2);
    QCOMPARE(o.context.gTpCliente, 1);
    QCOMPARE(o.context.gCdCliente, 0);
    // The lease screen receives gEstado 0, while the property screen in the test above receives 3.
    QCOMPARE(o.context.gEstado, 0);
    QVERIFY(o.context.gDeConsImovel);
    // The row is removed from the grid in place, and the rows below move up.
    QCOMPARE(gridColumn(l->grid(), 0), (QStringList{"1", "8", "9"}));
    // The current row stays at 2 and now holds property 8.
    QCOMPARE(l->grid()->currentRow(), 2);
    flushEvents();
    // Unlike the property screen, a lease leaves the same list in place.
    QCOMPARE(Program::list(), l);
}

void TstFrmConsImovel::rebuildWhileLocarWaits()
{
    standInFor("frmLocacao");
    Program p;
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    l->grid()->setCurrentRow(1);
    QPointer<frmConsImovel> old = l;
    // The lease screen writes its lease and rebuilds the list, then the list's
    // own handler drops the row it leased.
    closeNextModalFromWithin([&p](QWidget*) {
        // A lease for property 1 with no vacate date is open, so any later query leaves 1 out.
        QVERIFY(p.t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                                " VALUES (1, 1, ?, 2, 1)",
                                {QDate(2026, 12, 12)})));
        ctx().gEstado = 9;
        // The list is rebuilt while its own lease handler is still on the stack.
        Shell::reopen(QStringLiteral("frmConsImovel"));
    });
    click(l, "Command3D1");
    // The old list survives until its handler returns, because its deletion waits for the event
    // loop.
    QVERIFY(old);
    // After the rebuild, the old handler still removed property 1 from the grid it owns.
    QCOMPARE(gridColumn(old->grid(), 0), (QStringList{"2", "8", "9"}));
    flushEvents();
    flushEvents();
    QVERIFY(!old);
    frmConsImovel* now = Program::list();
    QVERIFY(now);
    // The new list lacks 1 because the query sees the open lease.
    QCOMPARE(gridColumn(now->grid(), 0), (QStringList{"2", "8", "9"}));
    QCOMPARE(p.w.mdiArea()->subWindowList().size(), 1);
}

void TstFrmConsImovel::venderOpensSaleScreen()
{
    standInFor("frmVendas");
    Program p;
    // gDeConsImovel is cleared before the list opens, and the sale screen still sees it false,
    // while the lease and property screens above see it true.
    ctx().gDeConsImovel = false;
    frmConsImovel* l = p.menu("mnuConsVenda");
    // nullptr closes the sale screen without changing anything.
    closeNextModalFromWithin(nullptr);
    click(l, "Command3D1");
    const Opened o = openedScreens().value(QStringLiteral("frmVendas"));
    QCOMPARE(o.count, 1);
    // The first data row of the sale list is property 5.
    QCOMPARE(o.context.gCdImovel, 5);
    QCOMPARE(o.context.gTpCliente, 1);
    QVERIFY(!o.context.gDeConsImovel);
    QVERIFY(!openedScreens().contains(QStringLiteral("frmLocacao")));
    QCOMPARE(gridColumn(l->grid(), 0), (QStringList{"5", "6"}));
}

void TstFrmConsImovel::matchingModeReadsTheBuyersRow()
{
    standInFor("frmConsInteressado");
    Program p;
    // Property 6 is changed to fit the interest row below, so it is the only property the matching
    // mode lists.
    QVERIFY(p.t.db.exec(Sql("UPDATE IMOVEL SET tp_Imovel = 2, tp_uso = 1, qt_Quarto = 2, vl_Imovel = 250,"
                            " de_Bairro = 'Centro' WHERE cd_Imovel = 6")));
    // The fields are read by position; "cen" is part of the neighbourhood Centro, and 2 and
    // "300,00 " sit beside it.
    BuyersStandIn::row() = {"1", "Ana", "cen", "2", "Apartamento", "2", "Residencial", "1", "300,00 ", "1"};
    Shell::open(QStringLiteral("frmConsInteressado"));
    ScreenContext& c = ctx();
    // These three flags, set after the buyers screen is open, make the list open in matching mode.
    c.gDeConsInteressado = true;
    c.gVenda = true;
    c.gIntCompra = true;
    frmConsImovel* l = qobject_cast<frmConsImovel*>(Shell::open(QStringLiteral("frmConsImovel")));
    QVERIFY(l);
    QCOMPARE(l->mode(), PropertyListStore::Mode::Matching);
    // Matching mode uses the sale title and the sale layout, with address width 5257.
    QCOMPARE(l->windowTitle(), QStringLiteral("Imóveis para vender"));
    QCOMPARE(l->grid()->colWidthTwips(1), 5257);
    QCOMPARE(gridColumn(l->grid(), 0), QStringList{"6"});
    // The value carries no trailing space, as in sale mode.
    QCOMPARE(l->grid()->text(1, 4), QStringLiteral("250,00"));
}

void TstFrmConsImovel::matchingModeBadCriteria()
{
    standInFor("frmConsInteressado");
    Program p;
    // The rooms field holds "ab", which is not a number.
    BuyersStandIn::row() = {"1", "Ana", "", "ab", "", "", "", "", "", "1"};
    Shell::open(QStringLiteral("frmConsInteressado"));
    ScreenContext& c = ctx();
    c.gDeConsInteressado = true;
    c.gVenda = true;
    c.gIntCompra = true;
    frmConsImovel* l = qobject_cast<frmConsImovel*>(Shell::open(QStringLiteral("frmConsImovel")));
    // Exactly one message, about the rooms, is shown.
    QCOMPARE(p.seams.messages.texts(), QStringList{InterestMatch::kMsgQuartos});
    // The grid stays empty but keeps its 17 rows and the sale headings.
    QCOMPARE(l->grid()->rows(), 17);
    QCOMPARE(l->grid()->text(1, 0), QString());
    QCOMPARE(l->grid()->text(0, 4), QStringLiteral("Vl Imóvel"));
}

void TstFrmConsImovel::sairClearsFlags()
{
    Program p;
    frmConsImovel* l = p.menu("mnuConsVenda");
    ctx().gDeConsImovel = true;
    ctx().gIntCompra = true;
    // Sair closes the list and clears the three flags that lead into the other modes.
    click(l, "cmdSair");
    // The close finishes only once the event loop has run.
    flushEvents();
    QVERIFY(!Program::list());
    QVERIFY(!ctx().gVenda);
    QVERIFY(!ctx().gIntCompra);
    QVERIFY(!ctx().gDeConsImovel);
    // The status hint is set to one space.
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
}

// More properties than the grid reads in its first page: the first page
// shows, the rest come as the grid is scrolled, and a sort, a drop after a
// lease and the printout all cover every row.
void TstFrmConsImovel::longerThanAPage()
{
    standInFor("frmLocacao");
    Program p;
    // Two full pages plus 23 rows, so loading continues past a second fetch.
    const int n = 2 * GridModel::kPageRows + 23;
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, tp_Imovel, tp_Finalidade,"
                      " tp_uso, qt_Quarto, vl_Imovel, tx_Bonific, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    // Codes run from 100 to 100 + n - 1; the zero-padded street numbers make the address order
    // equal the code order, and rooms cycle 1 to 5 through 1 + i % 5.
    for (int i = 0; i < n; ++i)
        QVERIFY(p.t.db.exec(Sql(ins, {100 + i, QStringLiteral("Travessa %1").arg(i, 3, 10, QLatin1Char('0')), "1", "Centro",
                                      1, 1, 1, 1 + i % 5, 1000 + i, 0, true})));
    const int all = n + 4; // and 1, 2, 8 and 9 of the small register
    // The window must be exposed before the list opens.
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    frmConsImovel* l = p.menu("mnuConsImovLocar");
    GridWidget* g = l->grid();
    // The first page shows at once, with property 1 first.
    QCOMPARE(g->text(1, 0), QStringLiteral("1"));
    // Waits until the remaining pages arrive; the extra row is the title row.
    QTRY_COMPARE(g->rows(), all + 1);
    QVERIFY(!g->countPending());
    QCOMPARE(g->text(all, 0), QString::number(100 + n - 1));
    // Rows 1 to 4 hold 1, 2, 8 and 9, so the first generated property, 100, is in row 5.
    QCOMPARE(g->text(5, 0), QStringLiteral("100"));
    // Rooms descending: 5 rooms first, by code within (the order shown before).
    click(l, "Command3D4");
    click(l, "Command3D4");
    QCOMPARE(g->rows(), all + 1);
    // 104 is the first generated code with 5 rooms, since 1 + 4 % 5 = 5, and 109 is the next.
    QCOMPARE(g->text(1, 0), QStringLiteral("104"));
    QCOMPARE(g->text(2, 0), QStringLiteral("109"));
    // One room last, 8 of the small register first among them.
    QCOMPARE(g->text(all, 0), QString::number(100 + (n - 1) / 5 * 5));
    // The generated one-room rows are i = 0, 5, ..., (n - 1) / 5 * 5, which makes (n - 1) / 5 + 1
    // of them; property 8, the only one-room property of the small register, sits just above them,
    // because it has the lowest code.
    QCOMPARE(g->text(all - (n - 1) / 5 - 1, 0), QStringLiteral("8"));
    // A property leased from the list leaves it; the row under it takes its place.
    const QModelIndex at = g->model()->index(300 - g->fixedRows(), 1);
    // Scrolled first, so the row is on screen and its visual rect gives a point to click.
    g->scrollTo(at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    QCOMPARE(g->currentRow(), 300);
    const QString leased = g->text(300, 0);
    const QString next = g->text(301, 0);
    closeNextModalFromWithin([](QWidget*) { ctx().gEstado = 9; });
    click(l, "Command3D1");
    QCOMPARE(openedScreens().value(QStringLiteral("frmLocacao")).context.gCdImovel, leased.toInt());
    // The removal is awaited, because the rows are served by a paged model.
    QTRY_COMPARE(g->rows(), all);
    QCOMPARE(g->currentRow(), 300);
    QCOMPARE(g->text(300, 0), next);
    QVERIFY(!gridColumn(g, 0).contains(leased));
    click(l, "cmdImprimeProprietario");
    const QStringList printed = nonEmpty(p.printers.factory.last()->strings());
    QVERIFY(printed.contains(QStringLiteral("Travessa 000 1")));
    QVERIFY(printed.contains(QStringLiteral("Travessa %1 1").arg(n - 1, 3, 10, QLatin1Char('0'))));
    // Every generated address is printed except the leased one, including rows past the first
    // page.
    QCOMPARE(printed.filter(QStringLiteral("Travessa ")).size(), n - 1);
}

QTEST_MAIN(TstFrmConsImovel)
#include "tst_frmconsimovel.moc"
