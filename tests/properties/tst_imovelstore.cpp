// zorva-test: both engines
// The property register without widgets: sets, checks, availability, the
// write with its history and daily rates, deletion.
#include "TestSupport.h"

#include "data/Database.h"
#include "properties/ImovelStore.h"

#include <QtTest>

using namespace zorva;

namespace {

// Unless told otherwise, the property has a rental purpose, rent 1000, bonus 10 and is stored
// available. A failed QVERIFY only returns from this helper, so the test goes on and fails later
// on its own checks.
void addProperty(Database& db, int code, const QString& street, int purpose = 1, double value = 1000,
                 double bonus = 10, bool available = true)
{
    QVERIFY(db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Imovel, tp_Finalidade, tp_uso, vl_Imovel,"
                        " tx_Bonific, cd_SitImovel) VALUES (?, ?, 1, ?, 1, ?, ?, ?)",
                        {code, street, purpose, value, bonus, available})));
}

void addOwner(Database& db, int client, int property)
{
    QVERIFY(db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {client, property})));
}

// A null vacate date leaves the lease running. A date marks it vacated, which hasRunningLease and
// the tenant set ignore.
void addLease(Database& db, int property, int seq, int tenant, const QVariant& vacated = QVariant())
{
    QVERIFY(db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                        " VALUES (?, ?, ?, ?, 1, ?)",
                        {property, seq, QDate(2025, 1, 1), tenant, vacated})));
}

// Takes the set by value, rewinds it and collects codes in the set's own order, so callers compare
// ordering as well as membership.
QList<int> codes(RecordSet rs)
{
    QList<int> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.intValue(QStringLiteral("cd_Imovel"));
    return out;
}

// A complete rental form that passes every check.
ImovelForm rentalForm()
{
    ImovelForm f;
    f.logr = QStringLiteral("Rua Bocaiúva");
    f.nuLogr = QStringLiteral("12");
    f.bairro = QStringLiteral("Centro");
    f.cidade = QStringLiteral("Florianópolis");
    f.uf = QStringLiteral("SC");
    // Given as day/month/year text, as typed on the screen.
    f.cadastro = QStringLiteral("12/12/2026");
    f.tipo = 1;
    f.finalidade = 1;
    f.finalidadeText = QStringLiteral("Locação anual");
    f.uso = 1;
    // Typed with a decimal comma; writeNew expects it stored as 120.0, not 120.5.
    f.areaUtil = QStringLiteral("120,5");
    f.qtQuartos = QStringLiteral("3");
    // Rent 900 with bonus 10 gives the contract rent 900 / (1 - 0.10) = 1000, as checked in
    // contractRent.
    f.valor = QStringLiteral("900");
    f.bonific = QStringLiteral("10");
    f.comis = QStringLiteral("8");
    return f;
}

} // namespace

class TestImovelStore : public QObject {
    Q_OBJECT
private slots:
    void propertySets();
    void formats_data();
    void formats();
    void contractRent_data();
    void contractRent();
    void checksInOrder_data();
    void checksInOrder();
    void availabilityRules_data();
    void availabilityRules();
    void writeNew();
    void writeSeasonal();
    void writeTakenCode();
    void historySameDay();
    void failedWriteLeavesNothing();
    void ownerLinkOnce();
    void removeKeepsOtherRows();
};

void TestImovelStore::propertySets()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 1, QStringLiteral("Rua C"));
    addProperty(t.db, 2, QStringLiteral("Rua A"));
    addProperty(t.db, 3, QStringLiteral("Rua B"));
    addProperty(t.db, 4, QStringLiteral("Rua D"));
    addOwner(t.db, 7, 1);
    addOwner(t.db, 7, 3);
    addOwner(t.db, 8, 2);
    // Property 2 is leased to 9 with no vacate date, and property 4 was vacated. Properties 1 and
    // 3 belong to 7, and 2 belongs to 8.
    addLease(t.db, 2, 1, 9);                      // running
    addLease(t.db, 4, 1, 9, QDate(2025, 6, 30));  // vacated
    auto open = [&](int kind, int client, int property) {
        return codes(t.db.query(ImovelStore::propertySet(kind, client, property)));
    };
    // Kind 6 with no client gives every property ordered by street: Rua A (2), B (3), C (1), D
    // (4).
    QCOMPARE(open(6, 0, 0), (QList<int>{2, 3, 1, 4}));   // all, by street
    // Client 7 owns 1 and 3; ordered by street, that is Rua B (3) then Rua C (1).
    QCOMPARE(open(1, 7, 0), (QList<int>{3, 1}));         // the owner's
    // Of 9's leases only the one on 2 is still running; the vacated lease on 4 is left out.
    QCOMPARE(open(2, 9, 0), (QList<int>{2}));            // the tenant's running leases only
    // A nonzero property code wins over kind and client: 4 has no owner, yet it is returned.
    QCOMPARE(open(1, 0, 4), (QList<int>{4}));            // one property from a list
    // Client 8 owns 2 but rents nothing, so the tenant set is empty.
    QCOMPARE(open(2, 8, 0), (QList<int>{}));
    // maxCode is the highest stored code, and hasRunningLease follows the vacate date as above.
    QCOMPARE(ImovelStore::maxCode(t.db), 4);
    QVERIFY(ImovelStore::hasRunningLease(t.db, 2));
    QVERIFY(!ImovelStore::hasRunningLease(t.db, 4));
}

void TestImovelStore::formats_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Money boxes use dot thousands, comma decimals and one trailing blank.
    QTest::newRow("rent") << ImovelStore::moneyBox(Money::fromDouble(2200)) << QStringLiteral("2.200,00 ");
    QTest::newRow("price") << ImovelStore::moneyBox(Money::fromDouble(1650000)) << QStringLiteral("1.650.000,00 ");
    // Rates drop a zero fraction and use a decimal comma; a null rate gives an empty text.
    QTest::newRow("rate whole") << ImovelStore::rateText(10.0) << QStringLiteral("10");
    QTest::newRow("rate decimal") << ImovelStore::rateText(2.5) << QStringLiteral("2,5");
    QTest::newRow("rate null") << ImovelStore::rateText(QVariant()) << QString();
    QTest::newRow("area whole") << ImovelStore::numberText(120.0) << QStringLiteral("120");
    // Numbers use a decimal point here, unlike rates and money.
    QTest::newRow("area decimal") << ImovelStore::numberText(85.5) << QStringLiteral("85.5");
    QTest::newRow("count") << ImovelStore::numberText(qint64(3)) << QStringLiteral("3");
}

void TestImovelStore::formats()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TestImovelStore::contractRent_data()
{
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("label");
    // Contract rent is rent / (1 - bonus / 100): 900 and 10 give 1000.
    QTest::newRow("typed") << "900" << "10" << "1.000,00 ";
    // A rent already shown in money format is read back: 2200 / 0.9 = 2444.44.
    QTest::newRow("shown") << "2.200,00 " << "10" << "2.444,44 ";
    // Bonus 0 leaves the rent as it is, only formatted.
    QTest::newRow("no bonus") << "900" << "0" << "900,00 ";
    // Empty or unreadable inputs, and bonuses of 100 or more, give an empty label instead of a
    // number.
    QTest::newRow("rent empty") << "" << "10" << "";
    QTest::newRow("bonus empty") << "900" << "" << "";
    QTest::newRow("rent abc") << "abc" << "10" << "";
    QTest::newRow("bonus 100") << "900" << "100" << "";
    QTest::newRow("bonus 120") << "900" << "120" << "";
}

void TestImovelStore::contractRent()
{
    QFETCH(QString, rent);
    QFETCH(QString, bonus);
    QFETCH(QString, label);
    QCOMPARE(ImovelStore::contractRent(rent, bonus), label);
}

void TestImovelStore::checksInOrder_data()
{
    // Most cases break two fields, and the expected problem is the one checked first, so the table
    // fixes the order of the checks. The field column is the object name of the control to focus.
    QTest::addColumn<int>("caseNo");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no address, no type") << 0 << true << ImovelStore::kMsgEndereco << "txtlogr";
    // The address is checked only for a new property, so the same case on a change reports the
    // missing type.
    QTest::newRow("address not checked on change") << 0 << false << ImovelStore::kMsgTipo << "CboTpImovel";
    // For a sale, the missing price comes before the type and is reported with an information
    // icon.
    QTest::newRow("sale without price before type") << 1 << true << ImovelStore::kMsgVenda << "txtvlVenda";
    QTest::newRow("purpose") << 2 << true << ImovelStore::kMsgFinalidade << "CboFinalidade";
    QTest::newRow("use") << 3 << true << ImovelStore::kMsgUso << "cboUso";
    QTest::newRow("date 30/02") << 4 << true << ImovelStore::kMsgDataInvalida << "txtCadastro";
    QTest::newRow("quantity três") << 5 << true << ImovelStore::kMsgQuantidade << "txtQtSalas";
    QTest::newRow("rent abc") << 6 << true << ImovelStore::kMsgAluguel << "txtvalorimov";
    QTest::newRow("sale price abc") << 7 << true << ImovelStore::kMsgValorVenda << "txtvlVenda";
    QTest::newRow("bonus") << 8 << true << ImovelStore::kMsgBonific << "txtBonific";
    QTest::newRow("daily rate") << 9 << true << ImovelStore::kMsgDiaria << "txtMediaTemp";
    QTest::newRow("area letters") << 10 << true << ImovelStore::kMsgArea << "txtAreaTotal";
    // The untouched rental form yields no problem, so message and field compare as empty.
    QTest::newRow("valid") << 11 << true << QString() << QString();
}

void TestImovelStore::checksInOrder()
{
    QFETCH(int, caseNo);
    QFETCH(bool, isNew);
    QFETCH(QString, message);
    QFETCH(QString, field);
    ImovelForm f = rentalForm();
    switch (caseNo) {
    case 0: f.logr.clear(); f.tipo = 0; break;
    // Sale purpose in the sale frame with no sale price, together with no type.
    case 1: f.tipo = 0; f.finalidade = 4; f.finalidadeText = QStringLiteral("Venda"); f.frame = ImovelForm::Frame::Venda; break;
    case 2: f.finalidade = 0; f.uso = 0; break;
    case 3: f.uso = 0; f.cadastro = QStringLiteral("30/02/2024"); break;
    case 4: f.cadastro = QStringLiteral("30/02/2024"); f.qtSalas = QStringLiteral("três"); break;
    case 5: f.qtSalas = QStringLiteral("três"); f.valor = QStringLiteral("abc"); break;
    case 6: f.valor = QStringLiteral("abc"); break;
    case 7:
        // In the sale frame the rent field is not checked, so its bad text does not hide the bad
        // sale price.
        f.finalidade = 4; f.finalidadeText = QStringLiteral("Venda"); f.frame = ImovelForm::Frame::Venda;
        f.vlVenda = QStringLiteral("abc"); f.valor = QStringLiteral("abc"); // the hidden rent is not stored
        break;
    case 8: f.bonific = QStringLiteral("1,2,3"); break;
    case 9:
        // The daily-rate frame checks the rate fields, and "3-0" in the middle rate is the first
        // one refused.
        f.finalidade = 2; f.frame = ImovelForm::Frame::Diarias;
        f.alta = QStringLiteral("450"); f.media = QStringLiteral("3-0"); break;
    case 10: f.areaTotal = QStringLiteral("cento e vinte"); break;
    default: break;
    }
    // check gives no problem for a valid form, or else the first failing check with its message,
    // field and icon.
    const auto p = ImovelStore::check(f, isNew);
    QCOMPARE(p ? p->message : QString(), message);
    QCOMPARE(p ? p->field : QString(), field);
    // Only case 1 checks the icon; p is non-null there because that row expects a problem.
    if (caseNo == 1)
        QCOMPARE(p->icon, MsgIcon::Information);
}

void TestImovelStore::availabilityRules_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("warnings");
    const QString a = ImovelStore::kMsgSemProprietario, b = ImovelStore::kMsgLocadoIndisponivel;
    // Property 1 has no owner. From the menu (client 0) it cannot be stored available and warning
    // a is given; for client 5 it is stored available with no warning.
    QTest::newRow("no owner, from menu") << 1 << 0 << true << false << QStringList{a};
    QTest::newRow("no owner, for a client") << 1 << 5 << true << true << QStringList{};
    // Property 2 has an owner and no lease, so it is stored as asked either way.
    QTest::newRow("with owner") << 2 << 0 << true << true << QStringList{};
    QTest::newRow("withdrawn, not leased") << 2 << 0 << false << false << QStringList{};
    // Property 3 is leased: asking for unavailable still stores it available, with warning b.
    QTest::newRow("leased made unavailable") << 3 << 0 << false << true << QStringList{b};
    // Property 4 is leased and has no owner: it stays available, and both warnings come, a before
    // b.
    QTest::newRow("leased without owner") << 4 << 0 << true << true << QStringList{a, b};
}

void TestImovelStore::availabilityRules()
{
    QFETCH(int, property);
    QFETCH(int, client);
    QFETCH(bool, wanted);
    QFETCH(bool, stored);
    QFETCH(QStringList, warnings);
    test::SeamGuard seams;
    test::TempDb t;
    for (int i = 1; i <= 4; ++i)
        addProperty(t.db, i, QStringLiteral("Rua %1").arg(i));
    addOwner(t.db, 7, 2);
    addOwner(t.db, 7, 3);
    addLease(t.db, 3, 1, 9);
    addLease(t.db, 4, 1, 9);
    // availability returns the flag to store and the warnings to show, in order.
    const Availability got = ImovelStore::availability(t.db, property, client, wanted);
    QCOMPARE(got.disponivel, stored);
    QCOMPARE(got.warnings, warnings);
}

void TestImovelStore::writeNew()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 5, QStringLiteral("Rua Velha"));
    // The set is opened before the write, as the screen holds it, and the write appends the new
    // row to it.
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    ImovelForm f = rentalForm();
    f.disponivel = false;
    QVERIFY(t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (6, 1), (5, 2)")));
    // The trailing 6 is the cd_imovel of the LOG_MOVIMENTO row expected to disappear with the
    // write.
    const ImovelWriteResult r = ImovelStore::write(t.db, rs, f, true, 6, 0, QDate(2026, 12, 12), 6);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.code, 6);
    QVERIFY(r.historyWritten);
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.intValue(QStringLiteral("cd_Imovel")), 6); // the new one is current, last of the set
    // The lock of this save went with its commit; another property's stays.
    QCOMPARE(t.count(QStringLiteral("LOG_MOVIMENTO")), 1);
    QCOMPARE(t.count(QStringLiteral("LOG_MOVIMENTO"), Sql("cd_imovel = 5")), 1);

    RecordSet row = t.db.query(Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = 6"));
    // The street gets one trailing blank, and an empty CEP is stored as a single blank.
    QCOMPARE(row.text(QStringLiteral("de_Logradouro")), QStringLiteral("Rua Bocaiúva "));
    QCOMPARE(row.text(QStringLiteral("cd_Cep")), QStringLiteral(" "));
    QCOMPARE(row.date(QStringLiteral("dt_Cadastro")), QDate(2026, 12, 12));
    // "120,5" is stored as 120.0, and the empty total area becomes 0.
    QCOMPARE(row.doubleValue(QStringLiteral("qt_AreaUtil")), 120.0);
    QCOMPARE(row.doubleValue(QStringLiteral("qt_AreaTotal")), 0.0);
    QCOMPARE(row.intValue(QStringLiteral("qt_Quarto")), 3);
    QCOMPARE(row.money(QStringLiteral("vl_Imovel")), Money::fromInt(900));
    QCOMPARE(row.doubleValue(QStringLiteral("tx_Bonific")), 10.0);
    QCOMPARE(row.doubleValue(QStringLiteral("tx_Comissao")), 8.0);
    // disponivel false reaches cd_SitImovel, and options left unset are stored false.
    QCOMPARE(row.flag(QStringLiteral("cd_SitImovel")), false);
    QCOMPARE(row.flag(QStringLiteral("op_Piscina")), false);
    // A rent on a new rental writes one history row dated with the save date, with rent 900 and
    // bonus 10.
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL"), Sql("cd_Imovel = 6 AND dt_Atual = ? AND vl_Locacao = 900 AND tx_Bonific = 10",
                                                         {QDate(2026, 12, 12)})),
             1);
    QCOMPARE(t.count(QStringLiteral("ITEM_TEMPORADA")), 0); // not a seasonal property

    // A rental without rent stores 0 and no history.
    f.valor.clear();
    // Code 7 is a further new property in the same set, written without the LOG_MOVIMENTO
    // argument.
    const ImovelWriteResult r2 = ImovelStore::write(t.db, rs, f, true, 7, 0, QDate(2026, 12, 12));
    QVERIFY(r2.ok);
    QVERIFY(!r2.historyWritten);
    QCOMPARE(t.db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 7")).toDouble(), 0.0);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL"), Sql("cd_Imovel = 7")), 0);
}

void TestImovelStore::writeSeasonal()
{
    test::SeamGuard seams;
    test::TempDb t;
    // Property 1 is seasonal (purpose 2) and already has a seasonal row with capacity 6 and
    // registration number 77.
    addProperty(t.db, 1, QStringLiteral("Rua das Gaivotas"), 2, 450, 0);
    QVERIFY(t.db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, nu_Cadastro) VALUES (1, 6, 77)")));
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    ImovelForm f = rentalForm();
    f.finalidade = 2;
    f.finalidadeText = QStringLiteral("Temporada");
    f.frame = ImovelForm::Frame::Diarias;
    f.alta = QStringLiteral("600");
    // Typed with a decimal comma and stored as 450.5.
    f.media = QStringLiteral("450,50");
    // The empty low-season rate is stored as an empty Money.
    f.baixa.clear();
    f.comisTemp = QStringLiteral("15");
    // An update (isNew false) of code 1 rewrites the daily rates of the existing row.
    QVERIFY(ImovelStore::write(t.db, rs, f, false, 1, 0, QDate(2026, 12, 12)).ok);
    RecordSet it = t.db.query(Sql("SELECT * FROM ITEM_TEMPORADA WHERE cd_Imovel = 1"));
    QCOMPARE(it.money(QStringLiteral("vl_DiariaAlta")), Money::fromInt(600));
    QCOMPARE(it.money(QStringLiteral("vl_DiariaMedia")), Money::fromDouble(450.5));
    QCOMPARE(it.money(QStringLiteral("vl_DiariaBaixa")), Money());
    // The seasonal commission comes from comisTemp (15), not from the rental comis (8).
    QCOMPARE(it.doubleValue(QStringLiteral("tx_Comissao")), 15.0);
    // The counts of the seasonal details stay.
    QCOMPARE(it.intValue(QStringLiteral("qt_Capacidade")), 6);
    QCOMPARE(it.intValue(QStringLiteral("nu_Cadastro")), 77);

    // A new seasonal property gets its row.
    QVERIFY(ImovelStore::write(t.db, rs, f, true, 2, 0, QDate(2026, 12, 12)).ok);
    QCOMPARE(t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("cd_Imovel = 2 AND vl_DiariaAlta = 600")), 1);
}

void TestImovelStore::writeTakenCode()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 1, QStringLiteral("Rua A"));
    // The set is opened while 1 is the highest code.
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    // Another workstation stored property 2 after this screen counted on it.
    addProperty(t.db, 2, QStringLiteral("Rua de outra estação"));
    // Code 2 is asked for but already taken, so the write moves on to 3 and leaves the other
    // station's row as it was.
    const ImovelWriteResult r = ImovelStore::write(t.db, rs, rentalForm(), true, 2, 0, QDate(2026, 12, 12));
    QVERIFY(r.ok);
    QCOMPARE(r.code, 3);
    QCOMPARE(t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 2")), 1);
    QCOMPARE(t.db.scalar(Sql("SELECT de_Logradouro FROM IMOVEL WHERE cd_Imovel = 3")).toString(),
             QStringLiteral("Rua Bocaiúva "));
    // A counter left at 0 never makes a property 0.
    const ImovelWriteResult r0 = ImovelStore::write(t.db, rs, rentalForm(), true, 0, 0, QDate(2026, 12, 12));
    QVERIFY(r0.ok);
    // Code 0 becomes 4, one above the highest stored code 3.
    QCOMPARE(r0.code, 4);
    QCOMPARE(t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 0")), 0);
}

void TestImovelStore::historySameDay()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 1, QStringLiteral("Rua A"), 1, 900, 10);
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    ImovelForm f = rentalForm();
    f.valor = QStringLiteral("900,00 "); // unchanged, as shown
    f.logr = QStringLiteral("Rua A ");   // as shown: stored with its blank
    const QDate day(2026, 12, 12);
    // Rent and bonus equal the stored 900 and 10, so no history row is written.
    QVERIFY(ImovelStore::write(t.db, rs, f, false, 1, 0, day).ok);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL")), 0);
    f.valor = QStringLiteral("950");
    // 950 on the same day writes that day's row.
    QVERIFY(ImovelStore::write(t.db, rs, f, false, 1, 0, day).ok);
    f.valor = QStringLiteral("1.000,00");
    f.bonific = QStringLiteral("5");
    // A third change on the same day replaces that row rather than adding one, so the row ends
    // with 1000 and bonus 5.
    QVERIFY(ImovelStore::write(t.db, rs, f, false, 1, 0, day).ok);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL")), 1);
    RecordSet h = t.db.query(Sql("SELECT * FROM VALOR_IMOVEL"));
    QCOMPARE(h.money(QStringLiteral("vl_Locacao")), Money::fromInt(1000));
    QCOMPARE(h.doubleValue(QStringLiteral("tx_Bonific")), 5.0);
    QCOMPARE(h.date(QStringLiteral("dt_Atual")), day);
    // Saved three times as shown, the street keeps one trailing blank.
    QCOMPARE(t.db.scalar(Sql("SELECT de_Logradouro FROM IMOVEL WHERE cd_Imovel = 1")).toString(), QStringLiteral("Rua A "));
    f.valor = QStringLiteral("1.100,00");
    // A change on the next day adds a second row.
    QVERIFY(ImovelStore::write(t.db, rs, f, false, 1, 0, day.addDays(1)).ok);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL")), 2);
}

void TestImovelStore::failedWriteLeavesNothing()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 1, QStringLiteral("Rua A"), 2, 450, 0);
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    // The seasonal table is unusable: the last step of the write fails.
    QVERIFY(t.db.exec(Sql("ALTER TABLE ITEM_TEMPORADA RENAME TO ITEM_TEMPORADA_X")));
    ImovelForm f = rentalForm();
    f.finalidade = 2;
    f.frame = ImovelForm::Frame::Diarias;
    // Rent changes from 450 to 500, so a write that succeeded would also add a history row.
    f.valor = QStringLiteral("500");
    QVERIFY(t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (1, 1)")));
    // The update of property 1 fails; 1 is also passed as the LOG_MOVIMENTO property.
    QVERIFY(!ImovelStore::write(t.db, rs, f, false, 1, 0, QDate(2026, 12, 12), 1).ok);
    QCOMPARE(t.count(QStringLiteral("LOG_MOVIMENTO")), 1); // rolled back with the rest: the caller releases it
    // An insert of property 2 fails the same way.
    QVERIFY(!ImovelStore::write(t.db, rs, f, true, 2, 0, QDate(2026, 12, 12)).ok);
    // Neither write left anything behind: street and rent of 1 are as seeded, there is no property
    // 2 and no history, and no transaction stays open.
    QCOMPARE(t.db.scalar(Sql("SELECT de_Logradouro FROM IMOVEL WHERE cd_Imovel = 1")).toString(), QStringLiteral("Rua A"));
    QCOMPARE(t.db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 1")).toDouble(), 450.0);
    QCOMPARE(t.count(QStringLiteral("IMOVEL")), 1);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL")), 0);
    QVERIFY(!t.db.inTransaction());
}

void TestImovelStore::ownerLinkOnce()
{
    test::SeamGuard seams;
    test::TempDb t;
    // The set of client 7's properties, empty at first.
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(1, 7, 0));
    // A new property written for client 7 gets its owner link.
    const ImovelWriteResult r = ImovelStore::write(t.db, rs, rentalForm(), true, 1, 7, QDate(2026, 12, 12));
    QVERIFY(r.ok);
    QCOMPARE(t.count(QStringLiteral("PROPRIETARIO_IMOVEL"), Sql("cd_Cliente = 7 AND cd_Imovel = 1")), 1);
    // Writing it again as a change adds no second link.
    QVERIFY(ImovelStore::write(t.db, rs, rentalForm(), false, 1, 7, QDate(2026, 12, 12)).ok);
    QCOMPARE(t.count(QStringLiteral("PROPRIETARIO_IMOVEL")), 1);
}

void TestImovelStore::removeKeepsOtherRows()
{
    test::SeamGuard seams;
    test::TempDb t;
    addProperty(t.db, 1, QStringLiteral("Rua A"));
    addProperty(t.db, 2, QStringLiteral("Rua B"));
    addOwner(t.db, 7, 1);
    addOwner(t.db, 8, 1);
    addOwner(t.db, 7, 2);
    // Property 1 has two owners, a history row and a photo; property 2 has one owner.
    QVERIFY(t.db.exec(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual, vl_Locacao, tx_Bonific) VALUES (1, ?, 900, 10)",
                          {QDate(2026, 1, 1)})));
    QVERIFY(t.db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (1, 1, '/x.jpg')")));
    RecordSet rs = t.db.openTable(QStringLiteral("IMOVEL"), ImovelStore::propertySet(6, 0, 0));
    QCOMPARE(rs.intValue(QStringLiteral("cd_Imovel")), 1);
    // Removing 1 deletes the property and its owner links and leaves 2's link. The history and
    // photo rows stay in place.
    QVERIFY(ImovelStore::remove(t.db, rs, 1));
    QCOMPARE(t.count(QStringLiteral("IMOVEL")), 1);
    QCOMPARE(t.count(QStringLiteral("PROPRIETARIO_IMOVEL")), 1);
    QCOMPARE(t.count(QStringLiteral("VALOR_IMOVEL")), 1);
    QCOMPARE(t.count(QStringLiteral("FOTO")), 1);
    QCOMPARE(rs.intValue(QStringLiteral("cd_Imovel")), 2); // the next one is current
}

QTEST_GUILESS_MAIN(TestImovelStore)
#include "tst_imovelstore.moc"
