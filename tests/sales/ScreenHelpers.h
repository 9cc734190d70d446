#pragma once
// Driving the sales screens inside the main window as a user does.
#include "SalesFixture.h"

#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace salesfx {

// A logged-in workstation: the main window with its business menus, a user
// of type director (3) and the given privilege.
struct Workstation {
    test::SeamGuard seams;
    test::TempDb t;
    std::unique_ptr<MainWindow> w;
    explicit Workstation(int privilege = 0, bool data = true)
    {
        if (data)
            QVERIFY(seed(t.db));
        ScreenContext& c = ctx();
        c.gCdUsuario = 22;
        c.gTpUsuario = 3;
        c.gCdPrivilegio = privilege;
        c.gCaminhoWord = QStringLiteral("/opt/office/soffice");
        w = std::make_unique<MainWindow>(false);
        w->setBusinessMenusEnabled(true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    ~Workstation()
    {
        Shell::clearModalScripts();
        for (const char* n : {"frmVendas", "frmInt_Compra", "frmConsInteressado", "frmConsImovel", "frmCliente"})
            if (QWidget* s = Shell::find(QString::fromLatin1(n)))
                s->close();
        test::flushEvents();
        w.reset();
        test::flushEvents();
    }
    QStringList messages() const { return seams.messages.texts(); }
};

template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        qWarning("no control %s", name);
    return c;
}

inline void click(QWidget* w, const char* name)
{
    auto* b = child<QPushButton>(w, name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void type(QWidget* w, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(w, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Letters beyond ASCII arrive as typed text, as a keyboard layout gives them.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(box, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline QString text(QWidget* w, const char* name)
{
    if (auto* l = qobject_cast<QLabel*>(child(w, name)))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(child(w, name)))
        return c->currentText();
    return child<QLineEdit>(w, name)->text();
}

// Chooses the entry that begins with `start` by typing it into the list.
inline void choose(QWidget* w, const char* name, const QString& start)
{
    auto* box = child<QComboBox>(w, name);
    box->setFocus();
    QTest::keyClicks(box, start);
    QVERIFY2(box->currentText().startsWith(start, Qt::CaseInsensitive), qPrintable(box->currentText()));
}

inline QString caption(QWidget* w, const char* name) { return child<QPushButton>(w, name)->text(); }

} // namespace salesfx
