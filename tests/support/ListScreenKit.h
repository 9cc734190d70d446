#pragma once
// What the tests of the list screens share: reading a grid column, a
// recording printer, stand-in screens that note the context they were opened
// with, a click with the mouse, and closing a modal screen from inside its
// wait.
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QHash>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace zorva::test {

// The texts of a grid column, from the first row under the titles down to
// the first row without a code.
inline QStringList gridColumn(GridWidget* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, col);
    return out;
}

inline QStringList nonEmpty(const QStringList& s)
{
    QStringList out;
    for (const QString& t : s)
        if (!t.isEmpty())
            out << t;
    return out;
}

// Printing goes to a recording printer while the guard lives.
struct PrinterGuard {
    RecordingPrinterFactory factory;
    PrinterGuard() { seams().printers = &factory; }
    ~PrinterGuard() { seams().printers = nullptr; }
};

// What a stand-in screen saw of the context when it opened.
struct Opened {
    int count = 0;
    ScreenContext context;
};
inline QHash<QString, Opened>& openedScreens()
{
    static QHash<QString, Opened> h;
    return h;
}

class StandIn : public Screen {
public:
    explicit StandIn(const QString& name)
    {
        setObjectName(name);
        Opened& o = openedScreens()[name];
        ++o.count;
        o.context = ctx();
    }
};

inline void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The next modal screen is closed from inside the wait, after `before` ran
// with it: the way a user closes a screen while the list's handler waits.
inline void closeNextModalFromWithin(std::function<void(QWidget*)> before)
{
    Shell::pushModalScript([before](QWidget* child) {
        QTimer::singleShot(0, child, [child, before]() {
            if (before)
                before(child);
            Shell::close(child);
        });
    });
}

} // namespace zorva::test
