/*
 * Carries out the shared input conventions by attaching behaviour to existing controls. Most of it
 * goes through small Filter objects, each installed as an event filter on the control it watches
 * and deleted with it. Key rules use typedChar to turn a key press into a character code and
 * swallow the codes the rule rejects. Hints go through a registry keyed by widget, cleared on
 * destruction, and one application-wide HintTracker finds the widget under the pointer and writes
 * the nearest registered hint to the shell's panel, only when the hint differs. navigate moves a
 * RecordSet and, in the WithStates variant, enables or disables the four navigation buttons to
 * match.
 */
#include "shell/Inputs.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace zorva {

namespace MODULE1 {

void SelTexto(QLineEdit* box)
{
    // A null box is ignored.
    if (box)
        box->setSelection(0, int(box->text().size()));
}

int FiltraNumero(int keyAscii)
{
    // Codes 48 to 57 are the digits, 8 is backspace, 44 is comma and 45 is minus. Example: 44 is
    // returned unchanged, while 65 ('A') gives 0.
    if ((keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8 || keyAscii == 44 || keyAscii == 45)
        return keyAscii;
    return 0;
}

} // namespace MODULE1

namespace Inputs {

namespace {

// One event filter object per behaviour, owned by the control it watches.
class Filter : public QObject {
public:
    using Fn = std::function<bool(QObject*, QEvent*)>;
    // Parenting to the owner deletes the filter with the control, which also ends the filtering.
    // When m_fn returns true, the event is swallowed before the control sees it.
    Filter(QObject* owner, Fn fn) : QObject(owner), m_fn(std::move(fn)) { owner->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override { return m_fn(o, e); }

private:
    Fn m_fn;
};

// The character a key press types, or -1 for keys that type nothing
// (arrows, Tab, shortcuts such as paste).
int typedChar(QKeyEvent* k)
{
    // Backspace is reported as 8 before the modifier check, so Ctrl+Backspace also passes rules
    // that accept 8.
    if (k->key() == Qt::Key_Backspace)
        return 8;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString t = k->text();
    // Control characters below 32, such as Enter, Tab and Escape, count as typing nothing and
    // reach the box untouched.
    if (t.isEmpty() || t.at(0).unicode() < 32)
        return -1;
    return t.at(0).unicode();
}

void keyFilter(QLineEdit* box, std::function<bool(int)> accept)
{
    new Filter(box, [accept](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int c = typedChar(static_cast<QKeyEvent*>(e));
        // Only typed characters that the rule rejects are swallowed. Keys reported as -1 and all
        // other events pass. Example: with digitsOnly, a left arrow gets through but 'a' is eaten.
        return c >= 0 && !accept(c);
    });
}

// Hint texts by control or background area.
struct HintSource {
    std::function<QString()> text;
    std::function<QColor()> color;
};

QHash<const QWidget*, HintSource>& hintSources()
{
    // A function-local static holds one registry for the whole program, keyed by widget address.
    static QHash<const QWidget*, HintSource> sources;
    return sources;
}

void addHintSource(QWidget* w, std::function<QString()> text, std::function<QColor()> color)
{
    // The destroyed connection is made only on a widget's first registration, so registering again
    // replaces the source without adding another connection. Removing the entry on destruction
    // keeps a later widget at the same address from inheriting a stale hint.
    if (!hintSources().contains(w))
        QObject::connect(w, &QObject::destroyed, [w]() { hintSources().remove(w); });
    hintSources().insert(w, HintSource{std::move(text), std::move(color)});
    // Every hint registration also makes sure the application-wide tracker is installed.
    trackHints();
}

// Writes the panel only when it changes: one pointer move reaches the widget
// under the pointer and then, handed on, each of its parents.
void writeHint(const QString& text, const QColor& color)
{
    if (text == Shell::hint() && color == Shell::hintColor())
        return;
    Shell::setHint(text, color);
}

// Watches every pointer move and entry in the application, so that the hint
// always belongs to the widget actually under the pointer, whichever widget
// (a button ignoring a move, a frame, the screen) the window system's event
// is handed on to, and whether or not that widget tracks the mouse.
class HintTracker : public QObject {
public:
    using QObject::QObject;
    // Always returns false, so watching never takes an event away from its receiver.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t != QEvent::MouseMove && t != QEvent::Enter) || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        QWidget* under = w;
        if (t == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            // The first widget to get a move decides; the copies handed on
            // to its parents after it ignored the move change nothing.
            if (m_last && m_last != w && w->isAncestorOf(m_last) && me->globalPosition() == m_lastGlobal
                && me->timestamp() == m_lastStamp)
                return false;
            // The widget, position and timestamp are remembered so that the copies of this move
            // handed on to its parents can be recognised.
            m_last = w;
            m_lastGlobal = me->globalPosition();
            m_lastStamp = me->timestamp();
            // position() is relative to w, so childAt finds the child actually under the pointer,
            // which may be a widget that never received the move itself.
            if (QWidget* c = w->childAt(me->position().toPoint()))
                under = c;
        }
        showHintFor(under);
        return false;
    }

private:
    // A QPointer, so a destroyed widget reads as null instead of dangling.
    QPointer<QWidget> m_last;
    QPointF m_lastGlobal;
    quint64 m_lastStamp = 0;
};

} // namespace

void selectOnFocus(QLineEdit* box)
{
    new Filter(box, [box](QObject*, QEvent* e) {
        if (e->type() == QEvent::FocusIn)
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box]() { MODULE1::SelTexto(box); });
        // Returning false lets the box take the focus and place the cursor normally before the
        // queued selection runs.
        return false;
    });
}

// Example: typing ',' passes because FiltraNumero returns 44, while typing 'x' gets 0 and is
// swallowed.
void numericFilter(QLineEdit* box) { keyFilter(box, [](int c) { return MODULE1::FiltraNumero(c) != 0; }); }

void digitsOnly(QLineEdit* box)
{
    // Unlike numericFilter, this rule swallows comma and minus.
    keyFilter(box, [](int c) { return (c >= 48 && c <= 57) || c == 8; });
}

void dateCheck(QLineEdit* box, const QString& message, std::function<bool()> when)
{
    new Filter(box, [box, message, when](QObject*, QEvent* e) {
        // Boxes that are disabled or hidden are never checked.
        if (e->type() != QEvent::FocusOut || !box->isEnabled() || !box->isVisible())
            return false;
        auto* fe = static_cast<QFocusEvent*>(e);
        // Losing focus to another window (a message box) is not leaving.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            return false;
        if (when && !when())
            return false;
        if (!isDate(box->text())) {
            // The message waits until the focus change is over. A button
            // clicked to leave the box may meanwhile have checked the same
            // date (a save) and told the user: then it is not told twice.
            const int shown = messagesShown();
            QTimer::singleShot(0, box, [box, message, when, shown]() {
                // All conditions are checked again when the queued call runs, because the screen
                // may have hidden the box, changed `when` or corrected the text in the meantime.
                if (messagesShown() != shown || !box->isVisible() || (when && !when()) || isDate(box->text()))
                    return;
                msgBox(message, MsgIcon::Exclamation);
                // The focus goes back to the box and its text is selected, so the user can retype
                // the date at once.
                box->setFocus(Qt::OtherFocusReason);
                MODULE1::SelTexto(box);
            });
        }
        return false;
    });
}

void formatOnLeave(QLineEdit* box, const QString& pattern)
{
    new Filter(box, [box, pattern](QObject*, QEvent* e) {
        if (e->type() != QEvent::FocusOut)
            return false;
        // Trimming is used only for the test. An empty box stays empty, and text that
        // parseDisplayNumber cannot read is left exactly as typed.
        const QString t = box->text().trimmed();
        if (t.isEmpty())
            return false;
        if (auto v = parseDisplayNumber(t))
            box->setText(formatNumber(*v, pattern));
        return false;
    });
}

void hint(QWidget* control, const QString& text, const QColor& color)
{
    // The fixed text and colour are wrapped in functions so that both overloads store the same
    // kind of registry entry.
    hint(control, [text]() { return text; }, [color]() { return color; });
}

void hint(QWidget* control, std::function<QString()> text, std::function<QColor()> color)
{
    // Mouse tracking makes the control receive pointer moves even when no button is held, so the
    // tracker sees them.
    control->setMouseTracking(true);
    addHintSource(control, std::move(text), std::move(color));
}

void hintBackground(QWidget* area, const QString& text)
{
    area->setMouseTracking(true);
    // An empty colour function makes showHintFor write a default QColor, the same value as
    // kHintNormal.
    addHintSource(area, [text]() { return text; }, {});
}

void trackHints()
{
    // The tracker is installed at most once per application. When there is no qApp yet, nothing is
    // installed and a later registration tries again.
    static QPointer<HintTracker> tracker;
    if (tracker || !qApp)
        return;
    tracker = new HintTracker(qApp);
    qApp->installEventFilter(tracker);
}

void showHintFor(QWidget* widget)
{
    // Walks from the widget up through its parents. The first registered widget wins, and a Screen
    // with no entry of its own supplies its backgroundHint. Reaching a window ends the walk
    // without writing, so the previous hint stays. Example: a button inside a frame registered
    // with hintBackground shows its own hint if it has one, and otherwise the frame's text.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = hintSources().constFind(w);
        if (it != hintSources().constEnd()) {
            writeHint(it->text(), it->color ? it->color() : QColor());
            return;
        }
        if (auto* screen = qobject_cast<Screen*>(w)) {
            writeHint(screen->backgroundHint(), QColor());
            return;
        }
        if (w->isWindow())
            return;
    }
}

void onUserChange(QWidget* field, std::function<void()> changed)
{
    // Each kind of widget is hooked on a signal or key filter of its own. textEdited and activated
    // are not emitted by setText or setCurrentIndex. Text editors count only key presses that type
    // a character, so arrows and Ctrl shortcuts such as paste do not call changed. Widgets of
    // other kinds get no hook.
    if (auto* le = qobject_cast<QLineEdit*>(field))
        QObject::connect(le, &QLineEdit::textEdited, field, [changed](const QString&) { changed(); });
    else if (auto* cb = qobject_cast<QComboBox*>(field))
        QObject::connect(cb, qOverload<int>(&QComboBox::activated), field, [changed](int) { changed(); });
    else if (auto* ab = qobject_cast<QAbstractButton*>(field))
        QObject::connect(ab, &QAbstractButton::clicked, field, [changed](bool) { changed(); });
    else if (auto* te = qobject_cast<QPlainTextEdit*>(field))
        new Filter(te, [changed](QObject*, QEvent* e) {
            // The filter sees the press before the editor applies it, so changed runs while the
            // old text is still in place.
            if (e->type() == QEvent::KeyPress && typedChar(static_cast<QKeyEvent*>(e)) >= 0)
                changed();
            return false;
        });
    else if (auto* tx = qobject_cast<QTextEdit*>(field))
        new Filter(tx, [changed](QObject*, QEvent* e) {
            if (e->type() == QEvent::KeyPress && typedChar(static_cast<QKeyEvent*>(e)) >= 0)
                changed();
            return false;
        });
    else if (auto* lw = qobject_cast<QListWidget*>(field))
        QObject::connect(lw, &QListWidget::itemClicked, field, [changed](QListWidgetItem*) { changed(); });
}

void enterClicks(QLineEdit* box, QAbstractButton* button)
{
    new Filter(box, [button](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            button->click();
            // Enter is consumed, so the box itself never sees it. Every other key passes.
            return true;
        }
        return false;
    });
}

bool userTurnsTo(const QEvent* e)
{
    // Any press or key counts. A focus gained for another reason, such as ActiveWindowFocusReason
    // or OtherFocusReason, does not.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)
        return true;
    if (e->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason
        || r == Qt::MouseFocusReason;
}

void NavButtons::setAll(bool on) const
{
    // Null buttons are skipped, so a screen may fill in only some of the four.
    for (QAbstractButton* b : {first, previous, next, last})
        if (b)
            b->setEnabled(on);
}

bool navigate(RecordSet& rs, NavMove move, NavVariant variant, const NavButtons& b)
{
    // With an empty record set nothing moves, no button changes, and false asks for no redisplay.
    if (rs.isEmpty())
        return false;
    auto set = [](QAbstractButton* btn, bool on) {
        if (btn)
            btn->setEnabled(on);
    };
    const bool states = variant == NavVariant::WithStates;
    switch (move) {
    case NavMove::First:
        rs.moveFirst();
        if (states) {
            set(b.first, false);
            set(b.previous, false);
            set(b.next, true);
            set(b.last, true);
        }
        return true;
    case NavMove::Last:
        rs.moveLast();
        if (states) {
            set(b.last, false);
            set(b.next, false);
            set(b.previous, true);
            set(b.first, true);
        }
        return true;
    case NavMove::Next:
        rs.moveNext();
        // Stepping past the end reaches eof, and moving back to the last record keeps a current
        // row. Example: on record 3 of 3, Next reaches eof and returns to record 3. In WithStates
        // it then disables next and last and returns true. In Plain it returns false, since record
        // 3 is already shown.
        if (rs.eof()) {
            rs.moveLast();
            if (states) {
                set(b.next, false);
                set(b.last, false);
                set(b.previous, true);
                set(b.first, true);
            }
            return states; // the plain variant shows nothing new
        }
        if (states) {
            set(b.previous, true);
            set(b.first, true);
        }
        return true;
    case NavMove::Previous:
        rs.movePrevious();
        // The same as Next, mirrored: stepping before the first record returns to it, and only
        // WithStates asks for a redisplay.
        if (rs.bof()) {
            rs.moveFirst();
            if (states) {
                set(b.previous, false);
                set(b.first, false);
                set(b.next, true);
                set(b.last, true);
            }
            return states;
        }
        if (states) {
            set(b.next, true);
            set(b.last, true);
        }
        return true;
    }
    // Reached only for a value outside the four moves.
    return false;
}

} // namespace Inputs
} // namespace zorva
