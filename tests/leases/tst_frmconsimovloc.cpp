// zorva-test: both engines
// The leased properties: the store on a small register, then the list inside
// the main window from both menu entries: empty grid, sorts, printed list,
// receipts and the lease screen, and its rebuild while "&Acessa" waits.
#include "ListScreenKit.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "leases/LeasedListStore.h"
#include "leases/frmConsImovLoc.h"
#include "shell/MainWindow.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Active leases, newest first: property 2 (Eva, owner Ana), 1 (Daniel, owner
// Carla), 3 (Bruno, owner Beto although Zeca owns the property now).
void seed(Database& db)
{
    // Seven clients. Client 6 owns property 3 today, while that property's lease records client 7
    // as owner, so the list must show the lease's owner.
    QVERIFY(db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Ana'), (2, 'Bruno'), (3, 'Carla'),"
                        " (4, 'Daniel'), (5, 'Eva'), (6, 'Zeca'), (7, 'Beto')")));
    // Four properties: i from 1 to 4 gives Rua A 10 through Rua D 40. Property 4 never gets a
    // lease, so it must not appear.
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, tp_Finalidade, cd_SitImovel)"
                      " VALUES (?,?,?,'Centro',1,?)";
    for (int i = 1; i <= 4; ++i)
        QVERIFY(db.exec(Sql(ins, {i, QStringLiteral("Rua ") + QChar(u'A' + i - 1), QString::number(i * 10), true})));
    QVERIFY(db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (3, 1), (1, 2), (6, 3)")));
    const char* lease = "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                        " VALUES (?,?,?,?,?,?)";
    // A null date value, so dt_Desocup stays NULL and the lease counts as active.
    const QVariant open(QMetaType(QMetaType::QDate));
    // Property 1's first lease ended in 2025. Only its lease 2 is active, which is why the list
    // shows 2 in the last column for it.
    QVERIFY(db.exec(Sql(lease, {1, 1, QDate(2024, 5, 1), 2, 3, QDate(2025, 1, 1)})));
    QVERIFY(db.exec(Sql(lease, {1, 2, QDate(2025, 3, 1), 4, 3, open})));
    QVERIFY(db.exec(Sql(lease, {2, 1, QDate(2026, 1, 10), 5, 1, open})));
    QVERIFY(db.exec(Sql(lease, {3, 1, QDate(2024, 7, 1), 2, 7, open})));
}

// Stand-ins for the lease and payment screens, in place of the real ones, so
// that what the list hands over can be read; those screens have tests of their own.
void standIns()
{
    registerScreen("frmLocacao", []() -> QWidget* { return new StandIn(QStringLiteral("frmLocacao")); });
    registerScreen("frmpagamento", []() -> QWidget* { return new StandIn(QStringLiteral("frmpagamento")); });
}

// Members are built in declaration order and destroyed in reverse, so the window goes before the
// guards and the database it used.
struct Program {
    SeamGuard seams;
    TempDb t;
    PrinterGuard printers;
    ScreenCloser closer{{"frmLocacao", "frmpagamento", "frmConsImovLoc"}};
    MainWindow w{false};
    // false leaves the tables empty for the empty-list test.
    explicit Program(bool data = true)
    {
        if (data)
            seed(t.db);
        ctx().gCdUsuario = 1;
        w.setBusinessMenusEnabled(true);
        w.show();
        // Cleared after the window shows, so only screens opened by the test itself are counted.
        openedScreens().clear();
        standIns();
    }
    // Resets the shared context, so user and flag values do not carry into the next test.
    ~Program() { ctx() = ScreenContext(); }
    frmConsImovLoc* menu(const QString& entry = QStringLiteral("mnuConsLocados"))
    {
        w.action(entry)->trigger();
        return list();
    }
    // Looked up again on each call, because a rebuild replaces the widget.
    static frmConsImovLoc* list() { return qobject_cast<frmConsImovLoc*>(Shell::find(QStringLiteral("frmConsImovLoc"))); }
};

} // namespace

class TstFrmConsImovLoc : public QObject {
    Q_OBJECT
private slots:
    void storeListsActiveLeases();
    void storeSortsByQualifiedNames();
    void bothMenuEntries_data();
    void bothMenuEntries();
    void emptyList();
    void sorts();
    void printsTheGrid();
    void acessaOpensTheLease();
    void recibosOpensPayments();
    void rebuildWhileAcessaWaits();
    void closingClearsFlag();
};

// Newest start first: property 2 (2026) before 1 (2025) before 3 (2024). The ended lease of
// property 1 is left out.
void TstFrmConsImovLoc::storeListsActiveLeases()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    LeasedListStore s;
    QVERIFY2(s.load(t.db), qPrintable(s.error()));
    const auto cols = s.columns();
    QCOMPARE(cols[0], (QStringList{"2", "1", "3"}));
    QCOMPARE(cols[1], (QStringList{"Rua B 20", "Rua A 10", "Rua C 30"}));
    // The owner recorded in the lease, not the property's owner of today.
    QCOMPARE(cols[2], (QStringList{"Ana", "Carla", "Beto"}));
    QCOMPARE(cols[3], (QStringList{"Eva", "Daniel", "Bruno"}));
    QCOMPARE(cols[4], (QStringList{"1", "2", "1"}));
    // The printed list from the same texts.
    RecordingPagePrinter p;
    QCOMPARE(printStandardList(p, LeasedListStore::printParams(), s.table()), 3);
}

void TstFrmConsImovLoc::storeSortsByQualifiedNames()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    LeasedListStore s;
    QVERIFY(s.load(t.db));
    // The store names the qualified column; the text adds the direction.
    QVERIFY(s.sort(LeasedListStore::tenantColumn() + " desc"));
    QCOMPARE(s.columns()[3], (QStringList{"Eva", "Daniel", "Bruno"}));
    QVERIFY(s.sort(LeasedListStore::ownerColumn() + " asc"));
    // Ascending by the owners recorded in the leases, clients 1, 7 and 3; client 6 never appears.
    QCOMPARE(s.columns()[2], (QStringList{"Ana", "Beto", "Carla"}));
}

// Each row runs the test through one of the two menu entries that open the same list.
void TstFrmConsImovLoc::bothMenuEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Consultas") << "mnuConsLocados";
    QTest::newRow("Recibos") << "mnuRecAluguel";
}

void TstFrmConsImovLoc::bothMenuEntries()
{
    QFETCH(QString, entry);
    Program p;
    frmConsImovLoc* l = p.menu(entry);
    QVERIFY(l);
    QCOMPARE(l->windowTitle(), QStringLiteral("Imóveis Locados"));
    GridWidget* g = l->grid();
    // 17 rows: one title row and 16 data rows, left blank when there are fewer leases.
    QCOMPARE(g->rows(), 17);
    const QStringList titles{"", "Endereço", "Proprietário", "Inquilino", ""};
    // Widths in twips. Columns 0 and 4 are 1 twip wide, keeping the property and lease numbers out
    // of sight.
    const QList<int> widths{1, 4250, 2300, 2300, 1};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(g->text(0, c), titles[c]);
        QCOMPARE(g->colWidthTwips(c), widths[c]);
    }
    QCOMPARE(gridColumn(g, 0), (QStringList{"2", "1", "3"}));
    // The first data row is current, so an action taken without a click works on it.
    QCOMPARE(g->currentRow(), 1);
}

void TstFrmConsImovLoc::emptyList()
{
    Program p(false);
    frmConsImovLoc* l = p.menu();
    GridWidget* g = l->grid();
    QCOMPARE(g->rows(), 17);
    QCOMPARE(g->text(0, 1), QStringLiteral("Endereço"));
    for (int r = 1; r < 17; ++r)
        for (int c = 0; c < 5; ++c)
            QVERIFY(g->text(r, c).isEmpty());
    // Each action button is clicked on the empty grid, and none may open a screen.
    click(l, "Command3D1");
    click(l, "Command3D2");
    click(l, "Command3D3");
    QVERIFY(openedScreens().isEmpty());
    // The empty list still prints its heading and the footer.
    click(l, "cmdImprimeProprietario");
    QCOMPARE(nonEmpty(p.printers.factory.last()->strings()),
             (QStringList{"IMÓVEIS LOCADOS", ListHeaders::D, kTitulo + "  página 1"}));
}

void TstFrmConsImovLoc::sorts()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    // The first click on a button sorts its column ascending and a second click reverses it.
    // Another button starts its own column ascending, as the last step shows for the tenant.
    const QList<QPair<const char*, QStringList>> steps{
        {"Command3D3", {"3", "1", "2"}}, // tenant asc: Bruno, Daniel, Eva
        {"Command3D3", {"2", "1", "3"}}, // tenant desc
        {"Command3D4", {"2", "3", "1"}}, // owner asc: Ana, Beto, Carla
        {"Command3D4", {"1", "3", "2"}}, // owner desc
        {"Command3D5", {"1", "2", "3"}}, // address asc
        {"Command3D3", {"3", "1", "2"}}, // tenant starts again ascending
    };
    for (const auto& s : steps) {
        click(l, s.first);
        QCOMPARE(gridColumn(l->grid(), 0), s.second);
        // Every sort makes the first data row current again.
        QCOMPARE(l->grid()->currentRow(), 1);
    }
}

void TstFrmConsImovLoc::printsTheGrid()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    click(l, "cmdImprimeProprietario");
    const auto log = p.printers.factory.last();
    QVERIFY(log && log->ended());
    QCOMPARE(nonEmpty(log->strings()),
             (QStringList{"IMÓVEIS LOCADOS", ListHeaders::D, "Rua B 20", "Ana", "Eva", "Rua A 10", "Carla", "Daniel",
                          "Rua C 30", "Beto", "Bruno", kTitulo + "  página 1"}));
    QCOMPARE(log->find(QStringLiteral("IMÓVEIS LOCADOS"))->x, 5500.0);
    QCOMPARE(log->find(QStringLiteral("Ana"))->x, 6800.0);
    QCOMPARE(log->find(QStringLiteral("Eva"))->x, 12000.0);
    QCOMPARE(log->orientation(), PagePrinter::kLandscape);
    QCOMPARE(log->events(PrinterEvent::Escape).size(), 1);
}

// Row 2 is property 1, lease 2. The modal lease screen is closed from inside with gEstado set to
// 5, and after it returns the list must have put gEstado back to 0.
void TstFrmConsImovLoc::acessaOpensTheLease()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    l->grid()->setCurrentRow(2);
    // Queued before the click, because the modal screen blocks inside the click until it is
    // closed.
    closeNextModalFromWithin([](QWidget*) { ctx().gEstado = 5; });
    click(l, "Command3D2");
    const Opened o = openedScreens().value(QStringLiteral("frmLocacao"));
    QCOMPARE(o.count, 1);
    QCOMPARE(o.context.gCdImovel, 1);
    QCOMPARE(o.context.gSqLocacao, 2);
    // Acessa hands over client type 2 and no client code; Recibos uses type 1.
    QCOMPARE(o.context.gTpCliente, 2);
    QCOMPARE(o.context.gCdCliente, 0);
    QVERIFY(o.context.gDeConsImovLoc);
    QCOMPARE(ctx().gEstado, 0);
}

void TstFrmConsImovLoc::recibosOpensPayments()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    // Row 3 is property 3, lease 1.
    l->grid()->setCurrentRow(3);
    click(l, "Command3D1");
    const Opened o = openedScreens().value(QStringLiteral("frmpagamento"));
    QCOMPARE(o.count, 1);
    QCOMPARE(o.context.gCdImovel, 3);
    QCOMPARE(o.context.gSqLocacao, 1);
    QCOMPARE(o.context.gTpCliente, 1);
    QCOMPARE(o.context.gCdCliente, 0);
    QVERIFY(Shell::find(QStringLiteral("frmpagamento")));
}

// While still modal, the lease screen ends property 2's lease and asks the shell to reopen the
// list. The old list must survive until the modal returns, then give way to one that lists
// properties 1 and 3.
void TstFrmConsImovLoc::rebuildWhileAcessaWaits()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    QPointer<frmConsImovLoc> old = l;
    // The lease screen ends the lease and brings the list back.
    closeNextModalFromWithin([&p](QWidget*) {
        QVERIFY(p.t.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = 2", {QDate(2026, 12, 12)})));
        ctx().gEstado = 8;
        Shell::reopen(QStringLiteral("frmConsImovLoc"));
    });
    click(l, "Command3D2");
    // Still alive right after the click, while the slot that opened the modal screen is finishing.
    QVERIFY(old);
    QCOMPARE(ctx().gEstado, 0);
    // The old list is gone only after two rounds of event processing.
    flushEvents();
    flushEvents();
    QVERIFY(!old);
    frmConsImovLoc* now = Program::list();
    QVERIFY(now);
    QCOMPARE(gridColumn(now->grid(), 0), (QStringList{"1", "3"}));
    // One sub-window: the new list took the old one's place instead of adding a second.
    QCOMPARE(p.w.mdiArea()->subWindowList().size(), 1);
}

// Leaving through cmdSair clears gDeConsImovLoc and sets the status hint to a single space.
void TstFrmConsImovLoc::closingClearsFlag()
{
    Program p;
    frmConsImovLoc* l = p.menu();
    ctx().gDeConsImovLoc = true;
    click(l, "cmdSair");
    flushEvents();
    QVERIFY(!Program::list());
    QVERIFY(!ctx().gDeConsImovLoc);
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
}

QTEST_MAIN(TstFrmConsImovLoc)
#include "tst_frmconsimovloc.moc"
