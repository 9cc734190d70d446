#pragma once
// Pasting into the program's multi-line boxes. Qt's own paste into a text box
// (Ctrl+V, Shift+Insert, the middle button of X11) takes the first format of
// whatever the clipboard offers; on an X server whose clipboard has no owner
// (right after logging in, or once the program that copied has closed) that
// list is empty and the program dies with everything the clerk had typed.
// One filter on the whole application takes those pastes over: nothing
// happens when the clipboard holds no text, and plain text is inserted
// otherwise (formatting has no place in a remarks box anyway).
class QObject;
class QEvent;

namespace zorva::PasteGuard {

// Installs the filter once on the application; later calls do nothing.
void install();
// True once installed (tests).
bool installed();

} // namespace zorva::PasteGuard
