#include "shell/Inputs.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "shell/Shell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace zorva {

namespace MODULE1 {

void SelTexto(QLineEdit* box)
{
    if (box)
        box->setSelection(0, int(box->text().size()));
}

int FiltraNumero(int keyAscii)
{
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
    Filter(QObject* owner, Fn fn) : QObject(owner), m_fn(std::move(fn)) { owner->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override { return m_fn(o, e); }

private:
    Fn m_fn;
};

// The character a key press types, or -1 for keys that type nothing
// (arrows, Tab, shortcuts such as paste).
int typedChar(QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace)
        return 8;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString t = k->text();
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
        return c >= 0 && !accept(c);
    });
}

} // namespace

void selectOnFocus(QLineEdit* box)
{
    new Filter(box, [box](QObject*, QEvent* e) {
        if (e->type() == QEvent::FocusIn)
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box]() { MODULE1::SelTexto(box); });
        return false;
    });
}

void numericFilter(QLineEdit* box) { keyFilter(box, [](int c) { return MODULE1::FiltraNumero(c) != 0; }); }

void digitsOnly(QLineEdit* box)
{
    keyFilter(box, [](int c) { return (c >= 48 && c <= 57) || c == 8; });
}

void dateCheck(QLineEdit* box, const QString& message, std::function<bool()> when)
{
    new Filter(box, [box, message, when](QObject*, QEvent* e) {
        if (e->type() != QEvent::FocusOut || !box->isEnabled() || !box->isVisible())
            return false;
        auto* fe = static_cast<QFocusEvent*>(e);
        // Losing focus to another window (a message box) is not leaving.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            return false;
        if (when && !when())
            return false;
        if (!isDate(box->text())) {
            QTimer::singleShot(0, box, [box, message]() {
                msgBox(message, MsgIcon::Exclamation);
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
    hint(control, [text]() { return text; }, [color]() { return color; });
}

void hint(QWidget* control, std::function<QString()> text, std::function<QColor()> color)
{
    control->setMouseTracking(true);
    new Filter(control, [text, color](QObject*, QEvent* e) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
            Shell::setHint(text(), color ? color() : QColor());
        return false;
    });
}

void hintBackground(QWidget* area, const QString& text)
{
    area->setMouseTracking(true);
    new Filter(area, [area, text](QObject* o, QEvent* e) {
        if (o == area && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
            Shell::setHint(text);
        return false;
    });
}

void onUserChange(QWidget* field, std::function<void()> changed)
{
    if (auto* le = qobject_cast<QLineEdit*>(field))
        QObject::connect(le, &QLineEdit::textEdited, field, [changed](const QString&) { changed(); });
    else if (auto* cb = qobject_cast<QComboBox*>(field))
        QObject::connect(cb, qOverload<int>(&QComboBox::activated), field, [changed](int) { changed(); });
    else if (auto* ab = qobject_cast<QAbstractButton*>(field))
        QObject::connect(ab, &QAbstractButton::clicked, field, [changed](bool) { changed(); });
    else if (auto* te = qobject_cast<QPlainTextEdit*>(field))
        new Filter(te, [changed](QObject*, QEvent* e) {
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
            return true;
        }
        return false;
    });
}

void NavButtons::setAll(bool on) const
{
    for (QAbstractButton* b : {first, previous, next, last})
        if (b)
            b->setEnabled(on);
}

bool navigate(RecordSet& rs, NavMove move, NavVariant variant, const NavButtons& b)
{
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
    return false;
}

} // namespace Inputs
} // namespace zorva
