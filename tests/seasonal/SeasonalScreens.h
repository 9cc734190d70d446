#pragma once
// The program started in-process for the seasonal screens: the main window,
// a real login through the login window, and the calendar opened from its
// menu entry, on the small seasonal register of SeasonalSeed.h.
#include "SeasonalSeed.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "seasonal/MonthGridWidget.h"
#include "seasonal/frmConsTemp.h"
#include "seasonal/frmLocTemp.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/frmSenha.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace seasonal_test {

using namespace zorva;

template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        qWarning("no control %s", name);
    return c;
}

inline void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
inline QString labelText(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }
inline QString boxText(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }

// Types into a box as a user does and leaves it with Tab.
inline void typeInto(QWidget* w, const char* name, const QString& text)
{
    QLineEdit* box = child<QLineEdit>(w, name);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

struct Program {
    test::SeamGuard seams;
    test::TempDb t;
    RecordingPrinterFactory printers;
    MainWindow main{false};
    test::ScreenCloser closer{{QStringLiteral("frmLocTemp"), QStringLiteral("frmConsTemp"), QStringLiteral("frmImovel")}};

    explicit Program(bool withData = true)
    {
        if (withData)
            QVERIFY(seed(t.db));
        t.addUser(2, QStringLiteral("Marcelo Tavares"), QStringLiteral("pw"), 1, 0);
        t.addUser(3, QStringLiteral("Priscila Damasceno"), QStringLiteral("pw"), 1, 1);
        zorva::seams().printers = &printers;
        main.resize(1280, 960);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    ~Program() { zorva::seams().printers = nullptr; }

    // The login window as start-up shows it, answered like a user.
    bool login(int user)
    {
        auto* dlg = new frmSenha(&main);
        QPointer<frmSenha> guard(dlg);
        dlg->showCentred();
        if (!QTest::qWaitForWindowActive(dlg)) {
            qWarning("login window not active");
            return false;
        }
        auto* code = dlg->findChild<QLineEdit*>(QStringLiteral("txtMatricula"));
        auto* password = dlg->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        auto* start = dlg->findChild<QPushButton*>(QStringLiteral("cmdAbrir"));
        if (!QTest::qWaitFor([code]() { return code->hasFocus(); })) {
            qWarning("code box without focus");
            return false;
        }
        QTest::keyClicks(code, QString::number(user));
        QTest::keyClick(code, Qt::Key_Tab);
        if (!QTest::qWaitFor([password]() { return password->hasFocus(); })) {
            qWarning("password box without focus: %s", qPrintable(seams.messages.texts().join(QLatin1Char('|'))));
            return false;
        }
        QTest::keyClicks(password, QStringLiteral("pw"));
        QTest::mouseClick(start, Qt::LeftButton);
        if (guard)
            delete guard.data();
        if (!main.businessMenusEnabled() || ctx().gCdUsuario != user) {
            qWarning("login refused: user %d, menus %d, %s", ctx().gCdUsuario, int(main.businessMenusEnabled()),
                     qPrintable(seams.messages.texts().join(QLatin1Char('|'))));
            return false;
        }
        // Back in the main window, as after a real login.
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main);
    }

    // What a login leaves behind, without the password check (whose hash
    // costs seconds): the user in the context and the menus enabled.
    bool loggedInAs(int user)
    {
        ScreenContext& c = ctx();
        c.gCdUsuario = user;
        c.gTpUsuario = 1;
        c.gCdPrivilegio = user == 3 ? 1 : 0;
        main.setBusinessMenusEnabled(true);
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main);
    }

    // "Imóveis p/ &Temporada" from the menu; `realLogin` goes through the
    // login window first.
    frmConsTemp* openCalendar(int user = 2, bool realLogin = false)
    {
        if (!(realLogin ? login(user) : loggedInAs(user)))
            return nullptr;
        QAction* a = main.action(QStringLiteral("mnuConsTemporada"));
        if (!a->isEnabled())
            qWarning("calendar entry disabled");
        a->trigger();
        test::flushEvents();
        return qobject_cast<frmConsTemp*>(Shell::find(QStringLiteral("frmConsTemp")));
    }

    frmLocTemp* entry() const { return qobject_cast<frmLocTemp*>(Shell::find(QStringLiteral("frmLocTemp"))); }
};

// Clicks a grid row (1 = first data row) on its address cell.
inline void clickRow(GridWidget* g, int row)
{
    const QRect r = g->visualRect(g->model()->index(row - 1, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// Clicks a day of one of the three shown months.
inline bool clickDay(frmConsTemp* w, const QDate& day)
{
    for (int i = 0; i < 3; ++i) {
        MonthGridWidget* m = w->month(i);
        const int cell = m->month().cellOf(day);
        if (cell < 0)
            continue;
        QTest::mouseClick(m, Qt::LeftButton, {}, m->cellRect(cell).center());
        test::flushEvents();
        return true;
    }
    return false;
}

inline CalendarMonths::DayMark markOn(frmConsTemp* w, const QDate& day)
{
    for (int i = 0; i < 3; ++i) {
        MonthGridWidget* m = w->month(i);
        const int cell = m->month().cellOf(day);
        if (cell >= 0)
            return m->cellMark(cell);
    }
    return CalendarMonths::DayMark::Free;
}

} // namespace seasonal_test
