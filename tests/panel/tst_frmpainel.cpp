// zorva-test: both engines
// The panel inside the main window: opened from the menu, its counters and
// charts on the small register of PanelFixture.h, a click on a counter
// opening its list, the refresh button, the refresh when a payment screen
// closes, a failing block shown in place, the choice of opening it at login,
// and a user who may only consult.
#include "PanelFixture.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "panel/frmPainel.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Members are destroyed in reverse order: the closer first, then the window, then the database and
// the seams.
struct App {
    SeamGuard seams;
    TempDb t;
    std::unique_ptr<MainWindow> main;
    ScreenCloser closer{{"frmPainel", "frmAtraso", "frmVencLoc", "frmPgtoPeriodo", "frmPgtoNaoRepas", "frmContrVenc",
                         "frmConsTemp", "frmConsImovel"}};

    // Privilege 0 gives a user of type 4. Privilege 1 also sets user type 1, which is the user in
    // consultOnlyUserSeesIt.
    explicit App(int privilege = 0)
    {
        seams.clock.day = panelToday();
        main = std::make_unique<MainWindow>(false);
        main->resize(1280, 900);
        main->show();
        ScreenContext& c = ctx();
        c.gCdUsuario = 1;
        c.gTpUsuario = privilege == 1 ? 1 : 4;
        c.gCdPrivilegio = privilege;
        main->setBusinessMenusEnabled(true);
    }

    // Opens the panel from the menu and waits for its first filling.
    frmPainel* openPanel()
    {
        // Returns null when the menu action is missing or disabled, so a user without access shows
        // up as a failing QVERIFY(p).
        QAction* a = main->action(QStringLiteral("mnuConsPainel"));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        auto* p = qobject_cast<frmPainel*>(Shell::find(QStringLiteral("frmPainel")));
        // refreshes() counts completed readings. Waiting for the first one ensures the figures are
        // filled before the test reads them; if none completes within 5 s the result is null.
        if (p && !QTest::qWaitFor([p]() { return p->refreshes() > 0; }, 5000))
            return nullptr;
        return p;
    }
};

QBarSet* barSet(frmPainel* p, const char* chart, int index)
{
    // Each chart sits in a QStackedWidget named after it. The view is found inside that widget,
    // and only its first series is read.
    auto* stack = p->findChild<QStackedWidget*>(QString::fromLatin1(chart));
    auto* view = stack ? stack->findChild<QChartView*>() : nullptr;
    if (!view || view->chart()->series().isEmpty())
        return nullptr;
    auto* bars = qobject_cast<QAbstractBarSeries*>(view->chart()->series().first());
    // Returns null when the stack, the view, a bar series or the requested index is missing.
    return bars && index < bars->count() ? bars->barSets().at(index) : nullptr;
}

QVector<double> values(QBarSet* s)
{
    // A null set gives an empty vector, so a missing chart fails the QCOMPARE with a readable
    // difference instead of crashing.
    QVector<double> out;
    for (int i = 0; s && i < s->count(); ++i)
        out << s->at(i);
    return out;
}

} // namespace

class TstFrmPainel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void showsTheMonth();
    void counterClickOpensItsList();
    void refreshButtonAndClosingPaymentScreen();
    void failingBlockShowsItsErrorInPlace();
    void openAtLoginIsTheUsersChoice();
    void consultOnlyUserSeesIt();
};

void TstFrmPainel::showsTheMonth()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    // Inside the main window.
    QCOMPARE(app.main->mdiArea()->currentSubWindow()->widget(), p);
    QCOMPARE(p->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("Painel de dezembro de 2026"));
    // Due this month and unpaid: 20/12 of lease 11 (2.100) and 27/12 of lease 10 (1.000), 3.100 in
    // all. 10/01/2027 falls next month, and 15/12 of the vacated lease 16 is not counted.
    QCOMPARE(p->figure(QStringLiteral("cntAVencer")), QStringLiteral("2"));
    QCOMPARE(p->detail(QStringLiteral("cntAVencer")), QStringLiteral("R$ 3.100,00"));
    QCOMPARE(p->figure(QStringLiteral("cntAtraso")), QStringLiteral("5"));
    // 1.000 (10/08) + 70 (25/09) + 1.050 (10/11 with IPTU) + 2.100 (20/10) + 2.130 (20/11 with
    // other items) = 6.350.
    QCOMPARE(p->detail(QStringLiteral("cntAtraso")), QStringLiteral("R$ 6.350,00 sem encargos\nmais antigo: 10/08/2026"));
    QCOMPARE(p->figure(QStringLiteral("cntRecebidos")), QStringLiteral("1"));
    QCOMPARE(p->figure(QStringLiteral("cntNaoRepassados")), QStringLiteral("1"));
    QCOMPARE(p->figure(QStringLiteral("cntTerminando")), QStringLiteral("1"));
    // Stays starting 07/12 and 13/12 fall within the week 07/12 to 13/12; those starting 06/12 and
    // 14/12 do not.
    QCOMPARE(p->figure(QStringLiteral("cntTemporada")), QStringLiteral("2"));
    // Properties 12 and 16. Property 13 is not counted because it is inactive.
    QCOMPARE(p->figure(QStringLiteral("cntLivres")), QStringLiteral("2"));
    for (const char* chart : {"chtRecebido", "chtAtraso", "chtOcupacao", "chtComissao"})
        QVERIFY2(p->chartError(QString::fromLatin1(chart)).isEmpty(), chart);
    // Amounts due by month, January to December. For example, November 3.180 = 1.050 + 2.130, and
    // December 4.900 = 1.000 + 1.000 + 2.100 + 800 (lease 16's 15/12).
    QCOMPARE(values(barSet(p, "chtRecebido", 0)),
             (QVector<double>{0, 0, 0, 0, 0, 0, 2000, 3000, 2170, 3100, 3180, 4900}));
    // Amounts received by month of payment: July 2.000, September 2.100, October 1.000, December
    // 1.000.
    QCOMPARE(values(barSet(p, "chtRecebido", 1)), (QVector<double>{0, 0, 0, 0, 0, 0, 2000, 0, 2100, 1000, 0, 1000}));
    // Arrears by age, newest first: 2.130 (20/11), 3.150 (10/11 and 20/10), 70 (25/09), 1.000
    // (10/08).
    QCOMPARE(values(barSet(p, "chtAtraso", 0)), (QVector<double>{2130, 3150, 70, 1000}));
    // Commission in the month of sale: 10% of 300.000 in November. The 2025 sale does not show in
    // this year's bars.
    QCOMPARE(values(barSet(p, "chtComissao", 1)), (QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30000, 0}));
}

void TstFrmPainel::counterClickOpensItsList()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    QPushButton* tile = p->tile(QStringLiteral("cntAtraso"));
    QVERIFY(tile && tile->isVisible());
    // A click where the counter's figure is drawn.
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
    auto* list = Shell::find(QStringLiteral("frmAtraso"));
    QVERIFY(list);
    auto* grid = list->findChild<GridWidget*>();
    QVERIFY(grid);
    int rows = 0;
    // Blank first cells are skipped rather than stopped at, so every filled row is counted.
    for (int r = 1; r < grid->rows(); ++r)
        rows += grid->text(r, 0).isEmpty() ? 0 : 1;
    QCOMPARE(rows, 5); // the counter's count

    QPushButton* livres = p->tile(QStringLiteral("cntLivres"));
    QTest::mouseClick(livres, Qt::LeftButton, Qt::NoModifier, livres->rect().center());
    // The free-properties counter opens the list of properties for rent.
    QVERIFY(Shell::find(QStringLiteral("frmConsImovel")));
}

void TstFrmPainel::refreshButtonAndClosingPaymentScreen()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    QCOMPARE(p->figure(QStringLiteral("cntLivres")), QStringLiteral("2"));

    // A property freed behind the panel's back shows after "Atualizar".
    QVERIFY(app.t.db.exec(Sql("UPDATE IMOVEL SET cd_SitImovel = ? WHERE cd_Imovel = 13", {true})));
    // The panel does not reread on its own: the figure stays at 2 until the user asks.
    QCOMPARE(p->figure(QStringLiteral("cntLivres")), QStringLiteral("2"));
    QPushButton* atualizar = p->findChild<QPushButton*>(QStringLiteral("cmdAtualizar"));
    const int first = p->refreshes();
    QTest::mouseClick(atualizar, Qt::LeftButton);
    // Read in another thread: the button waits for it.
    QVERIFY(!atualizar->isEnabled() || p->refreshes() > first);
    QVERIFY(QTest::qWaitFor([&]() { return p->refreshes() > first; }, 5000));
    QVERIFY(atualizar->isEnabled());
    QCOMPARE(p->figure(QStringLiteral("cntLivres")), QStringLiteral("3"));

    // A payment recorded in the payment screen shows when that screen closes.
    QVERIFY(app.t.db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ?, vl_aluguelInq = 2100"
                              " WHERE cd_Imovel = 11 AND sq_Pagto = 6", {panelToday()})));
    const int before = p->refreshes();
    QWidget payment;
    // Only the object name matters here: closing a widget named frmpagamento makes the panel read
    // again, as the wait below shows.
    payment.setObjectName(QStringLiteral("frmpagamento"));
    payment.show();
    QCoreApplication::processEvents();
    QCOMPARE(p->refreshes(), before); // opening it changes nothing
    payment.close();
    QVERIFY(QTest::qWaitFor([&]() { return p->refreshes() > before; }, 5000));
    // Now 10/12 (1.000) and 20/12 (2.100) count as received, 3.100 in all; only 27/12 is still due
    // this month.
    QCOMPARE(p->figure(QStringLiteral("cntRecebidos")), QStringLiteral("2"));
    QCOMPARE(p->detail(QStringLiteral("cntRecebidos")), QStringLiteral("R$ 3.100,00"));
    QCOMPARE(p->figure(QStringLiteral("cntAVencer")), QStringLiteral("1"));

    // Another screen closing does not read the panel again.
    const int after = p->refreshes();
    QWidget other;
    other.setObjectName(QStringLiteral("frmCliente"));
    other.show();
    other.close();
    // Gives any queued reading time to run before the count is compared.
    QTest::qWait(50);
    QCOMPARE(p->refreshes(), after);
}

void TstFrmPainel::failingBlockShowsItsErrorInPlace()
{
    App app;
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    // Without these two tables, the season counter and the commission chart cannot be read, while
    // the other blocks still fill.
    QVERIFY(app.t.db.exec(Sql("DROP TABLE RES_TEMPORADA")));
    QVERIFY(app.t.db.exec(Sql("DROP TABLE VENDAS")));
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    // A dash replaces the figure, and the detail carries the message.
    QCOMPARE(p->figure(QStringLiteral("cntTemporada")), QStringLiteral("—"));
    QVERIFY(p->detail(QStringLiteral("cntTemporada")).startsWith(QStringLiteral("Não foi possível ler estes números")));
    QVERIFY(p->chartError(QStringLiteral("chtComissao")).contains(QStringLiteral("Não foi possível ler estes números")));
    QVERIFY(p->findChild<QLabel*>(QStringLiteral("chtComissao_erro"))->isVisible());
    // The other blocks still show.
    QCOMPARE(p->figure(QStringLiteral("cntAtraso")), QStringLiteral("5"));
    QVERIFY(p->chartError(QStringLiteral("chtRecebido")).isEmpty());
    QVERIFY(p->chartError(QStringLiteral("chtOcupacao")).isEmpty());
    // No message box stops the user.
    QVERIFY(app.seams.messages.shown.isEmpty());
}

void TstFrmPainel::openAtLoginIsTheUsersChoice()
{
    // No register is loaded; the login choice is checked without any data.
    App app;
    QVERIFY(app.t.ok);
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    auto* box = p->findChild<QCheckBox*>(QStringLiteral("chkAoEntrar"));
    QVERIFY(box && !box->isChecked());
    // Clicks near the left edge, where the check indicator is drawn.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    // The choice is stored per user in the database: user 1 has it and user 2 does not.
    QVERIFY(Panel::openAtLogin(app.t.db, 1));
    QVERIFY(!Panel::openAtLogin(app.t.db, 2));
    // Waits for the panel to close, so the login checks below start with no panel open.
    Shell::close(p);
    QVERIFY(QTest::qWaitFor([]() { return !Shell::find(QStringLiteral("frmPainel")); }, 5000));

    // User 2 logs in: nothing opens; user 1: the panel.
    ctx().gCdUsuario = 2;
    // openPanelAtLogin uses the user set in ctx(); for user 2, nothing has opened after 50 ms.
    openPanelAtLogin();
    QTest::qWait(50);
    QVERIFY(!Shell::find(QStringLiteral("frmPainel")));
    ctx().gCdUsuario = 1;
    openPanelAtLogin();
    QVERIFY(QTest::qWaitFor([]() { return Shell::find(QStringLiteral("frmPainel")) != nullptr; }, 5000));
}

void TstFrmPainel::consultOnlyUserSeesIt()
{
    App app(1);
    QVERIFY(app.t.ok);
    QVERIFY(addPanelRegister(app.t.db));
    frmPainel* p = app.openPanel();
    QVERIFY(p);
    QCOMPARE(p->figure(QStringLiteral("cntAtraso")), QStringLiteral("5"));
    // A user who may only consult still gets the refresh button.
    QVERIFY(p->findChild<QPushButton*>(QStringLiteral("cmdAtualizar"))->isVisible());
}

QTEST_MAIN(TstFrmPainel)
#include "tst_frmpainel.moc"
