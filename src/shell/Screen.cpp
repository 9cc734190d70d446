/*
 * Shared behaviour of child screens. Each screen deletes itself when closed, turns on pointer-hint
 * tracking and the paste guard, and hides writing controls from users who may not write. On its
 * first show it places its MDI sub-window.
 */
#include "shell/Screen.h"

#include "common/Context.h"
#include "shell/Inputs.h"
#include "shell/PasteGuard.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace zorva {

Screen::Screen(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Inputs::trackHints();
    PasteGuard::install();
}

bool Screen::mayWrite() { return ctx().podeAlterar(); }

void Screen::setWritingControls(const QList<QWidget*>& controls)
{
    m_writing = controls;
    // The list is kept even when writing is allowed. Otherwise each control is hidden and
    // disabled, so neither a click nor a shortcut can reach it.
    if (mayWrite())
        return;
    for (QWidget* w : m_writing)
        if (w) {
            w->setVisible(false);
            w->setEnabled(false);
        }
}

void Screen::closeScreen() { Shell::close(this); }

void Screen::closeEvent(QCloseEvent* e)
{
    Shell::setHint(QStringLiteral(" "));
    QWidget::closeEvent(e);
}

void Screen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Placement runs only on the first show and only when asked for, so restoring a minimised
    // screen keeps its position.
    if (m_placed || (!m_topLeft && !m_fixedBorder))
        return;
    m_placed = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub)
        return;
    if (!m_fixedBorder) {
        sub->move(0, 0);
        return;
    }
    // Changing a window's flags hides it: done once the showing is over.
    QTimer::singleShot(0, this, [this]() {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub)
            return;
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowCloseButtonHint);
        if (m_topLeft)
            sub->move(0, 0);
        // Fixes the size to the sub-window's size hint after the flag change, so the border cannot
        // be dragged.
        sub->setFixedSize(sub->sizeHint());
        sub->show();
    });
}

} // namespace zorva
