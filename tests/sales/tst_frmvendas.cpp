// The sale screen inside the main window: selling a property, the checks, the
// running lease, a property sold meanwhile, browsing the recorded sales, the
// contract and a user who may only consult.
// zorva-test: both engines
#include "ScreenHelpers.h"

#include "common/ContractWriter.h"
#include "common/GridWidget.h"
#include "sales/VendaStore.h"
#include "sales/frmVendas.h"

#include <QFile>

using namespace zorva;
using namespace salesfx;

namespace {

// Sets the shared context before Shell::open builds the screen: sale mode on, the property code,
// client 0, client type 1 and state 0. Client 0 is set so that, once the screen is open, finding
// the owner's code in gCdCliente proves the screen wrote it there. The cast yields null when the
// opened widget is not a frmVendas, so callers check the result before using it.
frmVendas* openSale(int imovel)
{
    ScreenContext& c = ctx();
    c.gVenda = true;
    c.gCdImovel = imovel;
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gEstado = 0;
    // Waiting for the window to be exposed lets the following clicks and key presses reach a
    // screen that is actually shown.
    auto* s = qobject_cast<frmVendas*>(Shell::open(QStringLiteral("frmVendas")));
    if (s)
        QTest::qWaitForWindowExposed(s);
    return s;
}

// The user turns to a list: a click opens it, Escape closes it unchanged.
void openAndClose(QComboBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton);
    // The popup opens asynchronously, so QTRY_VERIFY polls until its view is visible; sending
    // Escape any earlier would not reach the list.
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Escape);
}

// Picks the two fields that the checks demand first, the contract template and the buyer. A
// shorter text such as "Bruno" still ends with the full name "Bruno Lima" shown, as the first save
// test confirms.
void fillSale(frmVendas* s, const QString& buyer = QStringLiteral("Bruno"))
{
    choose(s, "cmbTpContrato", QStringLiteral("compvend"));
    choose(s, "cboComprador", buyer);
}

} // namespace

class TstFrmVendas : public QObject {
    Q_OBJECT
private slots:
    // A test that closes its last screen must not quit the application, or the later tests could
    // not open windows.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void opensOnThePropertyForSale();
    void sellsAndSecondGravaCorrects();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void propertyWithoutOwner();
    void runningLeaseAsks();
    void soldMeanwhileByAnotherWorkstation();
    void browsesRecordedSales();
    void contractIsWrittenAndOpened();
    void consultaMayNotSell();
    void sellsFromThePropertiesForSaleList();
};

// The labels come from the property and from its owner Ana. The property's price is copied into
// the editable sale price, and a new sale shows the caption "&Grava".
void TstFrmVendas::opensOnThePropertyForSale()
{
    Workstation ws;
    frmVendas* s = openSale(ForSale);
    QVERIFY(s);
    QCOMPARE(ws.w->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(s->windowTitle(), QStringLiteral("VENDAS"));
    QCOMPARE(text(s, "lblProp"), QStringLiteral("Ana Souza"));
    QCOMPARE(text(s, "lblFoneRes"), QStringLiteral("3222-1111"));
    QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Av. Beira-Mar Norte"));
    QCOMPARE(text(s, "lblCompl"), QStringLiteral("3400 ap 801"));
    QCOMPARE(text(s, "lblBairro"), QStringLiteral("Agronômica"));
    QCOMPARE(text(s, "lblUF"), QStringLiteral("SC"));
    QCOMPARE(text(s, "lblValor"), QStringLiteral("780.000,00"));
    QCOMPARE(text(s, "txtVlVenda"), QStringLiteral("780.000,00"));
    QCOMPARE(text(s, "txtDtVenda"), QStringLiteral("12/12/2026"));
    QCOMPARE(caption(s, "cmdAtualizar"), QStringLiteral("&Grava"));
    // Set to 0 by openSale, so this equality shows that the screen stored the owner as the current
    // client.
    QCOMPARE(ctx().gCdCliente, int(Ana));
    // The clients are read when the user first turns to a list of them:
    // then both lists offer every client, none chosen.
    auto* buyers = child<QComboBox>(s, "cboComprador");
    QCOMPARE(buyers->count(), 0);
    openAndClose(buyers);
    QCOMPARE(buyers->count(), 5);
    QCOMPARE(child<QComboBox>(s, "cboFiador")->count(), 5);
    QCOMPARE(buyers->currentIndex(), -1);
    // The broker list is already filled with 2 entries, while the client lists stay empty until
    // they are opened.
    QCOMPARE(child<QComboBox>(s, "cboCorretor")->count(), 2);
    auto* modelos = child<QComboBox>(s, "cmbTpContrato");
    QVERIFY(modelos->findText(QStringLiteral("compvend.doc")) >= 0);
    // The template is offered but not chosen, which is why every save or print first needs a
    // template picked.
    QCOMPARE(modelos->currentIndex(), -1);
    QVERIFY(ws.messages().isEmpty());
}

// The first save inserts a sale, changes the property's tp_Finalidade from 4 to 1 and adds the
// buyer as an owner. The screen then switches to editing that stored row, so the second save
// updates the row instead of adding another.
void TstFrmVendas::sellsAndSecondGravaCorrects()
{
    Workstation ws;
    frmVendas* s = openSale(ForSale);
    fillSale(s);
    choose(s, "cboCorretor", QStringLiteral("Rita"));
    type(s, "txtVlVenda", QStringLiteral("765.000,00"));
    click(s, "cmdAtualizar");
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgConcluida}));
    QCOMPARE(ws.seams.messages.shown.last().icon, MsgIcon::Information);
    QCOMPARE(count(ws.t, "VENDAS"), 1);
    const RecordSet v = ws.t.db.query(Sql("SELECT * FROM VENDAS"));
    QCOMPARE(v.intValue(QStringLiteral("cd_comprador")), int(Bruno));
    QCOMPARE(v.intValue(QStringLiteral("cd_proprietario")), int(Ana));
    // The broker chosen as "Rita" is stored as code 21, and the guarantor left unchosen is stored
    // as 0.
    QCOMPARE(v.intValue(QStringLiteral("cd_corretor")), 21);
    QCOMPARE(v.intValue(QStringLiteral("cd_fiador")), 0);
    // The typed "765.000,00" uses dots for thousands and a comma for decimals, and it is stored as
    // 765000.
    QCOMPARE(v.money(QStringLiteral("vl_venda")), Money::fromInt(765000));
    QCOMPARE(ws.t.db.scalar(Sql("SELECT tp_Finalidade FROM IMOVEL WHERE cd_Imovel = ?", {ForSale})).toInt(), 1);
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
    // The screen now shows the stored sale; a second save corrects it.
    QVERIFY(s->showingSale());
    QCOMPARE(caption(s, "cmdAtualizar"), QStringLiteral("&Altera"));
    QCOMPARE(text(s, "cboComprador"), QStringLiteral("Bruno Lima"));
    choose(s, "cboFiador", QStringLiteral("carla"));
    click(s, "cmdAtualizar");
    QCOMPARE(count(ws.t, "VENDAS"), 1);
    QCOMPARE(ws.t.db.scalar(Sql("SELECT cd_fiador FROM VENDAS")).toInt(), int(Carla));
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
    // After the update there is still a single VENDAS row. Bruno's owner row is not duplicated,
    // and the guarantor Carla also ends up with an owner row for the property.
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Carla})), 1);
    // One completion message is shown for each save.
    QCOMPARE(ws.messages().size(), 2);
}

// Each row leaves out or spoils one input and names the single message expected and the widget
// that should then hold focus. The column skip is "modelo" for no template; the no-buyer row
// instead gives an empty buyer, so no buyer is chosen.
void TstFrmVendas::checksBeforeSaving_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("buyer");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no template") << "modelo" << "Bruno" << "" << "" << VendaStore::kMsgModelo << "cmbTpContrato";
    QTest::newRow("no buyer") << "buyer" << "" << "" << "" << VendaStore::kMsgComprador << "cboComprador";
    // Ana is the property's owner, so choosing her as buyer is refused.
    QTest::newRow("buyer is the seller") << "" << "Ana" << "" << "" << VendaStore::kMsgMesmoCliente << "cboComprador";
    // June has only 30 days, so this date cannot be parsed.
    QTest::newRow("31/06/2025") << "" << "Bruno" << "31/06/2025" << "" << VendaStore::kMsgData << "txtDtVenda";
    QTest::newRow("price abc") << "" << "Bruno" << "" << "abc" << VendaStore::kMsgValor << "txtVlVenda";
    // A negative price is refused with the same message as text that is not a number.
    QTest::newRow("price -1") << "" << "Bruno" << "" << "-1" << VendaStore::kMsgValor << "txtVlVenda";
}

// Every refused save shows exactly one message, moves focus to the offending field and writes
// nothing. The sale table stays empty, tp_Finalidade stays 4 and Ana remains the owner.
void TstFrmVendas::checksBeforeSaving()
{
    QFETCH(QString, skip);
    QFETCH(QString, buyer);
    QFETCH(QString, date);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Workstation ws;
    frmVendas* s = openSale(ForSale);
    if (skip != QLatin1String("modelo"))
        choose(s, "cmbTpContrato", QStringLiteral("compvend"));
    if (!buyer.isEmpty())
        choose(s, "cboComprador", buyer);
    if (!date.isEmpty())
        type(s, "txtDtVenda", date);
    if (!price.isEmpty())
        type(s, "txtVlVenda", price);
    click(s, "cmdAtualizar");
    QCOMPARE(ws.messages(), QStringList({message}));
    // The focus change can arrive after pending events are processed, so the check waits up to
    // 1000 ms for it.
    QVERIFY(QTest::qWaitFor([&]() { return QApplication::focusWidget() == child(s, qPrintable(focus)); }, 1000));
    QCOMPARE(count(ws.t, "VENDAS"), 0);
    QCOMPARE(ws.t.db.scalar(Sql("SELECT tp_Finalidade FROM IMOVEL WHERE cd_Imovel = ?", {ForSale})).toInt(), 4);
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Ana})), 1);
}

// The missing owner is reported when the screen opens. The address is still shown, but the save
// button is disabled, so no sale can be stored.
void TstFrmVendas::propertyWithoutOwner()
{
    Workstation ws;
    frmVendas* s = openSale(NoOwner);
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgSemProprietario}));
    QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Rua Sem Dono"));
    QCOMPARE(text(s, "lblProp"), QString());
    QVERIFY(!child(s, "cmdAtualizar")->isEnabled());
    QCOMPARE(count(ws.t, "VENDAS"), 0);
}

void TstFrmVendas::runningLeaseAsks()
{
    Workstation ws;
    frmVendas* s = openSale(Leased);
    fillSale(s);
    // The answer has to be queued before the click, because the yes/no question is asked during
    // the save itself.
    ws.seams.messages.answers.enqueue(MsgAnswer::No);
    click(s, "cmdAtualizar");
    // With the answer No, the question built with the name "Davi Rocha" is the only message shown,
    // and nothing is stored.
    QCOMPARE(ws.messages(), QStringList({VendaStore::leaseQuestion(QStringLiteral("Davi Rocha"))}));
    QCOMPARE(ws.seams.messages.shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(count(ws.t, "VENDAS"), 0);
    ws.seams.messages.answers.enqueue(MsgAnswer::Yes);
    click(s, "cmdAtualizar");
    // Only the last message is compared, because the earlier question stays in the message log.
    QCOMPARE(ws.messages().last(), VendaStore::kMsgConcluida);
    QCOMPARE(count(ws.t, "VENDAS"), 1);
    // The lease goes on with the new owner.
    QCOMPARE(count(ws.t, "LOCACAO", Sql("cd_Imovel = ? AND dt_Desocup IS NULL", {Leased})), 1);
}

// The screen is filled first, and then a separate connection stores a sale of the same property to
// Davi. The screen's own save must detect that sale, keep it, leave Bruno out of the owners and
// disable further saving.
void TstFrmVendas::soldMeanwhileByAnotherWorkstation()
{
    Workstation ws;
    frmVendas* s = openSale(ForSale);
    fillSale(s);
    {
        // This connection goes out of scope at the end of the block, before the screen saves.
        Database other;
        QVERIFY(other.open(ws.t.path).ok());
        RecordSet sales = VendaStore::openSales(other);
        VendaStore::Venda v;
        v.cdImovel = ForSale;
        v.seller = Ana;
        v.buyer = Davi;
        v.modelo = QStringLiteral("compvend.doc");
        v.data = QStringLiteral("11/12/2026");
        v.valor = QStringLiteral("700.000,00");
        QCOMPARE(VendaStore::save(other, v, false, sales), VendaStore::SaveResult::Ok);
    }
    click(s, "cmdAtualizar");
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgJaVendido}));
    QCOMPARE(count(ws.t, "VENDAS"), 1);
    QCOMPARE(ws.t.db.scalar(Sql("SELECT cd_comprador FROM VENDAS")).toInt(), int(Davi));
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Cliente = ?", {Bruno})), 0);
    QVERIFY(!child(s, "cmdAtualizar")->isEnabled());
}

// Three sales are stored directly. One sale is to client 6, a second "Bruno Lima", one is on
// Cheap, and one is on property 999. Only the first two take part in browsing.
void TstFrmVendas::browsesRecordedSales()
{
    Workstation ws;
    // Two clients of the same name: the sale names the second one.
    QVERIFY(ws.t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (6, 'Bruno Lima')")));
    const char* ins = "INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, cd_fiador, cd_corretor,"
                      " vl_venda, de_obs) VALUES (?,?,?,?,?,?,?,'')";
    QVERIFY(ws.t.db.exec(Sql(ins, {Rental, QDate(2025, 3, 1), Ana, 6, Carla, 21, 500000})));
    QVERIFY(ws.t.db.exec(Sql(ins, {Cheap, QDate(2025, 8, 1), Elisa, Davi, 0, 0, 250})));
    // A sale of a property that no longer exists is not offered.
    QVERIFY(ws.t.db.exec(Sql(ins, {999, QDate(2025, 9, 1), Elisa, Davi, 0, 0, 1})));
    frmVendas* s = openSale(ForSale);
    // The sale on property 999 is not counted, so 2 of the 3 rows are offered.
    QCOMPARE(s->salesCount(), 2);
    click(s, "cmdFirst");
    QVERIFY(s->showingSale());
    QCOMPARE(caption(s, "cmdAtualizar"), QStringLiteral("&Altera"));
    QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Rua do Aluguel"));
    QCOMPARE(text(s, "txtDtVenda"), QStringLiteral("01/03/2025"));
    QCOMPARE(text(s, "txtVlVenda"), QStringLiteral("500.000,00"));
    QCOMPARE(text(s, "lblProp"), QStringLiteral("Ana Souza"));
    // The stored code 6 is compared instead of the name, because two clients share the name "Bruno
    // Lima".
    QCOMPARE(child<QComboBox>(s, "cboComprador")->currentData().toInt(), 6);
    QCOMPARE(text(s, "cboFiador"), QStringLiteral("carla Dias"));
    // Only the people shown were read; turning to the list reads every
    // client and keeps the buyer shown, not the other of the same name.
    auto* buyers = child<QComboBox>(s, "cboComprador");
    QCOMPARE(buyers->count(), 2);
    openAndClose(buyers);
    // The list now holds the 5 seeded clients plus the inserted client 6, and the shown buyer is
    // still client 6.
    QCOMPARE(buyers->count(), 6);
    QCOMPARE(buyers->currentData().toInt(), 6);
    QCOMPARE(text(s, "cboFiador"), QStringLiteral("carla Dias"));
    QCOMPARE(text(s, "cboCorretor"), QStringLiteral("Rita Corretora"));
    // Browsing moves the context's property to the property of the sale being shown.
    QCOMPARE(ctx().gCdImovel, int(Rental));
    click(s, "cmdNext");
    QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Rua Barata"));
    QCOMPARE(text(s, "lblProp"), QStringLiteral("Elisa Prado"));
    // The second sale stored 0 for both the guarantor and the broker, and 0 shows as no choice.
    QCOMPARE(child<QComboBox>(s, "cboFiador")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(s, "cboCorretor")->currentIndex(), -1);
    QCOMPARE(ctx().gCdCliente, int(Elisa));
    click(s, "cmdNext"); // past the last: stays there
    // Positions count from 0, so position 1 is the second and last sale.
    QCOMPARE(s->salePosition(), 1);
    QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Rua Barata"));
    click(s, "cmdFirst");
    // Saving after browsing writes the same people back.
    choose(s, "cmbTpContrato", QStringLiteral("compvend"));
    type(s, "txtVlVenda", QStringLiteral("510.000,00"));
    click(s, "cmdAtualizar");
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgConcluida}));
    // Still three rows, so the browsed sale was updated and not added again.
    QCOMPARE(count(ws.t, "VENDAS"), 3);
    const RecordSet r = ws.t.db.query(Sql("SELECT * FROM VENDAS WHERE cd_imovel = ?", {Rental}));
    QCOMPARE(r.intValue(QStringLiteral("cd_comprador")), 6);
    QCOMPARE(r.intValue(QStringLiteral("cd_fiador")), int(Carla));
    QCOMPARE(r.money(QStringLiteral("vl_venda")), Money::fromInt(510000));
}

// Printing without a template gives the template message and launches nothing. Once the form is
// filled, printing launches the office program once, writes a merge file, and still stores no
// sale.
void TstFrmVendas::contractIsWrittenAndOpened()
{
    Workstation ws;
    frmVendas* s = openSale(ForSale);
    click(s, "cmdImprimir");
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgModelo}));
    QVERIFY(ws.seams.launcher.started.isEmpty());
    fillSale(s);
    click(s, "cmdImprimir");
    // The second print adds no message; the count is still the one from the first attempt.
    QCOMPARE(ws.messages().size(), 1);
    QCOMPARE(ws.seams.launcher.started.size(), 1);
    QCOMPARE(ws.seams.launcher.started[0].first, QStringLiteral("/opt/office/soffice"));
    QFile f(mergeFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    // A line with 50 '|' separators holds 51 fields, so both the header line and the data line
    // have 51 fields.
    QCOMPARE(lines[0].count('|') + 1, 51);
    QCOMPARE(lines[1].count('|') + 1, 51);
    QVERIFY(lines[0].startsWith("nm_Propr|"));
    QVERIFY(lines[1].startsWith("Ana Souza|"));
    // The filled copy names the buyer and the price in words.
    QFile copy(QDir::fromNativeSeparators(ws.seams.launcher.started[0].second.value(0)));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray doc = copy.readAll();
    QVERIFY(doc.contains("Bruno Lima"));
    // Field 49 of the data line holds the sale price 780.000,00 written out in words, and the same
    // text must appear in the filled copy.
    const QByteArray words = lines[1].split('|').value(49);
    QVERIFY2(words.startsWith("setecentos e oitenta"), words.constData());
    QVERIFY(doc.contains(words));
    QVERIFY(!doc.contains("\\'abnm_Compr\\'bb"));
    QCOMPARE(count(ws.t, "VENDAS"), 0); // the contract stores nothing
}

// The workstation built with 1 has a user who may only consult. That user gets no save button but
// can still print the contract, and opening the screen stores nothing.
void TstFrmVendas::consultaMayNotSell()
{
    Workstation ws(1);
    frmVendas* s = openSale(ForSale);
    QVERIFY(child(s, "cmdAtualizar")->isHidden());
    QVERIFY(child(s, "cmdImprimir")->isVisible());
    QCOMPARE(count(ws.t, "VENDAS"), 0);
}

// The sale screen is reached from the list of properties for sale. The "&Vender" button opens it
// modally, so a script pushed beforehand does the selling while the click is still running.
// Afterwards the list must no longer offer the sold property.
void TstFrmVendas::sellsFromThePropertiesForSaleList()
{
    Workstation ws;
    ws.w->action(QStringLiteral("mnuConsVenda"))->trigger();
    QWidget* list = Shell::find(QStringLiteral("frmConsImovel"));
    QVERIFY(list);
    QTest::qWaitForWindowExposed(list);
    auto* g = list->findChild<GridWidget*>(QStringLiteral("grdImovel"));
    QVERIFY(g);
    auto rowOf = [](GridWidget* grid, int code) {
        // Row 0 holds the titles, so the search starts at row 1 and compares column 0 with the
        // property code. It returns -1 when the code is absent.
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->text(r, 0) == QString::number(code))
                return r;
        return -1;
    };
    const int row = rowOf(g, ForSale);
    QVERIFY(row > 0);
    g->setCurrentRow(row);
    bool sold = false;
    // The script must be queued before the click, because the modal screen blocks the click until
    // the script closes it with cmdSair.
    Shell::pushModalScript([&sold](QWidget* w) {
        auto* s = qobject_cast<frmVendas*>(w);
        QVERIFY(s);
        QCOMPARE(text(s, "lblEndereco"), QStringLiteral("Av. Beira-Mar Norte"));
        fillSale(s);
        click(s, "cmdAtualizar");
        // The result is captured inside the script, since the screen no longer exists once the
        // click returns.
        sold = s->showingSale();
        click(s, "cmdSair");
    });
    click(list, "Command3D1"); // "&Vender"
    QVERIFY(sold);
    QCOMPARE(ws.messages(), QStringList({VendaStore::kMsgConcluida}));
    // Pending events are processed so the list is rebuilt before it is looked up again.
    test::flushEvents();
    // The list came back without the property just sold.
    QWidget* again = Shell::find(QStringLiteral("frmConsImovel"));
    QVERIFY(again);
    auto* g2 = again->findChild<GridWidget*>(QStringLiteral("grdImovel"));
    QCOMPARE(rowOf(g2, ForSale), -1);
    QVERIFY(rowOf(g2, Cheap) > 0);
    QCOMPARE(count(ws.t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
}

QTEST_MAIN(TstFrmVendas)
#include "tst_frmvendas.moc"
