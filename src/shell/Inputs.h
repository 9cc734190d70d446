#pragma once
// Input conventions shared by every screen: each screen only declares which
// of its controls follows which convention.
#include "data/RecordSet.h"

#include <QColor>
#include <QString>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace zorva {

// The shared routines of the module MODULE1.
namespace MODULE1 {
// Selects the whole text, so that typing replaces it.
void SelTexto(QLineEdit* box);
// Digits, backspace, comma and minus pass; any other character code gives 0.
int FiltraNumero(int keyAscii);
} // namespace MODULE1

namespace Inputs {

// Hint colours of the status panel.
inline const QColor kHintNormal;                 // window-text colour
inline const QColor kHintDelete(192, 0, 0);      // delete buttons
inline const QColor kHintBlue(0, 0, 192);

// Whole text selected whenever the box gains focus.
void selectOnFocus(QLineEdit* box);
// Typed characters pass FiltraNumero (pasted text is not filtered).
void numericFilter(QLineEdit* box);
// Typed characters: digits and backspace only.
void digitsOnly(QLineEdit* box);
// On leaving: a text that is not a date shows `message` and the focus
// returns to the box. `when` (optional) says whether the check applies now.
void dateCheck(QLineEdit* box, const QString& message, std::function<bool()> when = {});
// On leaving: a non-empty amount is shown with the display pattern.
void formatOnLeave(QLineEdit* box, const QString& pattern);
// Pointer over a control writes a fixed hint into `msg`; `text` may be a
// function for buttons whose caption (and hint) changes.
void hint(QWidget* control, const QString& text, const QColor& color = QColor());
void hint(QWidget* control, std::function<QString()> text, std::function<QColor()> color = {});
// Pointer over a background (form, frame, grid) writes `text` (" " by default).
void hintBackground(QWidget* area, const QString& text = QStringLiteral(" "));
// The pointer over any widget writes the hint of the nearest of that widget
// and its parents that has one: its own control hint, a background area, or
// the screen's background hint. Installed once by the first hint or screen.
void trackHints();
// Writes the hint for the pointer over `widget` (as the tracker does).
void showHintFor(QWidget* widget);
// Calls `changed` whenever the user changes the field (typing, choosing,
// ticking); programmatic changes made while `loading` is true do not count.
void onUserChange(QWidget* field, std::function<void()> changed);
// Enter in the box acts as a click on the button.
void enterClicks(QLineEdit* box, QAbstractButton* button);
// The user turns to a control: a mouse press, a key, or the focus brought by
// Tab, a shortcut or the mouse (not the focus a window gives its first
// control when it opens). A list read only when it is needed reads then.
bool userTurnsTo(const QEvent* e);

// Record navigation buttons.
enum class NavVariant { Plain, WithStates };
enum class NavMove { First, Previous, Next, Last };
struct NavButtons {
    QAbstractButton* first = nullptr;
    QAbstractButton* previous = nullptr;
    QAbstractButton* next = nullptr;
    QAbstractButton* last = nullptr;
    void setAll(bool on) const;
};
// Moves the record set as the variant says and sets the buttons (WithStates).
// Returns true when the current record should be shown anew.
bool navigate(RecordSet& rs, NavMove move, NavVariant variant, const NavButtons& buttons);

} // namespace Inputs
} // namespace zorva
