// zorva-test: both engines
// The payment screen inside the main window, driven through its controls:
// opening on a lease, tenant payments with and without the bonus, passing
// them on, the checks in order with their focus moves, other-charges rows,
// deletion, preselection from the lists, rights, another workstation's
// change, failed writes, receipts and owner statements.
#include "PagamentoFixture.h"
#include "TestSupport.h"

#include "common/PrintJob.h"
#include "data/SharedSettings.h"

#include "common/Extenso.h"
#include "common/Formats.h"
#include "common/ReportEngine.h"
#include "data/SharedSettings.h"
#include "payments/PagamentoStore.h"
#include "payments/frmpagamento.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Holds what one screen test needs: a temporary database seeded with the payment rows, the main
// window shown and active, and the screen once open() has run. Members are destroyed in reverse
// order, so the window goes before the database that the screen context points at.
struct Fixture {
    SeamGuard seams;
    TempDb t;
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmpagamento")}};
    frmpagamento* s = nullptr;
    bool ok = false;
    Fixture()
    {
        // ok stays false when the database or the seed fails, and every test checks it before
        // anything else.
        if (!t.ok || !seedPagamentos(t.db))
            return;
        // The screen reads the database, user code and privilege from the shared context. User 1
        // is the code later stored on a waiver. Privilege 0 keeps the edit buttons, which
        // privilege 1 hides in consultaOnlyLooks.
        ScreenContext& c = ctx();
        c.gBase = &t.db;
        c.gCdUsuario = 1;
        c.gCdPrivilegio = 0;
        w.setBusinessMenusEnabled(true);
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        // Focus checks need an active window; ok is false if it never becomes active.
        ok = QTest::qWaitForWindowActive(&w);
    }
    // As the leased-properties list and the other lists open the screen.
    frmpagamento* open(int imovel = 2, int loc = 1)
    {
        // Property and lease go into the context before the screen opens, because the screen reads
        // them while loading. The client code is cleared so the test can see the screen fill in
        // the owner's code.
        ScreenContext& c = ctx();
        c.gCdImovel = imovel;
        c.gSqLocacao = loc;
        c.gCdCliente = 0;
        c.gTpCliente = 1;
        // Null if the shell opened no screen of this type. flushEvents lets the screen finish
        // loading before the test looks at it.
        s = qobject_cast<frmpagamento*>(Shell::open(QStringLiteral("frmpagamento")));
        flushEvents();
        return s;
    }
    template <class T = QWidget>
    T* get(const char* name)
    {
        // Looks the control up by object name among all the screen's descendants. A name that
        // matches nothing logs a warning and gives null.
        T* c = s->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }
    QString text(const char* name)
    {
        // Tries labels first, then line edits, so one helper reads either kind of box.
        if (auto* l = s->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
        return get<QLineEdit>(name)->text();
    }
    void type(const char* name, const QString& value)
    {
        // Focuses the box, selects all, then sends key clicks. Typing thus replaces the whole text
        // and passes through the box's key filter and focus handlers.
        QLineEdit* b = get<QLineEdit>(name);
        b->setFocus(Qt::MouseFocusReason);
        flushEvents();
        b->selectAll();
        QTest::keyClicks(b, value);
    }
    // Text that arrives without the key filter (pasted).
    void paste(const char* name, const QString& value) { get<QLineEdit>(name)->setText(value); }
    // Fails the test if the button is hidden or disabled. Otherwise clicks 4 pixels in from the
    // left edge at mid height and lets the resulting events run.
    void click(const char* name)
    {
        QAbstractButton* b = get<QAbstractButton>(name);
        QVERIFY2(b->isVisible() && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        flushEvents();
    }
    // Clicks the centre of the row's rectangle in the list's viewport, so selection takes the same
    // path as a mouse click.
    void clickEntry(int row)
    {
        QListWidget* l = get<QListWidget>("pagos");
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        flushEvents();
    }
    // -1 when no row is current, as on a lease with no instalments.
    int selected() { return get<QListWidget>("pagos")->currentRow(); }
    QStringList entries()
    {
        QStringList out;
        QListWidget* l = get<QListWidget>("pagos");
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    bool shown(const char* name) { return !get(name)->isHidden(); }
    bool enabled(const char* name) { return get(name)->isEnabled(); }
    // The column name goes into the text; property and instalment are bound. The lease number is
    // always 1.
    QVariant col(int sq, const char* column, int imovel = 2)
    {
        return t.db.scalar(Sql(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = 1 AND sq_Pagto = ?")
                                   .arg(QString::fromLatin1(column)),
                               {imovel, sq}));
    }
    Money money(int sq, const char* column) { return Money::fromVariant(col(sq, column)); }
    // Every column of every row, to prove that nothing was written.
    QStringList snapshot()
    {
        // Builds one '|'-joined string per row from every column of every row, in a fixed order.
        // Equal snapshots before and after an action show that ALUGUEL was not written.
        QStringList out;
        RecordSet rs = t.db.query(Sql("SELECT * FROM ALUGUEL ORDER BY cd_Imovel, sq_Locacao, sq_Pagto"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Captures the documents the report engine would print.
struct Printed {
    QStringList html;
    // Saves the output in place before this object; the destructor puts it back, so capture lasts
    // only for this object's scope.
    ReportOutput saved = reportOutput();
    Printed()
    {
        // Keeps the HTML and returns true, as a print that succeeded.
        reportOutput() = [this](const QString& h, const ReportRequest&) {
            html << h;
            return true;
        };
    }
    ~Printed() { reportOutput() = saved; }
};

} // namespace

class TstFrmPagamento : public QObject {
    Q_OBJECT
private slots:
    // Screens are closed between tests; this keeps the application running when the last window
    // goes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void opensOnThisMonthsInstalment();
    void receiptsCarryTheAgency();
    void printerFailureIsTold();
    void showsStoredPaymentAndOldVersionNeverListed();
    void tenantPaymentThenPassedOn_data();
    void tenantPaymentThenPassedOn();
    void latePaymentFineAndInterest_data();
    void latePaymentFineAndInterest();
    void checksInOrder_data();
    void checksInOrder();
    void periodEndEqualToStartAndShortPeriod();
    void otherChargesNewChangeDelete();
    void gravaNeedsAPaymentDate();
    void cancelaReturnsToRow();
    void excluirOnlyNewestInstalment();
    void leaseWithoutInstalments();
    void preselectionFromLists_data();
    void preselectionFromLists();
    void consultaOnlyLooks();
    void missingLease();
    void anotherWorkstationChangedTheRow();
    void failedWriteReported();
    void messagesKeptShort();
    void tenantReceiptAndOwnerStatement();
    void sairCloses();
};

// Opens property 2, lease 1 on the reference day. Checks the header, the list, the preselected
// instalment and which buttons are present.
void TstFrmPagamento::opensOnThisMonthsInstalment()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    // Maximised inside the main window.
    auto* sub = qobject_cast<QMdiSubWindow*>(f.s->parentWidget());
    QVERIFY(sub && f.w.mdiArea()->subWindowList().contains(sub));
    QVERIFY(sub->isMaximized());
    QCOMPARE(f.text("lblpgtoimovel"), QStringLiteral("Rua Lauro Linhares  970 "));
    QCOMPARE(f.text("lblpgtoprop"), QStringLiteral("Carlos Ramos"));
    QCOMPARE(f.text("lblpgtoinq"), QStringLiteral("Fernanda Lima"));
    QCOMPARE(ctx().gCdCliente, 7);
    // Six entries, instalments 4 to 9 of the version in force. The first version's history and
    // other-charges row 10 are not listed in this mode.
    QCOMPARE(f.entries(), (QStringList{"15/09/2026", "15/10/2026", "15/11/2026", "15/12/2026", "15/01/2027",
                                       "15/02/2027"}));
    // Today is 12/12/2026: December's instalment, unpaid.
    QCOMPARE(f.selected(), 3);
    // Entry 3 is the fourth listed instalment: 4 + 3 = 7.
    QCOMPARE(f.s->currentSqPagto(), 7);
    QVERIFY(f.get<QRadioButton>("optVal_0")->isChecked());
    QCOMPARE(f.text("lblVencimento_0"), QStringLiteral("15/12/2026"));
    // The period starts at the previous due date and ends at this one.
    QCOMPARE(f.text("lblInicioPeriodo"), QStringLiteral("15/11/2026"));
    QCOMPARE(f.text("txtFimPeriodo"), QStringLiteral("15/12/2026"));
    QCOMPARE(f.text("lblAluguel_0"), QStringLiteral("1.000,00 "));
    // 900,00 is the rent less the 10 percent bonus.
    QCOMPARE(f.text("lblBonif_0"), QStringLiteral("900,00 "));
    QCOMPARE(f.text("txtRealPgto_0"), QString());
    // While the instalment is not passed on, the owner side shows this caption and this
    // background. Once passed on, the caption reads "Valor Pago:" and the colour matches the
    // tenant side.
    QCOMPARE(f.text("Label5_1"), QStringLiteral("VL. A PAGAR:"));
    QCOMPARE(f.get<QLabel>("lblValorPago_1")->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    QVERIFY(f.shown("fraAluguel"));
    QVERIFY(!f.shown("cmdNovo"));
    QVERIFY(!f.shown("cmdOk"));
    QCOMPARE(f.get<QPushButton>("cmdAlterar")->text(), QStringLiteral("&Alterar"));
    // Only the newest instalment with a recorded period may be deleted.
    QVERIFY(!f.enabled("cmdExcluir"));
    QVERIFY(f.seams.messages.shown.isEmpty());
}

// Shows a stored payment as saved, then the last entry's period cut to the end of the contract.
void TstFrmPagamento::showsStoredPaymentAndOldVersionNeverListed()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    f.clickEntry(0);
    QCOMPARE(f.s->currentSqPagto(), 4);
    // Option 2 matches payment code 2, with the bonus, as stored on instalment 4.
    QVERIFY(f.get<QRadioButton>("optVal_2")->isChecked());
    QCOMPARE(f.text("txtRealPgto_0"), QStringLiteral("14/09/2026"));
    QCOMPARE(f.text("txtRealPgto_1"), QStringLiteral("18/09/2026"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("900,00 "));
    // 810 is the tenant's 900 less a commission of 10 percent, 90.
    QCOMPARE(f.text("lblValorPago_1"), QStringLiteral("810,00 "));
    QCOMPARE(f.text("lbladmin_0"), QStringLiteral("10"));
    QCOMPARE(f.get<QPlainTextEdit>("txtMensagem_0")->toPlainText(), QStringLiteral("Setembro "));
    QCOMPARE(f.text("Label5_1"), QStringLiteral("Valor Pago:"));
    QCOMPARE(f.get<QLabel>("lblValorPago_1")->palette().color(QPalette::Window),
             f.get<QLabel>("lblValorPago_0")->palette().color(QPalette::Window));
    // The last entry runs to the end of the contract: 15/01 to 28/02 is 44 days.
    f.clickEntry(5);
    QCOMPARE(f.text("lblInicioPeriodo"), QStringLiteral("15/01/2027"));
    QCOMPARE(f.text("txtFimPeriodo"), QStringLiteral("28/02/2027"));
    // 1.000 × 44 / 30 = 1.466,666…, shown as 1.466,67. The bonus figure, 900 × 44 / 30, is exactly
    // 1.320.
    QCOMPARE(f.text("lblAluguel_0"), QStringLiteral("1.466,67 "));
    QCOMPARE(f.text("lblBonif_0"), QStringLiteral("1.320,00 "));
    // Showing does not write.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("dt_DataPgtoRealInq IS NOT NULL")), 3);
}

// The charge settings and the split they must give. Commission is 10 percent of the rent plus the
// owner's share of the charges, and the owner total is that sum less the commission. All to the
// owner: 1.105, 110,50 and 994,50. 30 percent to the agency: the owner keeps 70 + 3,50, so 107,35
// and 966,15. All to the agency: 100,00 on the rent alone and 900,00.
void TstFrmPagamento::latePaymentFineAndInterest_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("multaProp");
    QTest::addColumn<QString>("jurosProp");
    QTest::addColumn<QString>("comissao");
    QTest::addColumn<QString>("ownerTotal");
    // Rent 1.000,00, fine 10 %, interest 1 % a month, 15 days: 100,00 + 5,00.
    QTest::newRow("all to the owner") << "proprietario" << "" << "100,00 " << "5,00 " << "110,50 " << "994,50 ";
    QTest::newRow("all to the agency") << "imobiliaria" << "" << "0,00 " << "0,00 " << "100,00 " << "900,00 ";
    QTest::newRow("30 % to the agency") << "percentual" << "30" << "70,00 " << "3,50 " << "107,35 " << "966,15 ";
}

// Instalment 6 is due on Sunday 15/11/2026, a national holiday too: paid on
// Monday 16/11 it is on time; paid on 30/11 it bears the fine and 15 days of
// interest from the original due date, shown apart, added to the tenant's
// total, changed, waived and stored in their own columns.
void TstFrmPagamento::latePaymentFineAndInterest()
{
    QFETCH(QString, destino);
    QFETCH(QString, percentual);
    QFETCH(QString, multaProp);
    QFETCH(QString, jurosProp);
    QFETCH(QString, comissao);
    QFETCH(QString, ownerTotal);
    Fixture f;
    QVERIFY(f.ok);
    // Sets a fine rate of 10 percent on every version of property 2's lease.
    QVERIFY(f.t.db.exec(Sql("UPDATE MOV_LOCACAO SET tx_Atraso = 10 WHERE cd_Imovel = 2")));
    QString why;
    // The split of the charges is read from the shared settings. The percentage is left empty
    // unless the destination is percentual.
    QVERIFY2(SharedSettings::setValues(f.t.db, {{QStringLiteral("encargos.destino"), destino},
                                                {QStringLiteral("encargos.percentual_imobiliaria"), percentual}},
                                       &why),
             qPrintable(why));
    QVERIFY(f.open());
    // Entry 2 is instalment 6.
    f.clickEntry(2);
    QCOMPARE(f.s->currentSqPagto(), 6);
    QVERIFY(!f.shown("fraEncargos"));

    // Paid the day after a Sunday that is also a holiday, so it counts as on time: no charges
    // frame, and the plain 1.000.
    f.type("txtRealPgto_0", QStringLiteral("16/11/2026"));
    f.click("optVal_1");
    QVERIFY(!f.shown("fraEncargos"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("1.000,00 "));

    f.type("txtRealPgto_0", QStringLiteral("30/11/2026"));
    // The option is chosen again after the new date. The frame and figures below are those for a
    // payment 15 days after the due date.
    f.click("optVal_2");
    f.click("optVal_1");
    QVERIFY(f.shown("fraEncargos"));
    // 10 percent of 1.000 is 100. 1 percent a month over 15 days is 1.000 × 0,01 × 15 / 30 = 5.
    QCOMPARE(f.text("txtMulta"), QStringLiteral("100,00"));
    QCOMPARE(f.text("txtJuros"), QStringLiteral("5,00"));
    QCOMPARE(f.text("lblCapJuros"), QStringLiteral("Juros (15 dias)"));
    QCOMPARE(f.text("lblMultaProp"), multaProp);
    QCOMPARE(f.text("lblJurosProp"), jurosProp);
    // 1.000 + 100 + 5 = 1.105, the tenant's total.
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("1.105,00 "));
    QCOMPARE(f.text("lblcomissao"), comissao);
    QCOMPARE(f.text("lblValorPago_1"), ownerTotal);

    // The receipt prints them on their own lines.
    {
        Printed printed;
        // Prints what the screen shows, before cmdAlterar has written anything.
        f.click("cmdImprime_0");
        QCOMPARE(printed.html.size(), 1);
        QVERIFY(printed.html[0].contains(QStringLiteral("Multa por atraso")));
        QVERIFY(printed.html[0].contains(QStringLiteral("Juros (15 dias)")));
        QVERIFY(printed.html[0].contains(QStringLiteral("R$ 100,00")));
        QVERIFY(printed.html[0].contains(QStringLiteral("R$ 5,00")));
    }

    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    QCOMPARE(f.money(6, "vl_Multa"), Money::fromInt(100));
    QCOMPARE(f.money(6, "vl_Juros"), Money::fromInt(5));
    QCOMPARE(formatNumber(f.money(6, "vl_MultaProp"), QStringLiteral("##,##0.00 ")), multaProp);
    QCOMPARE(formatNumber(f.money(6, "vl_JurosProp"), QStringLiteral("##,##0.00 ")), jurosProp);
    // The charges are kept in their own columns, not the other-charges column, though the tenant
    // amount of 1.105 includes them.
    QCOMPARE(f.money(6, "vl_Diversoinq"), Money{});
    QCOMPARE(f.money(6, "vl_aluguelInq"), Money::fromInt(1105));
    QCOMPARE(formatNumber(f.money(6, "vl_Adminprop"), QStringLiteral("##,##0.00 ")), comissao);
    // 0 means no waiver was recorded.
    QCOMPARE(f.col(6, "cd_UsuarioDispensa").toInt(), 0);
    // Shown again as stored.
    QCOMPARE(f.s->currentSqPagto(), 6);
    QVERIFY(f.shown("fraEncargos"));
    QCOMPARE(f.text("txtMulta"), QStringLiteral("100,00"));

    // A changed fine, then a waiver: stored as zero with the user's code.
    f.type("txtMulta", QStringLiteral("50"));
    f.get<QLineEdit>("txtJuros")->setFocus(Qt::TabFocusReason);
    flushEvents();
    // Leaving the fine box applies the new amount: 1.000 + 50 + 5 = 1.055.
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("1.055,00 "));
    // The waiver zeroes both charges and locks the fine box, bringing the total back to the rent.
    f.click("chkDispensa");
    QCOMPARE(f.text("txtMulta"), QStringLiteral("0,00"));
    QCOMPARE(f.text("txtJuros"), QStringLiteral("0,00"));
    QVERIFY(!f.enabled("txtMulta"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("1.000,00 "));
    f.seams.messages.clear();
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    QCOMPARE(f.money(6, "vl_Multa"), Money{});
    QCOMPARE(f.money(6, "vl_Juros"), Money{});
    QCOMPARE(f.money(6, "vl_aluguelInq"), Money::fromInt(1000));
    // The waiving user's code, 1, as set in the fixture's context.
    QCOMPARE(f.col(6, "cd_UsuarioDispensa").toInt(), 1);
    QVERIFY(f.shown("fraEncargos"));
    QVERIFY(f.get<QCheckBox>("chkDispensa")->isChecked());
    // A payment on time stores no charge and no waiver.
    QCOMPARE(f.col(4, "cd_UsuarioDispensa").toInt(), 0);
    QCOMPARE(f.money(4, "vl_Multa"), Money{});
}

// Full rent 1.000, rate 10, plus 50 of IPTU typed for the tenant. Without the bonus the tenant
// pays 1.050, commission is 100 and the owner gets 900; with it, 950, 90 and 810. The IPTU adds to
// the tenant's total but not to the commission or the owner's figure.
void TstFrmPagamento::tenantPaymentThenPassedOn_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("tenantTotal");
    QTest::addColumn<double>("tenant");
    QTest::addColumn<double>("commission");
    QTest::addColumn<double>("owner");
    // Full rent 1.000,00, rate 10, tenant IPTU 50,00.
    QTest::newRow("without the bonus") << "optVal_1" << 1 << "1.050,00 " << 1050.0 << 100.0 << 900.0;
    QTest::newRow("with the bonus") << "optVal_2" << 2 << "950,00 " << 950.0 << 90.0 << 810.0;
}

void TstFrmPagamento::tenantPaymentThenPassedOn()
{
    QFETCH(QString, option);
    QFETCH(int, code);
    QFETCH(QString, tenantTotal);
    QFETCH(double, tenant);
    QFETCH(double, commission);
    QFETCH(double, owner);
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    QCOMPARE(f.s->currentSqPagto(), 7);
    f.type("txtRealPgto_0", QStringLiteral("14/12/2026"));
    // The option name comes from the row; its code is what gets stored on both sides.
    f.click(option.toLatin1().constData());
    f.type("txtIptu_0", QStringLiteral("50"));
    // Leaving the IPTU box formats it and updates the tenant's total.
    f.get<QLineEdit>("txtDiversos_0")->setFocus(Qt::TabFocusReason);
    flushEvents();
    QCOMPARE(f.text("txtIptu_0"), QStringLiteral("50,00"));
    QCOMPARE(f.text("lblValorPago_0"), tenantTotal);
    QCOMPARE(f.text("txtRealPgto_1"), QString()); // owner not paid yet
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), code);
    QCOMPARE(f.col(7, "cd_Pagtoprop").toInt(), code);
    QCOMPARE(f.money(7, "vl_aluguelInq"), Money::fromDouble(tenant));
    // Not passed on: the owner side holds the tenant total until then.
    QCOMPARE(f.money(7, "vl_aluguelprop"), Money::fromDouble(tenant));
    // No owner date yet, so the instalment is not passed on.
    QVERIFY(f.col(7, "dt_DataPgtoRealProp").isNull());
    QCOMPARE(f.money(7, "vl_Adminprop"), Money::fromDouble(commission));
    QCOMPARE(f.money(7, "vl_Admininq"), Money::fromDouble(commission));
    QCOMPARE(f.col(7, "tx_Comissao").toDouble(), 10.0);
    QCOMPARE(f.money(7, "vl_Iptuinq"), Money::fromInt(50));
    // An empty message is stored as a single space.
    QCOMPARE(f.col(7, "de_Mensageminq").toString(), QStringLiteral(" "));
    // The same entry is shown again with what was saved.
    QCOMPARE(f.selected(), 3);
    QCOMPARE(f.text("txtRealPgto_0"), QStringLiteral("14/12/2026"));
    QCOMPARE(f.text("Label5_1"), QStringLiteral("VL. A PAGAR:"));

    // Passing it on to the owner.
    f.seams.messages.clear();
    // An owner date and a save pass the instalment on. The owner figure drops from the tenant
    // total to rent less commission, and the tenant side stays as it was.
    f.type("txtRealPgto_1", QStringLiteral("20/12/2026"));
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    QCOMPARE(f.money(7, "vl_aluguelprop"), Money::fromDouble(owner));
    QCOMPARE(f.money(7, "vl_aluguelInq"), Money::fromDouble(tenant));
    QCOMPARE(f.text("Label5_1"), QStringLiteral("Valor Pago:"));
    QCOMPARE(f.text("lblValorPago_1"), formatNumber(Money::fromDouble(owner), QStringLiteral("##,##0.00 ")));
    // Nothing else was touched.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("dt_DataPgtoRealInq IS NOT NULL")), 4);
}

// Each row sets up the screen and saves. It expects exactly one message, from the first check that
// fails, with focus on the box at fault; an empty focus means focus is not checked. The rows
// follow the order the checks run: tenant date, owner date, period end, then amounts.
void TstFrmPagamento::checksInOrder_data()
{
    QTest::addColumn<QStringList>("setup"); // control=value, pasted; "click:name" clicks
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString dataPgto = QStringLiteral("Data pagamento inválida");
    QTest::newRow("tenant date 31/02") << QStringList{"txtRealPgto_0=31/02/2024", "click:optVal_1"} << dataPgto
                                       << "txtRealPgto_0";
    QTest::newRow("tenant date ontem") << QStringList{"txtRealPgto_0=ontem", "click:optVal_1"} << dataPgto
                                       << "txtRealPgto_0";
    QTest::newRow("tenant date empty") << QStringList{"txtRealPgto_0=", "click:optVal_1"} << dataPgto
                                       << "txtRealPgto_0";
    QTest::newRow("owner date") << QStringList{"txtRealPgto_0=14/12/2026", "txtRealPgto_1=32/12/2026",
                                               "click:optVal_1"}
                                << dataPgto << "txtRealPgto_1";
    // An end box holding no date at all gives its own message and moves no focus, unlike an
    // impossible date as in bad end.
    QTest::newRow("espelho") << QStringList{"txtRealPgto_0=14/12/2026", "txtFimPeriodo=xx"}
                             << "Não é possível gravar ESPELHO" << "";
    QTest::newRow("bad end") << QStringList{"txtRealPgto_0=14/12/2026", "click:optVal_2", "txtFimPeriodo=31/11/2026"}
                             << "Data final do período inválida" << "txtFimPeriodo";
    QTest::newRow("end before start") << QStringList{"txtRealPgto_0=14/12/2026", "click:optVal_2",
                                                     "txtFimPeriodo=14/11/2026"}
                                      << "Data final do período menor que a inicial, verifique" << "txtFimPeriodo";
    const QString valor = QStringLiteral("Valor inválido - use apenas algarismos, vírgula e o sinal de menos");
    QTest::newRow("amount 1.2.3") << QStringList{"txtRealPgto_0=14/12/2026", "click:optVal_2", "txtIptu_0=1.2.3"}
                                  << valor << "txtIptu_0";
    QTest::newRow("amount R$ 10") << QStringList{"txtRealPgto_0=14/12/2026", "click:optVal_2", "txtDiversos_1=R$ 10"}
                                  << valor << "txtDiversos_1";
}

// Setup steps paste their text, so it skips the key filter, and a "click:" step clicks instead.
// The save must show only the expected message, move focus as given and leave ALUGUEL unchanged.
void TstFrmPagamento::checksInOrder()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    const QStringList before = f.snapshot();
    for (const QString& step : setup) {
        if (step.startsWith(QLatin1String("click:"))) {
            f.click(step.mid(6).toLatin1().constData());
        } else {
            // Splits at the first '=' only, so "txtRealPgto_0=" pastes an empty text.
            const int eq = int(step.indexOf(QLatin1Char('=')));
            f.paste(step.left(eq).toLatin1().constData(), step.mid(eq + 1));
        }
    }
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{message});
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget(), f.get(focus.toLatin1().constData()));
    QCOMPARE(f.snapshot(), before);
}

void TstFrmPagamento::periodEndEqualToStartAndShortPeriod()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    f.click("optVal_1");
    // Leaving the end box sets the rents for the period: 15 days of 1.000,00.
    f.type("txtFimPeriodo", QStringLiteral("30/11/2026"));
    f.get<QLineEdit>("txtRealPgto_1")->setFocus(Qt::TabFocusReason);
    flushEvents();
    // 15 days of 1.000 over 30 is 500. The bonus figure is 450, and the commission is 10 percent
    // of 500, 50.
    QCOMPARE(f.text("lblAluguel_0"), QStringLiteral("500,00 "));
    QCOMPARE(f.text("lblBonif_0"), QStringLiteral("450,00 "));
    // Leaving the end box moves focus on to the IPTU box, although the test sent it to the owner
    // date.
    QCOMPARE(QApplication::focusWidget(), f.get("txtIptu_0"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("500,00 "));
    QCOMPARE(f.text("lblcomissao"), QStringLiteral("50,00 "));
    // An end equal to the start is accepted.
    f.type("txtFimPeriodo", QStringLiteral("15/11/2026"));
    f.paste("txtRealPgto_0", QStringLiteral("12/12/2026"));
    f.paste("txtRealPgto_1", QString());
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    // An end equal to the start is zero days, so the stored rent is zero.
    QCOMPARE(f.money(7, "vl_aluguelInq"), Money{});
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 1);
    RecordSet rs = f.t.db.query(Sql("SELECT dt_InicioPeriodo, dt_FimPeriodo FROM ALUGUEL WHERE cd_Imovel = 2 AND sq_Pagto = 7"));
    rs.moveFirst();
    QCOMPARE(rs.date(QStringLiteral("dt_InicioPeriodo")), D(15, 11, 2026));
    QCOMPARE(rs.date(QStringLiteral("dt_FimPeriodo")), D(15, 11, 2026));
}

void TstFrmPagamento::otherChargesNewChangeDelete()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    // The other-charges option is mode 1: only other-charges rows are listed, without the rent
    // frame or commission.
    f.click("optAlug_1");
    QCOMPARE(f.s->mode(), 1);
    QCOMPARE(f.entries(), QStringList{"20/11/2026"});
    QCOMPARE(f.selected(), 0);
    QVERIFY(!f.shown("fraAluguel"));
    QVERIFY(!f.shown("lblcomissao"));
    QVERIFY(f.shown("cmdNovo"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("120,00 "));

    // A new row.
    f.click("cmdNovo");
    QVERIFY(f.shown("cmdOk"));
    QVERIFY(!f.shown("cmdNovo"));
    QCOMPARE(f.get<QPushButton>("cmdAlterar")->text(), QStringLiteral("&Cancelar"));
    QVERIFY(!f.enabled("cmdSair"));
    QVERIFY(!f.enabled("cmdExcluir"));
    // A new row starts dated today on the tenant side and undated on the owner side.
    QCOMPARE(f.text("txtRealPgto_0"), QStringLiteral("12/12/2026"));
    QCOMPARE(f.text("txtRealPgto_1"), QString());
    f.type("txtDiversos_0", QStringLiteral("200"));
    // A negative amount is accepted on the owner side.
    f.type("txtDiversos_1", QStringLiteral("-50,00"));
    f.get<QLineEdit>("txtRealPgto_0")->setFocus(Qt::TabFocusReason);
    flushEvents();
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("200,00 "));
    QCOMPARE(f.text("lblValorPago_1"), QStringLiteral("-50,00 "));
    f.get<QPlainTextEdit>("txtMensagem_0")->insertPlainText(QStringLiteral("Taxa de condomínio"));
    f.click("cmdOk");
    QCOMPARE(f.seams.messages.texts(), QStringList{"inclusão ok"});
    // Numbered after every row of the lease, the old version's included.
    QCOMPARE(f.col(11, "cd_Pagtoinq").toInt(), 3);
    QCOMPARE(f.col(11, "cd_Pagtoprop").toInt(), 3);
    QCOMPARE(f.money(11, "vl_aluguelInq"), Money::fromInt(200));
    QCOMPARE(f.money(11, "vl_aluguelprop"), Money::fromInt(-50));
    QCOMPARE(f.money(11, "vl_Diversoprop"), Money::fromInt(-50));
    // The stored message gets a trailing space.
    QCOMPARE(f.col(11, "de_Mensageminq").toString(), QStringLiteral("Taxa de condomínio "));
    QVERIFY(f.col(11, "dt_DataPgtoRealProp").isNull());
    QCOMPARE(f.entries(), (QStringList{"20/11/2026", "12/12/2026"}));
    // After an insert, the list is reloaded in date order and the first entry is current again.
    QCOMPARE(f.selected(), 0);
    QVERIFY(f.shown("cmdNovo"));
    QVERIFY(f.enabled("cmdSair"));

    // Passing the new row on.
    f.seams.messages.clear();
    f.clickEntry(1);
    QCOMPARE(f.s->currentSqPagto(), 11);
    f.type("txtRealPgto_1", QStringLiteral("13/12/2026"));
    f.type("txtDiversos_1", QStringLiteral("150"));
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"alteração ok"});
    QCOMPARE(f.money(11, "vl_Diversoprop"), Money::fromInt(150));
    // The owner amount follows the new other-charges figure.
    QCOMPARE(f.money(11, "vl_aluguelprop"), Money::fromInt(150));
    QCOMPARE(f.col(11, "cd_Pagtoinq").toInt(), 3);
    QCOMPARE(f.selected(), 1);

    // Deleting: "No" keeps it, "Yes" removes it without a message.
    f.seams.messages.clear();
    // The message seam answers from a queue. The first answer is No, and nothing is deleted.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    f.click("cmdExcluir");
    QCOMPARE(f.seams.messages.shown.size(), 1);
    QCOMPARE(f.seams.messages.shown[0].text, QStringLiteral("Confirma exclusão ?"));
    QCOMPARE(f.seams.messages.shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(f.seams.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("sq_Pagto = 11")), 1);
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    f.click("cmdExcluir");
    // Both shown messages are confirmations; a deletion that goes through adds no message of its
    // own.
    QCOMPARE(f.seams.messages.shown.size(), 2);
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("sq_Pagto = 11")), 0);
    QCOMPARE(f.entries(), QStringList{"20/11/2026"});
    QVERIFY(f.get<QRadioButton>("optAlug_1")->isChecked());
}

// A new other-charges row needs at least one valid date.
void TstFrmPagamento::gravaNeedsAPaymentDate()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    f.click("optAlug_1");
    f.click("cmdNovo");
    const QStringList before = f.snapshot();
    f.paste("txtRealPgto_0", QString());
    f.paste("txtRealPgto_1", QString());
    f.click("cmdOk");
    QCOMPARE(f.seams.messages.texts(), QStringList{"Data pagamento inválida"});
    QCOMPARE(QApplication::focusWidget(), f.get("txtRealPgto_0"));
    // An impossible tenant date is not taken as empty.
    f.seams.messages.clear();
    // A tenant date that cannot exist is rejected even with a valid owner date, rather than being
    // read as empty.
    f.paste("txtRealPgto_0", QStringLiteral("31/02/2024"));
    f.paste("txtRealPgto_1", QStringLiteral("11/12/2026"));
    f.click("cmdOk");
    QCOMPARE(f.seams.messages.texts(), QStringList{"Data pagamento inválida"});
    QCOMPARE(f.snapshot(), before);
    // The owner's date alone dates the row.
    f.seams.messages.clear();
    f.paste("txtRealPgto_0", QString());
    f.click("cmdOk");
    QCOMPARE(f.seams.messages.texts(), QStringList{"inclusão ok"});
    RecordSet rs = f.t.db.query(Sql("SELECT dt_Vencimento, dt_DataPgtoRealInq FROM ALUGUEL WHERE cd_Imovel = 2 AND sq_Pagto = 11"));
    rs.moveFirst();
    // With no tenant date, the owner's date becomes the row's due date.
    QCOMPARE(rs.date(QStringLiteral("dt_Vencimento")), D(11, 12, 2026));
    QVERIFY(rs.isNull(QStringLiteral("dt_DataPgtoRealInq")));
}

// Cancelling a new row restores the buttons and the row shown before, and writes nothing: the ten
// seeded rows remain.
void TstFrmPagamento::cancelaReturnsToRow()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    f.click("optAlug_1");
    f.click("cmdNovo");
    f.type("txtDiversos_0", QStringLiteral("77"));
    f.click("cmdAlterar"); // "&Cancelar"
    QCOMPARE(f.get<QPushButton>("cmdAlterar")->text(), QStringLiteral("&Alterar"));
    QVERIFY(f.shown("cmdNovo"));
    QVERIFY(!f.shown("cmdOk"));
    QVERIFY(f.enabled("cmdSair"));
    QCOMPARE(f.text("lblValorPago_0"), QStringLiteral("120,00 "));
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL")), 10);
}

// Only the newest instalment with a recorded period can be deleted, and deleting removes its whole
// row.
void TstFrmPagamento::excluirOnlyNewestInstalment()
{
    Fixture f;
    QVERIFY(f.ok);
    // The newest instalment paid, with its period recorded.
    QVERIFY(f.t.db.exec(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 1, cd_Pagtoprop = 1, dt_DataPgtoRealInq = ?, "
                            "dt_InicioPeriodo = ?, dt_FimPeriodo = ?, vl_aluguelInq = 1466.67 "
                            "WHERE cd_Imovel = 2 AND sq_Pagto = 9",
                            {D(10, 12, 2026), D(15, 1, 2027), D(28, 2, 2027)})));
    QVERIFY(f.open());
    // The last recorded period ends with the contract; the next one would end a month later.
    QCOMPARE(f.s->lastPeriodEnd(), D(28, 2, 2027));
    QCOMPARE(f.s->nextPeriodEnd(), D(28, 3, 2027));
    // Entry 4, instalment 8, has no recorded period and cannot be deleted; entry 5, instalment 9,
    // can.
    f.clickEntry(4);
    QVERIFY(!f.enabled("cmdExcluir"));
    f.clickEntry(5);
    QVERIFY(f.enabled("cmdExcluir"));
    f.click("cmdExcluir");
    QCOMPARE(f.seams.messages.texts(), QStringList{"Confirma exclusão ?"});
    // The instalment itself is gone, not only its payment.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("cd_Imovel = 2 AND sq_Pagto = 9")), 0);
    // After the deletion the screen switches to other charges, so only row 10 is listed.
    QCOMPARE(f.s->mode(), 1);
    QVERIFY(f.get<QRadioButton>("optAlug_1")->isChecked());
    QCOMPARE(f.entries(), QStringList{"20/11/2026"});
}

// Property 3's lease has no rows: nothing is selected, there is no edit or delete and no message.
// Other-charges rows can still be added.
void TstFrmPagamento::leaseWithoutInstalments()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open(3, 1));
    QVERIFY(f.entries().isEmpty());
    QCOMPARE(f.selected(), -1);
    QVERIFY(!f.enabled("cmdAlterar"));
    QVERIFY(!f.enabled("cmdExcluir"));
    QVERIFY(!f.shown("cmdOk") || !f.enabled("cmdOk"));
    QVERIFY(f.enabled("cmdSair"));
    QVERIFY(f.seams.messages.shown.isEmpty());
    // "Diversos" works as usual.
    f.click("optAlug_1");
    QCOMPARE(f.text("txtRealPgto_0"), QStringLiteral("12/12/2026"));
    QVERIFY(f.shown("cmdNovo"));
    QVERIFY(!f.shown("cmdOk"));
    f.click("cmdNovo");
    f.type("txtIptu_0", QStringLiteral("80"));
    f.click("cmdOk");
    QCOMPARE(f.seams.messages.texts(), QStringList{"inclusão ok"});
    QCOMPARE(f.money(1, "vl_aluguelInq"), Money{});
    // The first row of a lease without any gets sq_Pagto 1, with the typed IPTU in the tenant's
    // IPTU column.
    QCOMPARE(Money::fromVariant(f.t.db.scalar(Sql("SELECT vl_Iptuinq FROM ALUGUEL WHERE cd_Imovel = 3 AND sq_Pagto = 1"))),
             Money::fromInt(80));
    QCOMPARE(f.entries(), QStringList{"12/12/2026"});
}

// Sets up the context flags that the arrears and not-passed-on lists set before opening the
// screen, with the instalment and payment code to preselect. Code 3 opens in mode 1. An instalment
// not in the list, such as 2 from the first version, falls back to this month's instalment 7.
void TstFrmPagamento::preselectionFromLists_data()
{
    QTest::addColumn<bool>("atraso");
    QTest::addColumn<int>("sqPagto");
    QTest::addColumn<int>("cdPagto");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expectedSq");
    QTest::newRow("arrears, another month") << true << 6 << 0 << 0 << 6;
    QTest::newRow("not passed on") << false << 5 << 1 << 0 << 5;
    QTest::newRow("not passed on, other charges") << false << 10 << 3 << 1 << 10;
    QTest::newRow("row not in the list") << true << 2 << 0 << 0 << 7;
}

void TstFrmPagamento::preselectionFromLists()
{
    QFETCH(bool, atraso);
    QFETCH(int, sqPagto);
    QFETCH(int, cdPagto);
    QFETCH(int, mode);
    QFETCH(int, expectedSq);
    Fixture f;
    QVERIFY(f.ok);
    ctx().gDeAtraso = atraso;
    ctx().gDeNaoRepas = !atraso;
    ctx().gSqPagto = sqPagto;
    ctx().gCdPagto = cdPagto;
    QVERIFY(f.open());
    QCOMPARE(f.s->mode(), mode);
    QCOMPARE(f.s->currentSqPagto(), expectedSq);
}

// Privilege 1 hides every edit button in both modes but keeps printing, and printing writes
// nothing.
void TstFrmPagamento::consultaOnlyLooks()
{
    Fixture f;
    QVERIFY(f.ok);
    ctx().gCdPrivilegio = 1;
    QVERIFY(f.open());
    const QStringList before = f.snapshot();
    // The edit buttons are checked as hidden, not only disabled.
    for (const char* b : {"cmdAlterar", "cmdExcluir", "cmdNovo", "cmdOk"})
        QVERIFY2(!f.shown(b), b);
    f.click("optAlug_1");
    f.clickEntry(0);
    for (const char* b : {"cmdAlterar", "cmdExcluir", "cmdNovo", "cmdOk"})
        QVERIFY2(!f.shown(b), b);
    // Printing is still there.
    Printed printed;
    f.click("cmdImprime_0");
    QCOMPARE(printed.html.size(), 1);
    QCOMPARE(f.snapshot(), before);
}

// Once the agency has typed its data, the receipt's header and signature
// block carry its name, address and CNPJ; the queue gets the document and
// the client as the job's name.
void TstFrmPagamento::receiptsCarryTheAgency()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    // Captures each document and its job name. The job name is the document's title followed by
    // the client's name.
    QStringList html, jobs;
    const ReportOutput saved = reportOutput();
    reportOutput() = [&](const QString& h, const ReportRequest& r) {
        html << h;
        jobs << r.jobName;
        return true;
    };
    // The scope guard puts the output back even when a failed check returns early from the test.
    const auto restore = qScopeGuard([&] { reportOutput() = saved; });
    // Nothing typed yet: the fixed title, no CNPJ.
    f.click("cmdImprime_0");
    QCOMPARE(html.size(), 1);
    // With no agency data saved, the header falls back to kTitulo.
    QVERIFY(html[0].contains(kTitulo.toHtmlEscaped()));
    QCOMPARE(jobs[0], QStringLiteral("Recibo de Aluguel - Fernanda Lima"));

    AgencyData a;
    a.nome = QStringLiteral("Imobiliária Ilha Ltda.");
    a.endereco = QStringLiteral("Rua Felipe Schmidt, 300");
    a.bairro = QStringLiteral("Centro");
    a.cidade = QStringLiteral("Florianópolis");
    a.uf = QStringLiteral("SC");
    a.cnpj = QStringLiteral("12.345.678/0001-90");
    a.creci = QStringLiteral("J-1234");
    QString error;
    // Once saved, the agency data is read the next time a receipt prints.
    QVERIFY2(a.save(f.t.db, &error), qPrintable(error));
    f.click("cmdImprime_0");
    QCOMPARE(html.size(), 2);
    const QString& r = html[1];
    QVERIFY(!r.contains(kTitulo.toHtmlEscaped()));
    QVERIFY(r.contains(QStringLiteral("Imobiliária Ilha Ltda.</p>")));
    QVERIFY(r.contains(QStringLiteral("Rua Felipe Schmidt, 300 - Centro - Florianópolis/SC")));
    QVERIFY(r.contains(QStringLiteral("CNPJ 12.345.678/0001-90 · CRECI J-1234")));
    QVERIFY(r.contains(QStringLiteral("Imobiliária Ilha Ltda.<br>")));         // who signs
    QVERIFY(r.contains(QStringLiteral("CPF/CNPJ: 12.345.678/0001-90")));       // under the signature
    // The owner's statement is issued by the agency to the owner.
    f.click("cmdImprime_1");
    QCOMPARE(html.size(), 3);
    QVERIFY(html[2].contains(QStringLiteral("Recebi(emos) de <b>Imobiliária Ilha Ltda.</b>")));
    QCOMPARE(jobs[2], QStringLiteral("Demonstrativo de Repasse ao Proprietário - Carlos Ramos"));
}

// A receipt that does not reach the printer is told, naming the printer,
// and the database stays as it was.
void TstFrmPagamento::printerFailureIsTold()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    const QStringList before = f.snapshot();
    const ReportOutput saved = reportOutput();
    // The replacement records a failed print naming the printer and its reason, then returns
    // false.
    reportOutput() = [](const QString&, const ReportRequest&) {
        lastReportPrint() = PrintResult::failed(QStringLiteral("Laser"), QStringLiteral("a impressora não está aceitando trabalhos"));
        return false;
    };
    const auto restore = qScopeGuard([&] { reportOutput() = saved; });
    f.click("cmdImprime_0");
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Não foi possível imprimir o recibo.\n\n"
                                                                  "Impressora \"Laser\": a impressora não está aceitando trabalhos.")});
    QCOMPARE(f.snapshot(), before);
    // Nothing is left in the receipt report table either.
    QCOMPARE(f.t.count(QStringLiteral("RPT_RECIBOINQUILINO")), 0);
}

// Lease 9 of property 2 does not exist: the screen reports a database problem, stays unloaded and
// leaves only Sair enabled.
void TstFrmPagamento::missingLease()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open(2, 9));
    QCOMPARE(f.seams.messages.texts(), QStringList{"Problema na base de dados"});
    QVERIFY(!f.s->loaded());
    QVERIFY(f.entries().isEmpty());
    QVERIFY(f.enabled("cmdSair"));
    QVERIFY(!f.enabled("cmdAlterar"));
}

void TstFrmPagamento::anotherWorkstationChangedTheRow()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    // A second connection to the same database file changes instalment 7 after the screen has
    // loaded it.
    Database other;
    QVERIFY(other.open(f.t.path).ok());
    QVERIFY(other.exec(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 1, vl_aluguelInq = 1000, dt_DataPgtoRealInq = ? "
                           "WHERE cd_Imovel = 2 AND sq_Locacao = 1 AND sq_Pagto = 7",
                           {D(13, 12, 2026)})));
    f.paste("txtRealPgto_0", QStringLiteral("14/12/2026"));
    f.click("optVal_2");
    f.click("cmdAlterar");
    // The save sees that the row changed under it, shows this message and leaves the other
    // connection's values in place.
    QCOMPARE(f.seams.messages.texts(), QStringList{Pagamento::kMsgAlterado});
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 1);
    QCOMPARE(f.money(7, "vl_aluguelInq"), Money::fromInt(1000));
    // The row is shown afresh with the other workstation's payment.
    QCOMPARE(f.s->currentSqPagto(), 7);
    QCOMPARE(f.text("txtRealPgto_0"), QStringLiteral("13/12/2026"));
    QVERIFY(f.get<QRadioButton>("optVal_1")->isChecked());
    other.close();
}

void TstFrmPagamento::failedWriteReported()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    f.paste("txtRealPgto_0", QStringLiteral("14/12/2026"));
    f.click("optVal_1");
    // Renaming the table makes the save's statement fail. The table is renamed back before the row
    // is read.
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ALUGUEL RENAME TO ALUGUEL_FORA")));
    f.click("cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{"Problema na atualização - tente de novo"});
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ALUGUEL_FORA RENAME TO ALUGUEL")));
    QVERIFY(f.col(7, "dt_DataPgtoRealInq").isNull());
    // The failed save left the instalment unpaid.
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 0);
}

void TstFrmPagamento::messagesKeptShort()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    auto* box = f.get<QPlainTextEdit>("txtMensagem_0");
    box->setPlainText(QString(500, QLatin1Char('m')));
    // The box keeps at most 200 characters, even when the text is set directly.
    QCOMPARE(box->toPlainText().size(), 200);
    // Enter is discarded.
    box->setPlainText(QStringLiteral("Pago"));
    box->moveCursor(QTextCursor::End);
    box->setFocus();
    // Return is swallowed, so the message stays on one line.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->toPlainText(), QStringLiteral("Pago"));
    f.paste("txtRealPgto_0", QStringLiteral("14/12/2026"));
    f.click("optVal_2");
    f.click("cmdAlterar");
    // Stored with one trailing space; saving again does not add another.
    QCOMPARE(f.col(7, "de_Mensageminq").toString(), QStringLiteral("Pago "));
    // Saved again unchanged, it does not grow.
    f.click("cmdAlterar");
    QCOMPARE(f.col(7, "de_Mensageminq").toString(), QStringLiteral("Pago "));
}

// Prints an unsaved tenant receipt, an owner statement for an unpaid instalment and an
// other-charges receipt.
void TstFrmPagamento::tenantReceiptAndOwnerStatement()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    Printed printed;
    // Unsaved: a tenant receipt of what the screen shows.
    f.type("txtRealPgto_0", QStringLiteral("14/12/2026"));
    f.click("optVal_2");
    f.type("txtIptu_0", QStringLiteral("50"));
    f.get<QLineEdit>("txtDiversos_0")->setFocus(Qt::TabFocusReason);
    flushEvents();
    QTest::keyClicks(f.get<QPlainTextEdit>("txtMensagem_0"),
                     QStringLiteral("abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi "
                                    "abcdefghi abcdefghi"));
    f.click("cmdImprime_0");
    QCOMPARE(printed.html.size(), 1);
    const QString& r = printed.html[0];
    QVERIFY(r.contains(QStringLiteral("Recibo de Aluguel")));
    // 900 with the bonus plus 50 of IPTU.
    QVERIFY(r.contains(QStringLiteral("R$ 950,00")));
    QVERIFY(r.contains(extensoOrEmpty(Money::fromInt(950)).toHtmlEscaped()));
    QVERIFY(r.contains(QStringLiteral("Fernanda Lima, RG n. 4.321.987, CIC n. 987.654.321-00")));
    QVERIFY(r.contains(QStringLiteral("de 15/11/2026 à 15/12/2026")));
    // The ten words of the message are spread over paragraphs, the last paragraph holding the
    // final two.
    QVERIFY(r.contains(QStringLiteral("abcdefghi abcdefghi abcdefghi abcdefghi</p>")));
    QVERIFY(r.contains(QStringLiteral(">abcdefghi abcdefghi</p>")));
    // Printing an unsaved payment writes neither the receipt table nor the instalment.
    QCOMPARE(f.t.count(QStringLiteral("RPT_RECIBOINQUILINO")), 0);
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("dt_DataPgtoRealInq IS NOT NULL")), 3);

    // An owner statement of an unpaid instalment: what is due with and without the bonus.
    f.clickEntry(4);
    QVERIFY(f.get<QRadioButton>("optVal_0")->isChecked());
    f.click("cmdImprime_1");
    QCOMPARE(printed.html.size(), 2);
    const QString& o = printed.html[1];
    QVERIFY(o.contains(QStringLiteral("Demonstrativo de Repasse ao Proprietário")));
    QVERIFY(o.contains(QStringLiteral("R$ 900,00")));
    QVERIFY(o.contains(QStringLiteral("R$ 810,00")));
    QVERIFY(o.contains(QStringLiteral("Carlos Ramos")));
    QVERIFY(o.contains(QStringLiteral("por Fernanda Lima")));

    // An other-charges receipt always carries the amount in words.
    f.click("optAlug_1");
    f.click("cmdImprime_0");
    QCOMPARE(printed.html.size(), 3);
    QVERIFY(printed.html[2].contains(QStringLiteral("Recibo de Pagamentos Diversos")));
    QVERIFY(printed.html[2].contains(extensoOrEmpty(Money::fromInt(120)).toHtmlEscaped()));
    QVERIFY(printed.html[2].contains(QStringLiteral("Pgtos. diversos:")));
}

void TstFrmPagamento::sairCloses()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.open());
    // QPointer turns null when the screen is destroyed, which proves Sair closed the screen rather
    // than hid it.
    QPointer<frmpagamento> s = f.s;
    f.click("cmdSair");
    flushEvents();
    QVERIFY(!s);
    // Closing resets the shell hint to a single space.
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
}

// Widget tests need a full QApplication.
QTEST_MAIN(TstFrmPagamento)
#include "tst_frmpagamento.moc"
