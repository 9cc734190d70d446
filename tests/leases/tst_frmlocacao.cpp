// The lease screen inside the main window, driven through its controls:
// a new lease, its same-day correction, a change on a later day, the end of
// the lease with the list brought back, bad input, rights.
// zorva-test: both engines
#include "LeaseFixture.h"

#include "common/Extenso.h"
#include "leases/LeaseContract.h"
#include "leases/frmLocacao.h"
#include "shell/MainWindow.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zorva;
using namespace leasetest;

namespace {

// The date the screen is expected to treat as today. A new lease shows it as its contract date,
// and rows written by a save are matched against it in dt_Locacao, dt_Movto, dt_Desocup and
// dt_Atual.
const QDate kToday(2026, 12, 12);

// Stand-ins for the lists that open the lease screen, counting their openings.
QHash<QString, int>& openings()
{
    // One table for the whole run, keyed by object name. The fixture's destructor empties it, so
    // each test case counts openings from zero.
    static QHash<QString, int> h;
    return h;
}
// Registered in place of the three list screens in endingReopensTheList. A count of 2 for a name
// shows that the lease screen opened that list again after its own close.
class FakeList : public Screen {
public:
    explicit FakeList(const char* name)
    {
        setObjectName(QString::fromLatin1(name));
        // The name must be set before counting because it is the key. Each construction adds
        // exactly one.
        ++openings()[objectName()];
    }
};

// Member order sets teardown: members are destroyed in reverse, so the closer shuts the listed
// screens first, then the main window goes, then the temporary database, and the seam guard is
// restored last. The destructor body runs before any of that and empties the shared opening
// counts.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    std::unique_ptr<MainWindow> main;
    // Every screen a case may leave open, including the fake lists, so no window carries over into
    // the next case.
    test::ScreenCloser closer{{QStringLiteral("frmLocacao"), QStringLiteral("frmConsImovLoc"),
                               QStringLiteral("frmConsImovel"), QStringLiteral("frmContrVenc")}};
    bool ok = false;
    Fixture()
    {
        // ok only stays true if the temporary database came up and was seeded. The window check
        // below joins in later.
        ok = t.ok && seed(t.db);
        ScreenContext& c = ctx();
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        // Privilege 0 is what leaves Grava and Exclui visible. consultaOnlyLooks sets 1 after the
        // fixture is built and before the screen opens.
        c.gCdPrivilegio = 0;
        main = std::make_unique<MainWindow>(false);
        main->setBusinessMenusEnabled(true);
        main->show();
        // Focus changes and the Tab-driven leave checks need an active window. Without this wait,
        // setFocus and hasFocus would not behave as the cases expect.
        ok = ok && QTest::qWaitForWindowActive(main.get());
    }
    ~Fixture() { openings().clear(); }
    Database& db() { return t.db; }

    // Sets the globals the screen reads while opening it. gCdCliente is reset to 0 so that
    // newLeaseScreen can see the screen fill in the owner's code itself (7 for property 1). The
    // result is null if the opened screen is not a frmLocacao.
    frmLocacao* open(int imovel, int tpCliente)
    {
        ctx().gCdImovel = imovel;
        ctx().gTpCliente = tpCliente;
        ctx().gCdCliente = 0;
        auto* w = qobject_cast<frmLocacao*>(Shell::open(QStringLiteral("frmLocacao")));
        if (w)
            (void)QTest::qWaitForWindowExposed(w);
        return w;
    }
};

// A macro because QSKIP and QVERIFY return from the function they expand in. Here that is the test
// slot itself, so a missing database skips the case and a failed setup stops it.
#define FIXTURE(f)                                                                                              \
    Fixture f;                                                                                                  \
    if (f.t.unavailable)                                                                                        \
        QSKIP("PostgreSQL not configured");                                                                     \
    QVERIFY(f.ok)

// Looks a control up by object name. The warning puts the missing name in the log, and the null is
// handed back unchanged.
template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Tries a line edit first and falls back to a label. This lets one helper read a value that shows
// as a label on a new lease (lblAlugBonif) and as an edit box on an existing one (txtvalorimov).
QString text(QWidget* w, const char* name)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text();
    return child<QLabel>(w, name)->text();
}

// Replaces a box's text as a user does: focus, select all, type, leave with Tab.
void typeIn(QWidget* w, const char* name, const QString& t)
{
    auto* box = child<QLineEdit>(w, name);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // keyClicks with empty text types nothing, so Delete is what clears the selected text.
    if (t.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, t);
    // Leaving with Tab fires the box's leave-time check and reformatting, for example "10"
    // becoming "10,00" in txtMultaAtraso.
    QTest::keyClick(box, Qt::Key_Tab);
    // Lets the handlers queued by the focus change run (messages, refocusing) before the caller
    // looks at the result.
    QApplication::processEvents();
}

// Chooses a name in a list by typing its beginning, as the list searches.
void choose(QWidget* w, const char* name, const QString& beginning)
{
    auto* box = child<QComboBox>(w, name);
    // Focus comes first because the screen fills the name lists only when focus turns to them. The
    // combo's own search then selects the first name that starts with the typed text, for example
    // "Bru" picks Bruno Lima.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, beginning);
}

void click(QWidget* w, const char* name)
{
    auto* b = child<QPushButton>(w, name);
    QTest::mouseClick(b, Qt::LeftButton);
    // Lets the slot's queued work finish before the caller checks messages or the database.
    QApplication::processEvents();
}

// isHidden reports the control's own hidden state, whatever its parents do. isVisible would also
// be false under a hidden parent.
bool shown(QWidget* w, const char* name) { return !child<QWidget>(w, name)->isHidden(); }

// The lease started on an earlier day, with its schedule, made through the store.
void existingLease(Database& db)
{
    // The lease runs a year from the start, is paid on day 10 and holds a 1.000,00 deposit. Saving
    // with an earlier date than kToday makes it a lease from an earlier day, so the screen changes
    // it by versions and ends it rather than removing it. Its schedule holds 12 dues, as
    // endingReopensTheList counts.
    LeaseForm f = newForm();
    f.dtContrato = QStringLiteral("01/03/2026");
    f.dtTermino = QStringLiteral("01/03/2027");
    f.diaPgto = QStringLiteral("10");
    f.caucao = QStringLiteral("1.000,00");
    QCOMPARE(LocacaoStore::save(db, f, 1, 7, QDate(2026, 2, 20)).outcome, SaveOutcome::Saved);
}

} // namespace

class TstFrmLocacao : public QObject {
    Q_OBJECT
private slots:
    // Screens and main windows close between cases. Without this, closing the last window would
    // quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void newLeaseScreen();
    void newLeaseSavedAndCorrectedTheSameDay();
    void activeLeaseChangedOnALaterDay();
    void adjustmentIndexShownAndChanged();
    void endingReopensTheList_data();
    void endingReopensTheList();
    void endingAnsweredNo();
    void leavingBoxes();
    void badInputAtSave_data();
    void badInputAtSave();
    void typedKeysAreFiltered();
    void consultaOnlyLooks();
    void propertyWithoutOwner();
    void secondWorkstationLeasedFirst();
    void contractBeforeATenantIsChosen();
    void contractOfTheActiveLease();
};

void TstFrmLocacao::newLeaseScreen()
{
    FIXTURE(f);
    // Property 1 with no lease yet, so the screen opens in new-lease mode.
    frmLocacao* w = f.open(1, 1);
    QVERIFY(w);
    QVERIFY(w->isNewLease());
    QCOMPARE(w->windowTitle(), QStringLiteral("LOCAÇÃO"));
    QCOMPARE(text(w, "lblEndereco"), QStringLiteral("Rua Bocaiúva  1250 "));
    QCOMPARE(text(w, "lblProp"), QStringLiteral("Ana Souza"));
    QCOMPARE(ctx().gCdCliente, 7);
    // The rent after the bonus: 1.000,00 less 10 percent gives 900,00. Values computed for labels
    // carry a trailing space, so the comparisons include it.
    QCOMPARE(text(w, "lblAlugBonif"), QStringLiteral("900,00 "));
    QCOMPARE(text(w, "lblBonific"), QStringLiteral("10"));
    QCOMPARE(text(w, "lblAluguel"), QStringLiteral("1.000,00 "));
    QCOMPARE(text(w, "txtDtContrato"), QStringLiteral("12/12/2026"));
    QVERIFY(shown(w, "lblAlugBonif") && !shown(w, "txtvalorimov"));
    QVERIFY(shown(w, "lblBonific") && !shown(w, "txtBonific"));
    QVERIFY(!shown(w, "cmdExclui"));
    QCOMPARE(child<QPushButton>(w, "Command3D1")->text(), QStringLiteral("&Grava"));
    QCOMPARE(child<QPushButton>(w, "Command3D2")->text(), QStringLiteral("&Imprime"));
    QCOMPARE(child<QPushButton>(w, "Command3D3")->text(), QStringLiteral("&Sair"));
    QVERIFY(child<QRadioButton>(w, "optCompet_1")->isChecked());
    QCOMPARE(child<QRadioButton>(w, "optCompet_1")->text(), QStringLiteral("Mês corrente"));
    // The owner is offered neither as tenant nor as guarantor; the names are
    // read when the user turns to a list.
    QCOMPARE(w->clientChoices(), 0);
    for (const char* list : {"cboCliente", "CboFiador"}) {
        auto* box = child<QComboBox>(w, list);
        // Focus is moved away and back so that each list gets its own focus-in, which is what
        // triggers reading the names. The count of 3 is every client except the owner.
        child(w, "txtDtTermino")->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->findText(QStringLiteral("Ana Souza")), -1);
        QVERIFY(box->findText(QStringLiteral("Bruno Lima")) >= 0);
    }
    // Inside the main window.
    QVERIFY(f.main->mdiArea()->subWindowList().size() >= 1);
    // Hints of the buttons.
    QEvent enter(QEvent::Enter);
    // An Enter event alone is enough to make the button post its hint to the shell. No mouse move
    // is needed.
    QCoreApplication::sendEvent(child(w, "Command3D1"), &enter);
    QCOMPARE(Shell::hint(), QStringLiteral("Grava os dados de locação"));
    QCoreApplication::sendEvent(child(w, "Command3D2"), &enter);
    QCOMPARE(Shell::hint(), QStringLiteral("Imprime minuta de contrato"));
    QCoreApplication::sendEvent(child(w, "Command3D3"), &enter);
    QCOMPARE(Shell::hint(), QStringLiteral("Retorna à tela anterior"));
    // Opening a new lease raises no message.
    QVERIFY(f.seams.messages.shown.isEmpty());
}

void TstFrmLocacao::newLeaseSavedAndCorrectedTheSameDay()
{
    FIXTURE(f);
    frmLocacao* w = f.open(1, 1);
    // "Bru" selects client 8 and "Car" selects client 9, as the stored cd_Inquilino and cd_Fiador
    // show below.
    choose(w, "cboCliente", QStringLiteral("Bru"));
    choose(w, "CboFiador", QStringLiteral("Car"));
    QCOMPARE(child<QComboBox>(w, "cboCliente")->currentText(), QStringLiteral("Bruno Lima"));
    QCOMPARE(child<QComboBox>(w, "CboFiador")->currentText(), QStringLiteral("Carla Dias"));
    child<QPlainTextEdit>(w, "txtGarantia")->setFocus();
    QTest::keyClicks(child(w, "txtGarantia"), QStringLiteral("Fianca bancaria"));
    // Return inside the plain text box starts a new line, and it is stored as "\n" in de_Garantia.
    QTest::keyClick(child(w, "txtGarantia"), Qt::Key_Return);
    QTest::keyClicks(child(w, "txtGarantia"), QStringLiteral("Carta anexa"));
    typeIn(w, "txtMultaAtraso", QStringLiteral("10"));
    QCOMPARE(text(w, "txtMultaAtraso"), QStringLiteral("10,00"));
    typeIn(w, "txtMultaResc", QStringLiteral("20"));
    // Money boxes accept bare digits and add thousands and decimal marks on leave: "1500" becomes
    // "1.500,00".
    typeIn(w, "txtCaucao", QStringLiteral("1500"));
    QCOMPARE(text(w, "txtCaucao"), QStringLiteral("1.500,00"));
    typeIn(w, "txtDtTermino", QStringLiteral("12/12/2027"));
    typeIn(w, "txtDiaPgto", QStringLiteral("15"));
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgGravada});
    // The shared state value the screen leaves after a first save. An update and every rejected
    // save leave it at 0.
    QCOMPARE(ctx().gEstado, 9);
    QCOMPARE(w->leaseNumber(), 1);
    // Once the lease exists, its tenant is locked.
    QVERIFY(!child<QComboBox>(w, "cboCliente")->isEnabled());

    QCOMPARE(f.t.count("LOCACAO", Sql("cd_Imovel = 1 AND sq_Locacao = 1 AND cd_Inquilino = 8 AND cd_Prop = 7"
                                      " AND dt_Desocup IS NULL AND dt_Locacao = ?", {kToday})),
             1);
    RecordSet m = f.db().query(Sql("SELECT * FROM MOV_LOCACAO"));
    QCOMPARE(m.recordCount(), 1);
    QCOMPARE(m.intValue("cd_Fiador"), 9);
    QCOMPARE(m.money("vl_Caucao"), Money::fromInt(1500));
    QCOMPARE(m.text("de_Garantia"), QStringLiteral("Fianca bancaria\nCarta anexa"));
    // A one-year lease paid on the 15th: 12 monthly dues, each on the 15th.
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/12/2026"), 12, 15));

    // The same day: the end moves a year on, the unpaid rows stay on the 15th.
    f.seams.messages.clear();
    typeIn(w, "txtDtTermino", QStringLiteral("12/12/2028"));
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgGravada});
    // A correction on the same day rewrites in place: still one lease row and one version row.
    // Only the schedule is rebuilt, with 24 dues for a two-year term here and 6 for a six-month
    // term below.
    QCOMPARE(f.t.count("LOCACAO"), 1);
    QCOMPARE(f.t.count("MOV_LOCACAO"), 1);
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/12/2026"), 24, 15));
    // And shortened again.
    f.seams.messages.clear();
    typeIn(w, "txtDtTermino", QStringLiteral("12/06/2027"));
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgGravada});
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/12/2026"), 6, 15));
    QCOMPARE(f.db().query(Sql("SELECT dt_Termino FROM MOV_LOCACAO")).date("dt_Termino"), d("12/06/2027"));
}

void TstFrmLocacao::activeLeaseChangedOnALaterDay()
{
    FIXTURE(f);
    existingLease(f.db());
    frmLocacao* w = f.open(1, 2);
    // tpCliente 2 on property 1, which existingLease has leased, so the screen loads the active
    // lease.
    QVERIFY(w && !w->isNewLease());
    QVERIFY(f.seams.messages.shown.isEmpty());
    QCOMPARE(child<QPushButton>(w, "Command3D1")->text(), QStringLiteral("&Atualiza"));
    QVERIFY(shown(w, "cmdExclui"));
    // On an existing lease the rent is editable and the bonus-derived label is hidden, the reverse
    // of a new lease.
    QVERIFY(shown(w, "txtvalorimov") && !shown(w, "lblAlugBonif"));
    QCOMPARE(child<QComboBox>(w, "cboCliente")->currentText(), QStringLiteral("Bruno Lima"));
    QVERIFY(!child<QComboBox>(w, "cboCliente")->isEnabled());
    QCOMPARE(child<QComboBox>(w, "CboFiador")->currentText(), QStringLiteral("Carla Dias"));
    // Only the two names shown are read at opening; the whole list when the
    // user turns to it, keeping both choices.
    QCOMPARE(w->clientChoices(), 2);
    child(w, "CboFiador")->setFocus(Qt::TabFocusReason);
    QCOMPARE(w->clientChoices(), 3);
    QCOMPARE(child<QComboBox>(w, "CboFiador")->currentText(), QStringLiteral("Carla Dias"));
    QCOMPARE(child<QComboBox>(w, "cboCliente")->currentText(), QStringLiteral("Bruno Lima"));
    QCOMPARE(text(w, "txtDtContrato"), QStringLiteral("01/03/2026"));
    // The start date stays an editable box while dues are still open, and the read-only label
    // stays hidden.
    QVERIFY(shown(w, "txtDtContrato") && !shown(w, "lbldtContrato")); // instalments still open
    QCOMPARE(text(w, "txtDtTermino"), QStringLiteral("01/03/2027"));
    // Values loaded from the store carry no trailing space. Those recomputed after typing below
    // do.
    QCOMPARE(text(w, "lblAluguel"), QStringLiteral("1.000,00"));
    QCOMPARE(text(w, "txtvalorimov"), QStringLiteral("900,00"));
    QCOMPARE(text(w, "txtBonific"), QStringLiteral("10,00"));
    QCOMPARE(text(w, "txtCaucao"), QStringLiteral("1.000,00"));
    QCOMPARE(text(w, "txtMultaAtraso"), QStringLiteral("10,00"));
    QCOMPARE(text(w, "txtDiaPgto"), QStringLiteral("10"));
    // No interest rate of its own: the agency's applies.
    QCOMPARE(text(w, "txtJurosAtraso"), QString());
    typeIn(w, "txtJurosAtraso", QStringLiteral("1,5"));
    // "1,5" is stored as the rate 1.5, as tx_Juros shows after the save.
    QCOMPARE(text(w, "txtJurosAtraso"), QStringLiteral("1,50"));

    // A new rent, typed and left: the contractual rent follows.
    typeIn(w, "txtvalorimov", QStringLiteral("990"));
    QCOMPARE(text(w, "txtvalorimov"), QStringLiteral("990,00 "));
    // The contractual rent is worked back from rent and bonus: 990 at 10 percent gives 990 / 0.90
    // = 1.100,00.
    QCOMPARE(text(w, "lblAluguel"), QStringLiteral("1.100,00 "));
    typeIn(w, "txtBonific", QString());
    // An emptied bonus reads as 0,00, which makes the contractual rent equal the rent, 990,00.
    QCOMPARE(text(w, "txtBonific"), QStringLiteral("0,00 "));
    QCOMPARE(text(w, "lblAluguel"), QStringLiteral("990,00 "));
    // The bonus is put back to 10 so the saved version holds 1100 and 990.
    typeIn(w, "txtBonific", QStringLiteral("10"));
    typeIn(w, "txtDtTermino", QStringLiteral("01/03/2028"));
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgGravada});
    QCOMPARE(ctx().gEstado, 0);
    // A second version, its whole schedule numbered after the first one's.
    QCOMPARE(f.t.count("MOV_LOCACAO"), 2);
    // The new end two years after the start gives 24 dues on day 10. They are counted from the
    // original start, not from today.
    QCOMPARE(dues(f.db(), 1, 1, kToday), monthly(d("10/03/2026"), 24, 10));
    // The first version used payment numbers 1 to 12, so the rows written today start at 13.
    QCOMPARE(f.db().scalar(Sql("SELECT MIN(sq_Pagto) FROM ALUGUEL WHERE dt_Movto = ?", {kToday})).toInt(), 13);
    RecordSet m = f.db().query(Sql("SELECT * FROM MOV_LOCACAO WHERE dt_Movto = ?", {kToday}));
    QCOMPARE(m.money("vl_Locacao"), Money::fromInt(1100));
    QCOMPARE(m.money("vl_Imovel"), Money::fromInt(990));
    QCOMPARE(m.value("tx_Juros").toDouble(), 1.5);
    // The property's rent and its history follow the version.
    QCOMPARE(f.db().query(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 1")).money("vl_Imovel"), Money::fromInt(990));
    QCOMPARE(f.t.count("VALOR_IMOVEL", Sql("cd_Imovel = 1 AND dt_Atual = ?", {kToday})), 1);
}

void TstFrmLocacao::adjustmentIndexShownAndChanged()
{
    FIXTURE(f);
    existingLease(f.db());
    frmLocacao* w = f.open(1, 2);
    QVERIFY(w && !w->isNewLease());
    // A lease made before takes the agency's default index.
    auto* indice = child<QComboBox>(w, "cboIndice");
    auto* defasagem = child<QComboBox>(w, "cboDefasagem");
    auto* reducao = child<QCheckBox>(w, "chkReducao");
    QCOMPARE(indice->currentText(), QStringLiteral("IGP-M (FGV)"));
    QCOMPARE(defasagem->currentText(), QStringLiteral("1 mês"));
    QVERIFY(!reducao->isChecked());
    indice->setFocus(Qt::TabFocusReason);
    // Down moves each list to its next entry: the next index, and the second lag choice.
    QTest::keyClick(indice, Qt::Key_Down);
    QCOMPARE(indice->currentText(), QStringLiteral("IPCA (IBGE)"));
    defasagem->setFocus(Qt::TabFocusReason);
    QTest::keyClick(defasagem, Qt::Key_Down);
    // Clicks near the left edge where the box is drawn, halfway down.
    QTest::mouseClick(reducao, Qt::LeftButton, Qt::NoModifier, QPoint(8, reducao->height() / 2));
    QVERIFY(reducao->isChecked());
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgGravada});
    RecordSet l = f.db().query(Sql("SELECT cd_Indice, nu_Defasagem, op_Reducao FROM LOCACAO WHERE cd_Imovel = 1"));
    // The store keeps the index code, not the text shown. The second lag entry is kept as the
    // number 2.
    QCOMPARE(l.text("cd_Indice"), QStringLiteral("IPCA"));
    QCOMPARE(l.intValue("nu_Defasagem"), 2);
    QVERIFY(l.flag("op_Reducao"));
    // Opened again, the screen shows what was stored.
    w->close();
    // Lets the close finish before the screen is opened anew, so the reopened screen reads the
    // stored values.
    QApplication::processEvents();
    w = f.open(1, 2);
    QVERIFY(w);
    QCOMPARE(child<QComboBox>(w, "cboIndice")->currentText(), QStringLiteral("IPCA (IBGE)"));
    QCOMPARE(child<QComboBox>(w, "cboDefasagem")->currentText(), QStringLiteral("2 meses"));
    QVERIFY(child<QCheckBox>(w, "chkReducao")->isChecked());
}

void TstFrmLocacao::endingReopensTheList_data()
{
    QTest::addColumn<QString>("list");
    // One row per list the lease screen can be reached from, and must return to after an ending.
    QTest::newRow("leased properties") << "frmConsImovLoc";
    QTest::newRow("properties to rent") << "frmConsImovel";
    QTest::newRow("contracts to renew") << "frmContrVenc";
}

void TstFrmLocacao::endingReopensTheList()
{
    QFETCH(QString, list);
    FIXTURE(f);
    existingLease(f.db());
    registerScreen("frmConsImovLoc", []() -> QWidget* { return new FakeList("frmConsImovLoc"); });
    registerScreen("frmConsImovel", []() -> QWidget* { return new FakeList("frmConsImovel"); });
    registerScreen("frmContrVenc", []() -> QWidget* { return new FakeList("frmContrVenc"); });
    // The list is open before the lease screen, as when a user comes from it, so its count starts
    // at 1.
    Shell::open(list);
    QCOMPARE(openings().value(list), 1);
    // Exactly one of the three flags is true. They tell the screen which list it came from.
    ctx().gDeConsImovLoc = list == QLatin1String("frmConsImovLoc");
    ctx().gDeConsImovel = list == QLatin1String("frmConsImovel");
    ctx().gDeContrVenc = list == QLatin1String("frmContrVenc");
    frmLocacao* w = f.open(1, 2);
    // Becomes null once the screen is deleted, which shows the ending closed it.
    QPointer<QWidget> guard(w);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(child(w, "cmdExclui"), &enter);
    QCOMPARE(Shell::hint(), QStringLiteral(" Cancela Locação"));
    click(w, "cmdExclui");
    test::flushEvents();
    // No answer is queued, and the ending goes ahead. endingAnsweredNo queues No and the ending
    // stops.
    QCOMPARE(f.seams.messages.texts(), QStringList({LocacaoStore::kMsgConfirma, LocacaoStore::kMsgExclusaoOk}));
    QCOMPARE(f.seams.messages.shown.first().icon, MsgIcon::Critical);
    QCOMPARE(f.seams.messages.shown.first().buttons, MsgButtons::YesNo);
    QCOMPARE(ctx().gEstado, 8);
    QVERIFY(guard.isNull());
    // The same list the user came from is opened again, bringing its count to 2.
    QCOMPARE(openings().value(list), 2);
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    // Ended, not removed: the lease started on an earlier day.
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup = ?", {kToday})), 1);
    QCOMPARE(f.t.count("ALUGUEL"), 12);
}

void TstFrmLocacao::endingAnsweredNo()
{
    FIXTURE(f);
    existingLease(f.db());
    frmLocacao* w = f.open(1, 2);
    // The queued No answers the confirmation. The lease stays active and the screen stays open.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    click(w, "cmdExclui");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgConfirma});
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup IS NULL")), 1);
    QVERIFY(Shell::find(QStringLiteral("frmLocacao")));
}

void TstFrmLocacao::leavingBoxes()
{
    FIXTURE(f);
    frmLocacao* w = f.open(1, 1);
    auto* day = child<QLineEdit>(w, "txtDiaPgto");
    // Both ends of the allowed range are checked on leave: 0 and 32 each raise the invalid-day
    // message and put focus back in the box.
    for (const char* bad : {"0", "32"}) {
        f.seams.messages.clear();
        typeIn(w, "txtDiaPgto", QString::fromLatin1(bad));
        QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgDiaInvalido});
        QVERIFY(day->hasFocus());
    }
    // The box keeps its complaint until the day is mended.
    f.seams.messages.clear();
    typeIn(w, "txtDiaPgto", QStringLiteral("10"));
    QVERIFY(f.seams.messages.shown.isEmpty());
    // A day that month does not have is rejected as a bad contract date, and focus returns to the
    // box.
    typeIn(w, "txtDtContrato", QStringLiteral("30/02/2024"));
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgDtContrato});
    QVERIFY(child<QLineEdit>(w, "txtDtContrato")->hasFocus());
    typeIn(w, "txtDtContrato", QStringLiteral("10/03/2026"));
    f.seams.messages.clear();
    // An end before the new start of 10/03/2026 gets its own message with the exclamation icon.
    typeIn(w, "txtDtTermino", QStringLiteral("01/01/2026"));
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgTerminoAntes});
    QCOMPARE(f.seams.messages.shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(child<QLineEdit>(w, "txtDtTermino")->hasFocus());
    f.seams.messages.clear();
    // A real date is checked before the order: a nonexistent end day gets the bad-date message,
    // not the before-start one.
    typeIn(w, "txtDtTermino", QStringLiteral("31/02/2027"));
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgDtTermino});
    f.seams.messages.clear();
    typeIn(w, "txtDtTermino", QStringLiteral("10/03/2027"));
    QVERIFY(f.seams.messages.shown.isEmpty());
}

void TstFrmLocacao::badInputAtSave_data()
{
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("guarantor");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    // seguinte means optCompet_0 is clicked before saving. Only the last row sets it.
    QTest::addColumn<bool>("seguinte");
    QTest::addColumn<QString>("message");
    QTest::newRow("no tenant") << "" << "" << "" << "" << false << LocacaoStore::kMsgLocador;
    QTest::newRow("tenant and guarantor the same") << "Bru" << "Bru" << "" << "" << false
                                                   << LocacaoStore::kMsgMesmaPessoa;
    QTest::newRow("no end") << "Bru" << "" << "txtDtTermino" << "" << false << LocacaoStore::kMsgDatas;
    QTest::newRow("no payment day") << "Bru" << "" << "txtDiaPgto" << "" << false << LocacaoStore::kMsgInformeDia;
    // With the default competence option and a payment day of 5, the day falls before the start
    // day of 10, which raises the competence message.
    QTest::newRow("corrente, day before the start's") << "Bru" << "" << "txtDiaPgto" << "5" << false
                                                      << LocacaoStore::kMsgCompetencia;
    QTest::newRow("deposit abc") << "Bru" << "" << "txtCaucao" << "abc" << false << LocacaoStore::kMsgCaucao;
    QTest::newRow("payment day ab") << "Bru" << "" << "txtDiaPgto" << "ab" << true << LocacaoStore::kMsgDiaInvalido;
}

void TstFrmLocacao::badInputAtSave()
{
    QFETCH(QString, tenant);
    QFETCH(QString, guarantor);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(bool, seguinte);
    QFETCH(QString, message);
    FIXTURE(f);
    frmLocacao* w = f.open(1, 1);
    if (!tenant.isEmpty())
        choose(w, "cboCliente", tenant);
    if (!guarantor.isEmpty())
        choose(w, "CboFiador", guarantor);
    // setText skips key filters and leave checks. It puts in valid dates and day 10 so that only
    // the row's own input can raise a message at save.
    child<QLineEdit>(w, "txtDtContrato")->setText(QStringLiteral("10/12/2026"));
    child<QLineEdit>(w, "txtDtTermino")->setText(QStringLiteral("10/12/2027"));
    child<QLineEdit>(w, "txtDiaPgto")->setText(QStringLiteral("10"));
    if (!box.isEmpty()) // pasted: the key filters do not see it
        child<QLineEdit>(w, box.toLatin1().constData())->setText(value);
    if (seguinte)
        QTest::mouseClick(child(w, "optCompet_0"), Qt::LeftButton);
    // A dump of the whole database, compared after the click to prove a refused save writes
    // nothing.
    const QString before = snapshot(f.db());
    click(w, "Command3D1");
    QCOMPARE(f.seams.messages.texts(), QStringList{message});
    QCOMPARE(snapshot(f.db()), before);
    QCOMPARE(ctx().gEstado, 0);
    QVERIFY(Shell::find(QStringLiteral("frmLocacao")));
}

void TstFrmLocacao::typedKeysAreFiltered()
{
    FIXTURE(f);
    existingLease(f.db());
    frmLocacao* w = f.open(1, 2);
    auto* day = child<QLineEdit>(w, "txtDiaPgto");
    day->setFocus();
    day->clear();
    // The day box takes digits only: from "a1,-2" just "1" and "2" get in.
    QTest::keyClicks(day, QStringLiteral("a1,-2"));
    QCOMPARE(day->text(), QStringLiteral("12"));
    auto* deposit = child<QLineEdit>(w, "txtCaucao");
    deposit->setFocus();
    deposit->clear();
    // The money box drops letters and the thousands dot but keeps the comma, giving "1500,5".
    // Leaving then formats it to "1.500,50".
    QTest::keyClicks(deposit, QStringLiteral("1.5x00,5"));
    QCOMPARE(deposit->text(), QStringLiteral("1500,5"));
    QTest::keyClick(deposit, Qt::Key_Tab);
    QCOMPARE(deposit->text(), QStringLiteral("1.500,50"));
}

void TstFrmLocacao::consultaOnlyLooks()
{
    FIXTURE(f);
    existingLease(f.db());
    ctx().gCdPrivilegio = 1;
    frmLocacao* w = f.open(1, 2);
    // Privilege 1 hides the write buttons but leaves printing available.
    QVERIFY(!shown(w, "Command3D1"));
    QVERIFY(!shown(w, "cmdExclui"));
    QVERIFY(shown(w, "Command3D2") && child(w, "Command3D2")->isEnabled());
    const QString before = snapshot(f.db());
    // click() fires a button even while it is hidden. The unchanged snapshot and the absence of
    // messages show the handlers themselves refuse.
    child<QPushButton>(w, "Command3D1")->click();
    child<QPushButton>(w, "cmdExclui")->click();
    QVERIFY(f.seams.messages.shown.isEmpty());
    QCOMPARE(snapshot(f.db()), before);
}

void TstFrmLocacao::propertyWithoutOwner()
{
    FIXTURE(f);
    // Property 2 reports a database message on opening, and both action buttons are disabled.
    frmLocacao* w = f.open(2, 1);
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgBaseDados});
    QVERIFY(!child(w, "Command3D1")->isEnabled());
    QVERIFY(!child(w, "Command3D2")->isEnabled());
    // A mouse click on a disabled button does nothing, so only the opening message is ever shown.
    QTest::mouseClick(child(w, "Command3D1"), Qt::LeftButton);
    QCOMPARE(f.seams.messages.shown.size(), 1);
    QCOMPARE(f.t.count("LOCACAO"), 0);
}

void TstFrmLocacao::secondWorkstationLeasedFirst()
{
    FIXTURE(f);
    frmLocacao* w = f.open(1, 1);
    // Another workstation leases the property while this screen is open.
    QCOMPARE(LocacaoStore::save(f.db(), newForm(), 1, 7, kToday).outcome, SaveOutcome::Saved);
    const QString before = snapshot(f.db());
    choose(w, "cboCliente", QStringLiteral("Car"));
    typeIn(w, "txtDtTermino", QStringLiteral("12/12/2027"));
    typeIn(w, "txtDiaPgto", QStringLiteral("12"));
    click(w, "Command3D1");
    // The screen's save sees the lease already there and refuses it with no writes.
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgJaLocado});
    QCOMPARE(snapshot(f.db()), before);
    QCOMPARE(ctx().gEstado, 0);
}

void TstFrmLocacao::contractBeforeATenantIsChosen()
{
    FIXTURE(f);
    // The word processor path is set so that the missing launch can only come from the absent
    // tenant.
    ctx().gCaminhoWord = QStringLiteral("/usr/bin/soffice");
    frmLocacao* w = f.open(1, 1);
    click(w, "Command3D2");
    QCOMPARE(f.seams.messages.texts(), QStringList{LocacaoStore::kMsgLocador});
    QVERIFY(!QFileInfo::exists(mergeFilePath()));
    QVERIFY(f.seams.launcher.started.isEmpty());
}

void TstFrmLocacao::contractOfTheActiveLease()
{
    FIXTURE(f);
    existingLease(f.db());
    ctx().gCaminhoWord = QStringLiteral("/usr/bin/soffice");
    frmLocacao* w = f.open(1, 2);
    click(w, "Command3D2");
    QVERIFY(f.seams.messages.shown.isEmpty());
    QFile file(mergeFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header line, then the values as the screen shows them, in Windows-1252.
    const QString header = leaseContractHeaders().join(QLatin1Char('|'));
    QStringList values{QStringLiteral("Ana Souza"), QString(), QStringLiteral("casado")};
    for (int i = 0; i < 8; ++i)
        values << QString();
    values << QStringLiteral("Bruno Lima") << QString() << QStringLiteral("solteiro");
    for (int i = 0; i < 6; ++i)
        values << QString();
    values << QStringLiteral("365") << QString() << QString() << QStringLiteral("Rua Bocaiúva ") << QStringLiteral("1250 ")
           << QStringLiteral("Centro ") << QString() << QStringLiteral("01/03/2026") << QStringLiteral("01/03/2027")
           << QStringLiteral("1.000,00") << Extenso(Money::fromInt(1000)) << QStringLiteral("10")
           << QStringLiteral("10,00") << QStringLiteral("10,00") << QStringLiteral("Carla Dias") << QString()
           << QStringLiteral("viúvo");
    for (int i = 0; i < 8; ++i)
        values << QString();
    values << QStringLiteral("20,00") << QStringLiteral("1.000,00") << Extenso(Money::fromInt(1000))
           << QStringLiteral("Fiança");
    // 3 owner fields, 8 blank, 3 tenant, 6 blank, 17 for lease and guarantor, 8 blank and 4
    // closing: 49 in all.
    QCOMPARE(values.size(), 49);
    const QByteArray expected = toWindows1252(header + QStringLiteral("\r\n") + values.join(QLatin1Char('|'))
                                              + QStringLiteral("\r\n"));
    QCOMPARE(bytes, expected);
    QVERIFY(bytes.contains("Bocai\xfava")); // one byte for the accented letter
    // A lease of purpose 1: the annual lease contract, opened in the word processor.
    QCOMPARE(f.seams.launcher.started.size(), 1);
    QCOMPARE(f.seams.launcher.started[0].first, QStringLiteral("/usr/bin/soffice"));
}

QTEST_MAIN(TstFrmLocacao)
#include "tst_frmlocacao.moc"
