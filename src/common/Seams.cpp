/*
 * Supplies the default headless services behind seams() and the helper calls that reach them.
 * seams() hands out one shared Seams object whose pointers start at the system clock, a message
 * printer writing to standard error, a file chooser that never picks, and a QProcess launcher.
 * today(), msgBox() and the settings helpers read those pointers anew on every call, so a test
 * that swaps one redirects every caller from then on.
 */
#include "common/Seams.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QUrl>
#include <cstdio>

namespace zorva {

namespace {

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class StderrMessages : public MessageService {
public:
    // Only the text is printed; title and icon are dropped. Questions with a Yes button are
    // answered Yes, and Ok and OkCancel get Ok, so a headless run goes ahead with every
    // confirmation.
    MsgAnswer show(const QString& text, const QString&, MsgIcon, MsgButtons buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        default: return MsgAnswer::Ok;
        }
    }
};

class NoFiles : public FileChooser {
public:
    // Every open dialog yields an empty path, which callers read as a cancel; saveFile keeps the
    // base version, which is empty too.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
};

class ProcessLauncher : public Launcher {
public:
    bool startProgram(const QString& program, const QStringList& args) override
    {
        return QProcess::startDetached(program, args);
    }
    bool openDocument(const QString& path) override
    {
#if defined(Q_OS_WIN)
        return QProcess::startDetached(QStringLiteral("explorer"), {path});
#elif defined(Q_OS_MACOS)
        return QProcess::startDetached(QStringLiteral("open"), {path});
#else
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
#endif
    }
};

} // namespace

// The defaults are function-local statics built on the first call and kept for the program's life.
// Tests replace pointers in the returned object; printers starts null, and the empty settingsFile
// selects the user's store.
Seams& seams()
{
    static SystemClock clock;
    static StderrMessages messages;
    static NoFiles files;
    static ProcessLauncher launcher;
    static Seams s{&clock, &messages, &files, &launcher, nullptr, {}};
    return s;
}

QDate today() { return seams().clock->today(); }

namespace {
int g_messagesShown = 0;
}

int messagesShown() { return g_messagesShown; }

MsgAnswer msgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    // Counted before the service is asked, so a message counts even when the service returns at
    // once, as the stderr default does.
    ++g_messagesShown;
    return seams().messages->show(text, title.isEmpty() ? kTitulo : title, icon, buttons);
}

// Each call builds a fresh QSettings on the scope in force at that moment, so a test that sets
// settingsFile takes effect on the next read or write.
std::unique_ptr<QSettings> openSettings()
{
    const QString& file = seams().settingsFile;
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("vrl"), QStringLiteral("vrl"));
}

QString readSetting(const QString& section, const QString& key, const QString& def)
{
    auto s = openSettings();
    // section and key are joined with a slash, which QSettings treats as a group: section "Banco",
    // key "Caminho" becomes "Banco/Caminho".
    return s->value(section + QLatin1Char('/') + key, def).toString();
}

void writeSetting(const QString& section, const QString& key, const QString& value)
{
    auto s = openSettings();
    s->setValue(section + QLatin1Char('/') + key, value);
    // Flushed at once, so the value is on disk before this object is destroyed.
    s->sync();
}

} // namespace zorva
