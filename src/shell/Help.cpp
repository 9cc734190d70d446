/*
 * Shows the HTML help file in a single top-level text browser, created on first need and held in a
 * guarded pointer until it closes and deletes itself. contents and topic point the viewer at the
 * file that locate finds, and topic adds a "ctx<number>" fragment. popup only scrolls the viewer
 * and shows a tooltip near the owner window that setup registered. quit closes the viewer.
 */
#include "shell/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace zorva::Help {

namespace {
QPointer<QWidget> g_owner;
QPointer<QTextBrowser> g_viewer;

QString fileName() { return QStringLiteral("Varelo.html"); }

// The program's folder is tried first. The source-tree copy is tried only in builds that define
// ZORVA_SOURCE_DIR. When neither file exists, the program-folder path is still returned.
QString locate()
{
    const QString inProgram = helpFilePath(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(inProgram))
        return inProgram;
#ifdef ZORVA_SOURCE_DIR
    const QString inSource = helpFilePath(QStringLiteral(ZORVA_SOURCE_DIR "/resources/help"));
    if (QFileInfo::exists(inSource))
        return inSource;
#endif
    return inProgram;
}

// Builds the viewer only when none is alive, so repeated calls reuse one window. WA_DeleteOnClose
// makes closing it destroy the window and null g_viewer, and the next call then builds a fresh
// one.
QTextBrowser* ensureViewer()
{
    if (!g_viewer) {
        g_viewer = new QTextBrowser(nullptr);
        g_viewer->setObjectName(QStringLiteral("helpViewer"));
        g_viewer->setAttribute(Qt::WA_DeleteOnClose);
        g_viewer->setWindowTitle(QStringLiteral("Ajuda - ZORVA"));
        g_viewer->setOpenExternalLinks(false);
        g_viewer->resize(760, 600);
        g_viewer->setSource(QUrl::fromLocalFile(locate()));
    }
    return g_viewer;
}
} // namespace

QString helpFilePath(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName();
    return folder + QLatin1Char('/') + fileName();
}

void setup(QWidget* owner) { g_owner = owner; }

void contents()
{
    QTextBrowser* v = ensureViewer();
    v->setSource(QUrl::fromLocalFile(locate()));
    v->show();
    v->raise();
    v->activateWindow();
}

void topic(int contextNumber)
{
    QTextBrowser* v = ensureViewer();
    QUrl url = QUrl::fromLocalFile(locate());
    // Example: topic(12) opens the file at anchor "ctx12".
    url.setFragment(QStringLiteral("ctx%1").arg(contextNumber));
    v->setSource(url);
    v->show();
    v->raise();
}

void popup(int contextNumber)
{
    QTextBrowser* v = ensureViewer();
    v->scrollToAnchor(QStringLiteral("ctx%1").arg(contextNumber));
    // With an owner, the tooltip appears 40,40 inside the owner window. Without one, it appears at
    // screen position 40,40.
    QToolTip::showText(g_owner ? g_owner->mapToGlobal(QPoint(40, 40)) : QPoint(40, 40),
                       QStringLiteral("Ajuda: tópico %1").arg(contextNumber), g_owner);
}

void quit()
{
    if (g_viewer)
        g_viewer->close();
}

QWidget* viewer() { return g_viewer; }

} // namespace zorva::Help
