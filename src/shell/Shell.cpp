#include "shell/Shell.h"

#include "shell/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QQueue>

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

// Open screens by name (also those shown without a main window, in tests).
QHash<QString, QPointer<QWidget>>& openScreens()
{
    static QHash<QString, QPointer<QWidget>> h;
    return h;
}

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
    return w.data();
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
    openScreens().insert(name, w);
    if (MainWindow* m = mainWindow()) {
        QMdiSubWindow* sub = m->mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        sub->setWindowIcon(QIcon());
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
    if (!modalScripts().isEmpty()) {
        auto script = modalScripts().dequeue();
        script(child);
    }
    if (child) {
        QEventLoop loop;
        QObject::connect(child, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (disabled)
        disabled->setEnabled(true);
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

void pushModalScript(std::function<void(QWidget*)> script) { modalScripts().enqueue(std::move(script)); }
void clearModalScripts() { modalScripts().clear(); }

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace Shell
} // namespace zorva
