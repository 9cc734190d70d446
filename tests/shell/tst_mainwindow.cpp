// The main window: the menu tree, menus before and after login, what each
// entry sets in the screen context before its screen opens, modal openings,
// the status panels and help.
#include "TestSupport.h"

#include "common/PrintJob.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

// Qt's switch for Alt+letter access keys.
Q_GUI_EXPORT void qt_set_sequence_auto_mnemonic(bool on);

using namespace zorva;

namespace probe {

// What a screen saw when it loaded: the context and the pointer.
struct Seen {
    // A copy of ctx() taken when the screen was built, so it keeps what the menu entry set even
    // after the test changes the global context again.
    ScreenContext context;
    // True only when an override cursor was active at construction and its shape was
    // Qt::WaitCursor.
    bool hourglass = false;
    // Counts constructions under this name; a value of 2 shows that the screen was built again
    // rather than an open one being reused.
    int loads = 0;
};

// One function-local static map shared by every probe and every test; init() clears it, so an
// empty map means no screen was constructed during the current test.
QHash<QString, Seen>& seen()
{
    static QHash<QString, Seen> s;
    return s;
}

// Stands in for the menu's screens: records the context it loads with.
class Probe : public Screen {
public:
    // All recording happens in the constructor, so the snapshot shows the context and cursor
    // exactly as they were when the screen was created.
    explicit Probe(const char* name)
    {
        // The object name must be set first, because it is the key under which this construction
        // is recorded.
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(objectName());
        // operator[] inserts a default Seen the first time a name loads, so loads starts at 0 and
        // becomes 1.
        Seen& s = seen()[objectName()];
        s.context = ctx();
        // overrideCursor() returns null when no override is set, and the && keeps the shape check
        // off that null pointer.
        const QCursor* c = QApplication::overrideCursor();
        s.hourglass = c && c->shape() == Qt::WaitCursor;
        ++s.loads;
    }
};

// Registered after the program's own screens, so these stand-ins answer for
// every screen the menus open, whether or not it is part of this build.
#define PROBE_SCREEN(Name)                                                                                 \
    class Name : public Probe {                                                                            \
    public:                                                                                                \
        Name() : Probe(#Name) {}                                                                           \
    };                                                                                                     \
    ZORVA_REGISTER_SCREEN(Name)

// Each line defines a class of that exact name, whose name string comes from the macro's #Name,
// and registers it through ZORVA_REGISTER_SCREEN.
PROBE_SCREEN(frmCliente)
PROBE_SCREEN(frmImovel)
PROBE_SCREEN(frmCorretores)
PROBE_SCREEN(frmPix)
PROBE_SCREEN(frmEncargos)
PROBE_SCREEN(frmConsHistLoc)
PROBE_SCREEN(frmConsCliente)
PROBE_SCREEN(frmConsInteressado)
PROBE_SCREEN(frmConsulta)
PROBE_SCREEN(frmConsImovel)
PROBE_SCREEN(frmConsTemp)
PROBE_SCREEN(frmConsImovLoc)
PROBE_SCREEN(frmReajustes)
PROBE_SCREEN(frmIndices)
PROBE_SCREEN(frmImpRenda)
PROBE_SCREEN(frmAvisos)
PROBE_SCREEN(frmEnviados)
PROBE_SCREEN(frmEmail)
PROBE_SCREEN(frmVencLoc)
PROBE_SCREEN(frmContrVenc)
PROBE_SCREEN(frmAtraso)
PROBE_SCREEN(frmPgtoPeriodo)
PROBE_SCREEN(frmPgtoNaoRepas)
PROBE_SCREEN(frmPainel)

// A screen that refuses to close until told otherwise (a question answered No).
class frmRecusa : public Probe {
public:
    // Built under its own name so that Shell lookups and probe::seen() both see "frmRecusa".
    frmRecusa() : Probe("frmRecusa") {}
    // While false, every close request is refused; the test sets it to true from a timer to let a
    // later close go through.
    bool mayClose = false;
    // How many close requests were ignored; the test expects exactly one before the accepted
    // close.
    int refusals = 0;

protected:
    // Ignoring the event keeps the widget open and counts a refusal. Once mayClose is set, the
    // event is passed to the base class so normal closing goes ahead.
    void closeEvent(QCloseEvent* e) override
    {
        if (!mayClose) {
            ++refusals;
            e->ignore();
            return;
        }
        Probe::closeEvent(e);
    }
};
ZORVA_REGISTER_SCREEN(frmRecusa)

} // namespace probe

namespace {

// The menu tree as lines: indentation, caption, shortcut and object name.
void describe(QMenu* menu, int depth, QStringList& out)
{
    // Recursive walk: each level adds two spaces of indentation, and submenus are described right
    // below their own caption line.
    for (QAction* a : menu->actions()) {
        const QString pad(depth * 2, QLatin1Char(' '));
        if (a->isSeparator()) {
            out << pad + QStringLiteral("---");
        } else if (a->menu()) {
            // A submenu line shows the submenu's object name, not the action's, e.g. "  Clien&tes
            // [mnuCadClientes]".
            out << pad + a->text() + QStringLiteral(" [") + a->menu()->objectName() + QLatin1Char(']');
            describe(a->menu(), depth + 1, out);
        } else {
            QString line = pad + a->text();
            // PortableText writes "Ctrl+F4" on every platform, so the expected strings match
            // wherever the test runs.
            if (!a->shortcut().isEmpty())
                line += QLatin1Char(' ') + a->shortcut().toString(QKeySequence::PortableText);
            out << line + QStringLiteral(" [") + a->objectName() + QLatin1Char(']');
        }
    }
}

// Top-level captions carry no indentation and their submenus start at depth 1, which matches the
// two-space steps in the expected tree.
QStringList menuTree(MainWindow& w)
{
    QStringList out;
    for (QAction* a : w.menuBar()->actions()) {
        if (a->menu()) {
            out << a->text() + QStringLiteral(" [") + a->menu()->objectName() + QLatin1Char(']');
            describe(a->menu(), 1, out);
        } else {
            // A top-level action without a menu, such as Sair or Help, shows the action's own
            // object name.
            out << a->text() + QStringLiteral(" [") + a->objectName() + QLatin1Char(']');
        }
    }
    return out;
}

// The captions keep their '&' markers because they are compared against QAction::text() of the
// menu bar entries.
const QStringList kBusinessMenus = {QStringLiteral("&Cadastro"), QStringLiteral("C&onsultas"),
                                    QStringLiteral("&Recibos"), QStringLiteral("R&elatórios")};

// Every entry that opens something, with its shortcut.
QList<QAction*> entries(MainWindow& w)
{
    // findChildren is recursive, so nested submenus such as Clientes are included too. Separators
    // and submenu actions are skipped, leaving only leaf entries; the result follows findChildren
    // order, not menu order.
    QList<QAction*> out;
    const QList<QMenu*> menus = w.menuBar()->findChildren<QMenu*>();
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu())
                out << a;
    return out;
}

// Context values no menu entry would set, to see which ones an entry changes.
void dirtyContext()
{
    // Each field gets a sentinel that no entry writes (estado 7, tp 99, codes 11 and 12, locação
    // 13). Any field that differs afterwards was changed by the entry.
    ScreenContext& c = ctx();
    c.gEstado = 7;
    c.gTpCliente = 99;
    c.gCdImovel = 11;
    c.gCdCliente = 12;
    c.gSqLocacao = 13;
    // Both flags start false, so an entry that turns one of them on shows up as true.
    c.gIntCompra = false;
    c.gVenda = false;
    // A non-empty query with one bind, so an entry that resets gSQL is visible through isEmpty()
    // and the binds check.
    c.gSQL = Sql("SELECT 1 FROM IMOVEL WHERE cd_Imovel = ?", {3});
}

// The int cast turns the qsizetype count into a plain int, so QCOMPARE gets the same type on both
// sides.
int openSubWindows(MainWindow& w) { return int(w.mdiArea()->subWindowList().size()); }

} // namespace

// Qt Test runs these private slots in declaration order and calls init() before and cleanup()
// after each one; sairEndsProgram is declared last because it runs the application's event loop
// until "&Sair" ends it.
class TstMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Stops closing a test window from quitting the application; sairEndsProgram needs the event
    // loop to end only through "&Sair".
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();
    void windowAndPanels();
    void exactMenuTree();
    void businessMenusDisabledBeforeLogin();
    void shortcutsDoNothingBeforeLogin();
    void sairAndHelpAlwaysUsable();
    void menusEnabledAfterLogin();
    void entrySetsContext_data();
    void entrySetsContext();
    void shortcutOpensScreen_data();
    void shortcutOpensScreen();
    void f3DoesNothing();
    void recibosAndLocadosOpenTheSameList();
    void openScreenBroughtForward();
    void openModalWaitsForClose();
    void openModalWithoutWaitWhenClosedAtOnce();
    void openModalWaitsWhileCloseRefused();
    void openModalOfUnknownScreen();
    void hintsInMsgPanel();
    void screenCloseClearsHint();
    void helpShowsContents();
    void helpCoversEveryMenuEntry();
    void choosePrinterIsAWorkstationSetting();
    void helpTopics();
    void closingMainWindowQuitsHelp();
    void altLetterGoesToTheScreenFirst();
    void sairEndsProgram();
};

void TstMainWindow::init()
{
    // Stops one test's recorded loads and unused modal scripts from leaking into the next test.
    probe::seen().clear();
    Shell::clearModalScripts();
}

void TstMainWindow::cleanup()
{
    // Closes the help viewer, then flushes deferred deletes so that screens closed through
    // deleteLater are gone before the next test. Last, it clears the hint observer.
    Help::quit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Shell::setHintObserver({});
}

void TstMainWindow::windowAndPanels()
{
    // Each test holds a test::SeamGuard for its whole body.
    test::SeamGuard seams;
    MainWindow w(false);
    QCOMPARE(w.objectName(), QStringLiteral("mdi"));
    QCOMPARE(w.windowTitle(), kTitulo);
    QVERIFY(w.mdiArea() != nullptr);
    QCOMPARE(w.msgPanel()->objectName(), QStringLiteral("msg"));
    QCOMPARE(w.horaPanel()->objectName(), QStringLiteral("hora"));
    QCOMPARE(w.statusBar()->findChild<QLabel*>(QStringLiteral("msg")), w.msgPanel());
    QCOMPARE(w.statusBar()->findChild<QLabel*>(QStringLiteral("hora")), w.horaPanel());
    // A fixed size gives the status bar enough width for the panel width and position checks
    // below.
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // `msg` wide on the left, `hora` narrow on the right, and empty.
    QVERIFY(w.msgPanel()->width() > w.horaPanel()->width());
    QVERIFY(w.msgPanel()->geometry().left() < w.horaPanel()->geometry().left());
    QVERIFY(w.horaPanel()->text().isEmpty());
    // Nothing has run the start-up yet, so this reports false.
    QVERIFY(!w.startUpDone());
}

void TstMainWindow::exactMenuTree()
{
    test::SeamGuard seams;
    MainWindow w(false);
    const QStringList expected = {
        QStringLiteral("&Cadastro [mnuCadastro]"),
        QStringLiteral("  Clien&tes [mnuCadClientes]"),
        QStringLiteral("    &Proprietários F4 [mnuCadProprietarios]"),
        QStringLiteral("    &Interessados em Compra Ctrl+F4 [mnuCadInteressados]"),
        QStringLiteral("    &Todos F5 [mnuCadTodos]"),
        QStringLiteral("  &Imóveis F2 [mnuCadImoveis]"),
        QStringLiteral("  &Locações F3 [mnuCadLocacoes]"),
        QStringLiteral("  &Usuário [mnuCadUsuario]"),
        QStringLiteral("  Dados da imo&biliária [mnuCadImobiliaria]"),
        QStringLiteral("  Dados do Pi&x [mnuCadPix]"),
        QStringLiteral("  &Encargos por atraso [mnuCadEncargos]"),
        QStringLiteral("  ---"),
        QStringLiteral("  &Histórico [mnuCadHistorico]"),
        QStringLiteral("C&onsultas [mnuConsultas]"),
        QStringLiteral("  Clien&tes [mnuConsClientes]"),
        QStringLiteral("    &Proprietários F6 [mnuConsProprietarios]"),
        QStringLiteral("    I&nquilinos F7 [mnuConsInquilinos]"),
        QStringLiteral("    &Fiador Ctrl+F [mnuConsFiador]"),
        QStringLiteral("    &Interessados em Compra Ctrl+I [mnuConsInteressados]"),
        QStringLiteral("    &Todos Ctrl+T [mnuConsTodos]"),
        QStringLiteral("  &Imóveis [mnuConsImoveis]"),
        QStringLiteral("  ---"),
        QStringLiteral("  Imó&veis p/ Locar F8 [mnuConsImovLocar]"),
        QStringLiteral("  Imóveis p/ &Temporada F9 [mnuConsTemporada]"),
        QStringLiteral("  Imóveis p/ &Venda Ctrl+F9 [mnuConsVenda]"),
        QStringLiteral("  ---"),
        QStringLiteral("  Imóveis &locados Ctrl+F8 [mnuConsLocados]"),
        QStringLiteral("  &Reajustes do mês [mnuConsReajustes]"),
        QStringLiteral("  Í&ndices de reajuste [mnuConsIndices]"),
        QStringLiteral("  ---"),
        QStringLiteral("  &Painel do mês [mnuConsPainel]"),
        QStringLiteral("&Recibos [mnuRecibos]"),
        QStringLiteral("  &Aluguel  F11 [mnuRecAluguel]"),
        QStringLiteral("  &Imposto de Renda F12 [mnuRecImpostoRenda]"),
        QStringLiteral("  Avisos de &cobrança [mnuRecAvisos]"),
        QStringLiteral("  E-mails envia&dos [mnuRecEnviados]"),
        QStringLiteral("  Configuração de e-&mail [mnuRecEmail]"),
        QStringLiteral("R&elatórios [mnuRelatorios]"),
        QStringLiteral("  A&luguéis a receber Ctrl+F11 [mnuRelAReceber]"),
        QStringLiteral("  Contratos a &renovar Ctrl+F12 [mnuRelRenovar]"),
        QStringLiteral("  &Aluguéis em atraso Ctrl+A [mnuRelAtraso]"),
        QStringLiteral("  &Pagtos Recebidos Ctrl+R [mnuRelPagtosRecebidos]"),
        QStringLiteral("  Pagtos &não Repassados Ctrl+N [mnuRelNaoRepassados]"),
        QStringLiteral("  ---"),
        QStringLiteral("  &DIMOB (Receita Federal) [mnuRelDimob]"),
        QStringLiteral("  ---"),
        QStringLiteral("  Escolher a impressora ao imprimir [mnuRelEscolherImpressora]"),
        QStringLiteral("&Sair [mnuSair]"),
        QStringLiteral("&Help [mnuHelp]"),
    };
    // Comparing line by line first makes a failure name the first differing line; the size check
    // afterwards catches extra or missing lines at the end.
    const QStringList actual = menuTree(w);
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
    // The caption "&Aluguel " keeps its trailing blank.
    QCOMPARE(w.action(QStringLiteral("mnuRecAluguel"))->text(), QStringLiteral("&Aluguel "));
    // Every entry can be reached by its object name.
    for (QAction* a : entries(w))
        QCOMPARE(w.action(a->objectName()), a);
}

void TstMainWindow::businessMenusDisabledBeforeLogin()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // Before login, the four business menus are disabled, along with their QMenu objects, while
    // Sair and Help stay enabled.
    QVERIFY(!w.businessMenusEnabled());
    for (QAction* top : w.menuBar()->actions()) {
        const bool business = kBusinessMenus.contains(top->text());
        QCOMPARE(top->isEnabled(), !business);
        if (top->menu())
            QCOMPARE(top->menu()->isEnabled(), !business);
    }
    // Every leaf entry is disabled. Triggering a disabled QAction does nothing, which the
    // unchanged sentinels and the empty probe map confirm.
    for (QAction* a : entries(w)) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        dirtyContext();
        a->trigger();
        QCOMPARE(ctx().gEstado, 7);
        QCOMPARE(ctx().gCdImovel, 11);
    }
    QCOMPARE(openSubWindows(w), 0);
    QVERIFY(probe::seen().isEmpty());
}

void TstMainWindow::shortcutsDoNothingBeforeLogin()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Counts the entries that have a shortcut; the expected tree lists 21 of them, F3 included.
    int keys = 0;
    for (QAction* a : entries(w)) {
        if (a->shortcut().isEmpty())
            continue;
        ++keys;
        dirtyContext();
        // Only the first key of each sequence is pressed, since every shortcut in the tree is a
        // single key combination.
        const QKeyCombination k = a->shortcut()[0];
        // The window must be active, as waited for above, for shortcut dispatch to reach the main
        // window's actions.
        QTest::keyClick(&w, k.key(), k.keyboardModifiers());
        // These checks use different sentinels from the previous test, so a stray shortcut that
        // writes only the client fields or the flags is still caught.
        QCOMPARE(ctx().gTpCliente, 99);
        QCOMPARE(ctx().gCdCliente, 12);
        QVERIFY(!ctx().gVenda);
        QVERIFY(!ctx().gIntCompra);
    }
    QCOMPARE(keys, 21);
    QCOMPARE(openSubWindows(w), 0);
    QVERIFY(probe::seen().isEmpty());
}

void TstMainWindow::sairAndHelpAlwaysUsable()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // The same checks run for both states, so neither login nor logout hides or disables Sair and
    // Help.
    for (bool loggedIn : {false, true}) {
        w.setBusinessMenusEnabled(loggedIn);
        QVERIFY(w.action(QStringLiteral("mnuSair"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("mnuHelp"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("mnuSair"))->isVisible());
        QVERIFY(w.action(QStringLiteral("mnuHelp"))->isVisible());
    }
    w.setBusinessMenusEnabled(false);
    w.action(QStringLiteral("mnuHelp"))->trigger();
    // The help viewer opens even while the business menus are off.
    QVERIFY(Help::viewer() != nullptr);
    QVERIFY(Help::viewer()->isVisible());
}

void TstMainWindow::menusEnabledAfterLogin()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // Any other user finds the agency's own data closed.
    ctx().gTpUsuario = 3;
    // Enabling is called again after each change of gTpUsuario, so the per-entry rules use the
    // user type current at the time of that call.
    w.setBusinessMenusEnabled(true);
    QVERIFY(!w.action(QStringLiteral("mnuCadImobiliaria"))->isEnabled());
    QVERIFY(!w.action(QStringLiteral("mnuRecEmail"))->isEnabled());
    QVERIFY(w.action(QStringLiteral("mnuCadUsuario"))->isEnabled());
    // The system administrator reaches every entry.
    ctx().gTpUsuario = 4;
    w.setBusinessMenusEnabled(true);
    QVERIFY(w.businessMenusEnabled());
    for (QAction* top : w.menuBar()->actions())
        QVERIFY(top->isEnabled());
    // Every screen of the menus is registered here, so every entry reacts.
    for (QAction* a : entries(w))
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // Turning the menus off again disables every entry, including those only the administrator
    // gets.
    w.setBusinessMenusEnabled(false);
    for (QAction* a : entries(w))
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

// Expected settings: "estado=N tp=N codes intcompra venda sql hourglass";
// whatever is not named must keep the value it had.
void TstMainWindow::entrySetsContext_data()
{
    // Each row names the entry, the screen its "screen" property must name, and a space-separated
    // list of what it sets, which entrySetsContext parses.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("sets");
    QTest::newRow("Cadastro Proprietários") << "mnuCadProprietarios" << "frmCliente" << "estado=0 tp=1 codes hourglass";
    QTest::newRow("Cadastro Interessados") << "mnuCadInteressados" << "frmCliente" << "intcompra tp=5 codes";
    QTest::newRow("Cadastro Todos") << "mnuCadTodos" << "frmCliente" << "estado=0 tp=4 codes hourglass";
    QTest::newRow("Cadastro Imóveis") << "mnuCadImoveis" << "frmImovel" << "tp=6 codes hourglass";
    // An empty list means the entry leaves every sentinel as it was and shows no hourglass.
    QTest::newRow("Cadastro Usuário") << "mnuCadUsuario" << "frmCorretores" << "";
    QTest::newRow("Cadastro Dados do Pix") << "mnuCadPix" << "frmPix" << "";
    QTest::newRow("Cadastro Encargos") << "mnuCadEncargos" << "frmEncargos" << "";
    QTest::newRow("Cadastro Histórico") << "mnuCadHistorico" << "frmConsHistLoc" << "tp=2 codes hourglass";
    QTest::newRow("Consultas Proprietários") << "mnuConsProprietarios" << "frmConsCliente" << "tp=1 codes hourglass";
    QTest::newRow("Consultas Inquilinos") << "mnuConsInquilinos" << "frmConsCliente" << "tp=2 codes hourglass";
    QTest::newRow("Consultas Fiador") << "mnuConsFiador" << "frmConsCliente" << "tp=3 codes hourglass";
    QTest::newRow("Consultas Interessados") << "mnuConsInteressados" << "frmConsInteressado" << "hourglass";
    QTest::newRow("Consultas Todos") << "mnuConsTodos" << "frmConsCliente" << "tp=4 codes hourglass";
    QTest::newRow("Consultas Imóveis") << "mnuConsImoveis" << "frmConsulta" << "";
    QTest::newRow("Imóveis p/ Locar") << "mnuConsImovLocar" << "frmConsImovel" << "tp=1 codes hourglass";
    QTest::newRow("Imóveis p/ Temporada") << "mnuConsTemporada" << "frmConsTemp" << "codes sql hourglass";
    QTest::newRow("Imóveis p/ Venda") << "mnuConsVenda" << "frmConsImovel" << "venda";
    QTest::newRow("Imóveis locados") << "mnuConsLocados" << "frmConsImovLoc" << "tp=2 codes hourglass";
    QTest::newRow("Reajustes do mês") << "mnuConsReajustes" << "frmReajustes" << "hourglass";
    QTest::newRow("Índices de reajuste") << "mnuConsIndices" << "frmIndices" << "";
    QTest::newRow("Painel do mês") << "mnuConsPainel" << "frmPainel" << "hourglass";
    QTest::newRow("Recibos Aluguel") << "mnuRecAluguel" << "frmConsImovLoc" << "tp=2 codes hourglass";
    QTest::newRow("Imposto de Renda") << "mnuRecImpostoRenda" << "frmImpRenda" << "hourglass";
    QTest::newRow("Avisos de cobrança") << "mnuRecAvisos" << "frmAvisos" << "hourglass";
    QTest::newRow("E-mails enviados") << "mnuRecEnviados" << "frmEnviados" << "hourglass";
    QTest::newRow("Aluguéis a receber") << "mnuRelAReceber" << "frmVencLoc" << "hourglass";
    QTest::newRow("Contratos a renovar") << "mnuRelRenovar" << "frmContrVenc" << "hourglass";
    QTest::newRow("Aluguéis em atraso") << "mnuRelAtraso" << "frmAtraso" << "hourglass";
    QTest::newRow("Pagtos Recebidos") << "mnuRelPagtosRecebidos" << "frmPgtoPeriodo" << "hourglass";
    QTest::newRow("Pagtos não Repassados") << "mnuRelNaoRepassados" << "frmPgtoNaoRepas" << "hourglass";
}

void TstMainWindow::entrySetsContext()
{
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, sets);
    test::SeamGuard seams;
    MainWindow w(false);
    // Without this the trigger below would do nothing, because the entries start disabled.
    w.setBusinessMenusEnabled(true);
    QAction* a = w.action(entry);
    QVERIFY(a);
    // The dynamic property "screen" names the screen that the entry opens; it is checked before
    // anything is triggered.
    QCOMPARE(a->property("screen").toString(), screen);

    dirtyContext();
    a->trigger();
    QVERIFY2(probe::seen().contains(screen), qPrintable(screen));
    const probe::Seen s = probe::seen().value(screen);
    QCOMPARE(s.loads, 1);
    // Exactly one screen is constructed per entry, with no side screens.
    QCOMPARE(probe::seen().size(), 1);
    QVERIFY(Shell::find(screen) != nullptr);
    QCOMPARE(openSubWindows(w), 1);
    // Opened inside the main window.
    QCOMPARE(w.mdiArea()->subWindowList().first()->widget(), Shell::find(screen));

    const QStringList words = sets.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Looks up "key=N" among the words and returns N. For example, "tp=5" gives 5, and with no tp
    // word the sentinel 99 is returned.
    auto valueOf = [&words](const QString& key, int otherwise) {
        for (const QString& w : words)
            if (w.startsWith(key + QLatin1Char('=')))
                return w.mid(key.size() + 1).toInt();
        return otherwise;
    };
    // The snapshot from construction is compared, not the current ctx(), so this shows what the
    // entry set before the screen loaded.
    const ScreenContext& c = s.context;
    QCOMPARE(c.gEstado, valueOf(QStringLiteral("estado"), 7));
    QCOMPARE(c.gTpCliente, valueOf(QStringLiteral("tp"), 99));
    const bool codes = words.contains(QStringLiteral("codes"));
    // "codes" means the entry zeroed both gCdImovel and gCdCliente; otherwise they keep 11 and 12.
    QCOMPARE(c.gCdImovel, codes ? 0 : 11);
    QCOMPARE(c.gCdCliente, codes ? 0 : 12);
    // No row changes gSqLocacao, so it must keep its sentinel 13 for every entry.
    QCOMPARE(c.gSqLocacao, 13);
    QCOMPARE(c.gIntCompra, words.contains(QStringLiteral("intcompra")));
    QCOMPARE(c.gVenda, words.contains(QStringLiteral("venda")));
    // "sql" means the entry replaced the sentinel query with an empty one, which also has no
    // binds.
    QCOMPARE(c.gSQL.isEmpty(), words.contains(QStringLiteral("sql")));
    if (words.contains(QStringLiteral("sql")))
        QVERIFY(c.gSQL.binds.isEmpty());
    QCOMPARE(s.hourglass, words.contains(QStringLiteral("hourglass")));
    // The hourglass ends with the opening.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TstMainWindow::shortcutOpensScreen_data()
{
    // The key is stored as an int through toCombined() and rebuilt with fromCombined(), so each
    // row holds a plain int.
    QTest::addColumn<int>("combined");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("tpCliente");
    QTest::newRow("F4") << QKeyCombination(Qt::Key_F4).toCombined() << "frmCliente" << 1;
    QTest::newRow("Ctrl+F4") << QKeyCombination(Qt::ControlModifier, Qt::Key_F4).toCombined() << "frmCliente" << 5;
    QTest::newRow("F5") << QKeyCombination(Qt::Key_F5).toCombined() << "frmCliente" << 4;
    QTest::newRow("F2") << QKeyCombination(Qt::Key_F2).toCombined() << "frmImovel" << 6;
    QTest::newRow("F6") << QKeyCombination(Qt::Key_F6).toCombined() << "frmConsCliente" << 1;
    QTest::newRow("F7") << QKeyCombination(Qt::Key_F7).toCombined() << "frmConsCliente" << 2;
    QTest::newRow("Ctrl+F") << QKeyCombination(Qt::ControlModifier, Qt::Key_F).toCombined() << "frmConsCliente" << 3;
    // A tpCliente of 99 means this entry leaves gTpCliente untouched.
    QTest::newRow("Ctrl+I") << QKeyCombination(Qt::ControlModifier, Qt::Key_I).toCombined() << "frmConsInteressado" << 99;
    QTest::newRow("Ctrl+T") << QKeyCombination(Qt::ControlModifier, Qt::Key_T).toCombined() << "frmConsCliente" << 4;
    QTest::newRow("F8") << QKeyCombination(Qt::Key_F8).toCombined() << "frmConsImovel" << 1;
    QTest::newRow("F9") << QKeyCombination(Qt::Key_F9).toCombined() << "frmConsTemp" << 99;
    QTest::newRow("Ctrl+F9") << QKeyCombination(Qt::ControlModifier, Qt::Key_F9).toCombined() << "frmConsImovel" << 99;
    QTest::newRow("Ctrl+F8") << QKeyCombination(Qt::ControlModifier, Qt::Key_F8).toCombined() << "frmConsImovLoc" << 2;
    QTest::newRow("F11") << QKeyCombination(Qt::Key_F11).toCombined() << "frmConsImovLoc" << 2;
    QTest::newRow("F12") << QKeyCombination(Qt::Key_F12).toCombined() << "frmImpRenda" << 99;
    QTest::newRow("Ctrl+F11") << QKeyCombination(Qt::ControlModifier, Qt::Key_F11).toCombined() << "frmVencLoc" << 99;
    QTest::newRow("Ctrl+F12") << QKeyCombination(Qt::ControlModifier, Qt::Key_F12).toCombined() << "frmContrVenc" << 99;
    QTest::newRow("Ctrl+A") << QKeyCombination(Qt::ControlModifier, Qt::Key_A).toCombined() << "frmAtraso" << 99;
    QTest::newRow("Ctrl+R") << QKeyCombination(Qt::ControlModifier, Qt::Key_R).toCombined() << "frmPgtoPeriodo" << 99;
    QTest::newRow("Ctrl+N") << QKeyCombination(Qt::ControlModifier, Qt::Key_N).toCombined() << "frmPgtoNaoRepas" << 99;
}

void TstMainWindow::shortcutOpensScreen()
{
    QFETCH(int, combined);
    const QKeyCombination key = QKeyCombination::fromCombined(combined);
    QFETCH(QString, screen);
    QFETCH(int, tpCliente);
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    dirtyContext();
    QTest::keyClick(&w, key.key(), key.keyboardModifiers());
    QVERIFY2(probe::seen().contains(screen), qPrintable(screen));
    // One key press opens exactly one screen, so no two shortcuts fire for the same keys.
    QCOMPARE(probe::seen().size(), 1);
    QCOMPARE(probe::seen().value(screen).context.gTpCliente, tpCliente);
}

void TstMainWindow::f3DoesNothing()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Counting top-level widgets before and after shows that nothing, such as a dialog, opened
    // outside the MDI area either.
    const int topLevels = int(QApplication::topLevelWidgets().size());
    dirtyContext();
    // Both the F3 key and a direct trigger of mnuCadLocacoes are tried, and neither may open or
    // change anything.
    QTest::keyClick(&w, Qt::Key_F3);
    w.action(QStringLiteral("mnuCadLocacoes"))->trigger();
    // Runs any queued reaction before the checks, so a deferred opening would still be caught.
    QCoreApplication::processEvents();
    QCOMPARE(openSubWindows(w), 0);
    QVERIFY(probe::seen().isEmpty());
    QCOMPARE(int(QApplication::topLevelWidgets().size()), topLevels);
    QCOMPARE(ctx().gEstado, 7);
    QCOMPARE(ctx().gTpCliente, 99);
    QCOMPARE(ctx().gCdImovel, 11);
    QCOMPARE(ctx().gCdCliente, 12);
    // The sentinel query is still there, so gSQL was not reset.
    QVERIFY(!ctx().gSQL.isEmpty());
}

void TstMainWindow::recibosAndLocadosOpenTheSameList()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    QAction* recibos = w.action(QStringLiteral("mnuRecAluguel"));
    QAction* locados = w.action(QStringLiteral("mnuConsLocados"));
    QCOMPARE(recibos->property("screen").toString(), QStringLiteral("frmConsImovLoc"));
    QCOMPARE(locados->property("screen").toString(), QStringLiteral("frmConsImovLoc"));

    recibos->trigger();
    QWidget* list = Shell::find(QStringLiteral("frmConsImovLoc"));
    QVERIFY(list);
    const ScreenContext fromRecibos = probe::seen().value(QStringLiteral("frmConsImovLoc")).context;
    // Closing, then flushing deferred deletes, removes the list, so the next trigger has to
    // construct it anew and loads reaches 2.
    Shell::close(list);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Shell::find(QStringLiteral("frmConsImovLoc")));

    dirtyContext();
    locados->trigger();
    QVERIFY(Shell::find(QStringLiteral("frmConsImovLoc")));
    const ScreenContext fromLocados = probe::seen().value(QStringLiteral("frmConsImovLoc")).context;
    QCOMPARE(probe::seen().value(QStringLiteral("frmConsImovLoc")).loads, 2);
    // Both load the list the same way.
    QCOMPARE(fromLocados.gTpCliente, fromRecibos.gTpCliente);
    QCOMPARE(fromLocados.gCdImovel, fromRecibos.gCdImovel);
    QCOMPARE(fromLocados.gCdCliente, fromRecibos.gCdCliente);
    // Both entries load the list with gTpCliente 2, as their data rows say.
    QCOMPARE(fromLocados.gTpCliente, 2);
}

void TstMainWindow::openScreenBroughtForward()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    w.action(QStringLiteral("mnuRecAluguel"))->trigger();
    QWidget* list = Shell::find(QStringLiteral("frmConsImovLoc"));
    QVERIFY(list);
    // Opening a second screen makes it the active sub-window, which the later check has to undo.
    w.action(QStringLiteral("mnuRelAtraso"))->trigger();
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), Shell::find(QStringLiteral("frmAtraso")));
    // Minimised, then asked for again from the other entry.
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->showMinimized();

    dirtyContext();
    w.action(QStringLiteral("mnuConsLocados"))->trigger();
    // The same widget pointer and loads still 1 show that the open list is reused, not rebuilt.
    QCOMPARE(Shell::find(QStringLiteral("frmConsImovLoc")), list);
    QCOMPARE(probe::seen().value(QStringLiteral("frmConsImovLoc")).loads, 1);
    // Still two sub-windows: no duplicate of the list was added.
    QCOMPARE(openSubWindows(w), 2);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), list);
    QVERIFY(!list->parentWidget()->isMinimized());
    // The entry still set its values; the open list does not load again.
    QCOMPARE(ctx().gTpCliente, 2);
    QCOMPARE(ctx().gCdImovel, 0);

    // Opening by name brings it forward too.
    w.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Shell::find(QStringLiteral("frmAtraso"))->parentWidget()));
    // Opening by name returns the widget that is already open rather than a new one.
    QCOMPARE(Shell::open(QStringLiteral("frmConsImovLoc")), list);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), list);
    QCOMPARE(openSubWindows(w), 2);
}

void TstMainWindow::openModalWaitsForClose()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.action(QStringLiteral("mnuRelAtraso"))->trigger();
    QWidget* opener = Shell::find(QStringLiteral("frmAtraso"));
    QVERIFY(opener);

    QStringList order;
    // A QPointer, so the check after the flush can tell that the child was deleted.
    QPointer<QWidget> child;
    bool openerEnabledWhileOpen = true;
    // The script receives the child widget once openModal has shown it, and the recorded order
    // shows it runs before openModal returns.
    Shell::pushModalScript([&](QWidget* c) {
        child = c;
        order << QStringLiteral("script");
        // The user works in the child for a while, then closes it.
        QTimer::singleShot(0, c, [&]() {
            // Records whether the opener's MDI sub-window was enabled while the child was open;
            // the test expects it to be disabled.
            openerEnabledWhileOpen = opener->parentWidget()->isEnabled();
            order << QStringLiteral("child closes");
            // The child writes its result into the context just before closing, so the caller can
            // read it after openModal returns.
            ctx().gEstado = 5;
            Shell::close(child);
        });
    });
    ctx().gEstado = 0;
    // Returns only after the child has closed, which is why "returned" comes after "child closes"
    // in the order list.
    Shell::openModal(QStringLiteral("frmImpRenda"), opener);
    order << QStringLiteral("returned");

    QCOMPARE(order, (QStringList{QStringLiteral("script"), QStringLiteral("child closes"), QStringLiteral("returned")}));
    QVERIFY(!Shell::find(QStringLiteral("frmImpRenda")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(child.isNull());
    QVERIFY(!openerEnabledWhileOpen);
    QVERIFY(opener->parentWidget()->isEnabled());
    // The outcome the child left is there for the caller.
    QCOMPARE(ctx().gEstado, 5);
    // Only frmAtraso is left, because the modal child is gone.
    QCOMPARE(openSubWindows(w), 1);
}

void TstMainWindow::openModalWithoutWaitWhenClosedAtOnce()
{
    test::SeamGuard seams;
    // A plain widget rather than a main window as opener: openModal still disables and re-enables
    // it.
    QWidget opener;
    opener.show();
    bool scripted = false;
    Shell::pushModalScript([&](QWidget* c) {
        scripted = true;
        QCOMPARE(c->objectName(), QStringLiteral("frmVencLoc"));
        QVERIFY(!opener.isEnabled());
        // Closing inside the script, before openModal would start waiting, makes openModal return
        // without blocking and re-enable the opener.
        c->close();
    });
    Shell::openModal(QStringLiteral("frmVencLoc"), &opener);
    QVERIFY(scripted);
    QVERIFY(opener.isEnabled());
    QVERIFY(!Shell::find(QStringLiteral("frmVencLoc")));
    // Opened again at once: a new screen, not the closed one.
    QWidget* again = Shell::open(QStringLiteral("frmVencLoc"));
    QVERIFY(again);
    QVERIFY(again->isVisible());
    QCOMPARE(probe::seen().value(QStringLiteral("frmVencLoc")).loads, 2);
    Shell::close(again);
}

void TstMainWindow::openModalWaitsWhileCloseRefused()
{
    test::SeamGuard seams;
    QWidget opener;
    opener.show();
    QStringList order;
    // A QPointer, because the child may already be deleted when the final check runs, and that
    // check accepts either case.
    QPointer<probe::frmRecusa> child;
    Shell::pushModalScript([&](QWidget* c) {
        child = dynamic_cast<probe::frmRecusa*>(c);
        // The first timer asks the child to close, which frmRecusa refuses, then queues a second
        // timer that lets the close through.
        QTimer::singleShot(0, c, [&]() {
            order << QStringLiteral("refused");
            child->close();
            // This timer can only fire if openModal kept waiting after the refused close.
            QTimer::singleShot(0, child.data(), [&]() {
                order << QStringLiteral("closed");
                child->mayClose = true;
                child->close();
            });
        });
    });
    Shell::openModal(QStringLiteral("frmRecusa"), &opener);
    order << QStringLiteral("returned");
    QCOMPARE(order, (QStringList{QStringLiteral("refused"), QStringLiteral("closed"), QStringLiteral("returned")}));
    // Either the child is already deleted, or it shows exactly one refusal before the accepted
    // close.
    QVERIFY(child.isNull() || child->refusals == 1);
    QVERIFY(opener.isEnabled());
    QVERIFY(!Shell::find(QStringLiteral("frmRecusa")));
}

void TstMainWindow::openModalOfUnknownScreen()
{
    test::SeamGuard seams;
    QWidget opener;
    bool scripted = false;
    // The pushed script must not run, because no screen gets built for an unknown name.
    Shell::pushModalScript([&](QWidget*) { scripted = true; });
    Shell::openModal(QStringLiteral("frmNaoExiste"), &opener);
    QVERIFY(!scripted);
    QVERIFY(opener.isEnabled());
    QVERIFY(!Shell::screenExists(QStringLiteral("frmNaoExiste")));
    QVERIFY(Shell::open(QStringLiteral("frmNaoExiste")) == nullptr);
    // The unused script is still queued, so it is cleared here.
    Shell::clearModalScripts();
}

void TstMainWindow::hintsInMsgPanel()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // An invalid QColor() means the default color, which the test expects to be the palette's
    // window-text color.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    struct Case {
        QString text;
        QColor color;
        QColor shown;
    };
    const QList<Case> cases = {
        {QStringLiteral(" Iniciando banco de dados"), QColor(), windowText},
        {QStringLiteral("  Exclui dados do cliente"), QColor(192, 0, 0), QColor(192, 0, 0)},
        {QStringLiteral("  Confirma inclusão"), QColor(0, 0, 192), QColor(0, 0, 192)},
        {QStringLiteral(" "), QColor(), windowText},
    };
    for (const Case& c : cases) {
        Shell::setHint(c.text, c.color);
        QCOMPARE(w.msgPanel()->text(), c.text);
        QCOMPARE(Shell::hint(), c.text);
        QCOMPARE(w.msgPanel()->palette().color(QPalette::WindowText), c.shown);
        // Hints go only to the msg panel; hora stays empty.
        QVERIFY(w.horaPanel()->text().isEmpty());
    }
}

void TstMainWindow::screenCloseClearsHint()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.action(QStringLiteral("mnuRelAReceber"))->trigger();
    QWidget* s = Shell::find(QStringLiteral("frmVencLoc"));
    QVERIFY(s);
    Shell::setHint(QStringLiteral("Imprime os dados desta tabela"));
    // Closing a screen resets the hint to a single space, not to an empty string.
    qobject_cast<Screen*>(s)->closeScreen();
    QCOMPARE(w.msgPanel()->text(), QStringLiteral(" "));
    // The widget is removed by deferred delete, so find still sees it until the flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Shell::find(QStringLiteral("frmVencLoc")));
    QCOMPARE(openSubWindows(w), 0);
}

void TstMainWindow::helpShowsContents()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.action(QStringLiteral("mnuHelp"))->trigger();
    auto* v = qobject_cast<QTextBrowser*>(Help::viewer());
    QVERIFY(v);
    QVERIFY(v->isVisible());
    // The viewer opens the file Varelo.html with no fragment, which is the contents page.
    QCOMPARE(QFileInfo(v->source().toLocalFile()).fileName(), QStringLiteral("Varelo.html"));
    QVERIFY(v->source().fragment().isEmpty());
    const QString text = v->document()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Conteúdo")));
    QVERIFY(text.contains(kTitulo));
    // Help again: the same viewer, back on the contents page.
    Help::topic(50);
    QCOMPARE(v->source().fragment(), QStringLiteral("ctx50"));
    w.action(QStringLiteral("mnuHelp"))->trigger();
    QCOMPARE(qobject_cast<QTextBrowser*>(Help::viewer()), v);
    QVERIFY(v->source().fragment().isEmpty());
}

// "Escolher a impressora ao imprimir": off until the clerk checks it, kept
// in this workstation's settings, checked again in the next session.
void TstMainWindow::choosePrinterIsAWorkstationSetting()
{
    // The guard spans both MainWindow scopes, so the setting written in the first is still there
    // for the second.
    test::SeamGuard seams;
    {
        MainWindow w(false);
        QAction* a = w.action(QStringLiteral("mnuRelEscolherImpressora"));
        QVERIFY(a);
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
        QVERIFY(!a->isEnabled()); // before login, as the rest of its menu
        // The print setting starts off, matching the unchecked action.
        QVERIFY(!PrintSettings::choosePrinter());
        w.setBusinessMenusEnabled(true);
        QVERIFY(a->isEnabled());
        a->trigger();
        QVERIFY(a->isChecked());
        QVERIFY(PrintSettings::choosePrinter());
        // Checking the entry writes "1" under PrintSettings::kSection and kKey.
        QCOMPARE(readSetting(PrintSettings::kSection, PrintSettings::kKey, QString()), QStringLiteral("1"));
    }
    {
        MainWindow w(false);
        QAction* a = w.action(QStringLiteral("mnuRelEscolherImpressora"));
        // The second window starts checked because it reads the saved setting.
        QVERIFY(a->isChecked());
        w.setBusinessMenusEnabled(true);
        // Triggering a checked entry unchecks it and turns the setting off again.
        a->trigger();
        QVERIFY(!PrintSettings::choosePrinter());
    }
}

void TstMainWindow::helpCoversEveryMenuEntry()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // Opens the contents directly, without going through the menu.
    Help::contents();
    auto* v = qobject_cast<QTextBrowser*>(Help::viewer());
    QVERIFY(v);
    const QString text = v->document()->toPlainText();
    for (QAction* a : w.menuBar()->actions()) {
        QString caption = a->text();
        // Captions are searched without their '&' markers and trimmed, so "&Aluguel " is looked
        // for as "Aluguel".
        caption.remove(QLatin1Char('&'));
        QVERIFY2(text.contains(caption.trimmed()), qPrintable(caption));
    }
    for (QAction* a : entries(w)) {
        QString caption = a->text();
        caption.remove(QLatin1Char('&'));
        QVERIFY2(text.contains(caption.trimmed()), qPrintable(caption));
        if (!a->shortcut().isEmpty()) {
            // Shortcuts are searched in portable form, e.g. "Ctrl+F11".
            const QString key = a->shortcut().toString(QKeySequence::PortableText);
            QVERIFY2(text.contains(key), qPrintable(key));
        }
    }
    // The main tasks each have a topic.
    for (const QString& task : {QStringLiteral("Entrada no sistema"), QStringLiteral("Clientes"),
                                QStringLiteral("Imóveis"), QStringLiteral("Locações"), QStringLiteral("Recibos"),
                                QStringLiteral("Relatórios"), QStringLiteral("Temporada"), QStringLiteral("Vendas")})
        QVERIFY2(text.contains(task), qPrintable(task));
}

void TstMainWindow::helpTopics()
{
    test::SeamGuard seams;
    MainWindow w(false);
    // The file name is appended with a separator only when one is missing; a trailing backslash is
    // kept, as in "C:\\ZORVA\\" giving "C:\\ZORVA\\Varelo.html".
    QCOMPARE(Help::helpFilePath(QStringLiteral("/opt/zorva")), QStringLiteral("/opt/zorva/Varelo.html"));
    QCOMPARE(Help::helpFilePath(QStringLiteral("/opt/zorva/")), QStringLiteral("/opt/zorva/Varelo.html"));
    QCOMPARE(Help::helpFilePath(QStringLiteral("C:\\ZORVA\\")), QStringLiteral("C:\\ZORVA\\Varelo.html"));
    Help::contents();
    auto* v = qobject_cast<QTextBrowser*>(Help::viewer());
    QVERIFY(v);
    QStringList anchors, links;
    // Walks every fragment of every block, collecting anchor names and the internal links, which
    // start with '#' and are stored without it.
    for (QTextBlock b = v->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            anchors += f.anchorNames();
            if (f.anchorHref().startsWith(QLatin1Char('#')))
                links << f.anchorHref().mid(1);
        }
    // Every link of the page leads to a topic of the page.
    QVERIFY(!links.isEmpty());
    for (const QString& l : links)
        QVERIFY2(anchors.contains(l), qPrintable(l));
    // Each topic number n must have an anchor "ctx" followed by n, e.g. 53 gives "ctx53", and
    // Help::topic(n) must move the viewer there.
    for (int n : {0, 1, 2, 3, 4, 10, 11, 20, 30, 40, 50, 53, 60, 70, 80, 90, 99}) {
        const QString anchor = QStringLiteral("ctx%1").arg(n);
        QVERIFY2(anchors.contains(anchor), qPrintable(anchor));
        Help::topic(n);
        QCOMPARE(v->source().fragment(), anchor);
        QVERIFY(v->isVisible());
    }
    // The pop-up form leaves the viewer where it was.
    Help::popup(10);
    // viewer() returns a QWidget*, so v is cast to match the type that QCOMPARE requires.
    QCOMPARE(Help::viewer(), static_cast<QWidget*>(v));
}

void TstMainWindow::closingMainWindowQuitsHelp()
{
    test::SeamGuard seams;
    // Allocated on the heap with WA_DeleteOnClose, so close() followed by the deferred-delete
    // flush destroys the window.
    auto* w = new MainWindow(false);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->action(QStringLiteral("mnuHelp"))->trigger();
    QPointer<QWidget> viewer = Help::viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Afterwards the viewer is either deleted or hidden.
    QVERIFY(viewer.isNull() || !viewer->isVisible());
    // Once the main window is destroyed, Shell reports no main window.
    QVERIFY(Shell::mainWindow() == nullptr);
}

// Alt+S is "&Sair" of the menu bar and of the screen in front: the screen
// closes and the program goes on.
void TstMainWindow::altLetterGoesToTheScreenFirst()
{
    // The off-screen platform leaves Alt+letter access keys off; a desktop
    // has them on.
    qt_set_sequence_auto_mnemonic(true);
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Counts triggers of the Sair menu entry, to prove that Alt+S never reached it.
    QSignalSpy quit(w.action(QStringLiteral("mnuSair")), &QAction::triggered);
    w.action(QStringLiteral("mnuRelAtraso"))->trigger();
    QWidget* screen = Shell::find(QStringLiteral("frmAtraso"));
    QVERIFY(screen);
    // The stand-in gets the "&Sair" button the real screens have.
    auto* sair = new QPushButton(QStringLiteral("&Sair"), screen);
    connect(sair, &QPushButton::clicked, screen, [screen]() { Shell::close(screen); });
    sair->show();
    // The key is sent to the window's QWindow rather than to a chosen widget, so the application
    // itself decides who handles Alt+S.
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::AltModifier);
    // Polls until the screen is gone, since its removal may be deferred.
    QTRY_VERIFY(!Shell::find(QStringLiteral("frmAtraso")));
    QCOMPARE(quit.count(), 0);
    QVERIFY(w.isVisible());
    // Turned off again so later tests run with the off-screen platform's default.
    qt_set_sequence_auto_mnemonic(false);
}

// Last: the program's event loop runs and ends through "&Sair".
void TstMainWindow::sairEndsProgram()
{
    test::SeamGuard seams;
    MainWindow w(false);
    w.setBusinessMenusEnabled(true);
    w.show();
    w.action(QStringLiteral("mnuRelAtraso"))->trigger();
    QPointer<QWidget> open = Shell::find(QStringLiteral("frmAtraso"));
    QVERIFY(open);
    // A zero-delay timer fires only once exec() below has started the event loop.
    QTimer::singleShot(0, &w, [&w]() { w.action(QStringLiteral("mnuSair"))->trigger(); });
    // A guard so that a broken "&Sair" fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 99 makes the final comparison fail if "&Sair" never ends the loop.
    connect(&guard, &QTimer::timeout, &w, []() { QCoreApplication::exit(99); });
    guard.start(20000);
    // exec() returns the code passed to exit(); "&Sair" is expected to end it with 0.
    const int rc = QApplication::exec();
    guard.stop();
    QCOMPARE(rc, 0);
    // Nothing was asked and no screen was closed one by one.
    QVERIFY(seams.messages.shown.isEmpty());
    // The QPointer is still set, so frmAtraso's widget still existed when the loop ended.
    QVERIFY(open);
}

// Creates the QApplication and runs the slots of TstMainWindow.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
