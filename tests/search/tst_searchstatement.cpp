// The search statement on a small register: each criterion alone, the
// combinations, the free and occupied days, the checks that stop a search,
// the landing by the first property found, and the results list's rows.
// zorva-test: both engines
#include "SearchFixture.h"
#include "TestSupport.h"

#include "data/TextFold.h"
#include "search/SearchResults.h"
#include "search/SearchStatement.h"

#include <QtTest>
#include <algorithm>

using namespace zorva;
using namespace zorva::test;

// Registers SearchCriteria with Qt's metatype system so that QTest::addColumn and QFETCH can carry
// it as a column of the data-driven tests.
Q_DECLARE_METATYPE(zorva::SearchCriteria)

namespace {

// Runs the statement and returns the cd_Imovel of every row, sorted ascending so that the expected
// lists need not follow the database's row order. A failed query is only logged with its error,
// and the caller's comparison then decides the test.
QList<int> codesOf(Database& db, const Sql& sql)
{
    const RecordSet rs = db.query(sql);
    if (!rs.isValid())
        qWarning("%s", qPrintable(rs.error()));
    QList<int> out;
    // The column index is looked up once by name, and the loop then reads each row by that index.
    const int col = rs.fieldIndex(QStringLiteral("cd_Imovel"));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, col).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Starts from a default SearchCriteria and lets the lambda set only the fields a data row is
// about, so each row reads as the criteria it tests.
SearchCriteria crit(std::function<void(SearchCriteria&)> set)
{
    SearchCriteria c;
    set(c);
    return c;
}

} // namespace

// Tests SearchStatement::build, runSearch and SearchResults against the register that
// buildSearchRegister writes into a fresh temporary database for each test function.
class TstSearchStatement : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void finds_data();
    void finds();
    void stops_data();
    void stops();
    void typedTextNeverInTheStatement();
    void foldMatchesTheDatabase_data();
    void foldMatchesTheDatabase();
    void landing_data();
    void landing();
    void seasonalFirstWithAnotherPurposeGetsSeasonalColumns();
    void resultsRowsAndRents();
    void resultsSortAndAvailable();

private:
    // Created in init and reset in cleanup, so no test function sees rows written by another.
    std::unique_ptr<TempDb> m_db;
};

void TstSearchStatement::init()
{
    m_db = std::make_unique<TempDb>();
    // QSKIP inside init skips the current test function when the engine is not configured, while a
    // configured database that fails to open fails it through QVERIFY.
    if (m_db->unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(m_db->ok);
    buildSearchRegister(*m_db);
}

void TstSearchStatement::cleanup() { m_db.reset(); }

// Each row pairs criteria with the sorted property codes the built statement must return.
void TstSearchStatement::finds_data()
{
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QList<int>>("found");

    QTest::newRow("rooms 3") << crit([](auto& c) { c.quartos = "3"; }) << QList<int>{1, 3, 7};
    // The spaces around the digit must not matter, so the count is compared after trimming.
    QTest::newRow("bathrooms 1") << crit([](auto& c) { c.banheiros = " 1 "; }) << QList<int>{2, 4, 5, 7};
    QTest::newRow("street prefix, any case and accent")
        << crit([](auto& c) { c.logradouro = "rua das a"; }) << QList<int>{2};
    QTest::newRow("street with a quote") << crit([](auto& c) { c.logradouro = "Rua O'H"; }) << QList<int>{5};
    QTest::newRow("accented street typed plain") << crit([](auto& c) { c.logradouro = "rua agata"; })
                                                 << QList<int>{7};
    // The street is matched from its start only, so a word further inside the name finds nothing.
    QTest::newRow("prefix, not contains") << crit([](auto& c) { c.logradouro = "Flores"; }) << QList<int>{};
    QTest::newRow("street and district") << crit([](auto& c) {
        c.logradouro = "Rua";
        c.bairro = "centro";
    }) << QList<int>{1, 5};
    QTest::newRow("city without accents") << crit([](auto& c) { c.cidade = "florianopolis"; })
                                          << QList<int>{1, 3, 4, 6, 7};
    QTest::newRow("phone") << crit([](auto& c) { c.fone = "3333"; }) << QList<int>{3, 4, 6};
    QTest::newRow("owner, plain for accented") << crit([](auto& c) { c.proprietario = "joao"; })
                                               << QList<int>{1, 3};
    // This row and the next three show that % and _ typed by the user match only themselves and
    // never act as LIKE wildcards.
    QTest::newRow("owner with a percent sign") << crit([](auto& c) { c.proprietario = "Ana 100%"; })
                                               << QList<int>{2, 7};
    QTest::newRow("percent is no wildcard") << crit([](auto& c) { c.proprietario = "Ana 1%"; }) << QList<int>{};
    QTest::newRow("underscore is no wildcard") << crit([](auto& c) { c.proprietario = "Pedro_L"; })
                                               << QList<int>{5};
    QTest::newRow("underscore literal only") << crit([](auto& c) { c.proprietario = "Pedro L"; }) << QList<int>{};
    QTest::newRow("current tenant") << crit([](auto& c) { c.inquilino = "MARIA"; }) << QList<int>{1};
    // Only the current tenant counts, so a tenant who left finds nothing.
    QTest::newRow("tenant who left") << crit([](auto& c) { c.inquilino = "mario"; }) << QList<int>{};
    QTest::newRow("only the type") << crit([](auto& c) { c.tipo = 2; }) << QList<int>{2, 3, 4, 6};
    QTest::newRow("only the purpose") << crit([](auto& c) { c.finalidade = 1; }) << QList<int>{1, 7};
    QTest::newRow("type, purpose and rooms") << crit([](auto& c) {
        c.tipo = 2;
        c.finalidade = 2;
        c.quartos = "2";
    }) << QList<int>{4};
    QTest::newRow("owner and tenant together") << crit([](auto& c) {
        c.proprietario = "joão";
        c.inquilino = "maria";
    }) << QList<int>{1};
    QTest::newRow("seasonal, any period") << crit([](auto& c) { c.finalidade = 2; }) << QList<int>{3, 4, 6};
    QTest::newRow("seasonal free on 10/01: a stay ending that day leaves it free")
        << crit([](auto& c) {
               c.finalidade = 2;
               c.periodo = 1;
               c.dia = "10/01/2027";
           })
        << QList<int>{3, 6};
    QTest::newRow("seasonal occupied on 10/01: starting and ending stays")
        << crit([](auto& c) {
               c.finalidade = 2;
               c.periodo = 2;
               c.dia = "10/01/2027";
           })
        << QList<int>{3, 4};
    QTest::newRow("seasonal free on 11/01") << crit([](auto& c) {
        c.finalidade = 2;
        c.periodo = 1;
        c.dia = "11/01/2027";
    }) << QList<int>{3, 6};
    QTest::newRow("seasonal occupied with owner") << crit([](auto& c) {
        c.finalidade = 2;
        c.periodo = 2;
        c.dia = "07/01/2027";
        c.proprietario = "JOAO";
    }) << QList<int>{3};
    // With a purpose other than seasonal, the period and day add no condition, so the result
    // equals the "only the purpose" row.
    QTest::newRow("a period without a seasonal purpose has no day condition") << crit([](auto& c) {
        c.finalidade = 1;
        c.periodo = 1;
        c.dia = "10/01/2027";
    }) << QList<int>{1, 7};
    // Without a purpose, even the invalid day "xx" is neither checked nor used, and only the rooms
    // criterion remains. This contrasts with the "hidden period option" row in stops_data, where a
    // purpose is set and the same kind of day stops the search.
    QTest::newRow("a period option without a purpose is no criterion") << crit([](auto& c) {
        c.periodo = 2;
        c.dia = "xx";
        c.quartos = "4";
    }) << QList<int>{6};
}

void TstSearchStatement::finds()
{
    // The statement must build without a message before its rows are compared.
    QFETCH(SearchCriteria, criteria);
    QFETCH(QList<int>, found);
    const SearchStatement st = SearchStatement::build(criteria);
    QVERIFY2(st.ok(), qPrintable(st.message()));
    QCOMPARE(codesOf(m_db->db, st.sql), found);
}

// Each row gives the message a stopped search shows and the name of the control that receives
// focus. The focus is empty when no criterion at all was given.
void TstSearchStatement::stops_data()
{
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("nothing") << SearchCriteria() << "Por favor informe pelo menos um parâmetro para esta consulta"
                             << "";
    // A day alone counts as no criterion, so it gets the same message as empty criteria.
    QTest::newRow("only a day") << crit([](auto& c) { c.dia = "10/01/2027"; })
                                << "Por favor informe pelo menos um parâmetro para esta consulta" << "";
    QTest::newRow("free on 32/12/2025") << crit([](auto& c) {
        c.finalidade = 2;
        c.periodo = 1;
        c.dia = "32/12/2025";
    }) << "Informe uma data válida" << "txtDtTemp";
    QTest::newRow("occupied without a day") << crit([](auto& c) {
        c.finalidade = 2;
        c.periodo = 2;
    }) << "Informe uma data válida" << "txtDtTemp";
    // The period frame is hidden for another purpose, but its option still holds.
    QTest::newRow("hidden period option") << crit([](auto& c) {
        c.finalidade = 4;
        c.periodo = 1;
        c.dia = "30/02/2027";
    }) << "Informe uma data válida" << "txtDtTemp";
    QTest::newRow("rooms 3a") << crit([](auto& c) { c.quartos = "3a"; })
                              << "Informe o número de quartos só com algarismos" << "txtQtQuartos";
    QTest::newRow("bathrooms três") << crit([](auto& c) { c.banheiros = "três"; })
                                    << "Informe o número de banheiros só com algarismos" << "txtQtBanheiros";
    QTest::newRow("rooms 3 quartos") << crit([](auto& c) { c.quartos = "3 quartos"; })
                                     << "Informe o número de quartos só com algarismos" << "txtQtQuartos";
}

// A stopped search and a search that finds nothing both have Landing::None, so the message and
// focus are what tell them apart.
void TstSearchStatement::stops()
{
    QFETCH(SearchCriteria, criteria);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const SearchOutcome out = runSearch(m_db->db, criteria);
    QCOMPARE(out.landing, SearchOutcome::Landing::None);
    QCOMPARE(out.message, message);
    QCOMPARE(out.focus, focus);
}

// Quotes, comment markers and wildcards typed into the text criteria must never appear verbatim in
// the statement text. The statement must still build, and running it must find nothing.
void TstSearchStatement::typedTextNeverInTheStatement()
{
    SearchCriteria c;
    c.logradouro = "x'; DROP TABLE IMOVEL; --";
    c.proprietario = "Zé' OR '1'='1";
    c.inquilino = "%_%";
    c.fone = "99'";
    const SearchStatement st = SearchStatement::build(c);
    QVERIFY(st.ok());
    for (const QString& typed : {c.logradouro, c.proprietario, c.inquilino, c.fone})
        QVERIFY2(!st.sql.text.contains(typed), qPrintable(typed));
    // The statement text must not contain the DROP keyword.
    QVERIFY(!st.sql.text.contains(QLatin1String("DROP")));
    QCOMPARE(codesOf(m_db->db, st.sql), QList<int>{});
    // The register still holds its 7 properties after the statement ran.
    QCOMPARE(m_db->count(QStringLiteral("IMOVEL")), 7);
}

void TstSearchStatement::foldMatchesTheDatabase_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("upper accents") << QStringLiteral("ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
    QTest::newRow("lower accents") << QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñ");
    QTest::newRow("mixed") << QStringLiteral("São José D'Ávila 100%_x");
    QTest::newRow("ascii capitals") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz 0123");
}

// Checks that the *Busca copies written by the database's triggers equal TextFold::fold of the
// stored text. CLIENTE is checked on insert and IMOVEL on update.
void TstSearchStatement::foldMatchesTheDatabase()
{
    QFETCH(QString, text);
    // The copies the database's triggers write, on insert and on change,
    // equal what the typed text is folded to.
    QVERIFY(m_db->db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (9001, ?)", {text})));
    QCOMPARE(m_db->db.scalar(Sql("SELECT nm_ClienteBusca FROM CLIENTE WHERE cd_Cliente = 9001")).toString(), TextFold::fold(text));
    // The row is inserted with only de_Bairro, so that the following UPDATE is what writes the
    // three folded copies.
    QVERIFY(m_db->db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Bairro) VALUES (9001, ?)", {QStringLiteral("x")})));
    QVERIFY(m_db->db.exec(Sql("UPDATE IMOVEL SET de_Logradouro = ?, de_Bairro = ?, de_Cidade = ? WHERE cd_Imovel = 9001",
                              {text, text + QStringLiteral("B"), QString()})));
    const RecordSet rs = m_db->db.query(Sql("SELECT de_LogradouroBusca, de_BairroBusca, de_CidadeBusca FROM IMOVEL WHERE cd_Imovel = 9001"));
    QCOMPARE(rs.valueAt(0, 0).toString(), TextFold::fold(text));
    QCOMPARE(rs.valueAt(0, 1).toString(), TextFold::fold(text + QStringLiteral("B")));
    // An empty city must leave an empty copy. QString compares null and empty as equal, so either
    // value passes.
    QCOMPARE(rs.valueAt(0, 2).toString(), QString());
    // Pins one fold: the text is lowered and its accents are dropped, while the apostrophe is
    // kept.
    QCOMPARE(TextFold::fold(QStringLiteral("São José D'Ávila")), QStringLiteral("sao jose d'avila"));
}

void TstSearchStatement::landing_data()
{
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<int>("landing");

    // Each row gives the landing the outcome must report for its criteria.
    QTest::newRow("rent") << crit([](auto& c) { c.finalidade = 1; })
                          << int(SearchOutcome::Landing::Results);
    QTest::newRow("commercial") << crit([](auto& c) { c.finalidade = 3; })
                                << int(SearchOutcome::Landing::Results);
    QTest::newRow("sale") << crit([](auto& c) { c.bairro = "Trindade"; }) << int(SearchOutcome::Landing::SaleList);
    QTest::newRow("seasonal") << crit([](auto& c) { c.finalidade = 2; }) << int(SearchOutcome::Landing::Calendar);
    // Nine rooms matches no property in the register, so the outcome lands nowhere.
    QTest::newRow("nothing found") << crit([](auto& c) { c.quartos = "9"; }) << int(SearchOutcome::Landing::None);
}

// When nothing lands, the outcome must carry the not-found message. Otherwise its statement must
// return at least one row.
void TstSearchStatement::landing()
{
    QFETCH(SearchCriteria, criteria);
    QFETCH(int, landing);
    const SearchOutcome out = runSearch(m_db->db, criteria);
    QCOMPARE(int(out.landing), landing);
    if (out.landing == SearchOutcome::Landing::None)
        QCOMPARE(out.message, QStringLiteral("Não encontramos imóvel com as caracterísiticas informadas"));
    else
        QVERIFY(!codesOf(m_db->db, out.statement).isEmpty());
}

// A street alone gives no purpose, and the outcome still lands on the Calendar. Its statement then
// returns the seasonal columns qt_Capacidade and vl_DiariaAlta for the one matching row, whose
// capacity is 6.
void TstSearchStatement::seasonalFirstWithAnotherPurposeGetsSeasonalColumns()
{
    SearchCriteria c;
    c.logradouro = "Avenida Beira";
    const SearchOutcome out = runSearch(m_db->db, c);
    QCOMPARE(out.landing, SearchOutcome::Landing::Calendar);
    const RecordSet rs = m_db->db.query(out.statement);
    QVERIFY(rs.isValid());
    QCOMPARE(rs.recordCount(), 1);
    QVERIFY(rs.hasField(QStringLiteral("qt_Capacidade")));
    QVERIFY(rs.hasField(QStringLiteral("vl_DiariaAlta")));
    QCOMPARE(rs.valueAt(0, rs.fieldIndex(QStringLiteral("qt_Capacidade"))).toInt(), 6);
}

void TstSearchStatement::resultsRowsAndRents()
{
    // The expected values fit rent / (1 − percent / 100): 900 and 10 give 1.000,00, and 0 leaves
    // 900,00. At 100 percent the result is an empty string. Results use a dot for thousands, a
    // comma for decimals and a trailing space.
    QCOMPARE(SearchResults::contractRent(900, 10), QStringLiteral("1.000,00 "));
    QCOMPARE(SearchResults::contractRent(900, 0), QStringLiteral("900,00 "));
    QCOMPARE(SearchResults::contractRent(1000, 100), QString());

    SearchCriteria c;
    c.cidade = "Florian";
    SearchResults r;
    QVERIFY(r.load(m_db->db, SearchStatement::build(c).sql));
    // The rows are sorted by code so that each column lists properties 1 and 7 in a fixed order.
    r.sort(QStringLiteral("cd_Imovel asc"));
    // Seasonal properties (3, 4, 6) are not offered here.
    const std::vector<QStringList> cols = r.columns();
    // Six columns are expected, each a list holding one entry per found row.
    QCOMPARE(cols.size(), size_t(6));
    QCOMPARE(cols[0], (QStringList{"1", "7"}));
    QCOMPARE(cols[1], (QStringList{"Rua das Flores 10", "Rua Ágata 70"}));
    QCOMPARE(cols[2], (QStringList{"Centro", "Estreito"}));
    QCOMPARE(cols[3], (QStringList{"3", "3"}));
    QCOMPARE(cols[4], (QStringList{"1.000,00 ", ""}));
    QCOMPARE(cols[5], (QStringList{"900,00 ", "1.000,00 "}));
}

void TstSearchStatement::resultsSortAndAvailable()
{
    SearchResults r;
    // Loads the statement from availableSql instead of one built from criteria.
    QVERIFY(r.load(m_db->db, SearchResults::availableSql()));
    r.sort(QStringLiteral("vl_Imovel desc"));
    // Property 1 has a running lease; every other available one is listed
    // except the seasonal ones and the one for sale.
    QCOMPARE(r.columns()[0], (QStringList{"5", "7"}));
    // Sorting again reverses the two rows, so sort reorders the rows already loaded without
    // another load.
    r.sort(QStringLiteral("vl_Imovel asc"));
    QCOMPARE(r.columns()[0], (QStringList{"7", "5"}));
}

QTEST_MAIN(TstSearchStatement)
#include "tst_searchstatement.moc"
