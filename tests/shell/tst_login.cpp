// The login window: the code check on leaving the code box, the password
// check, what a login sets and clears, and the window's own rules.
#include "TestSupport.h"

#include "data/EditLock.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "shell/frmSenha.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zorva;

namespace {

// Holds one login dialog and its child widgets, looked up by object name. The children belong to
// the dialog, so only the dialog is deleted here.
struct LoginWindow {
    // QPointer turns null if the dialog deletes itself, which the tests allow after a successful
    // login.
    QPointer<frmSenha> dlg;
    QLineEdit* code = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* start = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* name = nullptr;
    QLabel* type = nullptr;
    // Deleting a null pointer does nothing, so a dialog that is already gone is not deleted a
    // second time.
    ~LoginWindow() { delete dlg.data(); }
};

// Opens the login window as start-up does, focus in the code box.
bool open(LoginWindow& w, QWidget* parent = nullptr)
{
    w.dlg = new frmSenha(parent);
    // A child missing under its expected name makes open return false before anything is shown.
    w.code = w.dlg->findChild<QLineEdit*>(QStringLiteral("txtMatricula"));
    w.password = w.dlg->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
    w.start = w.dlg->findChild<QPushButton*>(QStringLiteral("cmdAbrir"));
    w.cancel = w.dlg->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
    w.name = w.dlg->findChild<QLabel*>(QStringLiteral("lblUsuario"));
    w.type = w.dlg->findChild<QLabel*>(QStringLiteral("lblAdm"));
    if (!w.code || !w.password || !w.start || !w.cancel || !w.name || !w.type)
        return false;
    // showCentred returns control to the test, which then waits for the window to become active.
    w.dlg->showCentred();
    if (!QTest::qWaitForWindowActive(w.dlg))
        return false;
    // Focus must be in the code box, because typeCode sends its keys there.
    return QTest::qWaitFor([&w]() { return w.code->hasFocus(); });
}

// Types the code and leaves the box with Tab, as a user does.
void typeCode(LoginWindow& w, const QString& code)
{
    QTest::keyClicks(w.code, code);
    // Tab moves focus out of the code box, and that focus loss is what the window checks the code
    // on.
    QTest::keyClick(w.code, Qt::Key_Tab);
}

// Every message of the login window: the agency title, the information icon.
bool allMessagesProper(const test::ScriptedMessages& m)
{
    // Every recorded message must have title kTitulo, the information icon and an Ok button only;
    // an empty record passes.
    for (const auto& s : m.shown)
        if (s.title != kTitulo || s.icon != MsgIcon::Information || s.buttons != MsgButtons::Ok)
            return false;
    return true;
}

} // namespace

class TstLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAtLoad();
    void tabShowsNameAndType_data();
    void tabShowsNameAndType();
    void refocusingCodeClearsType();
    void unknownCodeClearsBoth_data();
    void unknownCodeClearsBoth();
    void leadingZerosFindUser_data();
    void leadingZerosFindUser();
    void passwordIgnoresCase_data();
    void passwordIgnoresCase();
    void emptyPasswordOnEnter();
    void wrongPasswordClearsIt();
    void fourteenCharacterPassword();
    void loginClearsOwnLocksOnly();
    void menusEnabledAfterLogin();
    void codeBoxTakesOnlyNumericKeys();
    void escapeDoesNotClose();
    void cancelEndsProgram();
};

// cancelEndsProgram runs the application's event loop, so closing the last window must not make it
// quit on its own.
void TstLogin::initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

// At load, both boxes are masked and empty, Iniciar is disabled, Cancelar is enabled, the labels
// are empty in their fonts, the dialog is modal with no close box, and nobody is logged in.
void TstLogin::windowAtLoad()
{
    test::SeamGuard seams;
    test::TempDb db;
    LoginWindow w;
    QVERIFY(open(w));
    QCOMPARE(w.dlg->objectName(), QStringLiteral("frmSenha"));
    QCOMPARE(w.dlg->windowTitle(), kTitulo);
    QVERIFY(w.code->text().isEmpty());
    QVERIFY(w.password->text().isEmpty());
    QCOMPARE(w.code->echoMode(), QLineEdit::Password);
    QCOMPARE(w.password->echoMode(), QLineEdit::Password);
    QCOMPARE(w.code->maxLength(), 15);
    // Room for a passphrase: 14 characters.
    QCOMPARE(w.password->maxLength(), 14);
    QVERIFY(!w.start->isEnabled());
    QVERIFY(w.cancel->isEnabled());
    QCOMPARE(w.start->text(), QStringLiteral("&Iniciar"));
    QCOMPARE(w.cancel->text(), QStringLiteral("&Cancelar"));
    QVERIFY(w.name->text().isEmpty());
    QVERIFY(w.type->text().isEmpty());
    QVERIFY(w.type->font().bold() && w.type->font().italic());
    QVERIFY(w.name->font().bold());
    // A fixed dialog without a close box.
    QVERIFY(!(w.dlg->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(w.dlg->isModal());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w.dlg->minimumSize(), w.dlg->maximumSize());
    QVERIFY(!w.dlg->loggedIn());
}

void TstLogin::tabShowsNameAndType_data()
{
    // Types 1 to 4 have their own captions; any other value, such as 7, also shows "Adm. Sistema".
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::newRow("corretor") << 1 << "Corretor";
    QTest::newRow("administrativo") << 2 << "Administrativo";
    QTest::newRow("diretor") << 3 << "Diretor";
    QTest::newRow("adm. sistema") << 4 << "Adm. Sistema";
    QTest::newRow("any other value") << 7 << "Adm. Sistema";
}

// The stored password is never typed here, so its value does not matter. Leaving the code box must
// fill the name and type, enable Iniciar, move focus to the password box and set gCdUsuario and
// gTpUsuario.
void TstLogin::tabShowsNameAndType()
{
    QFETCH(int, type);
    QFETCH(QString, shown);
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) "
                           "VALUES (?, ?, ?, ?, ?)",
                           {12, QStringLiteral("Márcia Pereira"), QStringLiteral("$argon2id$x"), type, 1})));
    // typeName is also checked directly, apart from the window.
    QCOMPARE(Login::typeName(type), shown);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("12"));
    QTRY_VERIFY(w.password->hasFocus());
    QCOMPARE(w.name->text(), QStringLiteral("Márcia Pereira"));
    QCOMPARE(w.type->text(), shown);
    QVERIFY(w.start->isEnabled());
    QCOMPARE(ctx().gCdUsuario, 12);
    QCOMPARE(ctx().gTpUsuario, type);
    // The privilege is fixed only by the password check.
    QCOMPARE(ctx().gCdPrivilegio, 0);
    QVERIFY(seams.messages.shown.isEmpty());
}

// Going back into the code box clears the type and disables Iniciar, so Return in the password box
// cannot log in with the code accepted earlier.
void TstLogin::refocusingCodeClearsType()
{
    test::SeamGuard seams;
    test::TempDb db;
    db.addUser(5, QStringLiteral("Rui Costa"), QStringLiteral("abc"), 2, 0);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("5"));
    QTRY_VERIFY(w.start->isEnabled());
    QCOMPARE(w.type->text(), QStringLiteral("Administrativo"));

    // Clicking back into the code box.
    QTest::mouseClick(w.code, Qt::LeftButton);
    QTRY_VERIFY(w.code->hasFocus());
    QVERIFY(w.type->text().isEmpty());
    QVERIFY(!w.start->isEnabled());
    // Enter in the password box cannot log in meanwhile.
    w.password->setText(QStringLiteral("abc"));
    QTest::keyClick(w.password, Qt::Key_Return);
    QVERIFY(!w.dlg->loggedIn());

    // Leaving the box again checks the code again.
    QTest::keyClick(w.code, Qt::Key_Tab);
    QTRY_VERIFY(w.start->isEnabled());
    QCOMPARE(w.type->text(), QStringLiteral("Administrativo"));
    QCOMPARE(w.name->text(), QStringLiteral("Rui Costa"));
    QVERIFY(seams.messages.shown.isEmpty());
}

void TstLogin::unknownCodeClearsBoth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("no such user") << "99";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("comma only") << ",";
    QTest::newRow("too large for a code") << "999999999999999";
}

// A rejected code empties both boxes, returns focus to the code box, keeps Iniciar disabled,
// clears both labels and leaves gCdUsuario at 0.
void TstLogin::unknownCodeClearsBoth()
{
    QFETCH(QString, typed);
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) "
                           "VALUES (?, ?, ?, ?, ?)",
                           {5, QStringLiteral("Rui"), QStringLiteral("$argon2id$x"), 2, 0})));
    LoginWindow w;
    QVERIFY(open(w));
    // The password is filled in first, to prove that rejecting the code empties it too.
    w.password->setText(QStringLiteral("xyz"));
    typeCode(w, typed);
    QTRY_COMPARE(seams.messages.texts(), QStringList{Login::kMsgCodigo});
    QVERIFY(allMessagesProper(seams.messages));
    QVERIFY(w.code->text().isEmpty());
    QVERIFY(w.password->text().isEmpty());
    QTRY_VERIFY(w.code->hasFocus());
    QVERIFY(!w.start->isEnabled());
    QVERIFY(w.name->text().isEmpty());
    QVERIFY(w.type->text().isEmpty());
    QCOMPARE(ctx().gCdUsuario, 0);
    QVERIFY(!w.dlg->loggedIn());
}

void TstLogin::leadingZerosFindUser_data()
{
    QTest::addColumn<QString>("typed");
    // "07", fifteen characters of leading zeros and "7,0" must all find user 7; user 70, inserted
    // below, must never be the one chosen.
    QTest::newRow("plain") << "7";
    QTest::newRow("one zero") << "07";
    QTest::newRow("many zeros") << "000000000000007";
    QTest::newRow("with decimals") << "7,0";
}

void TstLogin::leadingZerosFindUser()
{
    QFETCH(QString, typed);
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) "
                           "VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)",
                           {7, QStringLiteral("Sete"), QStringLiteral("$argon2id$x"), 1, 0, 70,
                            QStringLiteral("Setenta"), QStringLiteral("$argon2id$x"), 3, 0})));
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, typed);
    QTRY_VERIFY(w.start->isEnabled());
    QCOMPARE(w.name->text(), QStringLiteral("Sete"));
    QCOMPARE(ctx().gCdUsuario, 7);
    QVERIFY(seams.messages.shown.isEmpty());
}

// The password comparison ignores case, accented letters included, as "ação" against "AÇÃO" shows.
void TstLogin::passwordIgnoresCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("stored lower, typed upper") << "segredo" << "SEGREDO";
    QTest::newRow("stored lower, typed mixed") << "segredo" << "SeGrEdO";
    QTest::newRow("stored lower, typed lower") << "segredo" << "segredo";
    QTest::newRow("stored upper, typed lower") << "ABC123" << "abc123";
    QTest::newRow("accents") << "ação" << "AÇÃO";
}

void TstLogin::passwordIgnoresCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    test::SeamGuard seams;
    test::TempDb db;
    // The last two arguments are the user type and privilege, which the checks below read back
    // from ctx().
    db.addUser(3, QStringLiteral("Ana"), stored, 3, 1);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("3"));
    QTRY_VERIFY(w.password->hasFocus());
    QTest::keyClicks(w.password, typed);
    QTest::mouseClick(w.start, Qt::LeftButton);
    QVERIFY(seams.messages.shown.isEmpty());
    // After a good login the dialog may already be deleted, so a null pointer is accepted too.
    QVERIFY(w.dlg.isNull() || w.dlg->loggedIn());
    QCOMPARE(ctx().gCdUsuario, 3);
    QCOMPARE(ctx().gTpUsuario, 3);
    QCOMPARE(ctx().gCdPrivilegio, 1);
}

// An empty password must raise kMsgInformeSenha, keep the dialog open with focus on the password
// box and leave the privilege at 0, for both Return and keypad Enter.
void TstLogin::emptyPasswordOnEnter()
{
    test::SeamGuard seams;
    test::TempDb db;
    db.addUser(4, QStringLiteral("Leo"), QStringLiteral("x1"), 1, 0);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("4"));
    QTRY_VERIFY(w.password->hasFocus());
    QTest::keyClick(w.password, Qt::Key_Return);
    // Compared without retrying, so the message must already be recorded when keyClick returns.
    QCOMPARE(seams.messages.texts(), QStringList{Login::kMsgInformeSenha});
    QVERIFY(allMessagesProper(seams.messages));
    QTRY_VERIFY(w.password->hasFocus());
    QVERIFY(!w.dlg->loggedIn());
    QVERIFY(w.dlg->isVisible());
    // The keypad's Enter too.
    QTest::keyClick(w.password, Qt::Key_Enter);
    QCOMPARE(seams.messages.shown.size(), 2);
    QCOMPARE(ctx().gCdPrivilegio, 0);
}

void TstLogin::wrongPasswordClearsIt()
{
    test::SeamGuard seams;
    test::TempDb db;
    db.addUser(4, QStringLiteral("Leo"), QStringLiteral("certa"), 1, 1);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("4"));
    QTRY_VERIFY(w.password->hasFocus());
    // No limit on attempts.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QTest::keyClicks(w.password, QStringLiteral("errada"));
        QTest::keyClick(w.password, Qt::Key_Return);
        QCOMPARE(seams.messages.shown.size(), attempt);
        QCOMPARE(seams.messages.last(), Login::kMsgSenhaInvalida);
        QVERIFY(w.password->text().isEmpty());
        QTRY_VERIFY(w.password->hasFocus());
        QVERIFY(!w.dlg->loggedIn());
        QCOMPARE(w.code->text(), QStringLiteral("4"));
    }
    QVERIFY(allMessagesProper(seams.messages));
    QCOMPARE(ctx().gCdPrivilegio, 0);
    QTest::keyClicks(w.password, QStringLiteral("CERTA"));
    QTest::keyClick(w.password, Qt::Key_Return);
    QVERIFY(w.dlg.isNull() || w.dlg->loggedIn());
    QCOMPARE(ctx().gCdPrivilegio, 1);
}

void TstLogin::fourteenCharacterPassword()
{
    test::SeamGuard seams;
    test::TempDb db;
    const QString pass = QStringLiteral("casa-de-praia9"); // 14 characters
    // The password box's limit of 14 must hold a full 14-character password.
    QCOMPARE(pass.size(), 14);
    db.addUser(8, QStringLiteral("Bia"), pass, 2, 0);
    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("8"));
    QTRY_VERIFY(w.password->hasFocus());
    // A fifteenth character does not enter the box.
    QTest::keyClicks(w.password, pass + QStringLiteral("X"));
    QCOMPARE(w.password->text(), pass);
    QTest::keyClick(w.password, Qt::Key_Return);
    QVERIFY(seams.messages.shown.isEmpty());
    QVERIFY(w.dlg.isNull() || w.dlg->loggedIn());
    QCOMPARE(ctx().gCdUsuario, 8);
}

// Four lock rows are taken, two for user 7 and one each for users 8 and 9. A login by 7 must
// remove only 7's rows, which the counts find by cd_corretor, the third argument of each take
// call.
void TstLogin::loginClearsOwnLocksOnly()
{
    test::SeamGuard seams;
    test::TempDb db;
    db.addUser(7, QStringLiteral("Sete"), QStringLiteral("s"), 1, 0);
    QVERIFY(EditLock::takeClient(db.db, 100, 7) == EditLock::Result::Taken);
    QVERIFY(EditLock::takeProperty(db.db, 200, 7) == EditLock::Result::Taken);
    QVERIFY(EditLock::takeClient(db.db, 101, 8) == EditLock::Result::Taken);
    QVERIFY(EditLock::takeProperty(db.db, 201, 9) == EditLock::Result::Taken);
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO")), 4);

    LoginWindow w;
    QVERIFY(open(w));
    typeCode(w, QStringLiteral("7"));
    QTRY_VERIFY(w.password->hasFocus());
    // Nothing is cleared before the password is right.
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO")), 4);
    // "S" against the stored "s": case is ignored.
    QTest::keyClicks(w.password, QStringLiteral("S"));
    QTest::keyClick(w.password, Qt::Key_Return);
    QVERIFY(w.dlg.isNull() || w.dlg->loggedIn());
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO"), Sql("cd_corretor = ?", {7})), 0);
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO"), Sql("cd_corretor = ?", {8})), 1);
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO"), Sql("cd_corretor = ?", {9})), 1);
    QCOMPARE(db.count(QStringLiteral("LOG_MOVIMENTO"), Sql("cd_cliente = ?", {101})), 1);
}

// Opening the login over a MainWindow disables the four business menus while Sair and Help stay
// enabled. An accepted code alone does not enable them again; only a correct password does.
void TstLogin::menusEnabledAfterLogin()
{
    test::SeamGuard seams;
    test::TempDb db;
    db.addUser(2, QStringLiteral("Dois"), QStringLiteral("pw"), 4, 0);
    MainWindow main(false);
    // Starting with the menus enabled proves that opening the login is what disables them.
    main.setBusinessMenusEnabled(true); // as if left over: the login disables them
    LoginWindow w;
    QVERIFY(open(w, &main));
    QVERIFY(!main.businessMenusEnabled());
    for (const char* name : {"mnuCadastro", "mnuConsultas", "mnuRecibos", "mnuRelatorios"})
        QVERIFY(!main.menuBar()->findChild<QMenu*>(QString::fromLatin1(name))->isEnabled());
    QVERIFY(main.action(QStringLiteral("mnuSair"))->isEnabled());
    QVERIFY(main.action(QStringLiteral("mnuHelp"))->isEnabled());

    typeCode(w, QStringLiteral("2"));
    QTRY_VERIFY(w.password->hasFocus());
    QVERIFY(!main.businessMenusEnabled());
    QTest::keyClicks(w.password, QStringLiteral("pw"));
    QTest::mouseClick(w.start, Qt::LeftButton);
    QVERIFY(main.businessMenusEnabled());
    for (const char* name : {"mnuCadastro", "mnuConsultas", "mnuRecibos", "mnuRelatorios"})
        QVERIFY(main.menuBar()->findChild<QMenu*>(QString::fromLatin1(name))->isEnabled());
    // The login window is gone.
    QTRY_VERIFY(w.dlg.isNull() || !w.dlg->isVisible());
}

void TstLogin::codeBoxTakesOnlyNumericKeys()
{
    test::SeamGuard seams;
    test::TempDb db;
    LoginWindow w;
    QVERIFY(open(w));
    // The code box keeps digits, minus and comma only, so "1a2.3 b-4,5" becomes "123-4,5", and
    // Backspace still works.
    QTest::keyClicks(w.code, QStringLiteral("1a2.3 b-4,5"));
    QCOMPARE(w.code->text(), QStringLiteral("123-4,5"));
    QTest::keyClick(w.code, Qt::Key_Backspace);
    QCOMPARE(w.code->text(), QStringLiteral("123-4,"));
}

// Neither Escape nor a close() call may close or delete the login window.
void TstLogin::escapeDoesNotClose()
{
    test::SeamGuard seams;
    test::TempDb db;
    LoginWindow w;
    QVERIFY(open(w));
    QTest::keyClick(w.code, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // A non-null QPointer means the dialog has not been deleted.
    QVERIFY(w.dlg);
    QVERIFY(w.dlg->isVisible());
    // Nor does a close request from the desktop.
    w.dlg->close();
    QCoreApplication::processEvents();
    QVERIFY(w.dlg);
    QVERIFY(w.dlg->isVisible());
}

// Last: "&Cancelar" ends the program's event loop.
void TstLogin::cancelEndsProgram()
{
    test::SeamGuard seams;
    test::TempDb db;
    LoginWindow w;
    QVERIFY(open(w));
    // With w.cancel as the context object, the timer's call is dropped if the button is destroyed
    // first.
    QTimer::singleShot(0, w.cancel, [&w]() { QTest::mouseClick(w.cancel, Qt::LeftButton); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, []() { QCoreApplication::exit(99); });
    guard.start(20000);
    // Blocks until some call ends the loop. A return code of 0 shows that Cancel ended it, and not
    // the guard.
    const int rc = QApplication::exec();
    guard.stop();
    QCOMPARE(rc, 0);
    // Cancelling logs nobody in and leaves the user code at 0.
    QVERIFY(!w.dlg->loggedIn());
    QCOMPARE(ctx().gCdUsuario, 0);
}

// main() creates the QApplication and runs the slots in declared order, so cancelEndsProgram runs
// last.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
