#pragma once
// Scripted stand-ins for the program's seams, and a fresh database per test.
#include "common/Context.h"
#include "common/ContractWriter.h"
#include "common/Seams.h"
#include "data/Database.h"

#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zorva::test {

// Records every message and answers from a queue (default: the first button).
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        QString text, title;
        MsgIcon icon;
        MsgButtons buttons;
    };
    QList<Shown> shown;
    QQueue<MsgAnswer> answers;
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers.clear(); }
};

class FixedClock : public Clock {
public:
    QDate day = QDate(2026, 12, 12);
    QDate today() const override { return day; }
    QDateTime now() const override { return QDateTime(day, QTime(10, 0)); }
};

class ScriptedFiles : public FileChooser {
public:
    QQueue<QString> answers; // empty text = cancel
    QStringList asked;       // "caption|initial|filter"
    QString openFile(const QString& caption, const QString& initial, const QString& filter) override;
    // The save dialog answers from the same queue and is recorded in `asked` too.
    QString saveFile(const QString& caption, const QString& initial, const QString& filter) override
    {
        return openFile(caption, initial, filter);
    }
};

class RecordingLauncher : public Launcher {
public:
    QList<QPair<QString, QStringList>> started;
    QStringList opened;
    bool startProgram(const QString& program, const QStringList& args) override
    {
        started.append({program, args});
        return true;
    }
    bool openDocument(const QString& path) override
    {
        opened << path;
        return true;
    }
};

// Installs scripted seams for the lifetime of the object and restores the
// previous ones afterwards; resets the screen context.
class SeamGuard {
public:
    SeamGuard();
    ~SeamGuard();
    ScriptedMessages messages;
    FixedClock clock;
    ScriptedFiles files;
    RecordingLauncher launcher;
    QTemporaryDir dir;
    QString settingsPath() const { return dir.filePath(QStringLiteral("vrl.ini")); }

private:
    Seams m_saved;
    ContractPaths m_savedContractPaths;
};

// A new database with every table and the lookup rows, open as gBase.
// SQLite by default; a fresh PostgreSQL database when the test runs with
// ZORVA_TEST_ENGINE=pg and ZORVA_TEST_PG=postgresql://user@host (the server
// account must be allowed to create databases).
class TempDb {
public:
    TempDb();
    ~TempDb();
    Database db;
    QTemporaryDir dir;
    QString path;
    bool ok = false;
    bool unavailable = false; // PostgreSQL asked for but not configured
    QString pgName;
    // Adds a user with a hashed password (cheap to call in tests).
    void addUser(int code, const QString& name, const QString& password, int type, int privilege);
    int count(const QString& table, const Sql& where = Sql());
};

// Runs pending deletions and events.
void flushEvents();

// Drops modal scripts and closes the named screens when it goes out of scope,
// so that a failing test leaves nothing open for the next one.
class ScreenCloser {
public:
    explicit ScreenCloser(QStringList names) : m_names(std::move(names)) {}
    ~ScreenCloser();

private:
    QStringList m_names;
};

// Sets an environment variable for the lifetime of the object.
class EnvGuard {
public:
    EnvGuard(const char* name, const QByteArray& value);
    ~EnvGuard();

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace zorva::test
