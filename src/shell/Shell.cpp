#include "shell/Shell.h"

#include "shell/Desktop.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QQueue>
#include <QSet>

namespace zorva {

namespace {

QHash<QString, ScreenFactory>& registry()
{
    static QHash<QString, ScreenFactory> r;
    return r;
}

QQueue<std::function<void(QWidget*)>>& modalScripts()
{
    static QQueue<std::function<void(QWidget*)>> q;
    return q;
}

QString g_hint = QStringLiteral(" ");
QColor g_hintColor;
std::function<void(const QString&, const QColor&)> g_hintObserver;

// Open screens by name (also those shown without a main window, in tests).
QHash<QString, QPointer<QWidget>>& openScreens()
{
    static QHash<QString, QPointer<QWidget>> h;
    return h;
}

// Screens whose handler waits in openModal (opener -> depth of its waits), and
// the screens asked to be reopened meanwhile. Reopening deletes the old
// screen, which must not happen under a handler that is still on the stack.
QHash<QWidget*, int>& waitingOpeners()
{
    static QHash<QWidget*, int> h;
    return h;
}
QSet<QWidget*>& reopenAfterWait()
{
    static QSet<QWidget*> s;
    return s;
}

// Every screen is deleted on close; a close that was accepted clears the flag.
bool isOpen(QWidget* screen) { return screen && screen->testAttribute(Qt::WA_DeleteOnClose); }

// Ends a modal wait once its screen is closed. The wait cannot rely on the
// deletion alone: a screen closed from the opener's own handler (while it
// loads, say) is deleted only when control returns to the opener's loop.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* screen, QEventLoop* loop) : m_screen(screen), m_loop(loop)
    {
        screen->installEventFilter(this);
        connect(screen, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Whether the close was accepted is known once it has been handled.
        if (e->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                this, [this]() {
                    if (!isOpen(m_screen))
                        m_loop->quit();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> m_screen;
    QEventLoop* m_loop;
};

QWidget* windowOf(QWidget* screen)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        return sub;
    return screen;
}

} // namespace

bool registerScreen(const char* name, ScreenFactory factory)
{
    registry().insert(QString::fromLatin1(name), factory);
    return true;
}

namespace Shell {

bool screenExists(const QString& name) { return registry().contains(name); }

QWidget* find(const QString& name)
{
    QPointer<QWidget> w = openScreens().value(name);
    // A screen whose close was accepted only waits for its deletion.
    return isOpen(w) ? w.data() : nullptr;
}

QWidget* open(const QString& name)
{
    if (QWidget* w = find(name)) {
        QWidget* win = windowOf(w);
        win->showNormal();
        win->raise();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(win))
            sub->mdiArea()->setActiveSubWindow(sub);
        w->activateWindow();
        return w;
    }
    const ScreenFactory f = registry().value(name);
    if (!f)
        return nullptr;
    QWidget* w = f();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowIcon(Desktop::appIcon());
    openScreens().insert(name, w);
    if (MainWindow* m = mainWindow()) {
        QMdiSubWindow* sub = m->mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        sub->setWindowIcon(Desktop::appIcon());
        QObject::connect(w, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        QObject::connect(w, &QObject::destroyed, sub, [sub]() { sub->close(); });
        sub->show();
        m->mdiArea()->setActiveSubWindow(sub);
    } else {
        w->show();
    }
    return w;
}

void openModal(const QString& name, QWidget* opener)
{
    QPointer<QWidget> child = open(name);
    if (!child)
        return;
    QPointer<QWidget> disabled = opener ? windowOf(opener) : nullptr;
    if (disabled)
        disabled->setEnabled(false);
    QPointer<QWidget> waiter = opener;
    if (opener)
        ++waitingOpeners()[opener];
    if (!modalScripts().isEmpty()) {
        auto script = modalScripts().dequeue();
        script(child);
    }
    if (isOpen(child)) {
        QEventLoop loop;
        CloseWatch watch(child, &loop);
        loop.exec();
    }
    if (disabled)
        disabled->setEnabled(true);
    if (!opener)
        return;
    auto it = waitingOpeners().find(opener);
    if (it != waitingOpeners().end() && --it.value() <= 0)
        waitingOpeners().erase(it);
    if (waitingOpeners().contains(opener) || !reopenAfterWait().remove(opener) || !waiter)
        return;
    // The rebuild asked for during the wait runs once the opener's handler
    // has returned to the event loop.
    const QString waiterName = openScreens().key(waiter);
    if (waiterName.isEmpty())
        return;
    QMetaObject::invokeMethod(
        qApp,
        [waiterName, waiter]() {
            if (waiter && find(waiterName) == waiter)
                reopen(waiterName);
        },
        Qt::QueuedConnection);
}

void close(QWidget* screen)
{
    if (!screen)
        return;
    QWidget* win = windowOf(screen);
    win->close();
}

QWidget* reopen(const QString& name)
{
    if (QWidget* w = find(name)) {
        // A screen whose handler waits for a modal screen is rebuilt when
        // that handler is done: it keeps working on its own members until then.
        if (waitingOpeners().contains(w)) {
            reopenAfterWait().insert(w);
            return w;
        }
        // The old window goes away later; the new one is queried afresh now.
        openScreens().remove(name);
        close(w);
    }
    return open(name);
}

void setHint(const QString& text, const QColor& color)
{
    g_hint = text;
    g_hintColor = color;
    if (g_hintObserver)
        g_hintObserver(text, color);
    if (MainWindow* m = mainWindow()) {
        QLabel* msg = m->msgPanel();
        msg->setText(text);
        QPalette p = msg->palette();
        p.setColor(QPalette::WindowText, color.isValid() ? color : QApplication::palette().color(QPalette::WindowText));
        msg->setPalette(p);
    }
}

QString hint() { return g_hint; }
QColor hintColor() { return g_hintColor; }
void setHintObserver(std::function<void(const QString&, const QColor&)> observer) { g_hintObserver = std::move(observer); }

void pushModalScript(std::function<void(QWidget*)> script) { modalScripts().enqueue(std::move(script)); }
void clearModalScripts() { modalScripts().clear(); }

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace Shell
} // namespace zorva
