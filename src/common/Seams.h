#pragma once
// The program's contacts with the outside world (today's date, message boxes,
// file dialogs, starting programs, printers, the settings store) each pass
// through one replaceable service, so that tests can script them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSettings;

namespace zorva {

class PagePrinter;

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) = 0;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    // `filter` uses the Qt form "Description (*.ext)".
    virtual QString openFile(const QString& caption, const QString& initialName, const QString& filter) = 0;
    // The system's save dialog: the path to write (the user has agreed to
    // replace an existing file), or an empty text when the user cancelled.
    virtual QString saveFile(const QString& caption, const QString& initialName, const QString& filter)
    {
        Q_UNUSED(caption);
        Q_UNUSED(initialName);
        Q_UNUSED(filter);
        return {};
    }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program with an argument list, never through a shell.
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
    // Opens a document with the desktop's default application.
    virtual bool openDocument(const QString& path) = 0;
};

class PrinterFactory {
public:
    virtual ~PrinterFactory() = default;
    virtual std::unique_ptr<PagePrinter> create() = 0;
};

struct Seams {
    Clock* clock = nullptr;
    MessageService* messages = nullptr;
    FileChooser* files = nullptr;
    Launcher* launcher = nullptr;
    PrinterFactory* printers = nullptr;
    // Settings scope: empty means the user's store under the application key
    // "vrl"; otherwise the path of an INI file (tests use a temporary one).
    QString settingsFile;
};

// The services in force. Defaults are headless: the system clock, messages
// written to standard error and answered with the first button, no file
// chosen, programs started with QProcess.
Seams& seams();

// Convenience calls through the services in force.
QDate today();
MsgAnswer msgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& title = QString());
// How many messages msgBox has shown in this run: a deferred check sees
// whether the user was told something in the meantime.
int messagesShown();
std::unique_ptr<QSettings> openSettings();
QString readSetting(const QString& section, const QString& key, const QString& def);
void writeSetting(const QString& section, const QString& key, const QString& value);

// The agency's fixed title: main and login captions, receipts, list footers.
inline const QString kTitulo = QStringLiteral("ZORVA - Sistema de Controle Imobiliário LTDA.");

} // namespace zorva
