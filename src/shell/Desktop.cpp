/*
 * Sets how the program presents itself on the desktop. installQtTranslations makes Brazilian
 * Portuguese the default locale and installs Qt's qtbase translator once per application. appIcon
 * hands out one icon loaded from the resources, and applyIdentity registers the names and that
 * icon with the application.
 */
#include "shell/Desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace zorva::Desktop {

bool installQtTranslations()
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    // QPointer clears itself if the translator is deleted. A later call then returns true without
    // loading again, and a call made before the application object exists returns false. The
    // default locale is set on every call, even then.
    static QPointer<QTranslator> installed;
    if (installed || !qApp)
        return bool(installed);
    auto* t = new QTranslator(qApp);
    // qtbase holds the texts of the widgets, dialogs and print support.
    if (!t->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

QIcon appIcon()
{
    static const QIcon icon(QStringLiteral(":/zorva.svg"));
    return icon;
}

void applyIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZORVA"));
    QCoreApplication::setApplicationName(QStringLiteral("zorva"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorva"));
    QApplication::setWindowIcon(appIcon());
}

} // namespace zorva::Desktop
