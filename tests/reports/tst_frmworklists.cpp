// zorva-test: both engines
// The working-list screens inside the main window, opened from their menu
// entries: the rows, the empty-list messages, the period check, the sorts,
// the printed lists and the payment screen opened on a row.
#include "PaymentStandIn.h"
#include "TestSupport.h"
#include "WorkListFixture.h"

#include "common/Formats.h"
#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "reports/frmAtraso.h"
#include "reports/frmPgtoNaoRepas.h"
#include "reports/frmPgtoPeriodo.h"
#include "reports/frmVencLoc.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QtTest>

#include "common/PrintJob.h"
#include "data/SharedSettings.h"

using namespace zorva;
using namespace zorva::test;

ZORVA_REGISTER_SCREEN(frmpagamento)

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The program started in-process: main window, a logged-in user, printers
// that record.
struct App {
    SeamGuard seams;
    TempDb t;
    RecordingPrinterFactory printers;
    std::unique_ptr<MainWindow> main;
    ScreenCloser closer{{"frmpagamento", "frmVencLoc", "frmAtraso", "frmPgtoPeriodo", "frmPgtoNaoRepas"}};

    // The test day is set on the clock before the window exists, and paymentVisits is cleared
    // because it is a static list that outlives each test.
    explicit App(const QDate& today)
    {
        seams.clock.day = today;
        zorva::seams().printers = &printers;
        paymentVisits().clear();
        main = std::make_unique<MainWindow>(false);
        main->resize(1200, 800);
        main->show();
        ScreenContext& c = ctx();
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        main->setBusinessMenusEnabled(true);
    }
    // Returns null when the action opened no screen by that name or the screen is not a T, which
    // is why each test checks the result.
    template <class T>
    T* menu(const char* action, const char* screen)
    {
        main->action(QString::fromLatin1(action))->trigger();
        return qobject_cast<T*>(Shell::find(QString::fromLatin1(screen)));
    }
};

// A QVERIFY failing here returns only from this helper, so the failure is recorded and the test
// goes on with its next line.
void click(QWidget* w, const char* name)
{
    QPushButton* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Starts at row 1 because row 0 holds the titles, and stops at the first row whose column 0 is
// empty, so the blank rows that pad a short list are left out.
QStringList column(GridWidget* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, col);
    return out;
}

// Confirms the grid accepted the row, so a click that follows acts on the intended row.
void selectRow(GridWidget* g, int row)
{
    g->setCurrentRow(row);
    QCOMPARE(g->currentRow(), row);
}

// Gives an empty list when nothing has been printed yet.
QStringList printed(App& app)
{
    return app.printers.last() ? app.printers.last()->strings() : QStringList();
}

// Two properties with the same owner, client 1: property 1 leased to client 11 with pay day 10 and
// property 2 to client 12 with pay day 20; no ALUGUEL rows, which each test adds itself.
void seedLeaseWithRows(Database& db)
{
    QVERIFY(addClient(db, 1, "Ana Souza"));
    QVERIFY(addClient(db, 11, "Carla Dias"));
    QVERIFY(addClient(db, 12, "Bruno Lima"));
    QVERIFY(addProperty(db, 1, "Rua das Flores", "10", 1));
    QVERIFY(addProperty(db, 2, "Rua B", "20", 1));
    QVERIFY(addLease(db, 1, 1, d(2026, 1, 10), 11, 1));
    QVERIFY(addVersion(db, 1, 1, d(2026, 1, 10), 10));
    QVERIFY(addLease(db, 2, 1, d(2026, 1, 10), 12, 1));
    QVERIFY(addVersion(db, 2, 1, d(2026, 1, 10), 20));
}

} // namespace

class TstFrmWorkLists : public QObject {
    Q_OBJECT

private slots:
    // Keeps the application running while main windows and screens close between tests.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void receivableRowLeavesWhenPaidOnDue();
    void receivablePrints();
    void listJobNamedSignedAndItsFailureTold();
    void arrearsEmptySaysSo();
    void arrearsSortsPrintsAndOpensPaymentScreen();
    void arrearsLongerThanAPageCountedAfterItIsShown();
    void paymentsReceivedTodayPeriodAndPrint();
    void paymentsReceivedNoneToday();
    void notPassedOnOpensPaymentAndReloads();
    void notPassedOnEmpty();
};

void TstFrmWorkLists::receivableRowLeavesWhenPaidOnDue()
{
    App app(d(2026, 4, 10));
    QVERIFY(app.t.ok);
    seedLeaseWithRows(app.t.db);
    auto* w = app.menu<frmVencLoc>("mnuRelAReceber", "frmVencLoc");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Aluguéis a receber"));
    GridWidget* g = w->grid();
    // With no ALUGUEL rows, each lease is listed on its pay day in April: the 10th for property 1,
    // the 20th for property 2.
    QCOMPARE(column(g, 1), (QStringList{"10/04/2026", "20/04/2026"}));
    QCOMPARE(g->rows(), 17);

    // Paid on another day: the row stays.
    Shell::pushModalScript([&app](QWidget* pay) {
        QCOMPARE(ctx().gCdImovel, 2);
        QCOMPARE(ctx().gSqLocacao, 1);
        QCOMPARE(ctx().gTpCliente, 1);
        QCOMPARE(ctx().gCdCliente, 0);
        // Paid on 19/04, a day before the shown due date of 20/04, so the row must stay after the
        // screen closes.
        QVERIFY(addRow(app.t.db, 2, 1, 1, d(2026, 1, 10), d(2026, 4, 20), tenantPaid(d(2026, 4, 19), 900)));
        pay->close();
    });
    selectRow(g, 2);
    click(w, "Command3D1");
    QCOMPARE(paymentVisits().size(), 1);
    QCOMPARE(column(g, 1), (QStringList{"10/04/2026", "20/04/2026"}));
    // Paid on the shown due date: the row goes when the payment screen closes.
    Shell::pushModalScript([&app](QWidget* pay) {
        // The payment date now equals the due date, so the list read again on closing drops
        // property 2's row.
        QVERIFY(run(app.t.db, Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ? WHERE cd_Imovel = 2", {d(2026, 4, 20)})));
        pay->close();
    });
    selectRow(g, 2);
    click(w, "Command3D1");
    QCOMPARE(column(g, 1), QStringList{"10/04/2026"});
    QCOMPARE(column(g, 2), QStringList{"Carla Dias"});
    // An empty row opens nothing.
    selectRow(g, 5);
    click(w, "Command3D1");
    // Still two, one for each earlier click.
    QCOMPARE(paymentVisits().size(), 2);
}

void TstFrmWorkLists::receivablePrints()
{
    App app(d(2026, 4, 10));
    QVERIFY(app.t.ok);
    seedLeaseWithRows(app.t.db);
    auto* w = app.menu<frmVencLoc>("mnuRelAReceber", "frmVencLoc");
    QVERIFY(w);
    click(w, "cmdImprimeProprietario");
    const QStringList texts = printed(app);
    QVERIFY(texts.contains(QStringLiteral("ALUGUÉIS A RECEBER")));
    QVERIFY(texts.contains(QStringLiteral("20/04/2026")));
    QVERIFY(texts.contains(QStringLiteral("Bruno Lima")));
    // The address keeps the trailing blanks addProperty stores: the street and the number, each
    // ending in a blank, joined by one more blank.
    QVERIFY(texts.contains(QStringLiteral("Rua B  20 ")));
    // With no agency name saved, the footer is the default text.
    QVERIFY(texts.contains(footerText(1)));
    click(w, "cmdSair");
    flushEvents();
    // The screen is gone only after pending events run, which is why flushEvents comes first.
    QVERIFY(!Shell::find(QStringLiteral("frmVencLoc")));
}

// The list goes to the queue under its title, its footer carries the
// agency's name once typed, and a printer that fails is told, by name.
void TstFrmWorkLists::listJobNamedSignedAndItsFailureTold()
{
    App app(d(2026, 4, 10));
    QVERIFY(app.t.ok);
    seedLeaseWithRows(app.t.db);
    AgencyData a;
    a.nome = QStringLiteral("Imobiliária Ilha Ltda.");
    QString error;
    // The name is saved before the list opens so the footer can carry it.
    QVERIFY2(a.save(app.t.db, &error), qPrintable(error));
    auto* w = app.menu<frmVencLoc>("mnuRelAReceber", "frmVencLoc");
    QVERIFY(w);
    click(w, "cmdImprimeProprietario");
    QCOMPARE(app.printers.created(), 1);
    QCOMPARE(app.printers.last()->jobName(), QStringLiteral("ALUGUÉIS A RECEBER"));
    const QStringList texts = app.printers.last()->strings();
    // The agency name takes the default footer's place.
    QVERIFY(texts.contains(QStringLiteral("Imobiliária Ilha Ltda.  página 1")));
    QVERIFY(!texts.contains(footerText(1)));
    QVERIFY(app.seams.messages.shown.isEmpty());

    // From here on, print jobs end with this failure on the printer "Laser".
    app.printers.setOutcome(PrintResult::failed(QStringLiteral("Laser"), QStringLiteral("a impressora não está aceitando trabalhos")));
    click(w, "cmdImprimeProprietario");
    // The message names the job by its title and the printer by its name, and ends with the
    // printer's reason.
    QCOMPARE(app.seams.messages.texts(),
             QStringList{QStringLiteral("Não foi possível imprimir \"ALUGUÉIS A RECEBER\".\n\n"
                                        "Impressora \"Laser\": a impressora não está aceitando trabalhos.")});
    QCOMPARE(app.seams.messages.shown.last().icon, MsgIcon::Critical);
}

void TstFrmWorkLists::arrearsEmptySaysSo()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    auto* w = app.menu<frmAtraso>("mnuRelAtraso", "frmAtraso");
    QVERIFY(w);
    // An empty arrears list says so as soon as it opens.
    QCOMPARE(app.seams.messages.texts(), QStringList{"Nenhum contrato possui prestações em atraso"});
    // Only the title row remains when nothing is late.
    QCOMPARE(w->grid()->rows(), 1);
    click(w, "Command3D1");
    QVERIFY(paymentVisits().isEmpty());
    click(w, "cmdImprimeProprietario");
    // Printing an empty list still prints its title.
    QVERIFY(printed(app).contains(QStringLiteral("ALUGUÉIS EM ATRASO")));
}

void TstFrmWorkLists::arrearsLongerThanAPageCountedAfterItIsShown()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    Database& db = app.t.db;
    seedLeaseWithRows(db);
    // More rows than the grid reads in its first page: the count and the
    // total over every row come after the first page is shown.
    const int n = 3 * GridModel::kPageRows + 37;
    // Rows alternate between property 2, for odd i, and property 1, for even i; row i falls due i
    // days before 11/12/2026, so i = 1 is due on 10/12 and every row is late on 12/12.
    for (int i = 1; i <= n; ++i)
        QVERIFY(addRow(db, 1 + i % 2, 1, i, d(2026, 1, 10), d(2026, 12, 11).addDays(-i)));
    AtrasoStore all;
    // Loaded straight from the store, these give the count and total the screen must show once it
    // has read every row.
    QVERIFY(all.load(db, d(2026, 12, 12)));
    QCOMPARE(all.count(), n);
    const QString total = formatNumber(all.total(), QStringLiteral("##,##0.00 "));
    auto* w = app.menu<frmAtraso>("mnuRelAtraso", "frmAtraso");
    QVERIFY(w);
    GridWidget* g = w->grid();
    // Waits while the screen reads the rest of the list after its first page is shown.
    QTRY_COMPARE(g->rows(), n + 1);
    QVERIFY(!g->countPending());
    QCOMPARE(w->count(), n);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), total);
    QVERIFY(app.seams.messages.shown.isEmpty());
    QCOMPARE(g->currentRow(), 1);
    // The last page first (read from the end of the list), then the first.
    QCOMPARE(g->text(n, 1), QStringLiteral("10/12/2026"));
    // The store's last row is checked against the last grid row, so both must be in the same
    // order.
    QCOMPARE(g->text(n, 9), formatNumber(all.due(n - 1).valor, QStringLiteral("#,##0.00")));
    QCOMPARE(g->text(n - 1, 1), QStringLiteral("09/12/2026"));
    QCOMPARE(g->text(1, 1), formatDate(d(2026, 12, 11).addDays(-n)));
    // A sort while the list is whole keeps every row, the newest first.
    click(w, "SSCommand1");
    click(w, "SSCommand1");
    QCOMPARE(g->rows(), n + 1);
    QCOMPARE(g->text(1, 1), QStringLiteral("10/12/2026"));
    QCOMPARE(g->text(n, 1), formatDate(d(2026, 12, 11).addDays(-n)));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), total);
    click(w, "cmdImprimeProprietario");
    const QStringList texts = printed(app);
    QVERIFY(texts.contains(QStringLiteral("ALUGUÉIS EM ATRASO")));
    QVERIFY(texts.contains(QStringLiteral("10/12/2026")));
    QVERIFY(texts.contains(formatDate(d(2026, 12, 11).addDays(-n))));
    // Trimmed because the label ends with a blank that the printed total need not keep.
    QVERIFY(!texts.filter(total.trimmed()).isEmpty());
}

void TstFrmWorkLists::arrearsSortsPrintsAndOpensPaymentScreen()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    Database& db = app.t.db;
    seedLeaseWithRows(db);
    // Of property 1's two rows only the one due 10/11 is late; the one due today is not listed.
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 10), d(2026, 11, 10)));
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 1, 10), d(2026, 12, 12))); // due today: not yet
    QVERIFY(addRow(db, 2, 1, 1, d(2026, 1, 10), d(2026, 10, 20)));
    Pay charge;
    charge.code = 3;
    charge.ownerDate = d(2026, 12, 1);
    charge.owner = 80;
    // Code 3 with only an owner date set: addRow marks it paid, with vl_aluguelInq 0 and
    // vl_aluguelprop 80; the tenant date stays null, so the row is still listed.
    QVERIFY(addRow(db, 2, 1, 2, d(2026, 1, 10), d(2026, 12, 1), charge));
    auto* w = app.menu<frmAtraso>("mnuRelAtraso", "frmAtraso");
    QVERIFY(w);
    QVERIFY(app.seams.messages.shown.isEmpty());
    GridWidget* g = w->grid();
    QCOMPARE(column(g, 1), (QStringList{"20/10/2026", "10/11/2026", "01/12/2026"}));
    QCOMPARE(g->rows(), 4);
    // Days late and what each row owes today (rent 1.000,00, fine 10 %,
    // interest 1 % a month), and their total.
    QCOMPARE(g->text(0, 8), QStringLiteral("Dias"));
    // Days from each due date to 12/12/2026: 20/10 gives 11 + 30 + 12 = 53, 10/11 gives 20 + 12 =
    // 32, 01/12 gives 11.
    QCOMPARE(column(g, 8), (QStringList{"53", "32", "11"}));
    // The figures match 1.000,00 + 100,00 fine + 1.000 × 1 % × days / 30: 53 days adds 17,67 and
    // 32 days adds 10,67; the charge row shows 0,00, and 1.117,67 + 1.110,67 = 2.228,34.
    QCOMPARE(column(g, 9), (QStringList{"1.117,67", "1.110,67", "0,00"}));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), QStringLiteral("2.228,34 "));
    click(w, "SSCommand1");
    click(w, "SSCommand1");
    QCOMPARE(column(g, 1), (QStringList{"01/12/2026", "10/11/2026", "20/10/2026"}));
    click(w, "cmdSortInq");
    // The tenant sort puts client 12's two rows first and keeps them in the newest-first order of
    // the sort before it.
    QCOMPARE(column(g, 2), (QStringList{"Bruno Lima", "Bruno Lima", "Carla Dias"}));
    QCOMPARE(column(g, 1), (QStringList{"01/12/2026", "20/10/2026", "10/11/2026"}));

    click(w, "cmdImprimeProprietario");
    QStringList texts = printed(app);
    QVERIFY(texts.contains(QStringLiteral("ALUGUÉIS EM ATRASO")));
    // Only the three due dates contain "/2026" in the printed strings.
    QCOMPARE(texts.filter(QStringLiteral("/2026")).size(), 3);
    QVERIFY(texts.contains(QStringLiteral("1.117,67")));
    QVERIFY(texts.contains(QStringLiteral("TOTAL R$ 2.228,34")));

    // The other-charges row opens in the payment screen with its row preselected.
    selectRow(g, 1);
    click(w, "Command3D1");
    QCOMPARE(paymentVisits().size(), 1);
    const ScreenContext seen = paymentVisits().first().context;
    QVERIFY(seen.gDeAtraso);
    QCOMPARE(seen.gCdImovel, 2);
    QCOMPARE(seen.gSqLocacao, 1);
    QCOMPARE(seen.gSqPagto, 2);
    QCOMPARE(seen.gCdPagto, 3);
    QCOMPARE(seen.gTpCliente, 1);
    QCOMPARE(seen.gCdCliente, 0);
    // The tenant pays it; leaving the payment screen reads the list anew.
    QVERIFY(run(db, Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ? WHERE cd_Imovel = 2 AND sq_Pagto = 2",
                        {d(2026, 12, 12)})));
    QPointer<QWidget> old(w);
    click(Shell::find(QStringLiteral("frmpagamento")), "cmdSair");
    flushEvents();
    QVERIFY(!old);
    auto* again = qobject_cast<frmAtraso*>(Shell::find(QStringLiteral("frmAtraso")));
    QVERIFY(again);
    QCOMPARE(column(again->grid(), 1), (QStringList{"20/10/2026", "10/11/2026"}));
    // The flag is already cleared once the list is back, and closing the list leaves it cleared.
    QVERIFY(!ctx().gDeAtraso);
    click(again, "cmdSair");
    flushEvents();
    QVERIFY(!ctx().gDeAtraso);
}

void TstFrmWorkLists::paymentsReceivedTodayPeriodAndPrint()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    Database& db = app.t.db;
    seedLeaseWithRows(db);
    // Paid 12/12 (1.000,00) and 01/12 (250,25, code 3) on property 1; 30/11 (700,00) on property
    // 2.
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 10), d(2026, 12, 10), tenantPaid(d(2026, 12, 12), 1000)));
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 1, 10), d(2026, 12, 1), tenantPaid(d(2026, 12, 1), 250.25, 3)));
    QVERIFY(addRow(db, 2, 1, 1, d(2026, 1, 10), d(2026, 11, 20), tenantPaid(d(2026, 11, 30), 700)));
    auto* w = app.menu<frmPgtoPeriodo>("mnuRelPagtosRecebidos", "frmPgtoPeriodo");
    QVERIFY(w);
    QVERIFY(app.seams.messages.shown.isEmpty());
    auto* dt1 = w->findChild<QLineEdit*>(QStringLiteral("txtDt1"));
    auto* dt2 = w->findChild<QLineEdit*>(QStringLiteral("txtDt2"));
    // Both ends of the period start as today, so only the row paid on 12/12 is shown.
    QCOMPARE(dt1->text(), QStringLiteral("12/12/2026"));
    QCOMPARE(dt2->text(), QStringLiteral("12/12/2026"));
    QCOMPARE(column(w->grid(), 4), QStringList{"1.000,00 "});
    QCOMPARE(w->totalText(), QStringLiteral(" 1.000,00"));

    dt1->setFocus();
    dt1->selectAll();
    QTest::keyClicks(dt1, QStringLiteral("01/12/2026"));
    click(w, "cmdNewQuery");
    QCOMPARE(column(w->grid(), 1), (QStringList{"01/12/2026", "12/12/2026"}));
    // 1.000,00 + 250,25 for the rows paid from 01/12 to 12/12.
    QCOMPARE(w->totalText(), QStringLiteral(" 1.250,25"));
    // optAlug_0 keeps only the 1.000,00 rent row and drops the 250,25 row paid with code 3;
    // optAlug_2 shows both again.
    QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("optAlug_0")), Qt::LeftButton);
    QCOMPARE(column(w->grid(), 2), QStringList{"Carla Dias"});
    QCOMPARE(w->totalText(), QStringLiteral(" 1.000,00"));
    QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("optAlug_2")), Qt::LeftButton);
    QCOMPARE(w->count(), 2);

    // A bad start, then an end before the start: refused, the list stays.
    dt1->setText(QStringLiteral("32/01/2025"));
    click(w, "cmdNewQuery");
    QCOMPARE(app.seams.messages.last(), QStringLiteral("Data Inicial do período inválida"));
    QCOMPARE(w->count(), 2);
    // A start of 13/12 after the end of 12/12 is refused in the same way.
    dt1->setText(QStringLiteral("13/12/2026"));
    click(w, "cmdNewQuery");
    QCOMPARE(app.seams.messages.last(), QStringLiteral("Data final do período menor que a inicial, verifique"));
    QCOMPARE(column(w->grid(), 1), (QStringList{"01/12/2026", "12/12/2026"}));
    QCOMPARE(w->totalText(), QStringLiteral(" 1.250,25"));

    dt1->setText(QStringLiteral("30/11/2026"));
    click(w, "cmdNewQuery");
    // From 30/11 the 700,00 row joins: 1.000,00 + 250,25 + 700,00 = 1.950,25.
    QCOMPARE(w->count(), 3);
    click(w, "cmdImprimeProprietario");
    const QStringList texts = printed(app);
    QVERIFY(texts.contains(QStringLiteral("PAGAMENTOS RECEBIDOS")));
    QVERIFY(texts.contains(QStringLiteral("Período de 30/11/2026  a  12/12/2026")));
    QCOMPARE(texts.filter(QStringLiteral("TOTAL R$")), QStringList{QStringLiteral("TOTAL R$  1.950,25")});
    QVERIFY(texts.contains(QStringLiteral("250,25 ")));
}

void TstFrmWorkLists::paymentsReceivedNoneToday()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    auto* w = app.menu<frmPgtoPeriodo>("mnuRelPagtosRecebidos", "frmPgtoPeriodo");
    QVERIFY(w);
    // No payment today, so the empty-list message shows as the screen opens.
    QCOMPARE(app.seams.messages.texts(), QStringList{"Nenhum pagamento recebido no período"});
    QCOMPARE(w->totalText(), QStringLiteral(" 0,00"));
    QCOMPARE(w->count(), 0);
    click(w, "cmdImprimeProprietario");
    QVERIFY(printed(app).contains(QStringLiteral("TOTAL R$  0,00")));
}

void TstFrmWorkLists::notPassedOnOpensPaymentAndReloads()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    Database& db = app.t.db;
    seedLeaseWithRows(db);
    // Each row is paid by the tenant but not yet passed on to the owner, so all three are listed,
    // the latest payment first.
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 10), d(2026, 12, 10), tenantPaid(d(2026, 12, 9), 1000)));
    QVERIFY(addRow(db, 2, 1, 1, d(2026, 1, 10), d(2026, 12, 1), tenantPaid(d(2026, 12, 2), 250.25, 3)));
    QVERIFY(addRow(db, 2, 1, 2, d(2026, 1, 10), d(2026, 11, 20), tenantPaid(d(2026, 11, 30), 700)));
    auto* w = app.menu<frmPgtoNaoRepas>("mnuRelNaoRepassados", "frmPgtoNaoRepas");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Pagamentos não repassados aos proprietários"));
    GridWidget* g = w->grid();
    QCOMPARE(column(g, 1), (QStringList{"09/12/2026", "02/12/2026", "30/11/2026"}));
    QCOMPARE(w->totalText(), QStringLiteral(" 1.950,25"));
    // Command3D1 turns the list to the earliest payment first.
    click(w, "Command3D1");
    QCOMPARE(column(g, 1), (QStringList{"30/11/2026", "02/12/2026", "09/12/2026"}));
    click(w, "cmdSortProp");
    click(w, "cmdSortInq");
    QCOMPARE(column(g, 2), (QStringList{"Bruno Lima", "Bruno Lima", "Carla Dias"}));

    click(w, "cmdImprimeProprietario");
    QStringList texts = printed(app);
    QVERIFY(texts.contains(QStringLiteral("PAGAMENTOS NÃO REPASSADOS")));
    QCOMPARE(texts.filter(QStringLiteral("TOTAL R$")), QStringList{QStringLiteral("TOTAL R$  1.950,25")});

    // The other-charges row, in the "Diversos" list of the payment screen.
    selectRow(g, 2);
    // After the sorts, row 2 is property 2's sq_Pagto 1, the row paid with code 3.
    QCOMPARE(g->text(2, 7), QStringLiteral("3"));
    click(w, "Command3D6");
    QCOMPARE(paymentVisits().size(), 1);
    const ScreenContext seen = paymentVisits().first().context;
    QVERIFY(seen.gDeNaoRepas);
    QVERIFY(!seen.gDeAtraso);
    QCOMPARE(seen.gCdImovel, 2);
    QCOMPARE(seen.gSqLocacao, 1);
    QCOMPARE(seen.gSqPagto, 1);
    QCOMPARE(seen.gCdPagto, 3);
    // Passing the row on to the owner takes it off the list: 1.000,00 + 700,00 = 1.700,00 remain.
    QVERIFY(run(db, Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = ? WHERE cd_Imovel = 2 AND sq_Pagto = 1",
                        {d(2026, 12, 12)})));
    QPointer<QWidget> old(w);
    click(Shell::find(QStringLiteral("frmpagamento")), "cmdSair");
    flushEvents();
    QVERIFY(!old);
    auto* again = qobject_cast<frmPgtoNaoRepas*>(Shell::find(QStringLiteral("frmPgtoNaoRepas")));
    QVERIFY(again);
    QCOMPARE(column(again->grid(), 1), (QStringList{"09/12/2026", "30/11/2026"}));
    QCOMPARE(again->totalText(), QStringLiteral(" 1.700,00"));
    QVERIFY(!ctx().gDeNaoRepas);

    // Opened from elsewhere afterwards, the payment screen brings nothing back.
    ctx().gCdImovel = 1;
    ctx().gSqLocacao = 1;
    QVERIFY(Shell::open(QStringLiteral("frmpagamento")));
    QVERIFY(!paymentVisits().last().context.gDeNaoRepas);
    QPointer<QWidget> list(again);
    click(Shell::find(QStringLiteral("frmpagamento")), "cmdSair");
    flushEvents();
    QVERIFY(list);
    // The same widget is still the screen found by that name, so nothing reopened it.
    QCOMPARE(Shell::find(QStringLiteral("frmPgtoNaoRepas")), list.data());
}

void TstFrmWorkLists::notPassedOnEmpty()
{
    App app(d(2026, 12, 12));
    QVERIFY(app.t.ok);
    auto* w = app.menu<frmPgtoNaoRepas>("mnuRelNaoRepassados", "frmPgtoNaoRepas");
    QVERIFY(w);
    QVERIFY(app.seams.messages.shown.isEmpty());
    // With no rows the total shows a single blank rather than 0,00.
    QCOMPARE(w->totalText(), QStringLiteral(" "));
    // The empty grid keeps its 17 rows.
    QCOMPARE(w->grid()->rows(), 17);
    click(w, "Command3D6");
    QVERIFY(paymentVisits().isEmpty());
    click(w, "cmdImprimeProprietario");
    // The printed total line ends in blanks where a figure would go.
    QVERIFY(printed(app).contains(QStringLiteral("TOTAL R$  ")));
}

QTEST_MAIN(TstFrmWorkLists)
#include "tst_frmworklists.moc"
