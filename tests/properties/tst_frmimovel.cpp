// The property record screen driven through its controls.
#include "TestSupport.h"

#include "common/ReportEngine.h"
#include "data/Database.h"
#include "properties/frmImovel.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;

namespace {

// Owners 7 and 8, tenant 9; properties by street: 4 (sale), 1, 2 (leased), 3 (seasonal).
void seed(Database& db)
{
    // Every seed statement goes through this lambda, so a failing insert is reported with the
    // database's own error text instead of a bare false.
    auto run = [&](const Sql& s) { QVERIFY2(db.exec(s), qPrintable(db.lastError())); };
    run(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (7, 'Ana Souza'), (8, 'Carlos Ramos'), (9, 'Fernanda Lima')"));
    // Eighteen placeholders bound in column order; each row below passes its values in this same
    // order, including the trailing blanks that the screen later shows back unchanged.
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf, dt_Cadastro,"
                      " tp_Imovel, tp_Finalidade, tp_uso, qt_AreaUtil, qt_AreaTotal, qt_Quarto, op_Piscina, vl_Imovel,"
                      " tx_Bonific, tx_Comissao, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // Property 1 is the rent example most tests use: value 900 with bonus 10, so the contract rent
    // shown for it is 900 / (1 − 10/100) = 1.000,00.
    run(Sql(ins, {1, "Rua Bocaiúva ", "1250 ", "Centro ", "Florianópolis ", "SC ", QDate(2026, 1, 15), 1, 1, 1, 85.5, 110,
                  2, true, 900, 10, 10, true}));
    // Property 2 is the one under lease (see the LOCACAO row below), which locks its rent and
    // bonus boxes and blocks its deletion.
    run(Sql(ins, {2, "Rua Lauro Linhares ", "970 ", "Trindade ", "Florianópolis ", "SC ", QDate(2025, 5, 2), 1, 3, 2, 62, 75,
                  1, false, 1600, 10, 8, true}));
    // Property 3 has its daily rates in the ITEM_TEMPORADA row inserted at the end of seed.
    run(Sql(ins, {3, "Servidão dos Coqueiros ", "120 ", "Lagoa da Conceição ", "Florianópolis ", "SC ", QDate(2024, 11, 3),
                  2, 2, 1, 140, 360, 3, true, 450, 0, 15, true}));
    // Property 4 sorts first by street, so every screen opened on all properties starts on it, and
    // its large value checks the thousands grouping.
    run(Sql(ins, {4, "Av. Beira-Mar Norte ", "3400 ", "Agronômica ", "Florianópolis ", "SC ", QDate(2026, 3, 1), 1, 4, 1,
                  98, 130, 3, false, 780000, 0, 6, true}));
    // Client 7 owns 1 and 3, client 8 owns 2 and 4; opening the screen for an owner picks its set
    // through these links.
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 1), (8, 2), (7, 3), (8, 4)"));
    // The lease has no vacating date; excluirLastOfOwnerShowsEmpty sets one before property 2 can
    // be deleted.
    run(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (2, 1, ?, 9, 8)",
            {QDate(2026, 2, 15)}));
    // These rates fill the daily-rate boxes for property 3; the 450.5 rate comes back as 450,5.
    run(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa, tx_Comissao)"
            " VALUES (3, 8, 600, 450.5, 300, 15)"));
}

// Each test builds one Fixture: the seams and a temporary database live for that test only, and
// members are destroyed in reverse order of declaration, so the database goes before the seams.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    // Passing false leaves the database empty; every test here uses the seeded one. The user code
    // is set to 1 in the shared screen context either way.
    Fixture(bool data = true)
    {
        if (data)
            seed(t.db);
        ctx().gCdUsuario = 1;
    }
    ~Fixture()
    {
        // Closes, by object name, every screen a test may have opened, so no window survives into
        // the next test.
        for (const char* n : {"frmImovel", "frmImovelVenda", "frmDados", "frmDadosFoto", "frmConsImovel"})
            if (QWidget* w = Shell::find(QString::fromLatin1(n)))
                w->close();
        // Processing deferred deletions here destroys the closed widgets now instead of on a later
        // event loop turn that the next test would see.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmImovel* openMenu()
    {
        // Sets gTpCliente to 6 and clears both codes before opening, so the screen starts with no
        // client or property chosen and loads every property; the cast yields null if the opened
        // widget is not a frmImovel.
        ScreenContext& c = ctx();
        c.gTpCliente = 6;
        c.gCdImovel = 0;
        c.gCdCliente = 0;
        return qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    }
};

// Looks up a descendant by object name and type; when none matches it logs a warning naming the
// control and returns null.
template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

QString text(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
void type(QWidget* w, const char* name, const QString& t) { child<QLineEdit>(w, name)->setText(t); }
void click(QWidget* w, const char* name) { child<QPushButton>(w, name)->click(); }
// isEnabled is also false when a parent is disabled, so this reads the effective state.
bool enabled(QWidget* w, const char* name) { return child<QWidget>(w, name)->isEnabled(); }
QString caption(QWidget* w, const char* name) { return child<QPushButton>(w, name)->text(); }
// isHidden reflects only an explicit hide or show on the widget itself, so frame switches can be
// checked whether or not the window is actually on screen.
bool shown(QWidget* w, const char* name) { return !child<QWidget>(w, name)->isHidden(); }

} // namespace

// Each private slot is one test and slots ending in _data feed rows to the slot of the same name;
// every test builds its own Fixture, so none depends on what another left behind.
class TestFrmImovel : public QObject {
    Q_OBJECT
private slots:
    void opensOnAllProperties();
    void showsRecordFormats();
    void framesByPurpose();
    void openersChooseTheSet_data();
    void openersChooseTheSet();
    void emptySetClearsWithDefaults();
    void navigationStates();
    void novoCopiesAndCancelGivesCodeBack();
    void limpaResetsDefaults();
    void okChecksInOrder();
    void newFromMenuIsStoredUnavailable();
    void newForOwnerIsLinkedAndAvailable();
    void alterarLeasedStaysAvailable();
    void alterarLockRefused();
    void failedWriteRollsBackAndReleases();
    void historyOnlyWhenRentChanges();
    void badInputStoresNothing_data();
    void badInputStoresNothing();
    void typedKeysAreFiltered();
    void contractRentOnLeaving();
    void excluirRules();
    void excluirFromListCloses();
    void excluirLastOfOwnerShowsEmpty();
    void imprimeSendsFormulas();
    void dadosOpensByPurpose();
    void consultaOnlyLooks();
    void sairReopensPropertiesList();
    void hintsAndTheirColours();
};

void TestFrmImovel::opensOnAllProperties()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Imóveis"));
    QCOMPARE(w->recordCount(), 4);
    // The counter reports the highest code, 4 here, not the position; later tests show it rising
    // on Novo and falling back on Cancela.
    QCOMPARE(w->counter(), 4);
    QCOMPARE(w->currentCode(), 4); // "Av. Beira-Mar Norte" comes first by street
    // The shown property's code is mirrored into the shared context, which other tests read after
    // each move.
    QCOMPARE(ctx().gCdImovel, 4);
    auto* tipo = child<QComboBox>(w, "CboTpImovel");
    auto* fim = child<QComboBox>(w, "CboFinalidade");
    auto* uso = child<QComboBox>(w, "cboUso");
    // Item 1 reads Casa but carries data 2, so a list index and the stored code differ and the
    // screen has to go by item data.
    QCOMPARE(tipo->count(), 8);
    QCOMPARE(tipo->itemText(1), QStringLiteral("Casa"));
    QCOMPARE(tipo->itemData(1).toInt(), 2);
    QCOMPARE(fim->itemText(3), QStringLiteral("Venda"));
    QCOMPARE(uso->count(), 3);
    QCOMPARE(uso->itemText(2), QStringLiteral("Com / Res"));
    // Prev and Next are left out because on the first record Prev is disabled; navigationStates
    // covers those.
    for (const char* b : {"cmdIncluir", "cmdAlterar", "cmdExcluir", "cmdPropriet", "cmdDados", "cmdFirst", "cmdLast"})
        QVERIFY2(enabled(w, b), b);
    QCOMPARE(caption(w, "cmdIncluir"), QStringLiteral("&Novo"));
    QCOMPARE(caption(w, "cmdAlterar"), QStringLiteral("&Alterar"));
    QCOMPARE(caption(w, "cmdExcluir"), QStringLiteral("&Exclui"));
    QCOMPARE(caption(w, "Command3D5"), QStringLiteral("&Sair"));
    // Opening on a non-empty set shows no message at all.
    QVERIFY(f.seams.messages.shown.isEmpty());
}

void TestFrmImovel::showsRecordFormats()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1
    QCOMPARE(w->currentCode(), 1);
    QCOMPARE(text(w, "txtlogr"), QStringLiteral("Rua Bocaiúva "));
    QCOMPARE(text(w, "txtbairro"), QStringLiteral("Centro "));
    // Dates are shown as day/month/year.
    QCOMPARE(text(w, "txtCadastro"), QStringLiteral("15/01/2026"));
    // Areas keep a dot and drop trailing zeros: 85.5 and 110.
    QCOMPARE(text(w, "txtAreaUtil"), QStringLiteral("85.5"));
    QCOMPARE(text(w, "txtAreaTotal"), QStringLiteral("110"));
    QCOMPARE(text(w, "txtQtQuartos"), QStringLiteral("2"));
    // A quantity with no stored value stays blank rather than 0.
    QCOMPARE(text(w, "txtQtSalas"), QString());
    // Money uses dot thousands, comma decimals, two places and a trailing blank.
    QCOMPARE(text(w, "txtvalorimov"), QStringLiteral("900,00 "));
    QCOMPARE(text(w, "txtBonific"), QStringLiteral("10"));
    QCOMPARE(text(w, "txtComis"), QStringLiteral("10"));
    QCOMPARE(text(w, "txtvlVenda"), QString());
    // 900 / (1 − 0.10) = 1000, shown in the same money format.
    QCOMPARE(child<QLabel>(w, "lblVlContrato")->text(), QStringLiteral("1.000,00 "));
    QCOMPARE(child<QComboBox>(w, "CboTpImovel")->currentText(), QStringLiteral("Apartamento"));
    QCOMPARE(child<QComboBox>(w, "cboUso")->currentText(), QStringLiteral("Residencial"));
    // Each option pair uses suffix _0 and _1; property 1 was stored with pool and availability
    // true and has _0 checked in both pairs.
    QVERIFY(child<QRadioButton>(w, "opPisc_0")->isChecked());
    QVERIFY(child<QRadioButton>(w, "opFone_1")->isChecked());
    QVERIFY(child<QRadioButton>(w, "opDisp_0")->isChecked());
    QVERIFY(enabled(w, "txtvalorimov"));
    click(w, "cmdNext"); // property 2, under a running lease
    QCOMPARE(w->currentCode(), 2);
    QCOMPARE(text(w, "txtvalorimov"), QStringLiteral("1.600,00 "));
    // While a lease runs, neither the rent nor the bonus can be edited.
    QVERIFY(!enabled(w, "txtvalorimov"));
    QVERIFY(!enabled(w, "txtBonific"));
    QCOMPARE(child<QComboBox>(w, "cboUso")->currentText(), QStringLiteral("Comercial"));
}

void TestFrmImovel::framesByPurpose()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    // Sale property first.
    QCOMPARE(w->frame(), ImovelForm::Frame::Venda);
    // Only one of the three purpose frames is visible at a time.
    QVERIFY(shown(w, "fraVenda") && !shown(w, "fraAluguel") && !shown(w, "fraDiarias"));
    QCOMPARE(text(w, "txtvlVenda"), QStringLiteral("780.000,00 "));
    // For a sale property the general value box repeats the sale amount.
    QCOMPARE(text(w, "txtvalorimov"), QStringLiteral("780.000,00 "));
    // Which commission box is visible follows the purpose: txtComis outside seasonal, txtComisTemp
    // for seasonal.
    QVERIFY(shown(w, "txtComis") && !shown(w, "txtComisTemp"));
    click(w, "cmdLast"); // seasonal
    QCOMPARE(w->currentCode(), 3);
    QVERIFY(shown(w, "fraDiarias") && !shown(w, "fraAluguel") && !shown(w, "fraVenda"));
    QVERIFY(shown(w, "txtComisTemp") && !shown(w, "txtComis"));
    QCOMPARE(text(w, "txtAltaTemp"), QStringLiteral("600"));
    // Daily rates are shown without grouping or fixed decimals (600, 450,5, 300), unlike amounts
    // in the value box.
    QCOMPARE(text(w, "txtMediaTemp"), QStringLiteral("450,5"));
    QCOMPARE(text(w, "txtBaixaTemp"), QStringLiteral("300"));
    QCOMPARE(text(w, "txtComisTemp"), QStringLiteral("15"));
    // Choosing another purpose switches the frame at once.
    auto* fim = child<QComboBox>(w, "CboFinalidade");
    // Changing the index alone, with nothing stored, swaps the frame; index 0 brings up the rent
    // frame.
    fim->setCurrentIndex(0);
    QVERIFY(shown(w, "fraAluguel") && !shown(w, "fraDiarias"));
    QVERIFY(shown(w, "txtComis"));
}

void TestFrmImovel::openersChooseTheSet_data()
{
    // Each row gives the opener kind, client, property and gEstado, then the expected set size and
    // whether Novo, Exclui and Propriet are enabled.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("propriet");
    // Owner 7 is linked to properties 1 and 3, hence two records.
    QTest::newRow("owner 7") << 1 << 7 << 0 << 0 << 2 << true << true << false;
    // The tenant sees only the leased property 2, with Novo and Exclui off.
    QTest::newRow("tenant 9") << 2 << 9 << 0 << 0 << 1 << false << false << false;
    // gEstado 3 with property 3 opens just that property, and only this opener enables Propriet.
    QTest::newRow("from a list") << 1 << 0 << 3 << 3 << 1 << true << true << true;
}

void TestFrmImovel::openersChooseTheSet()
{
    QFETCH(int, kind);
    QFETCH(int, client);
    QFETCH(int, property);
    QFETCH(int, estado);
    QFETCH(int, count);
    QFETCH(bool, novo);
    QFETCH(bool, exclui);
    QFETCH(bool, propriet);
    Fixture f;
    ScreenContext& c = ctx();
    c.gTpCliente = kind;
    c.gCdCliente = client;
    c.gCdImovel = property;
    c.gEstado = estado;
    // Opens through Shell::open instead of openMenu so the context fields set above are not
    // overwritten.
    auto* w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    QCOMPARE(w->recordCount(), count);
    QCOMPARE(enabled(w, "cmdIncluir"), novo);
    QCOMPARE(enabled(w, "cmdExcluir"), exclui);
    // Alterar stays enabled for every opener.
    QVERIFY(enabled(w, "cmdAlterar"));
    QCOMPARE(enabled(w, "cmdPropriet"), propriet);
}

void TestFrmImovel::emptySetClearsWithDefaults()
{
    Fixture f;
    ScreenContext& c = ctx();
    c.gTpCliente = 1;
    c.gCdCliente = 9; // owns nothing
    auto* w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    // An empty set shows a single message with no icon.
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Vazio !")});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    // The title changes on an empty set.
    QCOMPARE(w->windowTitle(), QStringLiteral("IMOVEL"));
    // The counter still reports the highest code in the table, not the size of the empty set.
    QCOMPARE(w->counter(), 4);
    // Defaults come without the trailing blanks that stored values carry; the date comes from the
    // seam clock's default day.
    QCOMPARE(text(w, "txtbairro"), QStringLiteral("Lagoa da Conceição"));
    QCOMPARE(text(w, "txtcidade"), QStringLiteral("Florianópolis"));
    QCOMPARE(text(w, "TxtUf"), QStringLiteral("SC"));
    QCOMPARE(text(w, "txtCadastro"), QStringLiteral("12/12/2026"));
    QVERIFY(child<QRadioButton>(w, "opDisp_0")->isChecked());
    QVERIFY(child<QRadioButton>(w, "opChur_1")->isChecked());
    QVERIFY(enabled(w, "cmdIncluir"));
    // Only Novo remains usable on an empty set.
    for (const char* b : {"cmdAlterar", "cmdExcluir", "cmdFirst", "cmdPrev", "cmdNext", "cmdLast", "cmdPropriet"})
        QVERIFY2(!enabled(w, b), b);
}

void TestFrmImovel::navigationStates()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    // One navigation step: the button to click, the code expected after it and the enabled state
    // of each navigation button.
    struct Step {
        const char* button;
        int code;
        bool first, prev, next, last;
    };
    // At either end the buttons leading further that way are disabled; the second and fifth steps
    // click a disabled button, which QPushButton::click ignores, so the code does not change.
    const Step steps[] = {
        {"cmdLast", 3, true, true, false, false},  {"cmdNext", 3, true, true, false, false},
        {"cmdPrev", 2, true, true, true, true},  {"cmdFirst", 4, false, false, true, true},
        {"cmdPrev", 4, false, false, true, true},  {"cmdNext", 1, true, true, true, true},
    };
    for (const Step& s : steps) {
        click(w, s.button);
        QCOMPARE(w->currentCode(), s.code);
        QCOMPARE(ctx().gCdImovel, s.code);
        QCOMPARE(enabled(w, "cmdFirst"), s.first);
        QCOMPARE(enabled(w, "cmdPrev"), s.prev);
        QCOMPARE(enabled(w, "cmdNext"), s.next);
        QCOMPARE(enabled(w, "cmdLast"), s.last);
    }
}

void TestFrmImovel::novoCopiesAndCancelGivesCodeBack()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1
    // The seam clock sets the day that the new entry takes as its date.
    f.seams.clock.day = QDate(2026, 12, 20);
    click(w, "cmdIncluir");
    QVERIFY(w->entryState());
    // Novo reserves the next code: the counter goes from 4 to 5.
    QCOMPARE(w->counter(), 5);
    // In entry state the three edit buttons take new roles (Ok, Cancela, Limpa) and navigation and
    // Dados are off.
    QCOMPARE(caption(w, "cmdIncluir"), QStringLiteral("&Ok"));
    QCOMPARE(caption(w, "cmdAlterar"), QStringLiteral("&Cancela"));
    QCOMPARE(caption(w, "cmdExcluir"), QStringLiteral("&Limpa"));
    for (const char* b : {"cmdFirst", "cmdPrev", "cmdNext", "cmdLast", "cmdDados"})
        QVERIFY2(!enabled(w, b), b);
    // Novo starts from a copy of the shown record, with only the date replaced by the clock's day.
    QCOMPARE(text(w, "txtlogr"), QStringLiteral("Rua Bocaiúva ")); // a copy of the shown property
    QCOMPARE(text(w, "txtCadastro"), QStringLiteral("20/12/2026"));
    click(w, "cmdAlterar"); // Cancela
    QVERIFY(!w->entryState());
    // Cancela gives the reserved code back and shows property 1 again with its stored date.
    QCOMPARE(w->counter(), 4);
    QCOMPARE(w->currentCode(), 1);
    QCOMPARE(text(w, "txtCadastro"), QStringLiteral("15/01/2026"));
    QCOMPARE(caption(w, "cmdIncluir"), QStringLiteral("&Novo"));
    QVERIFY(enabled(w, "cmdNext"));
    // The next stored property gets the code the cancelled one would have had.
    click(w, "cmdIncluir");
    type(w, "txtlogr", QStringLiteral("Rua Nova"));
    // Ok stores the entry under code 5, the code the cancelled entry had reserved, and the stored
    // street gains a trailing blank.
    click(w, "cmdIncluir"); // Ok
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 5 AND de_Logradouro = 'Rua Nova '")), 1);
    QCOMPARE(w->currentCode(), 5);
    QCOMPARE(ctx().gCdImovel, 5);
    QCOMPARE(w->recordCount(), 5);
    QVERIFY(!w->entryState());
    // No lock row remains after a successful store.
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
}

void TestFrmImovel::limpaResetsDefaults()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdIncluir");
    click(w, "cmdExcluir"); // Limpa
    QCOMPARE(text(w, "txtlogr"), QString());
    QCOMPARE(text(w, "txtNuLogr"), QString());
    // Limpa blanks the text boxes but restores the default neighbourhood and availability, staying
    // in entry state.
    QCOMPARE(text(w, "txtbairro"), QStringLiteral("Lagoa da Conceição"));
    QCOMPARE(text(w, "txtvlVenda"), QString());
    QVERIFY(child<QRadioButton>(w, "opDisp_0")->isChecked());
    QVERIFY(w->entryState());
    // The combo boxes keep what was copied from the sale property, so the sale-value check still
    // applies.
    QCOMPARE(child<QComboBox>(w, "CboFinalidade")->currentText(), QStringLiteral("Venda")); // lists untouched
}

void TestFrmImovel::okChecksInOrder()
{
    Fixture f;
    frmImovel* w = f.openMenu(); // sale property shown
    click(w, "cmdIncluir");
    click(w, "cmdExcluir"); // Limpa: no address, no sale value
    click(w, "cmdIncluir");
    // Checks run address first, then sale value for a sale purpose, then Uso; each refusal leaves
    // the entry open for correction.
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Informe o endereço do imóvel"));
    type(w, "txtlogr", QStringLiteral("Rua da Venda"));
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("informe o valor de venda do imóvel"));
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Information);
    type(w, "txtvlVenda", QStringLiteral("350000"));
    // Index -1 clears the Uso selection.
    child<QComboBox>(w, "cboUso")->setCurrentIndex(-1);
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("selecione o Uso do Imóvel"));
    // None of the refusals stored anything.
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL")), 4);
    child<QComboBox>(w, "cboUso")->setCurrentIndex(0);
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    // For a sale purpose the sale box is what gets stored as vl_Imovel.
    QCOMPARE(f.t.db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 5")).toDouble(), 350000.0);
}

void TestFrmImovel::newFromMenuIsStoredUnavailable()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext");
    click(w, "cmdIncluir");
    QVERIFY(child<QRadioButton>(w, "opDisp_0")->isChecked());
    // Storing from the menu, with no owner known, warns, switches the property to unavailable and
    // stores it anyway.
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.texts(),
             (QStringList{QStringLiteral("Imovel sem proprietário não pode estar disponível"), QStringLiteral("Ok. Gravado!")}));
    QCOMPARE(f.seams.messages.shown.first().icon, MsgIcon::Exclamation);
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    QVERIFY(child<QRadioButton>(w, "opDisp_1")->isChecked());
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 5 AND cd_SitImovel = ?", {false})), 1);
    QCOMPARE(f.t.count(QStringLiteral("PROPRIETARIO_IMOVEL"), Sql("cd_Imovel = 5")), 0);
    // A new rent property also gets a VALOR_IMOVEL row with the copied rent 900 and bonus 10.
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL"), Sql("cd_Imovel = 5 AND vl_Locacao = 900 AND tx_Bonific = 10")), 1);
}

void TestFrmImovel::newForOwnerIsLinkedAndAvailable()
{
    Fixture f;
    ScreenContext& c = ctx();
    c.gTpCliente = 1;
    c.gCdCliente = 7;
    auto* w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    QCOMPARE(w->recordCount(), 2);
    click(w, "cmdIncluir");
    type(w, "txtlogr", QStringLiteral("Rua do Proprietário"));
    click(w, "cmdIncluir");
    // With an owner known there is no warning; the property is stored available and linked to that
    // owner.
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Ok. Gravado!")});
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 5 AND cd_SitImovel = ?", {true})), 1);
    QCOMPARE(f.t.count(QStringLiteral("PROPRIETARIO_IMOVEL"), Sql("cd_Imovel = 5 AND cd_Cliente = 7")), 1);
}

void TestFrmImovel::alterarLeasedStaysAvailable()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext");
    click(w, "cmdNext"); // property 2, leased
    // Marks the leased property unavailable, which the store then overrides.
    child<QRadioButton>(w, "opDisp_1")->setChecked(true);
    type(w, "txtObservacoes", QStringLiteral("Pintura nova"));
    // gEstado is cleared so the test can see the store set it: 5 after a success, unchanged after
    // a refusal.
    ctx().gEstado = 0;
    click(w, "cmdAlterar");
    // A leased property is forced back to available with a message, then stored.
    QCOMPARE(f.seams.messages.texts(),
             (QStringList{QStringLiteral("Imovel locado não pode ficar indisponível"), QStringLiteral("Ok. Gravado!")}));
    QVERIFY(child<QRadioButton>(w, "opDisp_0")->isChecked());
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 2 AND cd_SitImovel = ? AND de_Observ = 'Pintura nova '",
                                                    {true})),
             1);
    QCOMPARE(ctx().gEstado, 5);
    // The lock taken for the store is released afterwards.
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
}

void TestFrmImovel::alterarLockRefused()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1
    // Another workstation is storing property 1; a client lock with the same code does not matter.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (1, 2)")));
    // A lock row on client 4 must not block property 4, checked at the end.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (4, 2)")));
    type(w, "txtObservacoes", QStringLiteral("mudança"));
    ctx().gEstado = 0;
    click(w, "cmdAlterar");
    QCOMPARE(f.seams.messages.texts(),
             QStringList{QStringLiteral("Os dados do imovel atual estão sendo alterados por outro usuário. Tente mais tarde")});
    // The refusal uses the critical icon; nothing is stored, gEstado is untouched and both lock
    // rows remain.
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("de_Observ IS NOT NULL")), 0);
    QCOMPARE(ctx().gEstado, 0);
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 2);
    // Property 4 is not locked.
    click(w, "cmdFirst");
    // Messages are cleared so the last check concerns only this store.
    f.seams.messages.clear();
    click(w, "cmdAlterar");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Ok. Gravado!"));
}

void TestFrmImovel::failedWriteRollsBackAndReleases()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdLast"); // seasonal property 3
    // Renaming the seasonal table makes any statement on ITEM_TEMPORADA fail, so storing property
    // 3 fails part way.
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ITEM_TEMPORADA RENAME TO ITEM_TEMPORADA_X")));
    type(w, "txtObservacoes", QStringLiteral("não fica"));
    type(w, "txtvalorimov", QStringLiteral("999"));
    ctx().gEstado = 0;
    click(w, "cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Problema na atualização, tente de novo")});
    // The IMOVEL row keeps its old values, so the property update was undone with the rest; the
    // rent change left no history and no lock.
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 3 AND de_Observ IS NULL AND vl_Imovel = 450")), 1);
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL")), 0);
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
    QCOMPARE(ctx().gEstado, 0);
    // The failure keeps the whole set browsed on the same property.
    QCOMPARE(w->recordCount(), 4); // the whole set is still browsed
    QCOMPARE(w->currentCode(), 3);
    // A new seasonal property fails the same way and adds nothing.
    click(w, "cmdIncluir");
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Problema na atualização, tente de novo"));
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL")), 4);
    QVERIFY(w->entryState());
    // Once the table is back, the same entry is stored.
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ITEM_TEMPORADA_X RENAME TO ITEM_TEMPORADA")));
    // The retried entry still carries the daily rate copied from property 3.
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("cd_Imovel = 5 AND vl_DiariaAlta = 600")), 1);
    QCOMPARE(w->recordCount(), 5);
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
}

void TestFrmImovel::historyOnlyWhenRentChanges()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1, 900 with 10%
    // Storing with nothing changed adds no history row.
    click(w, "cmdAlterar");
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL")), 0);
    type(w, "txtvalorimov", QStringLiteral("950"));
    click(w, "cmdAlterar");
    type(w, "txtvalorimov", QStringLiteral("990"));
    type(w, "txtBonific", QStringLiteral("5"));
    click(w, "cmdAlterar");
    // After both rent edits exactly one history row exists, holding the latest rent and bonus
    // under the seam clock's default day.
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL")), 1);
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL"),
                       Sql("cd_Imovel = 1 AND dt_Atual = ? AND vl_Locacao = 990 AND tx_Bonific = 5", {QDate(2026, 12, 12)})),
             1);
    // Storing again with the same rent adds nothing.
    click(w, "cmdAlterar");
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL")), 1);
    // A sale property keeps no history.
    click(w, "cmdFirst");
    type(w, "txtvlVenda", QStringLiteral("800000"));
    click(w, "cmdAlterar");
    QCOMPARE(f.t.count(QStringLiteral("VALOR_IMOVEL")), 1);
    QCOMPARE(f.t.db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 4")).toDouble(), 800000.0);
}

void TestFrmImovel::badInputStoresNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row: the box to fill, the bad text and the message constant expected for it.
    QTest::newRow("rent abc") << "txtvalorimov" << "abc" << ImovelStore::kMsgAluguel;
    QTest::newRow("quantity três") << "txtQtSuites" << "três" << ImovelStore::kMsgQuantidade;
    QTest::newRow("date 30/02/2024") << "txtCadastro" << "30/02/2024" << ImovelStore::kMsgDataInvalida;
    // A minus sign inside the digits is refused.
    QTest::newRow("bonus minus in the middle") << "txtBonific" << "1-0" << ImovelStore::kMsgBonific;
    QTest::newRow("commission") << "txtComis" << "dez" << ImovelStore::kMsgComissao;
}

void TestFrmImovel::badInputStoresNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1
    // Observations are typed as well; they staying null proves no part of the record was written.
    type(w, "txtObservacoes", QStringLiteral("não deve ficar"));
    // Box names go through toLatin1 because the helpers take const char*.
    type(w, box.toLatin1().constData(), value);
    click(w, "cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{message});
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("de_Observ IS NOT NULL")), 0);
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
    // The same on a new property: nothing added.
    click(w, "cmdIncluir");
    // The bad value is typed again so the new entry carries it whatever Novo copied.
    type(w, box.toLatin1().constData(), value);
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), message);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL")), 4);
}

void TestFrmImovel::typedKeysAreFiltered()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    auto* area = child<QLineEdit>(w, "txtAreaUtil");
    auto* qty = child<QLineEdit>(w, "txtQtQuartos");
    // The boxes are cleared so the key clicks build the whole text.
    area->clear();
    qty->clear();
    // keyClicks sends real key events, so the key filter runs, which setText would bypass.
    QTest::keyClicks(area, QStringLiteral("120,5x"));
    QTest::keyClicks(qty, QStringLiteral("3,-a4"));
    // The area box keeps digits and the comma and drops the letter; the quantity box keeps only
    // digits, so 3,-a4 becomes 34.
    QCOMPARE(area->text(), QStringLiteral("120,5"));
    QCOMPARE(qty->text(), QStringLiteral("34"));
    click(w, "cmdAlterar");
    QCOMPARE(f.t.db.scalar(Sql("SELECT qt_AreaUtil FROM IMOVEL WHERE cd_Imovel = 4")).toDouble(), 120.0);
    QCOMPARE(f.t.db.scalar(Sql("SELECT qt_Quarto FROM IMOVEL WHERE cd_Imovel = 4")).toInt(), 34);
}

void TestFrmImovel::contractRentOnLeaving()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext"); // property 1
    auto* rent = child<QLineEdit>(w, "txtvalorimov");
    auto* bonus = child<QLineEdit>(w, "txtBonific");
    auto* label = child<QLabel>(w, "lblVlContrato");
    // Sends a focus-out event straight to the box, which is what triggers the recomputation,
    // without moving real focus.
    auto leave = [](QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    };
    rent->setText(QStringLiteral("1800"));
    // setText alone does not recompute the contract rent.
    QCOMPARE(label->text(), QStringLiteral("1.000,00 ")); // only leaving recomputes
    leave(rent);
    // 1800 / (1 − 0.10) = 2000.
    QCOMPARE(label->text(), QStringLiteral("2.000,00 "));
    QCOMPARE(rent->text(), QStringLiteral("1800")); // not reformatted
    bonus->setText(QStringLiteral("100"));
    leave(bonus);
    // A bonus of 100 makes the divisor zero, so the label is blanked.
    QCOMPARE(label->text(), QString()); // no meaningful contract rent
    bonus->setText(QStringLiteral("20"));
    leave(bonus);
    // 1800 / (1 − 0.20) = 2250.
    QCOMPARE(label->text(), QStringLiteral("2.250,00 "));
    bonus->clear();
    leave(bonus);
    // An empty bonus blanks the label instead of being taken as zero.
    QCOMPARE(label->text(), QString());
}

void TestFrmImovel::excluirRules()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    click(w, "cmdNext");
    click(w, "cmdNext"); // property 2, leased
    click(w, "cmdExcluir");
    // A leased property cannot be deleted; the row stays.
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Este imóvel está locado. Exclusão proibida !")});
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 2")), 1);
    click(w, "cmdPrev"); // property 1
    f.seams.messages.clear();
    // Queues a No answer for the confirmation question.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    click(w, "cmdExcluir");
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Confirma exclusão ?")});
    // The question uses the critical icon with Yes and No buttons, and No keeps the row.
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(f.seams.messages.shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 1")), 1);
    // A photo row for property 1 is added before the confirmed deletion.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (1, 1, '/f.jpg')")));
    // With the answer queue empty the confirmation goes ahead.
    click(w, "cmdExcluir"); // Yes
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 1")), 0);
    QCOMPARE(f.t.count(QStringLiteral("PROPRIETARIO_IMOVEL"), Sql("cd_Imovel = 1")), 0);
    // The property and its owner links go; the photo row stays.
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 1); // other rows stay
    // After a deletion the next property in street order is shown and the set shrinks to 3.
    QCOMPARE(w->currentCode(), 2);                   // the next property
    QCOMPARE(w->recordCount(), 3);
    click(w, "cmdLast");
    // Deleting the last property, 3, moves back to the new last one.
    click(w, "cmdExcluir"); // the last one: the screen moves back to the new last
    QCOMPARE(w->currentCode(), 2);
}

void TestFrmImovel::excluirFromListCloses()
{
    Fixture f;
    ScreenContext& c = ctx();
    c.gTpCliente = 1;
    c.gCdImovel = 1;
    c.gEstado = 3;
    // A QPointer turns null when the widget is destroyed, which lets the test see that the screen
    // removed itself.
    QPointer<frmImovel> w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    click(w, "cmdExcluir");
    // Deleting from this single-property view sets gEstado to 9 and closes the screen.
    QCOMPARE(ctx().gEstado, 9);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 1")), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void TestFrmImovel::excluirLastOfOwnerShowsEmpty()
{
    Fixture f;
    ScreenContext& c = ctx();
    c.gTpCliente = 1;
    c.gCdCliente = 8;
    auto* w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
    // Owner 8's set, with 4 first by street.
    QCOMPARE(w->recordCount(), 2); // 4 and 2
    click(w, "cmdExcluir");        // property 4
    QCOMPARE(w->currentCode(), 2);
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Confirma exclusão ?")});
    // Giving the lease a vacating date lets property 2 be deleted.
    QVERIFY(f.t.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ?", {QDate(2026, 6, 1)})));
    click(w, "cmdExcluir");
    // Deleting the owner's last property shows the empty-set message and title.
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Vazio !"));
    QCOMPARE(w->windowTitle(), QStringLiteral("IMOVEL"));
    // The next new property still gets a code above every code in the table.
    click(w, "cmdIncluir");
    type(w, "txtlogr", QStringLiteral("Rua Depois"));
    // The lists are set explicitly so the Ok checks pass, since an unset Uso is refused.
    child<QComboBox>(w, "CboTpImovel")->setCurrentIndex(0);
    child<QComboBox>(w, "CboFinalidade")->setCurrentIndex(0);
    child<QComboBox>(w, "cboUso")->setCurrentIndex(0);
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    // The new code is 5 although 4 was deleted, so freed codes are not reused; the link goes to
    // owner 8, who opened the screen.
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 5")), 1);
    QCOMPARE(f.t.count(QStringLiteral("PROPRIETARIO_IMOVEL"), Sql("cd_Imovel = 5 AND cd_Cliente = 8")), 1);
}

void TestFrmImovel::imprimeSendsFormulas()
{
    Fixture f;
    // Every report request and its HTML are collected here.
    QList<ReportRequest> sent;
    QStringList html;
    // The saved output is restored before the asserts, so a failing comparison cannot leave the
    // capture in place for later tests.
    const ReportOutput saved = reportOutput();
    // The capture reports success, so no error message is expected.
    reportOutput() = [&](const QString& h, const ReportRequest& r) {
        sent << r;
        html << h;
        return true;
    };
    frmImovel* w = f.openMenu();
    // A sale property prints with imVenda.rpt and only the owner's name as formula.
    click(w, "cmdImprime"); // sale property 4
    click(w, "cmdNext");    // property 1
    click(w, "cmdImprime");
    // Removing the owner links makes the third print send an empty name.
    QVERIFY(f.t.db.exec(Sql("DELETE FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = 1")));
    click(w, "cmdImprime");
    reportOutput() = saved;
    QCOMPARE(f.seams.messages.texts(), QStringList());
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].templateName, QStringLiteral("imVenda.rpt"));
    QCOMPARE(sent[0].selection, QStringLiteral("{IMOVEL.cd_Imovel} = 4"));
    QCOMPARE(sent[0].formulas, QStringList{QStringLiteral("nome='Carlos Ramos'")});
    QCOMPARE(sent[0].destination, ReportRequest::Printer);
    QCOMPARE(sent[1].templateName, QStringLiteral("imovel.rpt"));
    // The rent report adds the contract rent, the same 1.000,00 as the label but without the
    // trailing blank.
    QCOMPARE(sent[1].formulas, (QStringList{QStringLiteral("nome='Ana Souza'"), QStringLiteral("aluguel='1.000,00'")}));
    // The HTML handed to the output holds the owner's name, the rent and the street.
    QVERIFY(html[1].contains(QStringLiteral("Ana Souza")));
    QVERIFY(html[1].contains(QStringLiteral("1.000,00")));
    QVERIFY(html[1].contains(QStringLiteral("Rua Bocaiúva")));
    QCOMPARE(sent[2].formulas.first(), QStringLiteral("nome=''"));
}

void TestFrmImovel::dadosOpensByPurpose()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    // One case: the move to make, the code expected and the screen Dados should open.
    struct Case {
        const char* move;
        int code;
        const char* screen;
    };
    // The purpose decides the data screen: sale, rent and seasonal each open a different one.
    const Case cases[] = {{"cmdFirst", 4, "frmImovelVenda"}, {"cmdNext", 1, "frmDadosFoto"}, {"cmdLast", 3, "frmDados"}};
    for (const Case& c : cases) {
        click(w, c.move);
        click(w, "cmdDados");
        QWidget* opened = Shell::find(QString::fromLatin1(c.screen));
        QVERIFY2(opened, c.screen);
        QCOMPARE(ctx().gCdImovel, c.code);
        opened->close();
        // Flushes the deletion so the next find cannot see the previous screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The sale and seasonal rows now exist for their properties.
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA"), Sql("cd_imovel = 4")), 1);
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("cd_Imovel = 3")), 1);
    // No purpose chosen: nothing opens.
    child<QComboBox>(w, "CboFinalidade")->setCurrentIndex(-1);
    click(w, "cmdDados");
    QVERIFY(!Shell::find(QStringLiteral("frmDadosFoto")));
}

void TestFrmImovel::consultaOnlyLooks()
{
    Fixture f;
    // Privilege 1 must turn the screen into look-only mode.
    ctx().gCdPrivilegio = 1;
    frmImovel* w = f.openMenu();
    for (const char* b : {"cmdIncluir", "cmdAlterar", "cmdExcluir"}) {
        // The buttons are hidden yet still clicked; QPushButton::click works on a hidden enabled
        // button, so this checks that their handlers do nothing.
        QVERIFY2(!shown(w, b), b);
        click(w, b);
    }
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL")), 4);
    QCOMPARE(f.t.count(QStringLiteral("LOG_MOVIMENTO")), 0);
    // Not even a message is shown.
    QVERIFY(f.seams.messages.shown.isEmpty());
    // Printing and Dados remain available.
    QVERIFY(shown(w, "cmdImprime") && shown(w, "cmdDados"));
}

namespace {
// Counts how many FakeList screens have been built.
int g_listOpenings = 0;
// An empty Screen named frmConsImovel, so Shell::find and the Fixture cleanup treat it as the list
// screen.
class FakeList : public Screen {
public:
    FakeList()
    {
        setObjectName(QStringLiteral("frmConsImovel"));
        ++g_listOpenings;
    }
};
} // namespace

void TestFrmImovel::sairReopensPropertiesList()
{
    Fixture f;
    // A stand-in for the properties list, to count its openings.
    registerScreen("frmConsImovel", []() -> QWidget* { return new FakeList; });
    // The list is opened once first, so a second construction can only come from Sair.
    Shell::open(QStringLiteral("frmConsImovel"));
    QCOMPARE(g_listOpenings, 1);
    ScreenContext& c = ctx();
    c.gTpCliente = 1;
    c.gCdImovel = 3;
    c.gEstado = 3;
    c.gDeConsImovel = true;
    c.gDeConsTemp = true;
    auto* w = Shell::open(QStringLiteral("frmImovel"));
    click(w, "Command3D5");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Sair built the list again, cleared the property code and blanked the hint.
    QCOMPARE(g_listOpenings, 2);
    QCOMPARE(ctx().gCdImovel, 0);
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    QVERIFY(Shell::find(QStringLiteral("frmConsImovel")));
}

void TestFrmImovel::hintsAndTheirColours()
{
    Fixture f;
    frmImovel* w = f.openMenu();
    // Sends an Enter event, the event hovering produces, which makes the shell show the control's
    // hint.
    auto point = [](QWidget* target) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(target, &enter);
    };
    // Coloured hints set their colour; the others keep the colour the panel has.
    const QList<QPair<const char*, QString>> plain{
        {"cmdFirst", QStringLiteral("  Posiciona no primeiro imóvel do cadastro")},
        {"cmdPrev", QStringLiteral("  Posiciona no imóvel anterior ")},
        {"cmdNext", QStringLiteral("  Posiciona no próximo imóvel do cadastro")},
        {"cmdLast", QStringLiteral("  Posiciona no ultimo imóvel")},
        {"cmdIncluir", QStringLiteral("  Para incluir mais um imóvel")},
        {"cmdImprime", QStringLiteral(" Imprime os dados deste imóvel ")},
        {"Command3D5", QStringLiteral("  Retorna à tela anterior")},
    };
    // For each coloured lead, pointing it sets its colour; every plain hint after it changes only
    // the text and keeps that colour.
    for (const auto& lead : {QPair<const char*, QColor>{"cmdExcluir", Inputs::kHintDelete},
                             QPair<const char*, QColor>{"cmdPropriet", Inputs::kHintBlue}}) {
        for (const auto& h : plain) {
            point(child(w, lead.first));
            QCOMPARE(Shell::hintColor(), lead.second);
            point(child(w, h.first));
            QCOMPARE(Shell::hint(), h.second);
            QCOMPARE(Shell::hintColor(), lead.second);
        }
    }
    point(child(w, "cmdExcluir"));
    // The coloured buttons' own hint texts, checked once.
    QCOMPARE(Shell::hint(), QStringLiteral("  Exclui dados do imóvel"));
    point(child(w, "cmdPropriet"));
    QCOMPARE(Shell::hint(), QStringLiteral("  Acessa dados do proprietário deste imóvel"));
    point(child(w, "cmdAlterar"));
    QCOMPARE(Shell::hint(), QStringLiteral("  Alterar dados do imóvel"));
    // Alterar's hint resets the colour to normal.
    QCOMPARE(Shell::hintColor(), Inputs::kHintNormal);
    // Entering entry state changes the edit buttons' hints along with their captions.
    click(w, "cmdIncluir");
    point(child(w, "cmdIncluir"));
    QCOMPARE(Shell::hint(), QStringLiteral("  Confirma inclusão"));
    // Exclui is pointed first so the normal colour after Cancela shows that hint resets it.
    point(child(w, "cmdExcluir"));
    point(child(w, "cmdAlterar"));
    QCOMPARE(Shell::hint(), QStringLiteral("  Cancela inclusão"));
    QCOMPARE(Shell::hintColor(), Inputs::kHintNormal);
    // The background writes a blank in the window-text colour.
    point(child(w, "cmdExcluir"));
    // Pointing the background frame writes a blank hint in normal colour.
    point(child(w, "fraPrincipal"));
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    QCOMPARE(Shell::hintColor(), Inputs::kHintNormal);
}

QTEST_MAIN(TestFrmImovel)
#include "tst_frmimovel.moc"
