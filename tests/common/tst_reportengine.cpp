// zorva-test: both engines
#include "TestSupport.h"

#include "common/ReportEngine.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorva;

namespace {

// Exercises the report engine: finding template files, rendering them against a temporary
// database, turning selection formulas into bound SQL, parsing named formulas, and passing
// finished HTML to the reportOutput hook. init gives each test a fresh SeamGuard and TempDb with
// two clients and two properties, and cleanup drops them, so rows a test inserts never reach
// another. renderReport renders a template found by name, renderReportText takes template text
// directly, and printReport renders and then calls the hook; OutputGuard puts the hook back. kNome
// holds a quote, an accented letter and markup, so quoting and escaping show in every output.
const QString kNome = QStringLiteral("D'Ávila <b>");

// Restores the output hook after a test replaced it.
class OutputGuard {
public:
    // Copies the current hook when created and puts it back when destroyed, even if the test ends
    // early at a failed check.
    OutputGuard() : m_saved(reportOutput()) {}
    ~OutputGuard() { reportOutput() = m_saved; }

private:
    ReportOutput m_saved;
};

using test::EnvGuard;

// No field, formula or built-in left unreplaced.
bool fullyRendered(const QString& html)
{
    // Matches a leftover {@name} formula, {=name} built-in, or {TABLE.column} field with an
    // optional |format; for example {CLIENTE.cd_Cliente|xyz} matches, while plain {x} does not.
    // Any match means the render left something unreplaced.
    static const QRegularExpression token(QStringLiteral("\\{(@\\w+|=\\w+|\\w+\\.\\w+(\\|\\w+)?)\\}"));
    return !token.match(html).hasMatch();
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void templatesAreFound();
    void clientSheet();
    void rentalPropertySheet();
    void salePropertySheet_data();
    void salePropertySheet();
    void selectionFormulas_data();
    void selectionFormulas();
    void rejectedSelections_data();
    void rejectedSelections();
    void injectionReachesNoStatement();
    void quotedTextIsAValueNotSql();
    void namedFormulas_data();
    void namedFormulas();
    void formulaTextRoundTrips();
    void detailRepeatsPerRow();
    void declaredTableAndOrder();
    void templateErrors_data();
    void templateErrors();
    void outputHookGetsDestination();
    void failedRenderNeverReachesTheHook();
    void defaultOutputWritesPdf();

private:
    // Created in init and released in cleanup, so each test function starts from a new database
    // and new test seams.
    std::unique_ptr<test::SeamGuard> m_guard;
    std::unique_ptr<test::TempDb> m_db;
    // Valid only between init and cleanup, while m_db holds a database.
    Database& db() { return m_db->db; }
    // Fails the test, showing the database's last error, when the statement does not run.
    void exec(const Sql& sql) { QVERIFY2(db().exec(sql), qPrintable(db().lastError())); }
};

void TestReportEngine::init()
{
    m_guard = std::make_unique<test::SeamGuard>();
    m_db = std::make_unique<test::TempDb>();
    QVERIFY(m_db->ok);
    // Client 7 carries kNome, a spouse name with &, a typed null date for the spouse's birth date,
    // marital-status code 3, and notes with an embedded newline. clientSheet checks how each of
    // these is rendered.
    exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, dt_Nascimento, cd_EstadoCivil, "
             "de_Profissao, de_Rg, de_Cgc, nm_Conjuge, dt_NascConjuge, de_LogRes, nu_LogRes, de_CidadeRes, "
             "cd_UfRes, nu_FoneRes, de_LogComl, de_Observacao) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             {7, kNome, QStringLiteral("Brasileira"), QDate(1970, 5, 2), 3, QStringLiteral("Engenheira"),
              QStringLiteral("1.234.567"), QStringLiteral("123.456.789-00"), QStringLiteral("José & Cia"),
              QVariant(QMetaType::fromType<QDate>()), QStringLiteral("Rua das Flores"), QStringLiteral("12"),
              QStringLiteral("Florianópolis"), QStringLiteral("SC"), QStringLiteral("(48) 3232-0000"),
              QStringLiteral("Av. Beira-Mar"), QStringLiteral("linha 1\nlinha 2")}));
    // A second client, so selections for 7 must leave it out and the injection test can count two
    // rows.
    exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (8, 'Outro Cliente')"));
    // A rental property (type 2 "Casa", purpose 1) and a sale property (type 1, purpose 4).
    exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, dt_Cadastro, tp_Imovel, "
             "tp_Finalidade, tp_uso, qt_AreaUtil, qt_Quarto, op_Piscina, op_Fone, vl_Imovel, tx_Bonific, "
             "tx_Comissao, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             {12, QStringLiteral("Rua A "), QStringLiteral("100 "), QStringLiteral("Centro "), QDate(2026, 3, 1), 2,
              1, 1, 120.5, 3, true, false, 900.0, 10.0, 8.0, true}));
    exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Imovel, tp_Finalidade, tp_uso, vl_Imovel, "
             "cd_SitImovel) VALUES (?,?,?,?,?,?,?)",
             {13, QStringLiteral("Rua B "), 1, 4, 2, 1234567.5, false}));
    // Makes client 7 the owner of rental property 12.
    exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 12)"));
}

void TestReportEngine::cleanup()
{
    m_db.reset();
    m_guard.reset();
}

void TestReportEngine::templatesAreFound()
{
    for (const char* name : {"propriet.rpt", "imovel.rpt", "imVenda.rpt"}) {
        const QString path = findReportTemplate(QString::fromLatin1(name));
        QVERIFY2(!path.isEmpty(), name);
        QVERIFY(QFile::exists(path));
    }
    // The screens name templates with a leading backslash.
    QCOMPARE(findReportTemplate(QStringLiteral("\\imovel.rpt")), findReportTemplate(QStringLiteral("imovel.rpt")));
    // A name with a parent-directory step gives no path.
    QVERIFY(findReportTemplate(QStringLiteral("../reports/imovel.rpt")).isEmpty());
    QVERIFY(findReportTemplate(QStringLiteral("nada.rpt")).isEmpty());
}

void TestReportEngine::clientSheet()
{
    // The request is built as template name, selection formula, then the list of named formulas.
    const ReportResult r = renderReport(db(), {QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 7"), {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows, 1);
    QVERIFY(fullyRendered(r.html));
    QVERIFY(r.html.contains(kTitulo));
    QVERIFY(r.html.contains(QStringLiteral("Ficha do Cliente")));
    // The name is HTML-escaped, and the raw text with its markup never appears.
    QVERIFY(r.html.contains(QStringLiteral("D'Ávila &lt;b&gt;")));
    QVERIFY(!r.html.contains(kNome));
    QVERIFY(r.html.contains(QStringLiteral("José &amp; Cia")));
    // The stored date 1970-05-02 is shown as day/month/year.
    QVERIFY(r.html.contains(QStringLiteral("02/05/1970")));
    // Marital-status code 3 is rendered as this word.
    QVERIFY(r.html.contains(QStringLiteral("Viúvo")));
    QVERIFY(r.html.contains(QStringLiteral("123.456.789-00")));
    QVERIFY(r.html.contains(QStringLiteral("Rua das Flores 12")));
    // A newline in the notes becomes a line break tag.
    QVERIFY(r.html.contains(QStringLiteral("linha 1<br>linha 2")));
    QVERIFY(!r.html.contains(QStringLiteral("Outro Cliente")));
}

void TestReportEngine::rentalPropertySheet()
{
    // formulaText quotes kNome into a named formula; the rent formula is written by hand.
    ReportRequest req{QStringLiteral("imovel.rpt"), QStringLiteral("{IMOVEL.cd_Imovel} = 12"),
                      {formulaText(QStringLiteral("nome"), kNome), QStringLiteral("aluguel='1.000,00'")}};
    const ReportResult r = renderReport(db(), req);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(fullyRendered(r.html));
    QVERIFY(r.html.contains(QStringLiteral("Rua A  100")));
    QVERIFY(r.html.contains(QStringLiteral("Casa")));          // through TIPO_IMOVEL
    QVERIFY(r.html.contains(QStringLiteral("Locação anual"))); // through FIM_IMOVEL
    QVERIFY(r.html.contains(QStringLiteral("Residencial")));
    // 120.5 uses a decimal comma and no trailing zero.
    QVERIFY(r.html.contains(QStringLiteral("120,5 m²")));
    // Money keeps two decimals: 900 becomes R$ 900,00.
    QVERIFY(r.html.contains(QStringLiteral("R$ 900,00")));
    QVERIFY(r.html.contains(QStringLiteral("R$ 1.000,00")));
    // The bonus rate 10 is shown with a blank before the percent sign.
    QVERIFY(r.html.contains(QStringLiteral("10 %")));
    QVERIFY(r.html.contains(QStringLiteral("01/03/2026")));
    QVERIFY(r.html.contains(QStringLiteral("D'Ávila &lt;b&gt;")));
    QVERIFY(!r.html.contains(kNome));
    QVERIFY(r.html.contains(QStringLiteral("<td>Sim</td>"))); // pool
    QVERIFY(r.html.contains(QStringLiteral("<td>Não</td>"))); // telephone
    QVERIFY(!r.html.contains(QStringLiteral("Diária alta"))); // no seasonal data

    // A seasonal row for property 12 brings in the seasonal section on the second render; 250.5
    // becomes R$ 250,50.
    exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa, tx_Comissao) "
             "VALUES (12, 350, 250.5, 150, 12)"));
    const ReportResult s = renderReport(db(), req);
    QVERIFY2(s.ok, qPrintable(s.error));
    QVERIFY(s.html.contains(QStringLiteral("Diária alta")));
    QVERIFY(s.html.contains(QStringLiteral("R$ 250,50")));
}

void TestReportEngine::salePropertySheet_data()
{
    QTest::addColumn<bool>("withDetails");
    QTest::newRow("without sale details") << false;
    QTest::newRow("with sale details") << true;
}

void TestReportEngine::salePropertySheet()
{
    // The same template is rendered without and with an IMOVEL_VENDA row for property 13.
    QFETCH(bool, withDetails);
    if (withDetails)
        exec(Sql("INSERT INTO IMOVEL_VENDA (cd_imovel, exclusivo, tempo_exclusivo, chaves, v_mar, area_terreno) "
                 "VALUES (?,?,?,?,?,?)",
                 {13, true, 6, QStringLiteral("Portaria <térreo>"), false, 360.0}));
    const ReportResult r = renderReport(
        db(), {QStringLiteral("imVenda.rpt"), QStringLiteral("{IMOVEL.cd_Imovel} = 13"), {QStringLiteral("nome=''")}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(fullyRendered(r.html));
    QVERIFY(r.html.contains(QStringLiteral("Valor de venda: R$ 1.234.567,50")));
    // Property type 1 and use 2 are looked up to these words.
    QVERIFY(r.html.contains(QStringLiteral("Apartamento")));
    QVERIFY(r.html.contains(QStringLiteral("Comercial")));
    // The whole complementary section depends on the row existing. In it, exclusive with 6 months
    // reads "Sim (6 meses)", and a land area of 360.0 drops its decimals.
    QCOMPARE(r.html.contains(QStringLiteral("Dados complementares")), withDetails);
    QCOMPARE(r.html.contains(QStringLiteral("Portaria &lt;térreo&gt;")), withDetails);
    QCOMPARE(r.html.contains(QStringLiteral("Sim (6 meses)")), withDetails);
    QCOMPARE(r.html.contains(QStringLiteral("360 m²")), withDetails);
}

void TestReportEngine::selectionFormulas_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("binds");
    QTest::newRow("number") << QStringLiteral("{CLIENTE.cd_Cliente} = 12")
                            << QStringLiteral("SELECT * FROM CLIENTE WHERE cd_Cliente = ?") << QVariantList{12};
    // Table and column names are matched in any case and printed in their schema spelling.
    QTest::newRow("any case, no blanks") << QStringLiteral("{cliente.CD_CLIENTE}=12")
                                         << QStringLiteral("SELECT * FROM CLIENTE WHERE cd_Cliente = ?")
                                         << QVariantList{12};
    // The doubled quote inside the literal becomes a single quote in the bound value.
    QTest::newRow("quoted text") << QStringLiteral("{CLIENTE.nm_Cliente} = 'D''Ávila'")
                                 << QStringLiteral("SELECT * FROM CLIENTE WHERE nm_Cliente = ?")
                                 << QVariantList{QStringLiteral("D'Ávila")};
    QTest::newRow("two terms") << QStringLiteral("{ALUGUEL.cd_Imovel} = 3 AND {ALUGUEL.sq_Locacao} = 1")
                               << QStringLiteral("SELECT * FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?")
                               << QVariantList{3, 1};
    QTest::newRow("money") << QStringLiteral("{IMOVEL.vl_Imovel} = 900.5")
                           << QStringLiteral("SELECT * FROM IMOVEL WHERE vl_Imovel = ?") << QVariantList{900.5};
    QTest::newRow("negative") << QStringLiteral("{IMOVEL.cd_Imovel} = -1")
                              << QStringLiteral("SELECT * FROM IMOVEL WHERE cd_Imovel = ?") << QVariantList{-1};
    // A quoted day/month/year text on a date column is bound as a QDate: '01/02/2026' gives 1
    // February 2026.
    QTest::newRow("date") << QStringLiteral("{LOCACAO.dt_Locacao} = '01/02/2026'")
                          << QStringLiteral("SELECT * FROM LOCACAO WHERE dt_Locacao = ?")
                          << QVariantList{QDate(2026, 2, 1)};
    QTest::newRow("yes/no") << QStringLiteral("{IMOVEL.cd_SitImovel} = true")
                            << QStringLiteral("SELECT * FROM IMOVEL WHERE cd_SitImovel = ?") << QVariantList{true};
}

void TestReportEngine::selectionFormulas()
{
    QFETCH(QString, formula);
    QFETCH(QString, sql);
    QFETCH(QVariantList, binds);
    QString error;
    // An empty result means refusal, with the reason written to error.
    const auto sel = parseSelection(formula, &error);
    QVERIFY2(sel, qPrintable(error));
    const Sql s = sel->toSql();
    QCOMPARE(s.text, sql);
    QCOMPARE(s.binds.size(), binds.size());
    for (int i = 0; i < binds.size(); ++i) {
        if (binds[i].typeId() == QMetaType::QDate)
            QCOMPARE(s.binds[i].toDate(), binds[i].toDate());
        else if (binds[i].typeId() == QMetaType::QString)
            QCOMPARE(s.binds[i].toString(), binds[i].toString());
        else
            QCOMPARE(s.binds[i].toDouble(), binds[i].toDouble());
    }
}

void TestReportEngine::rejectedSelections_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    // Only terms of the form {TABLE.column} = value joined by AND are accepted; each row's message
    // is checked as a substring of the error.
    const QString invalid = QStringLiteral("Fórmula de seleção inválida");
    QTest::newRow("or 1=1") << QStringLiteral("{CLIENTE.cd_Cliente} = 1 or 1=1") << invalid;
    QTest::newRow("statement after") << QStringLiteral("{CLIENTE.cd_Cliente} = 1; DROP TABLE CLIENTE") << invalid;
    QTest::newRow("text with or") << QStringLiteral("{CLIENTE.nm_Cliente} = 'a' or 'a'='a'") << invalid;
    QTest::newRow("unterminated text") << QStringLiteral("{CLIENTE.nm_Cliente} = 'abc") << invalid;
    QTest::newRow("dangling and") << QStringLiteral("{CLIENTE.cd_Cliente} = 1 and") << invalid;
    QTest::newRow("no value") << QStringLiteral("{CLIENTE.cd_Cliente}") << invalid;
    QTest::newRow("other operator") << QStringLiteral("{CLIENTE.cd_Cliente} > 1") << invalid;
    QTest::newRow("subselect") << QStringLiteral("{CLIENTE.cd_Cliente} = (SELECT 1)") << invalid;
    // An empty formula gets its own message, containing this word.
    QTest::newRow("empty") << QString() << QStringLiteral("vazia");
    QTest::newRow("unknown column") << QStringLiteral("{CLIENTE.nao_existe} = 1") << QStringLiteral("Campo desconhecido");
    QTest::newRow("unknown table") << QStringLiteral("{NADA.cd_Cliente} = 1") << QStringLiteral("Tabela desconhecida");
    QTest::newRow("name with quote") << QStringLiteral("{CLIENTE.cd_Cliente'} = 1") << invalid;
    // Quoted text for a numeric column is refused, and so is an impossible date such as 31
    // February.
    QTest::newRow("text for a number") << QStringLiteral("{CLIENTE.cd_Cliente} = '1'") << QStringLiteral("Valor inválido");
    QTest::newRow("not a date") << QStringLiteral("{LOCACAO.dt_Locacao} = '31/02/2026'") << QStringLiteral("Valor inválido");
    // All terms must name the same table.
    QTest::newRow("two tables") << QStringLiteral("{CLIENTE.cd_Cliente} = 1 and {IMOVEL.cd_Imovel} = 2")
                                << QStringLiteral("mais de uma tabela");
}

void TestReportEngine::rejectedSelections()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!parseSelection(formula, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestReportEngine::injectionReachesNoStatement()
{
    OutputGuard out;
    bool called = false;
    // The assignment inside the return sets the flag and returns true, so any call shows up in
    // `called`.
    reportOutput() = [&called](const QString&, const ReportRequest&) { return called = true; };
    QString error;
    QVERIFY(!printReport(db(), {QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 1 or 1=1"), {}},
                         &error));
    QVERIFY(error.contains(QStringLiteral("Fórmula de seleção inválida")));
    QVERIFY(!called);
    // The DELETE after the semicolon is refused like the first formula, and both clients are still
    // counted afterwards.
    QVERIFY(!printReport(db(),
                         {QStringLiteral("propriet.rpt"),
                          QStringLiteral("{CLIENTE.cd_Cliente} = 1; DELETE FROM CLIENTE"), {}},
                         &error));
    QCOMPARE(m_db->count(QStringLiteral("CLIENTE")), 2);
}

void TestReportEngine::quotedTextIsAValueNotSql()
{
    // The classic injection inside quotes is just a name no client has.
    const ReportResult r = renderReport(
        db(), {QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.nm_Cliente} = 'x'' or ''1''=''1'"), {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows, 0);
    const ReportResult named = renderReport(
        db(), {QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.nm_Cliente} = 'D''Ávila <b>'"), {}});
    QVERIFY2(named.ok, qPrintable(named.error));
    QCOMPARE(named.rows, 1);
}

void TestReportEngine::namedFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The value comes back without its quotes and with doubled quotes collapsed. Blanks around the
    // name, the equals sign and the whole text are allowed.
    QTest::newRow("plain") << QStringLiteral("nome='Fulano de Tal'") << true << QStringLiteral("nome")
                           << QStringLiteral("Fulano de Tal");
    QTest::newRow("doubled quote") << QStringLiteral("nome='D''Ávila'") << true << QStringLiteral("nome")
                                   << QStringLiteral("D'Ávila");
    QTest::newRow("empty") << QStringLiteral("nome=''") << true << QStringLiteral("nome") << QString();
    QTest::newRow("blanks around") << QStringLiteral("  aluguel = '1.000,00' ") << true << QStringLiteral("aluguel")
                                   << QStringLiteral("1.000,00");
    // The refused cases: a value without quotes, a lone quote inside it, anything after the
    // closing quote, a missing name, and a name starting with a digit.
    QTest::newRow("unquoted") << QStringLiteral("nome=Fulano") << false << QString() << QString();
    QTest::newRow("single quote inside") << QStringLiteral("nome='D'Ávila'") << false << QString() << QString();
    QTest::newRow("expression after") << QStringLiteral("nome='a' + x") << false << QString() << QString();
    QTest::newRow("no name") << QStringLiteral("='x'") << false << QString() << QString();
    QTest::newRow("bad name") << QStringLiteral("1nome='x'") << false << QString() << QString();
}

void TestReportEngine::namedFormulas()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QString n, v, error;
    QCOMPARE(parseFormula(text, &n, &v, &error), ok);
    if (ok) {
        QCOMPARE(n, name);
        QCOMPARE(v, value);
    } else {
        QVERIFY(error.contains(QStringLiteral("Fórmula inválida")));
    }
}

void TestReportEngine::formulaTextRoundTrips()
{
    // The quote in kNome is doubled, and parsing the result gives kNome back unchanged.
    const QString f = formulaText(QStringLiteral("nome"), kNome);
    QCOMPARE(f, QStringLiteral("nome='D''Ávila <b>'"));
    QString n, v;
    QVERIFY(parseFormula(f, &n, &v));
    QCOMPARE(v, kNome);

    // In a template the value is escaped; a formula the template lacks is empty.
    const ReportResult r = renderReportText(
        db(), QStringLiteral("<p>[{@nome}][{@outra}]</p>"),
        {QStringLiteral("x.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 8"),
         {formulaText(QStringLiteral("nome"), QStringLiteral("<script>'"))}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.html, QStringLiteral("<p>[&lt;script&gt;'][]</p>"));
    // A malformed formula is refused.
    const ReportResult bad = renderReportText(db(), QStringLiteral("{@nome}"),
                                              {QStringLiteral("x.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 8"),
                                               {QStringLiteral("nome='a'' or 1=1")}});
    QVERIFY(!bad.ok);
}

void TestReportEngine::detailRepeatsPerRow()
{
    // sq 1 to 3 insert sq_Pagto 3, 2, 1 with due dates 10 January, February and March and values
    // 1000.5, 2000.5 and 3000.5. The expected output below lists sq_Pagto 1 to 3, the reverse of
    // the insertion order.
    for (int sq = 1; sq <= 3; ++sq)
        exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Vencimento, vl_aluguelInq) VALUES (5, 1, ?, ?, ?)",
                 {4 - sq, QDate(2026, sq, 10), 1000.0 * sq + 0.5}));
    // A row under lease 2, which the second term of the selection leaves out.
    exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, vl_aluguelInq) VALUES (5, 2, 1, 77)"));
    // The part between the DETALHE markers repeats once per row; the field after the table is
    // outside the repeated part.
    const QString tpl = QStringLiteral("<h1>{=titulo}</h1><table>\n<!--DETALHE--><tr><td>{ALUGUEL.sq_Pagto}</td>"
                                       "<td>{ALUGUEL.dt_Vencimento}</td><td>{ALUGUEL.vl_aluguelInq}</td></tr>"
                                       "<!--/DETALHE-->\n</table><p>Imóvel {ALUGUEL.cd_Imovel}</p>");
    const ReportRequest req{QStringLiteral("aluguel.rpt"),
                            QStringLiteral("{ALUGUEL.cd_Imovel} = 5 and {ALUGUEL.sq_Locacao} = 1"), {}};
    const ReportResult r = renderReportText(db(), tpl, req);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows, 3);
    // The markers are gone from the output, while the newlines around them stay.
    QCOMPARE(r.html,
             QStringLiteral("<h1>%1</h1><table>\n"
                            "<tr><td>1</td><td>10/03/2026</td><td>3.000,50</td></tr>"
                            "<tr><td>2</td><td>10/02/2026</td><td>2.000,50</td></tr>"
                            "<tr><td>3</td><td>10/01/2026</td><td>1.000,50</td></tr>"
                            "\n</table><p>Imóvel 5</p>")
                 .arg(kTitulo));

    // No rows: the detail vanishes and the fields outside it are empty.
    const ReportResult none = renderReportText(
        db(), tpl, {QStringLiteral("aluguel.rpt"), QStringLiteral("{ALUGUEL.cd_Imovel} = 99"), {}});
    QVERIFY2(none.ok, qPrintable(none.error));
    QCOMPARE(none.rows, 0);
    QVERIFY(!none.html.contains(QStringLiteral("<tr>")));
    // With no rows the field outside the detail part renders empty.
    QVERIFY(none.html.endsWith(QStringLiteral("<p>Imóvel </p>")));
}

void TestReportEngine::declaredTableAndOrder()
{
    // Inserted out of date order so the declared order has something to do.
    const QList<QPair<QDate, double>> rows = {{QDate(2026, 2, 5), 100}, {QDate(2026, 9, 5), 300}, {QDate(2026, 5, 5), 200}};
    for (const auto& row : rows)
        exec(Sql("INSERT INTO RPT_IRPF (nm_Cliente, dt_Pgto, vl_Pgto) VALUES (?, ?, ?)",
                 {kNome, row.first, row.second}));
    // TABELA names the main table without any selection formula, and ORDEM sorts the rows by
    // payment date, newest first.
    const QString tpl = QStringLiteral("<!--TABELA RPT_IRPF--><!--ORDEM dt_Pgto desc-->{RPT_IRPF.nm_Cliente}|"
                                       "<!--DETALHE-->{RPT_IRPF.dt_Pgto}={RPT_IRPF.vl_Pgto};<!--/DETALHE-->");
    const ReportResult r = renderReportText(db(), tpl, {QStringLiteral("irpfprop.rpt"), QString(), {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    // The field before the detail part shows the escaped name; the rows follow in September, May,
    // February order, with two-decimal values.
    QCOMPARE(r.html, QStringLiteral("D'Ávila &lt;b&gt;|05/09/2026=300,00;05/05/2026=200,00;05/02/2026=100,00;"));
}

void TestReportEngine::templateErrors_data()
{
    QTest::addColumn<QString>("tpl");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("message");
    // Every bad template is rendered with a valid selection, except the case without a main table.
    const QString sel = QStringLiteral("{CLIENTE.cd_Cliente} = 7");
    QTest::newRow("unknown column") << QStringLiteral("{CLIENTE.nope}") << sel << QStringLiteral("Campo desconhecido");
    QTest::newRow("unknown table") << QStringLiteral("{NADA.cd}") << sel << QStringLiteral("Campo desconhecido");
    QTest::newRow("unknown format") << QStringLiteral("{CLIENTE.cd_Cliente|xyz}") << sel
                                    << QStringLiteral("Formato desconhecido");
    // An ALUGUEL field in a report whose main table is CLIENTE has no link to follow.
    QTest::newRow("unlinked table") << QStringLiteral("{ALUGUEL.sq_Pagto}") << sel << QStringLiteral("sem ligação");
    QTest::newRow("open detail") << QStringLiteral("<!--DETALHE-->x") << sel << QStringLiteral("incompleta");
    QTest::newRow("two details") << QStringLiteral("<!--DETALHE-->a<!--/DETALHE--><!--DETALHE-->b<!--/DETALHE-->")
                                 << sel << QStringLiteral("mais de uma");
    QTest::newRow("no main table") << QStringLiteral("<p>x</p>") << QString() << QStringLiteral("fórmula de seleção");
    // An ORDEM clause carrying a semicolon is refused.
    QTest::newRow("bad order") << QStringLiteral("<!--ORDEM nm_Cliente; drop-->x") << sel << QStringLiteral("Ordem inválida");
}

void TestReportEngine::templateErrors()
{
    QFETCH(QString, tpl);
    QFETCH(QString, selection);
    QFETCH(QString, message);
    const ReportResult r = renderReportText(db(), tpl, {QStringLiteral("teste.rpt"), selection, {}});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    // A failed render returns no partial HTML.
    QVERIFY(r.html.isEmpty());

    // Checked for every row: a missing template file gives an error naming it.
    const ReportResult missing = renderReport(db(), {QStringLiteral("nada.rpt"), selection, {}});
    QVERIFY(missing.error.contains(QStringLiteral("Modelo de relatório não encontrado: nada.rpt")));
}

void TestReportEngine::outputHookGetsDestination()
{
    OutputGuard out;
    QList<QPair<QString, ReportRequest::Destination>> got;
    // Records each call's HTML and destination and reports success.
    reportOutput() = [&got](const QString& html, const ReportRequest& req) {
        got.append({html, req.destination});
        return true;
    };
    ReportRequest req{QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 7"), {}};
    QString error;
    QVERIFY(printReport(db(), req, &error));
    req.destination = ReportRequest::Preview;
    QVERIFY(printReport(db(), req, &error));
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].second, ReportRequest::Printer);
    QCOMPARE(got[1].second, ReportRequest::Preview);
    // The HTML the hook received equals a direct render of the same template and selection.
    QCOMPARE(got[0].first, renderReport(db(), req).html);
    QVERIFY(got[0].first.contains(QStringLiteral("D'Ávila &lt;b&gt;")));

    // A hook that fails makes the print fail with a message.
    reportOutput() = [](const QString&, const ReportRequest&) { return false; };
    QVERIFY(!printReport(db(), req, &error));
    // The error names the template whose output failed.
    QVERIFY(error.contains(QStringLiteral("propriet.rpt")));
}

void TestReportEngine::failedRenderNeverReachesTheHook()
{
    OutputGuard out;
    int calls = 0;
    // Counts the calls and always reports success, so any call would show in `calls`.
    reportOutput() = [&calls](const QString&, const ReportRequest&) { return ++calls > 0; };
    QString error;
    // Neither a missing template nor an unknown column in the selection gets as far as the hook.
    QVERIFY(!printReport(db(), {QStringLiteral("nada.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 7"), {}}, &error));
    QVERIFY(!printReport(db(), {QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.xx} = 7"), {}}, &error));
    QCOMPARE(calls, 0);
}

void TestReportEngine::defaultOutputWritesPdf()
{
    QTemporaryDir out;
    // ZORVA_PDF_DIR points the default output at this temporary folder, which must hold exactly
    // one PDF afterwards.
    EnvGuard env("ZORVA_PDF_DIR", out.path().toLocal8Bit());
    OutputGuard keep;
    // Installs the real default output in place of any hook.
    reportOutput() = defaultReportOutput;
    QString error;
    QVERIFY2(printReport(db(), {QStringLiteral("imovel.rpt"), QStringLiteral("{IMOVEL.cd_Imovel} = 12"),
                                {QStringLiteral("nome='Ana'"), QStringLiteral("aluguel='1.000,00'")}},
                         &error),
             qPrintable(error));
    const QFileInfoList files = QDir(out.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].fileName().startsWith(QStringLiteral("imovel-20261212-100000")));
    QVERIFY(files[0].size() > 0);
    QFile f(files[0].filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF-.
    QCOMPARE(f.read(5), QByteArray("%PDF-"));
    // Writing the PDF opens nothing through the launcher.
    QVERIFY(m_guard->launcher.opened.isEmpty());
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
