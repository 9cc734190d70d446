#include "shell/Screen.h"

#include "common/Context.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace zorva {

Screen::Screen(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Inputs::trackHints();
}

bool Screen::mayWrite() { return ctx().podeAlterar(); }

void Screen::setWritingControls(const QList<QWidget*>& controls)
{
    m_writing = controls;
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
    if (!m_topLeft || m_placed)
        return;
    m_placed = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(0, 0);
}

} // namespace zorva
