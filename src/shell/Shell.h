#pragma once
// What every screen asks of the main window: opening other screens (brought
// forward when already open), modal openings whose caller waits for the
// outcome, the status-bar hint, and closing.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace zorva {

class MainWindow;

using ScreenFactory = QWidget* (*)();
// Called once per screen class from its own source file (ZORVA_REGISTER_SCREEN).
bool registerScreen(const char* name, ScreenFactory factory);

namespace Shell {

MainWindow* mainWindow();
bool screenExists(const QString& name);
// The open screen of that name, or null.
QWidget* find(const QString& name);
// Opens the named screen in the main window (or as a window of its own when
// there is none, as in tests); an open one is brought forward instead.
QWidget* open(const QString& name);
// Opens the named screen modal to `opener`: returns only when it has closed,
// so that the caller reads the outcome from the screen context.
void openModal(const QString& name, QWidget* opener);
// Closes a screen (its window in the main window).
void close(QWidget* screen);
// Closes the named screen if it is open and opens it afresh (lists re-query).
// A screen whose handler is waiting in openModal is rebuilt only once that
// handler has returned (a queued call), so the handler may go on using its
// members; until then the call returns the screen as it is.
QWidget* reopen(const QString& name);

// Status panel `msg`.
void setHint(const QString& text, const QColor& color = QColor());
QString hint();
QColor hintColor();
// Tests observe every hint written, in order (start-up writes several in one call).
void setHintObserver(std::function<void(const QString&, const QColor&)> observer);

// Tests script modal screens: the next modal opening calls the script with
// the new screen before waiting; a screen the script closes ends the wait.
void pushModalScript(std::function<void(QWidget*)> script);
void clearModalScripts();

// Hourglass pointer for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
};

} // namespace Shell
} // namespace zorva

#define ZORVA_REGISTER_SCREEN(Class)                                                                     \
    namespace {                                                                                         \
    [[maybe_unused]] const bool zorvaRegistered_##Class =                                              \
        ::zorva::registerScreen(#Class, []() -> QWidget* { return new Class; });                       \
    }
