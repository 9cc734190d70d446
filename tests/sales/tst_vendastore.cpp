// The sales register without widgets: the property with its seller, the
// lists, the checks, the one-transaction sale and the contract data; two
// workstations selling one property.
// zorva-test: both engines
#include "SalesFixture.h"

#include "common/Money.h"
#include "leases/LocacaoStore.h"
#include "sales/VendaStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace zorva;
using namespace salesfx;

namespace {

// A sale that passes every check, the "good" row of checks_data: ForSale from its first owner Ana,
// a dd/MM/yyyy date that save stores as 12 December 2026, and a grouped price read as 760000.
VendaStore::Venda sale(int buyer = Bruno)
{
    VendaStore::Venda v;
    v.cdImovel = ForSale;
    v.seller = Ana;
    v.buyer = buyer;
    v.modelo = QStringLiteral("compvend.doc");
    v.data = QStringLiteral("12/12/2026");
    v.valor = QStringLiteral("760.000,00");
    return v;
}

// Child mode: one workstation records the sale of the property to `buyer`.
int sellerMain(const QString& path, int buyer)
{
    Database db;
    if (!db.open(path).ok())
        return 2;
    // save takes an open sales set; here it is opened on this connection just before saving.
    RecordSet sales = VendaStore::openSales(db);
    const auto r = VendaStore::save(db, sale(buyer), false, sales);
    return r == VendaStore::SaveResult::Ok ? 0 : r == VendaStore::SaveResult::AlreadySold ? 10 : 3;
}

} // namespace

// Every slot that touches the database builds its own temporary register with seed, so no slot
// depends on another's writes.
class TstVendaStore : public QObject {
    Q_OBJECT
private slots:
    void readsPropertyWithFirstOwner();
    void propertyWithoutOwner();
    void listsOfPeopleAndTemplates();
    void checks_data();
    void checks();
    void saleHandsPropertyOver();
    void correctingASaleAddsNoRow();
    void secondNewSaleIsRefused();
    void failedSaveLeavesEverything();
    void runningLeaseTenant();
    void contractHasFiftyOneFields();
    void twoConnectionsOneSale();
    void twoWorkstationsAtOnce();
};

void TstVendaStore::readsPropertyWithFirstOwner()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    bool ok = false;
    const VendaStore::Imovel m = VendaStore::readImovel(t.db, ForSale, &ok);
    QVERIFY(ok);
    QVERIFY(m.found && m.hasOwner);
    // ForSale has two owners, Ana and Carla (see saleHandsPropertyOver); the seller read is Ana,
    // the first.
    QCOMPARE(m.cdProprietario, int(Ana));
    QCOMPARE(m.nmProprietario, QStringLiteral("Ana Souza"));
    QCOMPARE(m.foneRes, QStringLiteral("3222-1111"));
    QCOMPARE(m.foneComl, QStringLiteral("3222-2222"));
    QCOMPARE(m.endereco, QStringLiteral("Av. Beira-Mar Norte"));
    QCOMPARE(m.complemento, QStringLiteral("3400 ap 801"));
    QCOMPARE(m.bairro, QStringLiteral("Agronômica"));
    QCOMPARE(m.cep, QStringLiteral("88025-000"));
    // The price comes back formatted with dot grouping and comma decimals.
    QCOMPARE(m.valor, QStringLiteral("780.000,00"));
    QCOMPARE(m.tpFinalidade, 4);
}

void TstVendaStore::propertyWithoutOwner()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // A property without any owner row is still found, with owner code 0; an unknown code gives
    // found false.
    const VendaStore::Imovel m = VendaStore::readImovel(t.db, NoOwner);
    QVERIFY(m.found);
    QVERIFY(!m.hasOwner);
    QCOMPARE(m.cdProprietario, 0);
    QCOMPARE(m.endereco, QStringLiteral("Rua Sem Dono"));
    QVERIFY(!VendaStore::readImovel(t.db, 999).found);
    // Nothing can be stored for it.
    VendaStore::Venda v = sale();
    v.cdImovel = NoOwner;
    v.seller = 0;
    // check takes no connection and refuses a seller code of 0 with the no-owner message.
    QCOMPARE(VendaStore::check(v)->message, VendaStore::kMsgSemProprietario);
}

void TstVendaStore::listsOfPeopleAndTemplates()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // Every client is offered as buyer or guarantor, by name.
    ClientChoices clients;
    // Five clients come back; the first is Ana Souza with Ana's code.
    QVERIFY(clients.load(t.db, 0));
    QCOMPARE(clients.count(), 5);
    QCOMPARE(clients.name(0), QStringLiteral("Ana Souza"));
    QCOMPARE(clients.code(0), int(Ana));
    const auto brokers = VendaStore::brokers(t.db);
    QCOMPARE(brokers.size(), 2); // broker and director, not the clerk
    // Jorge Diretor comes first and code 21 second.
    QCOMPARE(brokers[0].name, QStringLiteral("Jorge Diretor"));
    QCOMPARE(brokers[1].code, 21);

    QTemporaryDir dir;
    // Six files and a directory exercise the template filter: only names ending in .doc, in any
    // letter case, count; the .txt and .rpt files and the directory named pasta.doc are left out.
    for (const char* n : {"contrano.doc", "Compvend.doc", "BETA.DOC", "alfa.doc", "notas.txt", "recibo.rpt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.doc")));
    // The list is sorted without regard to case: alfa, BETA, Compvend, contrano.
    QCOMPARE(VendaStore::templates(dir.path()),
             QStringList({"alfa.doc", "BETA.DOC", "Compvend.doc", "contrano.doc"}));
    // An empty folder path yields an empty list.
    QVERIFY(VendaStore::templates(QString()).isEmpty());
}

void TstVendaStore::checks_data()
{
    // change is one key=value edit applied to the good sale; message and field are the expected
    // complaint and the name of the widget it points at, both empty when the sale must pass.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no template") << "modelo=" << VendaStore::kMsgModelo << "cmbTpContrato";
    QTest::newRow("no buyer") << "buyer=0" << VendaStore::kMsgComprador << "cboComprador";
    // Buyer code 1 is taken as the seller's own code, which gives the same-client message.
    QTest::newRow("buyer is seller") << "buyer=1" << VendaStore::kMsgMesmoCliente << "cboComprador";
    // June has 30 days, so 31/06 is refused just like an empty date.
    QTest::newRow("31/06/2025") << "data=31/06/2025" << VendaStore::kMsgData << "txtDtVenda";
    QTest::newRow("empty date") << "data=" << VendaStore::kMsgData << "txtDtVenda";
    QTest::newRow("price abc") << "valor=abc" << VendaStore::kMsgValor << "txtVlVenda";
    QTest::newRow("price -1") << "valor=-1" << VendaStore::kMsgValor << "txtVlVenda";
    QTest::newRow("price 0") << "valor=0,00" << VendaStore::kMsgValor << "txtVlVenda";
    // Prices must be positive with at most two decimals: a quote, a minus sign, zero and a third
    // decimal are refused, while 760000 without grouping is accepted.
    QTest::newRow("price with a quote") << "valor=1'0" << VendaStore::kMsgValor << "txtVlVenda";
    QTest::newRow("fraction of a cent") << "valor=10,001" << VendaStore::kMsgValor << "txtVlVenda";
    QTest::newRow("good") << "" << QString() << QString();
    QTest::newRow("good, no grouping") << "valor=760000" << QString() << QString();
}

void TstVendaStore::checks()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, field);
    VendaStore::Venda v = sale();
    // section splits at the first '=' only, so the value keeps any later '='; an empty change
    // gives an empty key and leaves the sale as built.
    const QString key = change.section(QLatin1Char('='), 0, 0);
    const QString value = change.section(QLatin1Char('='), 1);
    if (key == QLatin1String("modelo"))
        v.modelo = value;
    else if (key == QLatin1String("buyer"))
        v.buyer = value.toInt();
    else if (key == QLatin1String("data"))
        v.data = value;
    else if (key == QLatin1String("valor"))
        v.valor = value;
    const auto p = VendaStore::check(v);
    // A complaint must exist exactly when a message is expected.
    QCOMPARE(p.has_value(), !message.isEmpty());
    if (p) {
        QCOMPARE(p->message, message);
        QCOMPARE(p->field, field);
    }
}

void TstVendaStore::saleHandsPropertyOver()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet sales = VendaStore::openSales(t.db);
    QVERIFY(sales.isValid());
    QString error;
    // A new sale (false) on a freshly opened set; on success error stays empty.
    QCOMPARE(VendaStore::save(t.db, sale(), false, sales, &error), VendaStore::SaveResult::Ok);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const RecordSet p = t.db.query(Sql("SELECT tp_Finalidade, cd_SitImovel FROM IMOVEL WHERE cd_Imovel = ?", {ForSale}));
    // The sold property turns to purpose 1 with its situation flag false.
    QCOMPARE(p.intValue(QStringLiteral("tp_Finalidade")), 1);
    QCOMPARE(p.flag(QStringLiteral("cd_SitImovel")), false);
    // The first owner passes to the buyer; the second owner stays.
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Carla})), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Ana})), 0);
    // Only one sale row exists; the unset guarantor and broker read as 0 and the price as Money
    // 760000.
    const RecordSet v = t.db.query(Sql("SELECT * FROM VENDAS"));
    QCOMPARE(v.recordCount(), 1);
    QCOMPARE(v.intValue(QStringLiteral("cd_imovel")), int(ForSale));
    QCOMPARE(v.date(QStringLiteral("dt_venda")), QDate(2026, 12, 12));
    QCOMPARE(v.intValue(QStringLiteral("cd_proprietario")), int(Ana));
    QCOMPARE(v.intValue(QStringLiteral("cd_comprador")), int(Bruno));
    QCOMPARE(v.intValue(QStringLiteral("cd_fiador")), 0);
    QCOMPARE(v.intValue(QStringLiteral("cd_corretor")), 0);
    QCOMPARE(v.money(QStringLiteral("vl_venda")), Money::fromInt(760000));
    QCOMPARE(v.text(QStringLiteral("de_obs")), QString());
    // The observation is stored as an empty text, not as NULL.
    QVERIFY(!v.isNull(QStringLiteral("de_obs")));
    // The fresh set finds the row just stored.
    const RecordSet again = VendaStore::openSales(t.db);
    // findSale returns the matching row's position, 0 here, or -1 when the buyer differs.
    QCOMPARE(VendaStore::findSale(again, ForSale, Bruno, QDate(2026, 12, 12)), 0);
    QCOMPARE(VendaStore::findSale(again, ForSale, Carla, QDate(2026, 12, 12)), -1);
}

void TstVendaStore::correctingASaleAddsNoRow()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet sales = VendaStore::openSales(t.db);
    QCOMPARE(VendaStore::save(t.db, sale(), false, sales), VendaStore::SaveResult::Ok);
    // The set is reopened after the first save and put on its first row before the correcting save
    // (true), which changes that row instead of adding one.
    sales = VendaStore::openSales(t.db);
    sales.moveFirst();
    VendaStore::Venda v = sale();
    v.guarantor = Carla;
    v.broker = 21;
    v.valor = QStringLiteral("755.500,50");
    QCOMPARE(VendaStore::save(t.db, v, true, sales), VendaStore::SaveResult::Ok);
    QCOMPARE(count(t, "VENDAS"), 1);
    const RecordSet r = t.db.query(Sql("SELECT * FROM VENDAS"));
    QCOMPARE(r.intValue(QStringLiteral("cd_fiador")), int(Carla));
    QCOMPARE(r.intValue(QStringLiteral("cd_corretor")), 21);
    // "755.500,50" is read as exactly 755500.50.
    QCOMPARE(r.money(QStringLiteral("vl_venda")), Money::fromDouble(755500.50));
    // The correction adds no second ownership row for the buyer.
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
}

void TstVendaStore::secondNewSaleIsRefused()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet sales = VendaStore::openSales(t.db);
    QCOMPARE(VendaStore::save(t.db, sale(), false, sales), VendaStore::SaveResult::Ok);
    // A second set opened after the first sale: the new sale to Davi is refused as already sold,
    // leaving one sale row and no ownership for Davi.
    RecordSet other = VendaStore::openSales(t.db);
    QCOMPARE(VendaStore::save(t.db, sale(Davi), false, other), VendaStore::SaveResult::AlreadySold);
    QCOMPARE(count(t, "VENDAS"), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Cliente = ?", {Davi})), 0);
    // A rental was never for sale.
    VendaStore::Venda r = sale();
    r.cdImovel = Rental;
    // A property let for rent gets the same AlreadySold result.
    QCOMPARE(VendaStore::save(t.db, r, false, other), VendaStore::SaveResult::AlreadySold);
    QCOMPARE(count(t, "VENDAS"), 1);
}

void TstVendaStore::failedSaveLeavesEverything()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet sales = VendaStore::openSales(t.db);
    // The sale row cannot be written: the property and the owner stay as they were.
    QVERIFY(t.db.exec(Sql("DROP TABLE VENDAS")));
    QString error;
    QCOMPARE(VendaStore::save(t.db, sale(), false, sales, &error), VendaStore::SaveResult::Failed);
    QVERIFY(!error.isEmpty());
    // The failure leaves no transaction open; the property keeps purpose 4 and its true flag, Ana
    // keeps her ownership, and Bruno gets none.
    QVERIFY(!t.db.inTransaction());
    const RecordSet p = t.db.query(Sql("SELECT tp_Finalidade, cd_SitImovel FROM IMOVEL WHERE cd_Imovel = ?", {ForSale}));
    QCOMPARE(p.intValue(QStringLiteral("tp_Finalidade")), 4);
    QCOMPARE(p.flag(QStringLiteral("cd_SitImovel")), true);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Ana})), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Cliente = ?", {Bruno})), 0);
}

void TstVendaStore::runningLeaseTenant()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // The tenant's name comes back while the lease on Leased has no vacate date; ForSale has no
    // lease and gives an empty text.
    QCOMPARE(VendaStore::runningLeaseTenant(t.db, Leased), QStringLiteral("Davi Rocha"));
    QCOMPARE(VendaStore::runningLeaseTenant(t.db, ForSale), QString());
    QVERIFY(t.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = ?", {QDate(2026, 6, 1), Leased})));
    // Once the lease has a vacate date, no tenant is reported.
    QCOMPARE(VendaStore::runningLeaseTenant(t.db, Leased), QString());
    // The question shown to the user quotes the tenant's name.
    QVERIFY(VendaStore::leaseQuestion(QStringLiteral("Davi Rocha")).contains(QStringLiteral("Davi Rocha")));
}

void TstVendaStore::contractHasFiftyOneFields()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    VendaStore::ContractData d;
    d.seller = Ana;
    d.buyer = Bruno;
    d.endereco = QStringLiteral("Av. Beira-Mar Norte");
    d.complemento = QStringLiteral("3400 ap 801");
    d.bairro = QStringLiteral("Agronômica");
    d.cidade = QStringLiteral("Florianópolis");
    d.uf = QStringLiteral("SC");
    d.cep = QStringLiteral("88025-000");
    d.valor = QStringLiteral("1.234,56");
    d.data = QStringLiteral("12/12/2026");
    // Header names are joined by '|', and the values come back in the same order, so a value is
    // found by its header name's position.
    const QStringList header = VendaStore::contractHeader().split(QLatin1Char('|'));
    QCOMPARE(header.size(), 51);
    QStringList v = VendaStore::contractValues(t.db, d);
    QCOMPARE(v.size(), 51);
    // at captures v by reference and so reads the list reassigned further down; value() gives an
    // empty string for a name missing from the header, so checks against an empty text also pass
    // for a misspelled name.
    auto at = [&](const char* name) { return v.value(header.indexOf(QString::fromLatin1(name))); };
    QCOMPARE(at("nm_Propr"), QStringLiteral("Ana Souza"));
    QCOMPARE(at("de_EstCivPropr"), QStringLiteral(" ")); // code 0
    QCOMPARE(at("de_RgPropr"), QStringLiteral("1.234.567"));
    QCOMPARE(at("de_LogPropr"), QStringLiteral("Rua A"));
    QCOMPARE(at("cd_CepProp"), QStringLiteral("88010-000"));
    QCOMPARE(at("nm_Compr"), QStringLiteral("Bruno Lima"));
    // The buyer's civil state, address, identity and spouse are not set on d; they come from the
    // buyer's client record.
    QCOMPARE(at("de_EstCivCompr"), QStringLiteral("casado"));
    QCOMPARE(at("de_LogCompr"), QStringLiteral("Rua B"));
    QCOMPARE(at("nu_LogCompr"), QStringLiteral("20"));
    QCOMPARE(at("de_CidadeCompr"), QStringLiteral("Florianópolis"));
    QCOMPARE(at("de_RgCompr"), QStringLiteral("2.345.678"));
    QCOMPARE(at("de_BairroCompr"), QStringLiteral("Trindade"));
    QCOMPARE(at("nm_ConjugeCompr"), QStringLiteral("Paula Lima"));
    // No guarantor: fourteen empty fields.
    QCOMPARE(v.mid(28, 14), QStringList(14, QString()));
    // The sale address takes the texts set on d, with complemento filling nu_LogVenda.
    QCOMPARE(at("de_LogVenda"), QStringLiteral("Av. Beira-Mar Norte"));
    QCOMPARE(at("nu_LogVenda"), QStringLiteral("3400 ap 801"));
    QCOMPARE(at("de_UfVenda"), QStringLiteral("SC"));
    QCOMPARE(at("de_CepVenda"), QStringLiteral("88025-000"));
    QCOMPARE(at("vl_venda"), QStringLiteral("1.234,56"));
    // The amount in words is derived from valor "1.234,56", reais and centavos spelled out.
    QCOMPARE(at("Valor_Extenso"), QStringLiteral("hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos"));
    QCOMPARE(at("dt_Pagamento"), QStringLiteral("12/12/2026"));

    // A guarantor with civil state 6 gives an empty civil-state field.
    d.guarantor = Carla;
    v = VendaStore::contractValues(t.db, d);
    QCOMPARE(v.size(), 51);
    // The guarantor's name keeps the letter case it was stored in.
    QCOMPARE(at("nm_Fiador"), QStringLiteral("carla Dias"));
    QCOMPARE(at("de_NacFiador"), QStringLiteral("Portuguesa"));
    QCOMPARE(at("de_EstCivFiador"), QString());
    QCOMPARE(at("de_RgFiador"), QStringLiteral("3.456.789"));
    QCOMPARE(at("de_CidadeFiador"), QStringLiteral("São José"));
    QCOMPARE(at("de_CepFiador"), QStringLiteral("88100-000"));
    // A null civil state gives an empty text; code 3 gives "viúvo".
    QCOMPARE(VendaStore::civilState(QVariant()), QString());
    QCOMPARE(VendaStore::civilState(3), QStringLiteral("viúvo"));
}

void TstVendaStore::twoConnectionsOneSale()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    Database other;
    // A second connection to the same file stands for another workstation.
    QVERIFY(other.open(t.path).ok());
    // Both workstations show the property for sale.
    RecordSet a = VendaStore::openSales(t.db);
    RecordSet b = VendaStore::openSales(other);
    QCOMPARE(VendaStore::readImovel(other, ForSale).tpFinalidade, 4);
    QCOMPARE(VendaStore::save(t.db, sale(Bruno), false, a), VendaStore::SaveResult::Ok);
    // Both sets were opened before either save, yet the second save is refused: a set opened
    // before the first sale does not let a second sale through.
    QCOMPARE(VendaStore::save(other, sale(Davi), false, b), VendaStore::SaveResult::AlreadySold);
    QCOMPARE(count(t, "VENDAS"), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, Bruno})), 1);
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Cliente = ?", {Davi})), 0);
}

void TstVendaStore::twoWorkstationsAtOnce()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // The path is kept and the test's own connection closed before the children open the file.
    const QString path = t.path;
    t.db.close();
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child is this same test executable in the --seller mode that main handles; its
        // error output goes to this test's stderr.
        p->setProgram(QCoreApplication::applicationFilePath());
    }
    a.setArguments({QStringLiteral("--seller"), path, QString::number(Bruno)});
    b.setArguments({QStringLiteral("--seller"), path, QString::number(Davi)});
    a.start();
    // Both children start before either is waited on, so the two saves can overlap.
    b.start();
    // Each child gets up to 60 seconds to finish.
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    // Exactly one sale; the other workstation is told the property is sold.
    QList<int> codes{a.exitCode(), b.exitCode()};
    // Sorting drops which child won: one must exit 0 and the other 10.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, QList<int>({0, 10}));
    QVERIFY(t.db.open(path).ok());
    QCOMPARE(count(t, "VENDAS"), 1);
    const int buyer = t.db.scalar(Sql("SELECT cd_comprador FROM VENDAS")).toInt();
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ? AND cd_Cliente = ?", {ForSale, buyer})), 1);
    // ForSale keeps two ownership rows: the winning buyer's and Carla's.
    QCOMPARE(count(t, "PROPRIETARIO_IMOVEL", Sql("cd_Imovel = ?", {ForSale})), 2);
}

int main(int argc, char** argv)
{
    // Exactly three arguments after the program name select child mode, which runs no tests.
    if (argc == 4 && qstrcmp(argv[1], "--seller") == 0) {
        QCoreApplication app(argc, argv);
        // atoi turns the buyer code text into an int; text that is not a number gives 0.
        return sellerMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    }
    // Otherwise the usual test run; a QCoreApplication exists in both branches, which QProcess and
    // applicationFilePath need.
    QCoreApplication app(argc, argv);
    TstVendaStore t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_vendastore.moc"
