// Pasting into the multi-line boxes of every screen with Ctrl+V, Shift+Insert
// and the middle button, on an X server (Xvfb, started here on a display of
// its own, with Qt's xcb platform) whose clipboard is empty or holds text.
// Without the guard, an empty X clipboard kills the program at the first
// paste; that only shows on a real X server, not on the offscreen platform.
#include "TestSupport.h"

#include "shell/PasteGuard.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zorva;
using namespace zorva::test;

namespace {

// The Xvfb of this run (0 when none could be started).
pid_t g_xvfb = 0;

// Starts Xvfb on a display it chooses itself (-displayfd), so that several
// runs on one machine never meet. Returns the display number or -1.
int startXvfb()
{
    std::string path;
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string p = std::string(dir) + "Xvfb";
        if (access(p.c_str(), X_OK) == 0) {
            path = p;
            break;
        }
    }
    if (path.empty())
        return -1;
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The server goes with this test, even when the test dies; it keeps
        // its output off the test's.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl(path.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
              "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    g_xvfb = pid;
    return std::atoi(number.c_str());
}

void stopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Every multi-line box of the program's screens, by screen.
struct Box {
    const char* screen;
    const char* box;
};
const Box kBoxes[] = {
    {"frmCliente", "txtObservacao"},  {"frmLocacao", "txtGarantia"},      {"frmHistLocacao", "txtGarantia"},
    {"frmpagamento", "txtMensagem_0"}, {"frmpagamento", "txtMensagem_1"}, {"frmInt_Compra", "txtObs"},
    {"frmEmail", "txtCorpo"},
};

enum class How { CtrlV, ShiftInsert, MiddleClick };

} // namespace

class TstPasteGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyBoxIsListed();
    void paste_data();
    void paste();
    void lineBoxesStillPaste();
    void cleanupTestCase();

private:
    TempDb* m_db = nullptr;
    SeamGuard* m_seams = nullptr;
};

void TstPasteGuard::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    if (!onX())
        QSKIP("Xvfb não está instalado: o teste precisa de um servidor X (plataforma xcb)");
    m_seams = new SeamGuard;
    m_db = new TempDb;
    QVERIFY(m_db->ok);
}

void TstPasteGuard::cleanupTestCase()
{
    delete m_db;
    delete m_seams;
}

// The table above is every multi-line box the forms have: a new one must
// be added there, and so gets tested.
void TstPasteGuard::everyBoxIsListed()
{
    QStringList inForms;
    static const QRegularExpression re(QStringLiteral("class=\"Q(?:Plain)?TextEdit\" name=\"(\\w+)\""));
    QDirIterator it(QStringLiteral(ZORVA_SOURCE_DIR "/src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();)
            inForms << QFileInfo(path).completeBaseName() + QLatin1Char('.') + m.next().captured(1);
    }
    QStringList listed;
    for (const Box& b : kBoxes)
        listed << QString::fromLatin1(b.screen) + QLatin1Char('.') + QString::fromLatin1(b.box);
    inForms.sort();
    listed.sort();
    QCOMPARE(listed, inForms);
}

void TstPasteGuard::paste_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("withText");
    const struct {
        How how;
        const char* name;
    } hows[] = {{How::CtrlV, "Ctrl+V"}, {How::ShiftInsert, "Shift+Insert"}, {How::MiddleClick, "botão do meio"}};
    for (const Box& b : kBoxes)
        for (const auto& h : hows)
            for (bool withText : {false, true})
                QTest::addRow("%s.%s %s %s", b.screen, b.box, h.name, withText ? "com texto" : "vazia")
                    << QString::fromLatin1(b.screen) << QString::fromLatin1(b.box) << int(h.how) << withText;
}

void TstPasteGuard::paste()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(int, how);
    QFETCH(bool, withText);
    ScreenCloser closer({screen});
    QWidget* w = Shell::open(screen);
    QVERIFY(w);
    QVERIFY(PasteGuard::installed());
    auto* edit = w->findChild<QPlainTextEdit*>(box);
    QVERIFY(edit);
    // The box as the clerk has it while typing a record.
    QWidget* top = w->window();
    top->show();
    top->raise();
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    for (QWidget* p = edit; p && p != top; p = p->parentWidget())
        p->setEnabled(true);
    edit->setReadOnly(false);
    edit->setPlainText(QStringLiteral("antes "));
    edit->setFocus(Qt::OtherFocusReason);
    // Boxes select their text on entering; the clerk then clicks after it.
    QTest::qWait(20);
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);

    QClipboard* cb = QGuiApplication::clipboard();
    const QClipboard::Mode mode = How(how) == How::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
    cb->clear(QClipboard::Clipboard);
    cb->clear(QClipboard::Selection);
    QTRY_VERIFY(!cb->ownsClipboard() && !cb->ownsSelection());
    if (withText)
        cb->setText(QStringLiteral("Pago em dinheiro"), mode);
    else
        QVERIFY(cb->text(mode).isEmpty());

    switch (How(how)) {
    case How::CtrlV: QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); break;
    case How::ShiftInsert: QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier); break;
    case How::MiddleClick:
        // Right after the text already typed, where the pointer would be.
        QTest::mouseClick(edit->viewport(), Qt::MiddleButton, Qt::NoModifier,
                          edit->cursorRect(end).center() + QPoint(2, 0));
        break;
    }
    QTest::qWait(20);
    QCOMPARE(edit->toPlainText(), withText ? QStringLiteral("antes Pago em dinheiro") : QStringLiteral("antes "));
    // Typing goes on where the paste left the cursor.
    QTest::keyClicks(edit, QStringLiteral("."));
    QCOMPARE(edit->toPlainText(), withText ? QStringLiteral("antes Pago em dinheiro.") : QStringLiteral("antes ."));
}

// Single-line boxes keep Qt's own paste, which an empty clipboard does not
// upset.
void TstPasteGuard::lineBoxesStillPaste()
{
    ScreenCloser closer({"frmCliente"});
    QWidget* w = Shell::open(QStringLiteral("frmCliente"));
    QVERIFY(w);
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    QVERIFY(nome);
    QWidget* top = w->window();
    top->show();
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    for (QWidget* p = nome; p && p != top; p = p->parentWidget())
        p->setEnabled(true);
    nome->setReadOnly(false);
    nome->clear();
    nome->setFocus(Qt::OtherFocusReason);
    QTest::qWait(20);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(nome->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("Ana"));
    QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(nome->text(), QStringLiteral("Ana"));
}

int main(int argc, char** argv)
{
    // The X server this test needs; without Xvfb the test is skipped.
    const int display = startXvfb();
    if (display >= 0) {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int rc = 0;
    {
        QApplication app(argc, argv);
        TstPasteGuard tc;
        rc = QTest::qExec(&tc, argc, argv);
    }
    stopXvfb();
    return rc;
}

#include "tst_pasteguard.moc"
