/*
 * Builds the single main MDI window. It has a central area for the screens, a status bar holding
 * the labels msg and hora, and menus whose entries set shared context values and then open a
 * screen by name through Shell::open. g_main makes the window reachable through Shell::mainWindow.
 * The business menus start disabled, and setBusinessMenusEnabled later enables their entries
 * according to the user type and the screens that exist. The first activation or show queues
 * runStartUp once, and an application-wide filter lets the front screen's buttons take Alt-letter
 * keys before the menu bar does.
 */
#include "shell/MainWindow.h"

#include "common/Context.h"
#include "common/PrintJob.h"
#include "common/Seams.h"
#include "shell/Desktop.h"
#include "shell/Help.h"
#include "shell/Shell.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QStatusBar>

namespace zorva {

namespace {
MainWindow* g_main = nullptr;
constexpr int kAdmSistema = 4; // user type "Adm. Sistema"
}

MainWindow* Shell::mainWindow() { return g_main; }

MainWindow::MainWindow(bool autoStart, QWidget* parent) : QMainWindow(parent), m_autoStart(autoStart)
{
    // The most recently constructed window becomes the one that Shell::mainWindow returns.
    g_main = this;
    setObjectName(QStringLiteral("mdi"));
    setWindowTitle(kTitulo);
    setWindowIcon(Desktop::appIcon());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);

    m_msg = new QLabel(QStringLiteral(" "), this);
    m_msg->setObjectName(QStringLiteral("msg"));
    m_msg->setMinimumWidth(400);
    m_hora = new QLabel(this);
    m_hora->setObjectName(QStringLiteral("hora"));
    m_hora->setMinimumWidth(80);
    // Stretch factor 1 lets msg take the spare width, while hora, added as a permanent widget,
    // stays at the right edge.
    statusBar()->addWidget(m_msg, 1);
    statusBar()->addPermanentWidget(m_hora);

    buildMenus();
    // Help gets this window as the owner that popup positions its tooltip against.
    Help::setup(this);
    // Alt+letter may be claimed by the menu bar and by the screen in front
    // at once (Alt+S is "&Sair" of both); the screen's own button wins, so
    // that leaving a screen never quits the program.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The pointer is cleared only if no later window has taken its place.
    if (g_main == this)
        g_main = nullptr;
}

// A name that was never registered gives null.
QAction* MainWindow::action(const QString& objectName) const { return m_actions.value(objectName); }

QAction* MainWindow::addEntry(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& key,
                              const QString& screen, std::function<void()> sets, bool hourglass)
{
    // Registers the entry under objectName in m_actions and stores the screen name as a property.
    // setBusinessMenusEnabled reads both.
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    if (!key.isEmpty())
        a->setShortcut(key);
    m_actions.insert(objectName, a);
    a->setProperty("screen", screen);
    // sets runs first, so the context is ready before the screen opens. An empty screen name means
    // only sets runs.
    connect(a, &QAction::triggered, this, [screen, sets, hourglass]() {
        if (sets)
            sets();
        if (screen.isEmpty())
            return;
        // The WaitCursor lives until the lambda returns, so it covers the whole of Shell::open.
        std::unique_ptr<Shell::WaitCursor> wait;
        if (hourglass)
            wait = std::make_unique<Shell::WaitCursor>();
        Shell::open(screen);
    });
    return a;
}

void MainWindow::buildMenus()
{
    ScreenContext& c = ctx();
    // client(tp) also resets gEstado to 0, which lookup(tp) leaves alone. Both set gTpCliente and
    // clear the codes. Example: F4 sets gEstado 0 and gTpCliente 1, clears the codes, then opens
    // frmCliente under the wait cursor.
    auto client = [&c](int tp) {
        return [&c, tp]() {
            c.gEstado = 0;
            c.gTpCliente = tp;
            c.limpaCodigos();
        };
    };
    auto lookup = [&c](int tp) {
        return [&c, tp]() {
            c.gTpCliente = tp;
            c.limpaCodigos();
        };
    };

    QMenu* cad = menuBar()->addMenu(QStringLiteral("&Cadastro"));
    cad->setObjectName(QStringLiteral("mnuCadastro"));
    QMenu* cadCli = cad->addMenu(QStringLiteral("Clien&tes"));
    cadCli->setObjectName(QStringLiteral("mnuCadClientes"));
    addEntry(cadCli, QStringLiteral("mnuCadProprietarios"), QStringLiteral("&Proprietários"), QKeySequence(Qt::Key_F4),
             QStringLiteral("frmCliente"), client(1), true);
    // Unlike the other client entries, this one also sets gIntCompra and uses type 5, with no wait
    // cursor.
    addEntry(cadCli, QStringLiteral("mnuCadInteressados"), QStringLiteral("&Interessados em Compra"),
             QKeySequence(Qt::CTRL | Qt::Key_F4), QStringLiteral("frmCliente"),
             [&c]() {
                 c.gIntCompra = true;
                 c.gTpCliente = 5;
                 c.limpaCodigos();
             },
             false);
    addEntry(cadCli, QStringLiteral("mnuCadTodos"), QStringLiteral("&Todos"), QKeySequence(Qt::Key_F5),
             QStringLiteral("frmCliente"), client(4), true);
    // Opening the property register uses lookup(6), so gEstado keeps whatever value it had.
    addEntry(cad, QStringLiteral("mnuCadImoveis"), QStringLiteral("&Imóveis"), QKeySequence(Qt::Key_F2),
             QStringLiteral("frmImovel"), lookup(6), true);
    // The entry exists but has no action.
    addEntry(cad, QStringLiteral("mnuCadLocacoes"), QStringLiteral("&Locações"), QKeySequence(Qt::Key_F3), QString(),
             nullptr, false);
    addEntry(cad, QStringLiteral("mnuCadUsuario"), QStringLiteral("&Usuário"), QKeySequence(),
             QStringLiteral("frmCorretores"), nullptr, false);
    // The agency's own data is the system administrator's business.
    addEntry(cad, QStringLiteral("mnuCadImobiliaria"), QStringLiteral("Dados da imo&biliária"), QKeySequence(),
             QStringLiteral("frmImobiliaria"), nullptr, false)
        ->setProperty("adminOnly", true);
    addEntry(cad, QStringLiteral("mnuCadPix"), QStringLiteral("Dados do Pi&x"), QKeySequence(), QStringLiteral("frmPix"),
             nullptr, false);
    // The agency's rules for late payment, beside the other administrator's entry.
    addEntry(cad, QStringLiteral("mnuCadEncargos"), QStringLiteral("&Encargos por atraso"), QKeySequence(),
             QStringLiteral("frmEncargos"), nullptr, false);
    cad->addSeparator();
    addEntry(cad, QStringLiteral("mnuCadHistorico"), QStringLiteral("&Histórico"), QKeySequence(),
             QStringLiteral("frmConsHistLoc"), lookup(2), true);

    QMenu* cons = menuBar()->addMenu(QStringLiteral("C&onsultas"));
    cons->setObjectName(QStringLiteral("mnuConsultas"));
    QMenu* consCli = cons->addMenu(QStringLiteral("Clien&tes"));
    consCli->setObjectName(QStringLiteral("mnuConsClientes"));
    addEntry(consCli, QStringLiteral("mnuConsProprietarios"), QStringLiteral("&Proprietários"),
             QKeySequence(Qt::Key_F6), QStringLiteral("frmConsCliente"), lookup(1), true);
    addEntry(consCli, QStringLiteral("mnuConsInquilinos"), QStringLiteral("I&nquilinos"), QKeySequence(Qt::Key_F7),
             QStringLiteral("frmConsCliente"), lookup(2), true);
    addEntry(consCli, QStringLiteral("mnuConsFiador"), QStringLiteral("&Fiador"), QKeySequence(Qt::CTRL | Qt::Key_F),
             QStringLiteral("frmConsCliente"), lookup(3), true);
    addEntry(consCli, QStringLiteral("mnuConsInteressados"), QStringLiteral("&Interessados em Compra"),
             QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("frmConsInteressado"), nullptr, true);
    addEntry(consCli, QStringLiteral("mnuConsTodos"), QStringLiteral("&Todos"), QKeySequence(Qt::CTRL | Qt::Key_T),
             QStringLiteral("frmConsCliente"), lookup(4), true);
    addEntry(cons, QStringLiteral("mnuConsImoveis"), QStringLiteral("&Imóveis"), QKeySequence(),
             QStringLiteral("frmConsulta"), nullptr, false);
    cons->addSeparator();
    addEntry(cons, QStringLiteral("mnuConsImovLocar"), QStringLiteral("Imó&veis p/ Locar"), QKeySequence(Qt::Key_F8),
             QStringLiteral("frmConsImovel"), lookup(1), true);
    // This entry clears the codes and also resets gSQL to an empty Sql, without touching
    // gTpCliente.
    addEntry(cons, QStringLiteral("mnuConsTemporada"), QStringLiteral("Imóveis p/ &Temporada"),
             QKeySequence(Qt::Key_F9), QStringLiteral("frmConsTemp"),
             [&c]() {
                 c.limpaCodigos();
                 c.gSQL = Sql();
             },
             true);
    // Only gVenda is set. The codes and gTpCliente keep their previous values when frmConsImovel
    // opens.
    addEntry(cons, QStringLiteral("mnuConsVenda"), QStringLiteral("Imóveis p/ &Venda"),
             QKeySequence(Qt::CTRL | Qt::Key_F9), QStringLiteral("frmConsImovel"), [&c]() { c.gVenda = true; }, false);
    cons->addSeparator();
    addEntry(cons, QStringLiteral("mnuConsLocados"), QStringLiteral("Imóveis &locados"),
             QKeySequence(Qt::CTRL | Qt::Key_F8), QStringLiteral("frmConsImovLoc"), lookup(2), true);
    // The yearly adjustment of the leases' rents, and the index rates it uses.
    addEntry(cons, QStringLiteral("mnuConsReajustes"), QStringLiteral("&Reajustes do mês"), QKeySequence(),
             QStringLiteral("frmReajustes"), nullptr, true);
    addEntry(cons, QStringLiteral("mnuConsIndices"), QStringLiteral("Í&ndices de reajuste"), QKeySequence(),
             QStringLiteral("frmIndices"), nullptr, false);
    // The panel of the month only reads: every user may open it.
    cons->addSeparator();
    addEntry(cons, QStringLiteral("mnuConsPainel"), QStringLiteral("&Painel do mês"), QKeySequence(),
             QStringLiteral("frmPainel"), nullptr, true);

    QMenu* rec = menuBar()->addMenu(QStringLiteral("&Recibos"));
    rec->setObjectName(QStringLiteral("mnuRecibos"));
    // Opens the same screen with the same context setting as mnuConsLocados, under a different
    // shortcut.
    addEntry(rec, QStringLiteral("mnuRecAluguel"), QStringLiteral("&Aluguel "), QKeySequence(Qt::Key_F11),
             QStringLiteral("frmConsImovLoc"), lookup(2), true);
    addEntry(rec, QStringLiteral("mnuRecImpostoRenda"), QStringLiteral("&Imposto de Renda"), QKeySequence(Qt::Key_F12),
             QStringLiteral("frmImpRenda"), nullptr, true);
    addEntry(rec, QStringLiteral("mnuRecAvisos"), QStringLiteral("Avisos de &cobrança"), QKeySequence(),
             QStringLiteral("frmAvisos"), nullptr, true);
    // E-mail: what went out and what waits; the server and texts are the administrator's.
    addEntry(rec, QStringLiteral("mnuRecEnviados"), QStringLiteral("E-mails envia&dos"), QKeySequence(),
             QStringLiteral("frmEnviados"), nullptr, true);
    addEntry(rec, QStringLiteral("mnuRecEmail"), QStringLiteral("Configuração de e-&mail"), QKeySequence(),
             QStringLiteral("frmEmail"), nullptr, false)
        ->setProperty("adminOnly", true);

    QMenu* rel = menuBar()->addMenu(QStringLiteral("R&elatórios"));
    rel->setObjectName(QStringLiteral("mnuRelatorios"));
    addEntry(rel, QStringLiteral("mnuRelAReceber"), QStringLiteral("A&luguéis a receber"),
             QKeySequence(Qt::CTRL | Qt::Key_F11), QStringLiteral("frmVencLoc"), nullptr, true);
    addEntry(rel, QStringLiteral("mnuRelRenovar"), QStringLiteral("Contratos a &renovar"),
             QKeySequence(Qt::CTRL | Qt::Key_F12), QStringLiteral("frmContrVenc"), nullptr, true);
    addEntry(rel, QStringLiteral("mnuRelAtraso"), QStringLiteral("&Aluguéis em atraso"),
             QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("frmAtraso"), nullptr, true);
    addEntry(rel, QStringLiteral("mnuRelPagtosRecebidos"), QStringLiteral("&Pagtos Recebidos"),
             QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("frmPgtoPeriodo"), nullptr, true);
    addEntry(rel, QStringLiteral("mnuRelNaoRepassados"), QStringLiteral("Pagtos &não Repassados"),
             QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("frmPgtoNaoRepas"), nullptr, true);
    rel->addSeparator();
    addEntry(rel, QStringLiteral("mnuRelDimob"), QStringLiteral("&DIMOB (Receita Federal)"), QKeySequence(),
             QStringLiteral("frmDimob"), nullptr, false);
    // A setting of this workstation, beside what it prints.
    rel->addSeparator();
    // An empty screen name makes triggering this entry do nothing by itself. Its checked state,
    // read from PrintSettings at start, is what matters, and toggled stores each change.
    QAction* choose = addEntry(rel, QStringLiteral("mnuRelEscolherImpressora"), PrintSettings::kCaption, QKeySequence(),
                               QString(), nullptr, false);
    choose->setCheckable(true);
    choose->setChecked(PrintSettings::choosePrinter());
    connect(choose, &QAction::toggled, this, [](bool on) { PrintSettings::setChoosePrinter(on); });

    // "&Sair" and "&Help" are entries of the menu bar itself.
    QAction* sair = menuBar()->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("mnuSair"));
    m_actions.insert(sair->objectName(), sair);
    // exit leaves the event loop without closing the windows, so closeEvent does not run from
    // here.
    connect(sair, &QAction::triggered, this, []() {
        // Committed data is safe in the database; nothing else is kept.
        QApplication::exit(0);
    });
    QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_actions.insert(help->objectName(), help);
    // Sair and Help are not in m_business, so they stay enabled before login as well.
    connect(help, &QAction::triggered, this, &MainWindow::showHelpContents);

    // The four business menus, kept in order. businessMenusEnabled reads the first one.
    m_business = {cad, cons, rec, rel};
    setBusinessMenusEnabled(false);
}

void MainWindow::setBusinessMenusEnabled(bool on)
{
    for (QMenu* m : m_business) {
        // Disabling both the menu and its menu-bar action greys the title and blocks opening it.
        m->setEnabled(on);
        m->menuAction()->setEnabled(on);
        // Shortcuts of a disabled menu must not act either; entries whose
        // screen is not part of this build stay disabled.
        const QList<QAction*> all = m->findChildren<QAction*>();
        for (QAction* a : all) {
            // Submenus simply follow the state of their menu.
            if (a->menu()) {
                a->setEnabled(on);
                continue;
            }
            const QString screen = a->property("screen").toString();
            // Only actions registered through addEntry or the bar entries are judged. Any other
            // action is left as it is.
            const bool isEntry = m_actions.contains(a->objectName());
            if (!isEntry)
                continue;
            const bool allowed = !a->property("adminOnly").toBool() || ctx().gTpUsuario == kAdmSistema;
            // Example: with on true, a user whose type is not 4 finds mnuCadImobiliaria and
            // mnuRecEmail disabled. mnuCadLocacoes has no screen, so it is enabled but does
            // nothing.
            a->setEnabled(on && allowed && (screen.isEmpty() || Shell::screenExists(screen)));
        }
    }
}

// An empty menu list counts as disabled.
bool MainWindow::businessMenusEnabled() const { return !m_business.isEmpty() && m_business.first()->isEnabled(); }

void MainWindow::showHelpContents() { Help::contents(); }

bool MainWindow::runStartUp()
{
    // m_started makes start-up run at most once, and a second call returns false.
    if (m_started)
        return false;
    m_started = true;
    return StartUp::run(*this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The menu bar's access key, or one it shares with a control.
    if (e->type() != QEvent::Shortcut
        || (watched != menuBar() && !static_cast<QShortcutEvent*>(e)->isAmbiguous()))
        return QMainWindow::eventFilter(watched, e);
    // Only the active subwindow's widget is searched. With no subwindow, the event goes its normal
    // way.
    const QMdiSubWindow* sub = m_area->currentSubWindow();
    QWidget* screen = sub ? sub->widget() : nullptr;
    if (!screen)
        return QMainWindow::eventFilter(watched, e);
    const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        // QKeySequence::mnemonic turns "&Sair" into Alt+S. The first visible, enabled button in
        // findChildren order wins, and returning true keeps the menu bar from also acting.
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == key) {
            b->animateClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

bool MainWindow::event(QEvent* e)
{
    // Activation starts the sequence; a first show does too, for desktops
    // that never activate a new window by themselves.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && m_autoStart && !m_started
        && !m_startQueued) {
        // m_startQueued stops a second queued call when both Show and WindowActivate arrive before
        // the first one has run.
        m_startQueued = true;
        // Let the window paint first; start-up then shows its dialogs over it.
        QMetaObject::invokeMethod(this, [this]() { runStartUp(); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // The help viewer is a separate top-level window, so it is closed here explicitly.
    Help::quit();
    QMainWindow::closeEvent(e);
}

} // namespace zorva
