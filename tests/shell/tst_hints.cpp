// zorva-test: both engines
// Status-bar hints and date checks of real screens shown in the main window,
// driven by pointer moves and clicks delivered as the window system delivers
// them (a button ignores a move without buttons pressed, so the move is
// handed on to the frame and the screen behind it).
#include "TestSupport.h"

#include "clients/ClienteStore.h"
#include "properties/ImovelStore.h"
#include "shell/Inputs.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace zorva;

namespace {

// Seeds one client, one property with trailing spaces in its text fields, and the owner link
// between them. The && chain stops at the first failing insert. Both dates are checked again after
// an invalid date has been refused.
bool seed(Database& db)
{
    return db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento) VALUES (7, 'Ana Souza', ?)",
                       {QDate(1970, 5, 4)}))
        && db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                       " dt_Cadastro, tp_Imovel, tp_Finalidade, tp_uso, vl_Imovel, tx_Bonific, tx_Comissao,"
                       " cd_SitImovel) VALUES (1, 'Rua Bocaiúva ', '1250 ', 'Centro ', 'Florianópolis ', 'SC ', ?,"
                       " 1, 1, 1, 900, 10, 10, ?)",
                       {QDate(2026, 1, 15), true}))
        && db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 1)"));
}

// One pointer move of a table row: the control to point at and the text and colour the status
// panel must then show.
struct Expect {
    const char* control; // null: a point of the screen's background
    QString text;
    QColor colour; // invalid: the window-text colour
};

} // namespace

// Registers Expect with the meta-type system so a QList<Expect> can be a QTest data column.
Q_DECLARE_METATYPE(Expect)

namespace {

// A screen as the menus open it: the context it reads, then Shell::open.
QWidget* openScreen(const QString& name)
{
    // Clears the context a screen reads when opened; frmImovel gets type 6, every other screen 4.
    ScreenContext& c = ctx();
    c.gCdImovel = 0;
    c.gCdCliente = 0;
    c.gEstado = 0;
    c.gTpCliente = name == QLatin1String("frmImovel") ? 6 : 4;
    return Shell::open(name);
}

} // namespace

class TstHints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pointerOverScreen_data();
    void pointerOverScreen();
    void controlWithoutHintShowsItsArea();
    void invalidDateThenSaveShowsOnce_data();
    void invalidDateThenSaveShowsOnce();
    void invalidDateThenTabShowsOnce();

private:
    QWidget* show(const QString& name);
    // Moves the pointer, as the window system does, to `pos` of `target`.
    void moveTo(QWidget* target, QPoint pos);
    QString panelText() const { return m_main->msgPanel()->text(); }
    QColor panelColour() const { return m_main->msgPanel()->palette().color(QPalette::WindowText); }

    // Rebuilt in init and released in cleanup, so each test function gets fresh seams, a fresh
    // database and a fresh main window.
    std::unique_ptr<test::SeamGuard> m_seams;
    std::unique_ptr<test::TempDb> m_db;
    std::unique_ptr<MainWindow> m_main;
};

void TstHints::initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

void TstHints::cleanupTestCase() { m_main.reset(); }

void TstHints::init()
{
    m_seams = std::make_unique<test::SeamGuard>();
    m_db = std::make_unique<test::TempDb>();
    QVERIFY(m_db->ok);
    QVERIFY2(seed(m_db->db), qPrintable(m_db->db.lastError()));
    // The user context is set before the main window is built.
    ctx().gCdUsuario = 1;
    ctx().gTpUsuario = 4;
    ctx().gCdPrivilegio = 0;
    m_main = std::make_unique<MainWindow>(false);
    m_main->resize(1400, 1000);
    m_main->show();
    // The main window must be active so that pointer and focus events reach its screens.
    QApplication::setActiveWindow(m_main.get());
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TstHints::cleanup()
{
    // Screens still open are closed and their deletion flushed, then the window, database and
    // seams are released in the reverse of init's order.
    for (const char* n : {"frmImovel", "frmCliente", "frmCorretores"})
        if (QWidget* w = Shell::find(QString::fromLatin1(n)))
            Shell::close(w);
    test::flushEvents();
    m_main.reset();
    test::flushEvents();
    m_db.reset();
    m_seams.reset();
}

// Returns null when the screen cannot be opened. Maximizing the subwindow brings every control
// into view.
QWidget* TstHints::show(const QString& name)
{
    QWidget* w = openScreen(name);
    if (!w)
        return nullptr;
    // The whole screen in view, so that every control can be pointed at.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (sub)
        sub->showMaximized();
    test::flushEvents();
    return w;
}

// Maps the point into main-window coordinates, fails when it falls outside the window, then moves
// the pointer over the main window's QWindow so Qt routes the move to whatever widget lies under
// the point, as real input does. processEvents lets the panel update before it is read.
void TstHints::moveTo(QWidget* target, QPoint pos)
{
    const QPoint inMain = target->mapTo(m_main.get(), pos);
    QVERIFY2(m_main->rect().contains(inMain), qPrintable(target->objectName()));
    QTest::mouseMove(m_main->windowHandle(), inMain);
    QCoreApplication::processEvents();
}

void TstHints::pointerOverScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QList<Expect>>("moves");
    // The background hints: one space on frmImovel, two on the other screens. A null control means
    // the screen's own background at (3, 3); the invalid colour means the window-text colour.
    const QString bg1 = QStringLiteral(" ");
    const QString bg2 = QStringLiteral("  ");
    const QColor normal;
    // Buttons without a colour of their own keep the panel's: each follows the
    // background (window text) here, except where it follows a coloured hint.
    QTest::newRow("imovel") << QStringLiteral("frmImovel")
                            << QList<Expect>{
                                   {"cmdPropriet", QStringLiteral("  Acessa dados do proprietário deste imóvel"),
                                    Inputs::kHintBlue},
                                   {"fraPrincipal", bg1, normal},
                                   {"cmdExcluir", QStringLiteral("  Exclui dados do imóvel"), Inputs::kHintDelete},
                                   {"cmdImprime", QStringLiteral(" Imprime os dados deste imóvel "),
                                    Inputs::kHintDelete},
                                   {nullptr, bg1, normal},
                                   {"cmdAlterar", QStringLiteral("  Alterar dados do imóvel"), normal},
                                   {"cmdFirst", QStringLiteral("  Posiciona no primeiro imóvel do cadastro"), normal},
                                   {"cmdIncluir", QStringLiteral("  Para incluir mais um imóvel"), normal},
                                   {"Command3D5", QStringLiteral("  Retorna à tela anterior"), normal},
                                   {"fraPrincipal", bg1, normal},
                               };
    QTest::newRow("cliente") << QStringLiteral("frmCliente")
                             << QList<Expect>{
                                    {"cmdExcluir", QStringLiteral("  Exclui dados do cliente"), Inputs::kHintDelete},
                                    {"fraCliente", bg2, normal},
                                    {"cmdimovel", QStringLiteral(" Acessa imóveis locados "), Inputs::kHintBlue},
                                    {"cmdLast", QStringLiteral("  Posiciona no ultimo cliente"), Inputs::kHintBlue},
                                    {nullptr, bg2, normal},
                                    {"cmdImprime", QStringLiteral("  Imprime os dados do cliente"), normal},
                                    {"cmdAlterar", QStringLiteral("  Alterar dados do cliente"), normal},
                                    {"cmdSair", QStringLiteral(" Retorna à tela anterior  "), normal},
                                    {"fraComercial", bg2, normal},
                                };
    QTest::newRow("usuario") << QStringLiteral("frmCorretores")
                             << QList<Expect>{
                                    {"cmdExcluir", QStringLiteral("  Exclui dados do usuário"), Inputs::kHintDelete},
                                    {"fraUsuario", bg2, normal},
                                    {"cmdIncluir", QStringLiteral("  Para incluir mais um usuário"), normal},
                                    {nullptr, bg2, normal},
                                    {"cmdFirst", QStringLiteral("  Posiciona no primeiro usuário do cadastro"), normal},
                                    {"cmdAlterar", QStringLiteral("  Alterar dados do usuário"), normal},
                                    {"fraPrivilegio", bg2, normal},
                                    {"cmdSair", QStringLiteral(" Retorna à tela anterior  "), normal},
                                };
}

// For each move, a button is pointed at its centre; any other control is pointed at (4, height −
// 4), inside its own background.
void TstHints::pointerOverScreen()
{
    QFETCH(QString, screen);
    QFETCH(QList<Expect>, moves);
    QWidget* w = show(screen);
    QVERIFY(w);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (const Expect& m : moves) {
        QWidget* target = w;
        QPoint pos(3, 3);
        if (m.control) {
            target = w->findChild<QWidget*>(QString::fromLatin1(m.control));
            QVERIFY2(target, m.control);
            pos = target->rect().center();
            if (!qobject_cast<QPushButton*>(target))
                pos = QPoint(4, target->height() - 4); // a frame's own background, clear of its boxes
        }
        const QString where = QString::fromLatin1(m.control ? m.control : "background");
        // Nothing covers the point: the pointer is really over that control.
        QCOMPARE(m_main->childAt(target->mapTo(m_main.get(), pos)), target);
        // Several moves over the same control: the hint stays.
        for (int step = 0; step < 3; ++step) {
            moveTo(target, pos + QPoint(step, 0));
            QVERIFY2(panelText() == m.text, qPrintable(where + QStringLiteral(": \"") + panelText() + '"'));
            QCOMPARE(panelColour(), m.colour.isValid() ? m.colour : windowText);
        }
    }
}

void TstHints::controlWithoutHintShowsItsArea()
{
    // A text box has no hint of its own: the frame's (or screen's) hint shows,
    // also when the pointer comes straight from a button.
    QWidget* w = show(QStringLiteral("frmCliente"));
    QVERIFY(w);
    auto* excluir = w->findChild<QPushButton*>(QStringLiteral("cmdExcluir"));
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    QVERIFY(excluir && nome);
    // Pointing straight from a button to a text box shows the surrounding area's hint: two spaces
    // on frmCliente, and the colour falls back to window text.
    moveTo(excluir, excluir->rect().center());
    QCOMPARE(panelText(), QStringLiteral("  Exclui dados do cliente"));
    moveTo(nome, nome->rect().center());
    QCOMPARE(panelText(), QStringLiteral("  "));
    QCOMPARE(panelColour(), QApplication::palette().color(QPalette::WindowText));

    QWidget* p = show(QStringLiteral("frmImovel"));
    QVERIFY(p);
    auto* propriet = p->findChild<QPushButton*>(QStringLiteral("cmdPropriet"));
    auto* logradouro = p->findChild<QLineEdit*>(QStringLiteral("txtlogr"));
    QVERIFY(propriet && logradouro);
    // On frmImovel the blue hint of the button gives way to the area's one-space hint over the
    // address box.
    moveTo(propriet, propriet->rect().center());
    QCOMPARE(panelColour(), Inputs::kHintBlue);
    moveTo(logradouro, logradouro->rect().center());
    QCOMPARE(panelText(), QStringLiteral(" "));
}

// Each row names the screen, its date box, its save button and the message its date check must
// show.
void TstHints::invalidDateThenSaveShowsOnce_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("message");
    QTest::newRow("imovel") << QStringLiteral("frmImovel") << QStringLiteral("txtCadastro")
                            << QStringLiteral("cmdAlterar") << ImovelStore::kMsgDataInvalida;
    QTest::newRow("cliente") << QStringLiteral("frmCliente") << QStringLiteral("txtDtNasc")
                             << QStringLiteral("cmdAlterar") << ClienteStore::kMsgDataNasc;
}

void TstHints::invalidDateThenSaveShowsOnce()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, save);
    QFETCH(QString, message);
    QWidget* w = show(screen);
    QVERIFY(w);
    auto* date = w->findChild<QLineEdit*>(box);
    auto* button = w->findChild<QPushButton*>(save);
    QVERIFY(date && button);
    // Clicking gives the box focus; selectAll before typing makes the invalid date (day 31 in
    // February) replace the whole text.
    QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("31/02/2026"));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    test::flushEvents();
    // A short wait between two flushes lets anything queued by the click or by a timer run before
    // the messages are counted.
    QTest::qWait(50);
    test::flushEvents();
    // Exactly one message: the date check must not show again when focus leaves the box and save
    // runs.
    QCOMPARE(m_seams->messages.texts(), QStringList{message});
    // Both seeded dates are unchanged, so the refused date was written to neither table.
    QCOMPARE(m_db->count(QStringLiteral("IMOVEL"), Sql("dt_Cadastro = ?", {QDate(2026, 1, 15)})), 1);
    QCOMPARE(m_db->count(QStringLiteral("CLIENTE"), Sql("dt_Nascimento = ?", {QDate(1970, 5, 4)})), 1);
}

void TstHints::invalidDateThenTabShowsOnce()
{
    // Leaving the box alone still tells the user, once, and brings the focus back.
    QWidget* w = show(QStringLiteral("frmImovel"));
    QVERIFY(w);
    auto* date = w->findChild<QLineEdit*>(QStringLiteral("txtCadastro"));
    QVERIFY(date);
    QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("31/02/2026"));
    // Tab moves the focus out of the box without any save.
    QTest::keyClick(date, Qt::Key_Tab);
    test::flushEvents();
    QTest::qWait(50);
    test::flushEvents();
    QCOMPARE(m_seams->messages.texts(), QStringList{ImovelStore::kMsgDataInvalida});
    // After the single message, the focus is back in the date box.
    QVERIFY(date->hasFocus());
}

QTEST_MAIN(TstHints)
#include "tst_hints.moc"
