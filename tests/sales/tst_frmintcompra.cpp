// The buyer interest screen and the interested-buyers list inside the main
// window: from the client screen and from the list, adding, changing,
// deleting and printing interests, bad input, sorts, the printed list, a
// list longer than a page and a user who may only consult.
// zorva-test: both engines
#include "ScreenHelpers.h"

#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "sales/InteresseStore.h"
#include "sales/frmConsInteressado.h"
#include "sales/frmInt_Compra.h"

#include <QGroupBox>

using namespace zorva;
using namespace salesfx;

namespace {

// Sets the client and the two flags before opening the screen by name. Returns null when the
// opened widget is not an frmInt_Compra.
frmInt_Compra* openFor(int client)
{
    ScreenContext& c = ctx();
    c.gCdCliente = client;
    c.gIntCompra = true;
    c.gDeConsInteressado = false;
    auto* s = qobject_cast<frmInt_Compra*>(Shell::open(QStringLiteral("frmInt_Compra")));
    if (s)
        QTest::qWaitForWindowExposed(s);
    return s;
}

// Returns null when the menu action or the opened list cannot be found.
frmConsInteressado* openList(MainWindow& w)
{
    QAction* a = w.action(QStringLiteral("mnuConsInteressados"));
    if (!a)
        return nullptr;
    a->trigger();
    auto* l = qobject_cast<frmConsInteressado*>(Shell::find(QStringLiteral("frmConsInteressado")));
    if (l)
        QTest::qWaitForWindowExposed(l);
    return l;
}

// The frame's enabled state is what shows whether the interest fields can be edited. It is off for
// a client with no interests until Incluir is clicked.
bool frameOn(QWidget* s) { return child<QGroupBox>(s, "SSFrame1")->isEnabled(); }

} // namespace

// Each slot builds its own Workstation, so each test starts from a freshly seeded database and
// main window.
class TstFrmIntCompra : public QObject {
    Q_OBJECT
private slots:
    // Without this, closing every window when a Workstation ends could end the application before
    // the next test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void fromClientScreenShowsTheBuyersInterests();
    void newInterestForClientWithoutAny();
    void badInputStoresNothing_data();
    void badInputStoresNothing();
    void alterarAfterAChange();
    void excluirAsksFirst();
    void printsTheSheet();
    void listShowsSortsAndPrints();
    void listLongerThanAPage();
    void listOpensOneInterestAndComesBackFresh();
    void consultaOnlyLooks();
    void procurarFromTheInterestScreen();
    void procurarFromTheList();
};

void TstFrmIntCompra::fromClientScreenShowsTheBuyersInterests()
{
    Workstation ws;
    // Cadastro > Clientes > Interessados em Compra, then the buyer's "Imó&veis".
    ws.w->action(QStringLiteral("mnuCadInteressados"))->trigger();
    QWidget* cli = Shell::find(QStringLiteral("frmCliente"));
    QVERIFY(cli);
    QTest::qWaitForWindowExposed(cli);
    click(cli, "cmdNext"); // Bruno Lima
    QCOMPARE(ctx().gCdCliente, int(Bruno));
    QStringList seen;
    // The script must be queued before the click because cmdimovel opens the interest screen
    // modally, and the script runs inside that dialog.
    Shell::pushModalScript([&seen](QWidget* w) {
        auto* s = qobject_cast<frmInt_Compra*>(w);
        QVERIFY(s);
        QCOMPARE(s->recordCount(), 2);
        QVERIFY(frameOn(s));
        QVERIFY(!child(s, "cmdAlterar")->isEnabled());
        seen << text(s, "txtValor") << text(s, "txtLocal") << text(s, "CboFinalidade") << text(s, "txtQtQuartos")
             << text(s, "CboTPImovel");
        click(s, "cmdNext");
        seen << text(s, "txtValor") << text(s, "txtLocal") << text(s, "CboTPImovel")
             << child<QPlainTextEdit>(s, "txtObs")->toPlainText();
        click(s, "cmdNext"); // past the last: nothing changes
        seen << text(s, "txtLocal");
        click(s, "cmdSair");
    });
    click(cli, "cmdimovel");
    // Interest 7 comes first (850.000,00, Trindade, 4 rooms, empty type from NULL), then interest
    // 40. The third cmdNext stays on 40, so "Cen" repeats.
    QCOMPARE(seen, QStringList({"850.000,00", "Trindade", "Comercial", "4", "", "300,00", "Cen", "Kitinete",
                                "Perto do centro ", "Cen"}));
    // Closing the interest screen sets the flag; the client screen clears it when it closes.
    QVERIFY(ctx().gIntCompra);
    click(cli, "cmdSair");
    QVERIFY(!ctx().gIntCompra);
}

void TstFrmIntCompra::newInterestForClientWithoutAny()
{
    Workstation ws;
    frmInt_Compra* s = openFor(Elisa);
    QVERIFY(s);
    QCOMPARE(s->recordCount(), 0);
    QVERIFY(!frameOn(s));
    QCOMPARE(text(s, "txtValor"), QString());
    QCOMPARE(child<QComboBox>(s, "CboTPImovel")->currentIndex(), -1);
    // The first click only starts entry, turning the caption to &Incluir. The second click stores
    // the interest.
    click(s, "cmdIncluir");
    QCOMPARE(caption(s, "cmdIncluir"), QStringLiteral("&Incluir"));
    QVERIFY(frameOn(s));
    QVERIFY(!child(s, "cmdAlterar")->isEnabled());
    QVERIFY(!child(s, "cmdExcluir")->isEnabled());
    type(s, "txtValor", QStringLiteral("300.000,00"));
    type(s, "txtLocal", QStringLiteral("Campeche"));
    type(s, "txtQtQuartos", QStringLiteral("3"));
    choose(s, "CboFinalidade", QStringLiteral("Res"));
    choose(s, "CboTPImovel", QStringLiteral("Casa"));
    QTest::mouseClick(child(s, "cbEscPubl"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(child(s, "txtObs"), QStringLiteral("Quintal grande"));
    click(s, "cmdIncluir");
    // An insert reports the same message as a change, kMsgAlteracaoOk.
    QCOMPARE(ws.messages(), QStringList({InteresseStore::kMsgAlteracaoOk}));
    QCOMPARE(caption(s, "cmdIncluir"), QStringLiteral("&Novo"));
    QCOMPARE(s->recordCount(), 1);
    // The stored numbers are 7, 40 and 41, and the new interest is expected to be 42, one past the
    // highest.
    QCOMPARE(s->currentNumber(), 42);
    const RecordSet r = ws.t.db.query(Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_intcompra = 42"));
    QCOMPARE(r.intValue(QStringLiteral("cd_interessado")), int(Elisa));
    // "300.000,00" is read with a dot for thousands and a comma for decimals, giving 300000.0.
    QCOMPARE(r.doubleValue(QStringLiteral("vl_imovel")), 300000.0);
    QCOMPARE(r.doubleValue(QStringLiteral("qd_quartos")), 3.0);
    QCOMPARE(r.intValue(QStringLiteral("finalidade")), 1);
    QCOMPARE(r.intValue(QStringLiteral("tp_imovel")), child<QComboBox>(s, "CboTPImovel")->currentData().toInt());
    QCOMPARE(r.flag(QStringLiteral("esc_publica")), true);
    // The stored text ends with a space that was not typed.
    QCOMPARE(r.text(QStringLiteral("obs")), QStringLiteral("Quintal grande "));
    QCOMPARE(r.date(QStringLiteral("dt_interesse")), QDate(2026, 12, 12));
}

void TstFrmIntCompra::badInputStoresNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("noUse");
    QTest::addColumn<QString>("message");
    QTest::newRow("três rooms") << "txtQtQuartos" << "três" << false << InteresseStore::kMsgQuartos;
    QTest::newRow("price abc") << "txtValor" << "abc" << false << InteresseStore::kMsgValor;
    QTest::newRow("price -1") << "txtValor" << "-1" << false << InteresseStore::kMsgValor;
    // This row types a valid price but never chooses a use, so the only complaint is
    // kMsgFinalidade.
    QTest::newRow("no use") << "txtValor" << "100,00" << true << InteresseStore::kMsgFinalidade;
}

void TstFrmIntCompra::badInputStoresNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, noUse);
    QFETCH(QString, message);
    Workstation ws;
    frmInt_Compra* s = openFor(Elisa);
    click(s, "cmdIncluir");
    choose(s, "CboTPImovel", QStringLiteral("Casa"));
    if (!noUse)
        choose(s, "CboFinalidade", QStringLiteral("Com"));
    type(s, qPrintable(box), typed);
    click(s, "cmdIncluir");
    QCOMPARE(ws.messages(), QStringList({message}));
    // After a rejected save the screen stays in entry mode and the table still holds only the
    // three seeded rows.
    QVERIFY(s->entering()); // what was typed stays
    QCOMPARE(text(s, qPrintable(box)), typed);
    QCOMPARE(count(ws.t, "INTERESSE_COMPRA"), 3);
}

void TstFrmIntCompra::alterarAfterAChange()
{
    Workstation ws;
    frmInt_Compra* s = openFor(Davi);
    // cmdAlterar stays off until some field changes.
    QVERIFY(!child(s, "cmdAlterar")->isEnabled());
    QCOMPARE(text(s, "txtValor"), QString()); // stored 0
    type(s, "txtValor", QStringLiteral("1.500,00"));
    QVERIFY(child(s, "cmdAlterar")->isEnabled());
    type(s, "txtLocal", QStringLiteral("D'Ávila"));
    click(s, "cmdAlterar");
    QCOMPARE(ws.messages(), QStringList({InteresseStore::kMsgAlteracaoOk}));
    QVERIFY(!child(s, "cmdAlterar")->isEnabled());
    const RecordSet r = ws.t.db.query(Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_intcompra = 41"));
    QCOMPARE(r.doubleValue(QStringLiteral("vl_imovel")), 1500.0);
    QCOMPARE(r.text(QStringLiteral("localidade")), QStringLiteral("D'Ávila"));
    // obs was not touched, so its single stored space is written back unchanged.
    QCOMPARE(r.text(QStringLiteral("obs")), QStringLiteral(" "));
    QCOMPARE(text(s, "txtValor"), QStringLiteral("1.500,00"));
}

void TstFrmIntCompra::excluirAsksFirst()
{
    Workstation ws;
    frmInt_Compra* s = openFor(Bruno);
    type(s, "txtLocal", QStringLiteral("x")); // any change offers deletion
    // Answers are taken from the queue in order. No must leave both of Bruno's interests, then Yes
    // deletes the shown one.
    ws.seams.messages.answers.enqueue(MsgAnswer::No);
    click(s, "cmdExcluir");
    QCOMPARE(ws.messages(), QStringList({InteresseStore::kMsgConfirmaExclusao}));
    QCOMPARE(ws.seams.messages.shown.last().icon, MsgIcon::Question);
    QCOMPARE(count(ws.t, "INTERESSE_COMPRA", Sql("cd_interessado = ?", {Bruno})), 2);
    ws.seams.messages.answers.enqueue(MsgAnswer::Yes);
    click(s, "cmdExcluir");
    QCOMPARE(ws.messages().last(), InteresseStore::kMsgExclusaoOk);
    // Interest 7 was the one shown, so deleting it leaves 40, whose area "Cen" is then displayed.
    QCOMPARE(count(ws.t, "INTERESSE_COMPRA", Sql("cd_intcompra = 7")), 0);
    QCOMPARE(count(ws.t, "INTERESSE_COMPRA"), 2);
    QCOMPARE(s->recordCount(), 1);
    QCOMPARE(text(s, "txtLocal"), QStringLiteral("Cen"));
}

void TstFrmIntCompra::printsTheSheet()
{
    Workstation ws;
    RecordingPrinterFactory printers;
    // The factory is cleared again once printing is done, because the recorder is a local that is
    // destroyed when the test returns.
    seams().printers = &printers;
    frmInt_Compra* s = openFor(Bruno);
    click(s, "cmdNext");
    type(s, "txtLocal", QStringLiteral("Centro")); // as shown, not as stored
    click(s, "cmdImprime");
    seams().printers = nullptr;
    QCOMPARE(printers.created(), 1);
    const QStringList lines = printers.last()->strings();
    QCOMPARE(lines.value(0), InteresseStore::kSheetTitle);
    QCOMPARE(lines.value(1), QStringLiteral("Cliente: Bruno Lima"));
    QCOMPARE(lines.value(2), QStringLiteral("Valor: 300,00"));
    QCOMPARE(lines.value(3), QStringLiteral("Bairro: Centro"));
    QCOMPARE(lines.value(4), QStringLiteral("Finalidade: Residencial"));
    QCOMPARE(lines.value(5), QStringLiteral("Nº quartos: 2"));
    QCOMPARE(lines.value(7), QStringLiteral("Escr. Pública: Sim"));
    QCOMPARE(lines.value(8), QStringLiteral("Observação: Perto do centro "));
}

void TstFrmIntCompra::listShowsSortsAndPrints()
{
    Workstation ws;
    RecordingPrinterFactory printers;
    seams().printers = &printers;
    frmConsInteressado* l = openList(*ws.w);
    QVERIFY(l);
    QCOMPARE(l->windowTitle(), QStringLiteral("Interessados em compra"));
    GridWidget* g = l->grid();
    // The grid has 17 rows although only three interests are stored, so it holds rows beyond the
    // data.
    QCOMPARE(g->rows(), 17);
    QCOMPARE(g->text(0, 1), QStringLiteral("Cliente"));
    QCOMPARE(g->text(0, 8), QStringLiteral("Vl Imovel"));
    QVERIFY(g->isColHidden(0) && g->isColHidden(5) && g->isColHidden(7) && g->isColHidden(9));
    QCOMPARE(g->colWidthTwips(1), 4000);
    QCOMPARE(g->text(1, 1), QStringLiteral("Bruno Lima"));
    QCOMPARE(g->text(3, 6), QStringLiteral("Res / Com"));
    QCOMPARE(g->currentRow(), 1);
    click(l, "Command3D3"); // value ascending
    // Interest 41, valued 0, leads ascending. Interest 7, valued 850000, leads descending.
    QCOMPARE(g->text(1, 9), QStringLiteral("41"));
    click(l, "Command3D3"); // descending
    QCOMPARE(g->text(1, 9), QStringLiteral("7"));
    click(l, "Command3D5"); // district ascending
    QCOMPARE(g->text(1, 2), QStringLiteral("Agronômica"));
    click(l, "cmdImprimeProprietario");
    seams().printers = nullptr;
    QCOMPARE(printers.created(), 1);
    const QStringList lines = printers.last()->strings();
    QCOMPARE(lines.value(0), QStringLiteral("Clientes interessados em compra"));
    QVERIFY(lines.contains(QStringLiteral("Davi Rocha")));
    // Values are printed with a trailing space.
    QVERIFY(lines.contains(QStringLiteral("850.000,00 ")));
    ctx().gVenda = true;
    ctx().gIntCompra = true;
    click(l, "cmdSair");
    // cmdSair clears all three flags, including the two set just before.
    QVERIFY(!ctx().gVenda && !ctx().gIntCompra && !ctx().gDeConsInteressado);
}

// More interests than the grid reads in a page, a quarter of them at each
// of four values: the first screenful comes from one page, a sort asks the
// engine again (ties by number) and reads one page, the rest is read when
// the list is scrolled to its end and printed.
void TstFrmIntCompra::listLongerThanAPage()
{
    Workstation ws;
    RecordingPrinterFactory printers;
    seams().printers = &printers;
    struct Interest {
        double value;
        int number;
        QString name;
    };
    // The three of the register, and 2 x 200 + 20 more.
    QList<Interest> all{{300, 40, "Bruno Lima"}, {0, 41, "Davi Rocha"}, {850000, 7, "Bruno Lima"}};
    {
        // The bulk inserts run in one transaction, and the commit result is checked.
        Transaction tx(ws.t.db);
        for (int i = 0; i < 2 * GridModel::kPageRows + 20; ++i) {
            // i % 4 spreads the values over 0, 1000, 2000 and 3000, so each value is shared by
            // about a quarter of the rows.
            const Interest in{double(i % 4) * 1000, 100 + i, QStringLiteral("Cliente %1").arg(100 + i)};
            QVERIFY(ws.t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {in.number, in.name})));
            QVERIFY(ws.t.db.exec(Sql("INSERT INTO INTERESSE_COMPRA (cd_intcompra, cd_interessado, vl_imovel, localidade)"
                                     " VALUES (?, ?, ?, 'Centro')",
                                     {in.number, in.number, in.value})));
            all << in;
        }
        QVERIFY(tx.commit());
    }
    const int n = int(all.size());
    frmConsInteressado* l = openList(*ws.w);
    QVERIFY(l);
    GridWidget* g = l->grid();
    QTRY_VERIFY(!g->countPending());
    QCOMPARE(g->rowsRead(), GridModel::kTextRows);
    QCOMPARE(l->recordCount(), n);
    QCOMPARE(g->rows(), n + 1);
    // The first order is by number, so 7 comes first and the last inserted number comes last: 100
    // + 2·kPageRows + 19, which is 100 + n − 4 since n = 3 + 2·kPageRows + 20.
    QCOMPARE(g->text(1, 9), QStringLiteral("7"));
    QCOMPARE(g->text(n, 9), QString::number(100 + n - 4));
    click(l, "Command3D3"); // value ascending
    // The test sorts by value, breaking ties by number, to mirror the grid. Interest 41 leads at
    // value 0 because 41 is below every added number.
    std::stable_sort(all.begin(), all.end(), [](const Interest& a, const Interest& b) {
        return a.value != b.value ? a.value < b.value : a.number < b.number;
    });
    // Once drawn, the rows drawn were read and became texts, and the count
    // was kept.
    QTRY_COMPARE(g->rowsRead(), GridModel::kTextRows);
    QVERIFY(!g->countPending());
    QCOMPARE(g->rows(), n + 1);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->text(1, 9), QStringLiteral("41"));
    // To the end with the keyboard, then a click on a row drawn there.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g->currentRow(), n);
    QCOMPARE(g->text(n, 9), QString::number(all.last().number));
    // Model row n − 3 is grid row n − 2 because the grid counts the header as row 0. all is
    // zero-based, so its entry n − 3 is that same interest.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(n - 3, 1)).center());
    QCOMPARE(g->currentRow(), n - 2);
    QCOMPARE(l->currentInterest(), all.at(n - 3).number);
    QStringList numbers, names;
    for (const Interest& in : all) {
        numbers << QString::number(in.number);
        names << in.name;
    }
    QStringList shown;
    // Every row is read after scrolling to the end, so all n numbers must be present in sorted
    // order.
    for (int r = 1; r < g->rows(); ++r)
        shown << g->text(r, 9);
    QCOMPARE(shown, numbers);
    // Printed whole, in the order shown.
    click(l, "cmdImprimeProprietario");
    seams().printers = nullptr;
    QStringList printed;
    // Only lines equal to a client name are kept. Bruno Lima appears twice, matching his two
    // interests.
    for (const QString& s : printers.last()->strings())
        if (names.contains(s))
            printed << s;
    QCOMPARE(printed, names);
}

void TstFrmIntCompra::listOpensOneInterestAndComesBackFresh()
{
    Workstation ws;
    frmConsInteressado* l = openList(*ws.w);
    GridWidget* g = l->grid();
    g->setCurrentRow(2); // interest 40 of Bruno
    int shown = -1;
    // Opened from the list, the screen is in list mode and holds just the chosen interest.
    Shell::pushModalScript([&shown](QWidget* w) {
        auto* s = qobject_cast<frmInt_Compra*>(w);
        QVERIFY(s && s->listMode());
        shown = s->recordCount();
        QCOMPARE(s->currentNumber(), 40);
        type(s, "txtValor", QStringLiteral("320.000,00"));
        click(s, "cmdAlterar");
        click(s, "cmdSair");
    });
    click(l, "Command3D1");
    QCOMPARE(shown, 1);
    QCOMPARE(ctx().gCdCliente, int(Bruno));
    QCOMPARE(ws.t.db.scalar(Sql("SELECT vl_imovel FROM INTERESSE_COMPRA WHERE cd_intcompra = 40")).toDouble(), 320000.0);
    // Pending events are processed so the list can be reopened before it is looked up again.
    test::flushEvents();
    // The list was brought back, queried afresh.
    auto* again = qobject_cast<frmConsInteressado*>(Shell::find(QStringLiteral("frmConsInteressado")));
    QVERIFY(again);
    // Row 2 still holds interest 40, now showing the changed value.
    QCOMPARE(again->grid()->text(2, 8), QStringLiteral("320.000,00 "));
}

void TstFrmIntCompra::consultaOnlyLooks()
{
    // Privilege 1 hides the three editing buttons but keeps printing.
    Workstation ws(1);
    frmInt_Compra* s = openFor(Bruno);
    for (const char* b : {"cmdIncluir", "cmdAlterar", "cmdExcluir"})
        QVERIFY2(child(s, b)->isHidden(), b);
    QVERIFY(child(s, "cmdImprime")->isVisible());
    QCOMPARE(count(ws.t, "INTERESSE_COMPRA"), 3);
}

namespace {
// Reads column 0 from row 1 and stops at the first empty cell. A missing grid gives an empty list.
QStringList listedCodes(QWidget* list)
{
    auto* g = list->findChild<GridWidget*>(QStringLiteral("grdImovel"));
    QStringList out;
    for (int r = 1; g && r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, 0);
    return out;
}
} // namespace

void TstFrmIntCompra::procurarFromTheInterestScreen()
{
    Workstation ws;
    frmInt_Compra* s = openFor(Bruno);
    click(s, "cmdNext"); // area Cen, 2 rooms, type 3, use 1, up to 300,00
    click(s, "cmdProcura");
    QVERIFY(ctx().gVenda && ctx().gIntCompra);
    QWidget* list = Shell::find(QStringLiteral("frmConsImovel"));
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("Imóveis para vender"));
    // Valued 250 it matches; valued 301 it does not.
    QCOMPARE(listedCodes(list), QStringList({QString::number(Cheap)}));
    // The fields as they stand are the criteria: a higher price finds both.
    type(s, "txtValor", QStringLiteral("1.000,00"));
    click(s, "cmdProcura");
    // The property list is looked up again after the second search.
    list = Shell::find(QStringLiteral("frmConsImovel"));
    QCOMPARE(listedCodes(list), QStringList({QString::number(Cheap), QString::number(Dear)}));
}

void TstFrmIntCompra::procurarFromTheList()
{
    Workstation ws;
    frmConsInteressado* l = openList(*ws.w);
    l->grid()->setCurrentRow(3); // Davi: Agronômica, any rooms and price, type 1, use 3
    click(l, "Command3D2");
    QVERIFY(ctx().gDeConsInteressado);
    QWidget* list = Shell::find(QStringLiteral("frmConsImovel"));
    QVERIFY(list);
    // With type and use set, Davi's interest finds no property.
    QCOMPARE(listedCodes(list), QStringList());
    // Only an area: every property for sale whose district contains it.
    QVERIFY(ws.t.db.exec(Sql("UPDATE INTERESSE_COMPRA SET tp_imovel = NULL, finalidade = NULL WHERE cd_intcompra = 41")));
    // The list is closed and reopened so the grid rereads the changed row.
    click(l, "cmdSair");
    test::flushEvents();
    l = openList(*ws.w);
    l->grid()->setCurrentRow(3);
    QCOMPARE(l->grid()->text(3, 2), QStringLiteral("Agronômica"));
    QCOMPARE(l->grid()->text(3, 7), QString());
    click(l, "Command3D2");
    list = Shell::find(QStringLiteral("frmConsImovel"));
    // Only ForSale lies in Agronômica, so it is the one property listed.
    QCOMPARE(listedCodes(list), QStringList({QString::number(ForSale)}));
}

QTEST_MAIN(TstFrmIntCompra)
#include "tst_frmintcompra.moc"
