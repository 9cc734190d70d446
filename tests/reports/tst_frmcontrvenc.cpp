// zorva-test: both engines
// The contracts to renew: the store on a small register (today 12/12/2026,
// limit 12/03/2027), then the list inside the main window: grid sized by the
// active leases, a list longer than a page, printed list, the lease screen,
// and its rebuild.
#include "ListScreenKit.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "reports/RenewListStore.h"
#include "reports/frmContrVenc.h"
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

void addLease(Database& db, int imovel, const QVariant& desocup, const QList<QPair<QDate, QDate>>& versions)
{
    QVERIFY(db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, tp_Finalidade, cd_SitImovel)"
                        " VALUES (?, ?, ?, 1, ?)",
                        {imovel, QStringLiteral("Rua %1").arg(imovel), QString::number(imovel * 10), true})));
    QVERIFY(db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                        " VALUES (?, 1, ?, ?, 99, ?)",
                        {imovel, versions.first().first, imovel, desocup})));
    for (const auto& v : versions)
        QVERIFY(db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, dt_Termino, vl_Locacao)"
                            " VALUES (?, 1, ?, ?, 1000)",
                            {imovel, v.first, v.second})));
}

// Listed, earliest end first: 3 (past its end), 6 (its newer version ends
// soon), 1 (ends exactly at the limit). Not listed: 2 (a day after the
// limit), 4 (vacated), 5 (its newer version ends late).
void seed(Database& db)
{
    const QVariant open(QMetaType(QMetaType::QDate));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                            {i, QStringLiteral("Inquilino %1").arg(i)})));
    addLease(db, 1, open, {{QDate(2026, 3, 12), QDate(2027, 3, 12)}});
    addLease(db, 2, open, {{QDate(2026, 3, 13), QDate(2027, 3, 13)}});
    addLease(db, 3, open, {{QDate(2025, 10, 1), QDate(2026, 10, 1)}});
    addLease(db, 4, QDate(2026, 11, 1), {{QDate(2025, 11, 30), QDate(2026, 11, 30)}});
    addLease(db, 5, open, {{QDate(2025, 1, 1), QDate(2027, 1, 1)}, {QDate(2026, 6, 1), QDate(2028, 1, 1)}});
    addLease(db, 6, open, {{QDate(2025, 1, 15), QDate(2029, 1, 15)}, {QDate(2026, 2, 1), QDate(2027, 1, 15)}});
}

ScreenContext g_seen;
int g_opened = 0;
class LeaseStandIn : public Screen {
public:
    LeaseStandIn()
    {
        setObjectName(QStringLiteral("frmLocacao"));
        g_seen = ctx();
        ++g_opened;
    }
};

struct Program {
    SeamGuard seams;
    TempDb t;
    PrinterGuard printers;
    ScreenCloser closer{{"frmLocacao", "frmContrVenc"}};
    MainWindow w{false};
    explicit Program(bool data = true)
    {
        if (data)
            seed(t.db);
        ctx().gCdUsuario = 1;
        w.setBusinessMenusEnabled(true);
        w.show();
        g_opened = 0;
        // In place of the real lease screen, which has tests of its own.
        registerScreen("frmLocacao", []() -> QWidget* { return new LeaseStandIn; });
    }
    ~Program() { ctx() = ScreenContext(); }
    frmContrVenc* menu()
    {
        w.action(QStringLiteral("mnuRelRenovar"))->trigger();
        return list();
    }
    static frmContrVenc* list() { return qobject_cast<frmContrVenc*>(Shell::find(QStringLiteral("frmContrVenc"))); }
};

} // namespace

class TstFrmContrVenc : public QObject {
    Q_OBJECT
private slots:
    void storeLists();
    void limitFollowsTheCalendar_data();
    void limitFollowsTheCalendar();
    void screenGrid();
    void gridSizedByActiveLeases();
    void longerThanAPage();
    void emptyList();
    void acessaOpensTheLease();
    void rebuildWhileAcessaWaits();
    void closingClearsFlag();
};

void TstFrmContrVenc::storeLists()
{
    SeamGuard seams;
    TempDb t;
    seed(t.db);
    RenewListStore s;
    QVERIFY2(s.open(t.db, QDate(2026, 12, 12)), qPrintable(s.error()));
    QCOMPARE(s.activeCount(), 5);
    const std::shared_ptr<PagedRows> rows = s.pagedRows(t.db);
    QCOMPARE(rows->count(), 3);
    std::vector<QStringList> got;
    QVERIFY2(rows->fetch(0, 3, got), qPrintable(rows->error()));
    QCOMPARE(got, (std::vector<QStringList>{{"3", "01/10/2026", "Inquilino 3", "Rua 3 30", "1"},
                                            {"6", "15/01/2027", "Inquilino 6", "Rua 6 60", "1"},
                                            {"1", "12/03/2027", "Inquilino 1", "Rua 1 10", "1"}}));
}

void TstFrmContrVenc::limitFollowsTheCalendar_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("limit");
    QTest::newRow("plain") << QDate(2026, 12, 12) << QDate(2027, 3, 12);
    QTest::newRow("end of November") << QDate(2026, 11, 30) << QDate(2027, 2, 28);
    QTest::newRow("leap year") << QDate(2027, 11, 30) << QDate(2028, 2, 29);
}

void TstFrmContrVenc::limitFollowsTheCalendar()
{
    QFETCH(QDate, today);
    QTEST(RenewListStore::limit(today), "limit");
}

void TstFrmContrVenc::screenGrid()
{
    Program p;
    frmContrVenc* l = p.menu();
    QVERIFY(l);
    QCOMPARE(l->windowTitle(), QStringLiteral("Contratos a renovar"));
    GridWidget* g = l->grid();
    QCOMPARE(g->rows(), 17);
    const QStringList titles{"", "Vencto.", "Inquilino", "Endereço", ""};
    const QList<int> widths{1, 1150, 3340, 4202, 1};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(g->text(0, c), titles[c]);
        QCOMPARE(g->colWidthTwips(c), widths[c]);
    }
    QCOMPARE(gridColumn(g, 0), (QStringList{"3", "6", "1"}));
    QCOMPARE(g->colAlignment(3), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(g->currentRow(), 1);

    click(l, "cmdImprimeProprietario");
    const auto log = p.printers.factory.last();
    QVERIFY(log && log->ended());
    QCOMPARE(nonEmpty(log->strings()),
             (QStringList{"CONTRATOS A RENOVAR", ListHeaders::A, "01/10/2026", "Inquilino 3", "Rua 3 30", "15/01/2027",
                          "Inquilino 6", "Rua 6 60", "12/03/2027", "Inquilino 1", "Rua 1 10", kTitulo + "  página 1"}));
    QCOMPARE(log->find(QStringLiteral("CONTRATOS A RENOVAR"))->x, 6000.0);
    QCOMPARE(log->find(QStringLiteral("01/10/2026"))->x, 1800.0);
    QCOMPARE(log->find(QStringLiteral("Inquilino 3"))->x, 4100.0);
    QCOMPARE(log->find(QStringLiteral("Rua 3 30"))->x, 9200.0);
    QCOMPARE(log->orientation(), PagePrinter::kLandscape);
}

void TstFrmContrVenc::gridSizedByActiveLeases()
{
    Program p;
    // 15 more active leases ending far away: 20 active, 3 listed.
    for (int i = 11; i <= 25; ++i)
        addLease(p.t.db, i, QVariant(QMetaType(QMetaType::QDate)), {{QDate(2026, 1, 1), QDate(2030, 1, 1)}});
    frmContrVenc* l = p.menu();
    QCOMPARE(l->grid()->rows(), 21);
    QCOMPARE(gridColumn(l->grid(), 0).size(), 3);
    QVERIFY(l->grid()->text(4, 0).isEmpty());
    click(l, "cmdImprimeProprietario");
    // Printing stops at the first empty row.
    QCOMPARE(nonEmpty(p.printers.factory.last()->strings()).size(), 2 + 9 + 1);
}

// More leases listed than the grid reads in a page, three ending on each
// day, stored with the greatest property code first: the first screenful
// comes from one page, the rest when the list is scrolled to its end and
// printed; leases ending the same day by property code.
void TstFrmContrVenc::longerThanAPage()
{
    Program p(false);
    const int n = 2 * GridModel::kPageRows + 23;
    QStringList codes, ends;
    {
        Transaction tx(p.t.db);
        for (int i = 0; i < n; ++i) {
            const int code = 1000 + (i / 3) * 3 + (2 - i % 3);
            const QDate end = QDate(2026, 10, 1).addDays(i / 3);
            QVERIFY(p.t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                                    {code, QStringLiteral("Inquilino %1").arg(code)})));
            addLease(p.t.db, code, QVariant(QMetaType(QMetaType::QDate)), {{QDate(2026, 1, 1), end}});
        }
        QVERIFY(tx.commit());
    }
    for (int i = 0; i < n; ++i) {
        codes << QString::number(1000 + i);
        ends << QDate(2026, 10, 1).addDays(i / 3).toString(QStringLiteral("dd/MM/yyyy"));
    }
    frmContrVenc* l = p.menu();
    QVERIFY(l);
    QVERIFY(QTest::qWaitForWindowExposed(l));
    GridWidget* g = l->grid();
    // Shown after one page was read, of which the rows drawn became texts;
    // the count then makes every row a row of the list without reading any
    // more of them.
    QTRY_VERIFY(!g->countPending());
    QCOMPARE(g->rowsRead(), GridModel::kTextRows);
    QCOMPARE(g->rows(), n + 1);
    QCOMPARE(g->text(1, 0), codes.first());
    QCOMPARE(g->currentRow(), 1);
    // To the end with the keyboard: the last rows are read and shown.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g->currentRow(), n);
    QCOMPARE(g->text(n, 0), codes.last());
    QCOMPARE(g->text(n, 1), ends.last());
    QCOMPARE(gridColumn(g, 0), codes);
    QCOMPARE(gridColumn(g, 1), ends);
    // Printed whole, in the order shown.
    click(l, "cmdImprimeProprietario");
    QStringList tenants;
    for (const QString& s : p.printers.factory.last()->strings())
        if (s.startsWith(QLatin1String("Inquilino ")))
            tenants << s.mid(10);
    QCOMPARE(tenants, codes);
}

void TstFrmContrVenc::emptyList()
{
    Program p(false);
    frmContrVenc* l = p.menu();
    QCOMPARE(l->grid()->rows(), 17);
    QCOMPARE(l->grid()->colAlignment(3), Qt::Alignment(Qt::AlignCenter));
    click(l, "Command3D2");
    QCOMPARE(g_opened, 0);
    QVERIFY(p.seams.messages.shown.isEmpty());
}

void TstFrmContrVenc::acessaOpensTheLease()
{
    Program p;
    frmContrVenc* l = p.menu();
    l->grid()->setCurrentRow(2);
    closeNextModalFromWithin([](QWidget*) { ctx().gEstado = 5; });
    click(l, "Command3D2");
    QCOMPARE(g_opened, 1);
    QCOMPARE(g_seen.gCdImovel, 6);
    QCOMPARE(g_seen.gSqLocacao, 1);
    QCOMPARE(g_seen.gTpCliente, 2);
    QCOMPARE(g_seen.gCdCliente, 0);
    QVERIFY(g_seen.gDeContrVenc);
    QCOMPARE(ctx().gEstado, 0);
}

void TstFrmContrVenc::rebuildWhileAcessaWaits()
{
    Program p;
    frmContrVenc* l = p.menu();
    QPointer<frmContrVenc> old = l;
    closeNextModalFromWithin([&p](QWidget*) {
        QVERIFY(p.t.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = 3", {QDate(2026, 12, 12)})));
        ctx().gEstado = 8;
        Shell::reopen(QStringLiteral("frmContrVenc"));
    });
    click(l, "Command3D2");
    QVERIFY(old);
    flushEvents();
    flushEvents();
    QVERIFY(!old);
    frmContrVenc* now = Program::list();
    QVERIFY(now);
    QCOMPARE(gridColumn(now->grid(), 0), (QStringList{"6", "1"}));
    QCOMPARE(p.w.mdiArea()->subWindowList().size(), 1);
}

void TstFrmContrVenc::closingClearsFlag()
{
    Program p;
    frmContrVenc* l = p.menu();
    ctx().gDeContrVenc = true;
    click(l, "cmdSair");
    flushEvents();
    QVERIFY(!Program::list());
    QVERIFY(!ctx().gDeContrVenc);
}

QTEST_MAIN(TstFrmContrVenc)
#include "tst_frmcontrvenc.moc"
