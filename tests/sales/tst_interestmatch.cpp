// zorva-test: both engines
// The matching of properties for sale with a purchase interest: criteria read
// from the texts the screens show, and the statement run on a small register.
#include "TestSupport.h"

#include "data/Database.h"
#include "sales/InterestMatch.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Properties for sale (purpose 4) unless said otherwise.
void seed(Database& db)
{
    // The ten placeholders follow the column list, so each row below gives its values in that
    // order: code, street, number, district, type, purpose, use, rooms, price, situation flag.
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, tp_Imovel, tp_Finalidade,"
                      " tp_uso, qt_Quarto, vl_Imovel, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?)";
    // Most rows differ from row 1 in one attribute, so each criterion in matches_data has a
    // property it must keep out; row 9 has four rooms and price 100, so a rooms minimum or a price
    // ceiling still keeps it.
    const QList<QVariantList> rows{
        {1, "Rua A", "1", "Centro", 3, 4, 1, 3, 250, true},
        {2, "Rua B", "2", "Centro", 3, 4, 1, 3, 301, true},
        {3, "Rua C", "3", "Centro", 3, 4, 1, 1, 200, true},      // too few rooms
        {4, "Rua D", "4", "Centro", 2, 4, 1, 3, 200, true},      // other type
        {5, "Rua E", "5", "Centro", 3, 4, 2, 3, 200, true},      // other use
        {6, "Rua F", "6", "Trindade", 3, 4, 1, 3, 200, true},    // other district
        {7, "Rua G", "7", "Centro", 3, 1, 1, 3, 200, true},      // for rent
        {8, "Rua H", "8", "Centro", 3, 4, 1, 3, 200, false},     // sale in progress
        {9, "Rua I", "9", "Centro Norte", 3, 4, 1, 4, 100, true}, // sold once, offered again
        {10, "Rua J", "10", "Vila 50% Sul", 1, 4, 3, 2, 90, true},
    };
    // On failure QVERIFY2 returns only from seed; the calling test records the failure and carries
    // on with a partly seeded register.
    for (const QVariantList& r : rows)
        QVERIFY2(db.exec(Sql(ins, r)), qPrintable(db.lastError()));
    // Property 8 has a sale row without a date as well as a false situation flag, and no expected
    // list contains it.
    QVERIFY(db.exec(Sql("INSERT INTO VENDAS (cd_imovel, dt_venda) VALUES (8, NULL)")));
    // Property 9 gets a dated sale yet appears in the expected lists, so a finished sale does not
    // keep a property out.
    QVERIFY(db.exec(Sql("INSERT INTO VENDAS (cd_imovel, dt_venda) VALUES (9, ?)", {QDate(2025, 3, 1)})));
    // A sale row without property must not hide the others.
    QVERIFY(db.exec(Sql("INSERT INTO VENDAS (cd_imovel, dt_venda) VALUES (NULL, NULL)")));
}

// Returns the codes in the order the statement yields them; the expected lists compare in order
// and rely on the statement ending in ORDER BY cd_Imovel.
QList<int> codes(Database& db, const InterestMatch::Criteria& c)
{
    const RecordSet rs = db.query(InterestMatch::statement(c, db));
    // An invalid result only logs a warning; the row then fails on an empty list, with the
    // database error in the log.
    if (!rs.isValid())
        qWarning("%s", qPrintable(rs.error()));
    QList<int> out;
    // The column is looked up by name once, before the loop.
    const int f = rs.fieldIndex(QStringLiteral("cd_Imovel"));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, f).toInt();
    return out;
}

} // namespace

class TstInterestMatch : public QObject {
    Q_OBJECT
private slots:
    void readsTexts_data();
    void readsTexts();
    void badTexts_data();
    void badTexts();
    void matches_data();
    void matches();
    void everyValueIsBound();
};

void TstInterestMatch::readsTexts_data()
{
    QTest::addColumn<QStringList>("texts"); // area, rooms, type, use, price
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("use");
    QTest::addColumn<qlonglong>("price");
    // Prices use dot grouping and comma decimals and may carry a trailing space: "300,00 " reads
    // as 300 and "1.500.000,00" as 1500000; the area text is trimmed.
    QTest::newRow("grid row") << QStringList{"Cen", "2", "3", "1", "300,00 "} << "Cen" << 2 << 3 << 1 << 300LL;
    QTest::newRow("boxes") << QStringList{" Lagoa ", "3", "1", "3", "1.500.000,00"} << "Lagoa" << 3 << 1 << 3
                           << 1500000LL;
    QTest::newRow("all blank") << QStringList{"", "", "", "", ""} << "" << 0 << 0 << 0 << 0LL;
    // 250,50 rounds up to 251; rooms "2,5" in the last row likewise become 3.
    QTest::newRow("price rounded") << QStringList{"", "", "", "", "250,50"} << "" << 0 << 0 << 0 << 251LL;
    QTest::newRow("price zero") << QStringList{"", "", "", "", "0,00 "} << "" << 0 << 0 << 0 << 0LL;
    QTest::newRow("rooms stored with decimals") << QStringList{"", "2,5", "", "", ""} << "" << 3 << 0 << 0 << 0LL;
}

void TstInterestMatch::readsTexts()
{
    QFETCH(QStringList, texts);
    QString error;
    const auto c = InterestMatch::fromTexts(texts[0], texts[1], texts[2], texts[3], texts[4], &error);
    QVERIFY2(c, qPrintable(error));
    QTEST(c->area, "area");
    QTEST(c->rooms, "rooms");
    QTEST(c->type, "type");
    QTEST(c->use, "use");
    // QTEST needs the actual value to have the column's type, hence the cast to qlonglong.
    QTEST(qlonglong(c->price), "price");
}

void TstInterestMatch::badTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    // Rooms accept a fraction but not letters or a minus sign; type refuses "1,5" outright, and a
    // price carrying SQL text fails as a bad number.
    QTest::newRow("rooms letters") << QStringList{"", "ab", "", "", ""} << InterestMatch::kMsgQuartos;
    QTest::newRow("rooms negative") << QStringList{"", "-1", "", "", ""} << InterestMatch::kMsgQuartos;
    QTest::newRow("price letters") << QStringList{"", "", "", "", "abc"} << InterestMatch::kMsgValor;
    QTest::newRow("price and SQL") << QStringList{"", "", "", "", "1 or 1=1"} << InterestMatch::kMsgValor;
    QTest::newRow("type fraction") << QStringList{"", "", "1,5", "", ""} << InterestMatch::kMsgTipo;
    // A bad use text reports kMsgFinalidade.
    QTest::newRow("use letters") << QStringList{"", "", "", "x", ""} << InterestMatch::kMsgFinalidade;
}

void TstInterestMatch::badTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QString error;
    // On failure the error is written through the pointer and must equal the constant exactly.
    QVERIFY(!InterestMatch::fromTexts(texts[0], texts[1], texts[2], texts[3], texts[4], &error));
    QCOMPARE(error, message);
}

void TstInterestMatch::matches_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("expected");
    // Area "Cen" finds Centro and Centro Norte but not Trindade; rooms 2 is a minimum, so 3 (one
    // room) drops and 9 (four) stays; price 300 is a ceiling, so 2 at 301 drops; type 3 drops 4,
    // use 1 drops 5 and 10; 7 and 8 never appear.
    QTest::newRow("every criterion") << QStringList{"Cen", "2", "3", "1", "300,00 "} << QList<int>{1, 9};
    QTest::newRow("only the area") << QStringList{"Cen", "", "", "", ""} << QList<int>{1, 2, 3, 4, 5, 9};
    // The area is a case-insensitive substring: "cEnTrO n" finds only Centro Norte, and "50%"
    // finds "Vila 50% Sul" in the middle of the name.
    QTest::newRow("area in other case") << QStringList{"cEnTrO n", "", "", "", ""} << QList<int>{9};
    QTest::newRow("nothing asked") << QStringList{"", "", "", "", ""} << QList<int>{1, 2, 3, 4, 5, 6, 9, 10};
    QTest::newRow("percent is a character") << QStringList{"50%", "", "", "", ""} << QList<int>{10};
    // The underscore is matched literally, not as a LIKE wildcard, so "C_ntro" finds nothing.
    QTest::newRow("underscore is a character") << QStringList{"C_ntro", "", "", "", ""} << QList<int>{};
    // Price 0 sets no ceiling; rooms 4 alone leaves only property 9.
    QTest::newRow("price 0 asks nothing") << QStringList{"", "4", "", "", "0"} << QList<int>{9};
    // A ceiling of 301 keeps property 2, priced 301, so the bound is inclusive.
    QTest::newRow("price bound inclusive") << QStringList{"", "", "", "", "301"} << QList<int>{1, 2, 3, 4, 5, 6, 9, 10};
    QTest::newRow("price below") << QStringList{"", "", "", "", "199"} << QList<int>{9, 10};
    QTest::newRow("use 3 is its own code") << QStringList{"", "", "", "3", ""} << QList<int>{10};
    // A quote in the area raises no error and finds nothing.
    QTest::newRow("quote in the area") << QStringList{"d'Ouro", "", "", "", ""} << QList<int>{};
}

void TstInterestMatch::matches()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, expected);
    // Each data row gets its own temporary register, so rows cannot see each other's data.
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // Called without an error pointer; every text set here parses.
    const auto c = InterestMatch::fromTexts(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QVERIFY(c);
    QCOMPARE(codes(t.db, *c), expected);
}

void TstInterestMatch::everyValueIsBound()
{
    InterestMatch::Criteria c;
    // The area holds a quote-injection text; if it were spliced into the SQL the text would
    // contain "x'".
    c.area = QStringLiteral("x' OR '1'='1");
    c.rooms = 2;
    c.type = 3;
    c.use = 1;
    c.price = 300;
    const Sql s = InterestMatch::statement(c, false);
    QVERIFY(!s.text.contains(QStringLiteral("x'")));
    // With all five criteria set there is one placeholder and one bound value per criterion.
    QCOMPARE(s.text.count(QLatin1Char('?')), 5);
    QCOMPARE(s.binds.size(), 5);
    QVERIFY(s.text.endsWith(QStringLiteral(" ORDER BY cd_Imovel")));
    // Passing true selects ILIKE for the area comparison.
    QVERIFY(InterestMatch::statement(c, true).text.contains(QStringLiteral("ILIKE")));
}

QTEST_MAIN(TstInterestMatch)
#include "tst_interestmatch.moc"
