/*
 * Takes over pastes into editable multi-line boxes with one event filter on the whole application.
 * For each event, editableBox finds the QPlainTextEdit or QTextEdit it is aimed at, paste reads
 * text from the chosen clipboard mode, and insertText places the cursor and inserts plain text.
 * The filter is parented to qApp and held in a function-local QPointer, so install adds it once
 * and installed reports whether it still exists.
 */
#include "shell/PasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace zorva::PasteGuard {

namespace {

// The editable multi-line box an event is meant for: the box itself for
// keys, its viewport for the mouse.
QAbstractScrollArea* editableBox(QObject* o, bool viaViewport)
{
    // The mouse event goes to the viewport, so the box is its parent, and it counts only when that
    // viewport is exactly the receiver: a click on a scroll bar of the same area is left to Qt.
    QObject* box = o;
    if (viaViewport) {
        auto* w = qobject_cast<QWidget*>(o);
        box = w ? w->parentWidget() : nullptr;
        auto* area = qobject_cast<QAbstractScrollArea*>(box);
        if (!area || area->viewport() != o)
            return nullptr;
    }
    // Read-only or disabled boxes give null, so Qt handles their events as usual.
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        return p->isReadOnly() || !p->isEnabled() ? nullptr : p;
    if (auto* t = qobject_cast<QTextEdit*>(box))
        return t->isReadOnly() || !t->isEnabled() ? nullptr : t;
    return nullptr;
}

void insertText(QAbstractScrollArea* box, const QString& text, const QPoint* at)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        // A middle click passes its point in viewport coordinates and the text lands there. A key
        // paste passes null and inserts at the current cursor.
        if (at)
            p->setTextCursor(p->cursorForPosition(*at));
        p->insertPlainText(text);
        p->ensureCursorVisible();
    } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
        if (at)
            t->setTextCursor(t->cursorForPosition(*at));
        t->insertPlainText(text);
        t->ensureCursorVisible();
    }
}

// Pastes from `mode`; a clipboard without text gives nothing.
void paste(QAbstractScrollArea* box, QClipboard::Mode mode, const QPoint* at)
{
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb)
        return;
    // An empty string covers a clipboard with no owner and one that offers only non-text formats,
    // so neither reaches the box.
    const QString text = cb->text(mode);
    if (!text.isEmpty())
        insertText(box, text, at);
}

class Filter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // Keep the paste keys for the box (as the box itself would) so
            // that no menu shortcut takes them first.
            auto* k = static_cast<QKeyEvent*>(e);
            // Accepting the override makes Qt deliver the key to the box as a KeyPress, not to an
            // action with the same shortcut.
            if (k->matches(QKeySequence::Paste) && editableBox(o, false)) {
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->matches(QKeySequence::Paste))
                break;
            // Returning true keeps the box's own paste from running. Keys on any other widget fall
            // through untouched.
            if (QAbstractScrollArea* box = editableBox(o, false)) {
                paste(box, QClipboard::Clipboard, nullptr);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::MiddleButton)
                break;
            QAbstractScrollArea* box = editableBox(o, true);
            if (!box)
                break;
            // Press and double-click are swallowed as well, so no part of a middle click reaches
            // the box. Only the release pastes, and only where the system has a selection
            // clipboard.
            if (e->type() == QEvent::MouseButtonRelease && QGuiApplication::clipboard()
                && QGuiApplication::clipboard()->supportsSelection()) {
                box->setFocus(Qt::MouseFocusReason);
                const QPoint at = m->position().toPoint();
                paste(box, QClipboard::Selection, &at);
            }
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }
};

QPointer<Filter>& filter()
{
    // The QPointer turns null if the filter dies with its application, so install works again
    // under a new one.
    static QPointer<Filter> f;
    return f;
}

} // namespace

void install()
{
    // Without an application object there is nothing to install on.
    if (filter() || !qApp)
        return;
    filter() = new Filter(qApp);
    qApp->installEventFilter(filter());
}

bool installed() { return !filter().isNull(); }

} // namespace zorva::PasteGuard
