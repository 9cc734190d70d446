/*
 * Implements the scripted seams and the per-test fixtures declared in the header. ScriptedMessages
 * and ScriptedFiles log each call before answering from their queues. SeamGuard copies the global
 * seams and contract paths, points them at its own members and temporary folder, and puts the
 * copies back when destroyed. TempDb builds either a SQLite file in its own temporary folder or a
 * uniquely named PostgreSQL database, and publishes it as ctx().gBase. Both guards write ctx(), so
 * a SeamGuard must be constructed before the TempDb; otherwise its reset drops gBase.
 */
#include "TestSupport.h"

#include "data/Password.h"
#include "data/Schema.h"
#include "shell/Shell.h"

#include <QCoreApplication>
#include <QWidget>

#include <QUuid>
#include <cstdio>
#include <cstdlib>

namespace zorva::test {

// The call is logged before the queue is read, so `shown` also holds messages whose answer came
// from the default. A queued answer always wins over the default for the button set.
MsgAnswer ScriptedMessages::show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    shown.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::OkCancel:
    case MsgButtons::Ok: return MsgAnswer::Ok;
    }
    // Only reached for a MsgButtons value outside the cases handled above.
    return MsgAnswer::Ok;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

QString ScriptedFiles::openFile(const QString& caption, const QString& initial, const QString& filter)
{
    // Each request is logged, including those answered with an empty text because the queue ran
    // dry.
    asked << caption + QLatin1Char('|') + initial + QLatin1Char('|') + filter;
    return answers.isEmpty() ? QString() : answers.dequeue();
}

// The current seams and contract paths are copied before the body overwrites them, so nested
// guards unwind in order.
SeamGuard::SeamGuard() : m_saved(seams()), m_savedContractPaths(contractPathOverrides())
{
    Seams& s = seams();
    s.messages = &messages;
    s.clock = &clock;
    s.files = &files;
    s.launcher = &launcher;
    // The settings file lives in the guard's temporary folder and is removed with it.
    s.settingsFile = settingsPath();
    // Contracts write their data file and filled copies here, never in the home folder.
    contractPathOverrides() = ContractPaths{dir.filePath(QStringLiteral("zecont.txt")),
                                            dir.filePath(QStringLiteral("contratos"))};
    // Clearing the context here also clears gBase, which is why TempDb has to come after this
    // guard.
    ctx() = ScreenContext{};
}

SeamGuard::~SeamGuard()
{
    // The whole Seams struct is assigned back, so a seam a test set meanwhile, such as printers,
    // is undone as well.
    seams() = m_saved;
    contractPathOverrides() = m_savedContractPaths;
    ctx() = ScreenContext{};
}

namespace {
// A test program run for PostgreSQL where no server was set up (a developer's
// machine without one) is skipped as a whole, with exit status 77, which
// CTest reports as skipped. Where the test command started a server, the
// program runs and a server it cannot reach fails it.
[[maybe_unused]] const bool kSkippedWithoutServer = [] {
    // Runs during static initialisation, before main and before any test. std::_Exit leaves
    // without running destructors or atexit handlers.
    if (qgetenv("ZORVA_TEST_ENGINE") == "pg" && qEnvironmentVariableIsEmpty("ZORVA_TEST_PG")
        && qEnvironmentVariableIntValue("ZORVA_TEST_PG_REQUIRED") != 1) {
        std::fputs("PostgreSQL não configurado (ZORVA_TEST_PG): teste pulado.\n", stderr);
        std::_Exit(77);
    }
    return false;
}();

bool pgMaintenance(const QString& base, const QString& statement)
{
    Database m;
    // The maintenance connection goes to the server's postgres database at the same base URL.
    m.open(base + QStringLiteral("/postgres")); // no tables of ours: stays open all the same
    return m.isOpen() && m.exec(Sql(statement));
}
} // namespace

TempDb::TempDb()
{
    QString err;
    if (qEnvironmentVariable("ZORVA_TEST_ENGINE") == QLatin1String("pg")) {
        const QString base = qEnvironmentVariable("ZORVA_TEST_PG");
        // Where the test command started a server, not reaching it is a failure.
        const bool required = qEnvironmentVariableIntValue("ZORVA_TEST_PG_REQUIRED") == 1;
        if (base.isEmpty()) {
            unavailable = !required;
            return;
        }
        // Id128 yields 32 hex digits with no braces or dashes, and the first 16 are kept, e.g.
        // "zorva_t_" followed by 16 hex digits. Each fixture therefore gets its own database.
        pgName = QStringLiteral("zorva_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // When the server is required, `unavailable` stays false and `ok` stays false, so the test
        // fails instead of being skipped.
        if (!pgMaintenance(base, QStringLiteral("CREATE DATABASE ") + pgName)) {
            qWarning("could not create the PostgreSQL test database");
            unavailable = !required;
            return;
        }
        path = base + QLatin1Char('/') + pgName;
        db.open(path);
        ok = db.isOpen() && Schema::create(db, &err);
        // gBase is set even when the schema failed; tests are expected to check `ok`.
        ctx().gBase = &db;
        return;
    }
    path = dir.filePath(QStringLiteral("DorvelNew.mdb"));
    ok = db.createSqlite(path).ok() && Schema::create(db, &err);
    if (!ok)
        qWarning("test database: %s", qPrintable(err + db.lastError()));
    ctx().gBase = &db;
}

TempDb::~TempDb()
{
    // gBase is cleared only if it still points here, so a context that was already reset or
    // re-pointed is left alone.
    if (ctx().gBase == &db)
        ctx().gBase = nullptr;
    if (!pgName.isEmpty()) {
        // The connection is closed first because PostgreSQL refuses to drop a database that still
        // has a session open. IF EXISTS covers the case where CREATE failed after pgName was set.
        db.close();
        pgMaintenance(qEnvironmentVariable("ZORVA_TEST_PG"), QStringLiteral("DROP DATABASE IF EXISTS ") + pgName);
    }
}

void TempDb::addUser(int code, const QString& name, const QString& password, int type, int privilege)
{
    // This hashes on every call, unlike the fixture users in the user tests, which share one hash.
    db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?)",
                {code, name, Password::hash(password), type, privilege}));
}

int TempDb::count(const QString& table, const Sql& where)
{
    Sql s(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    // The binds of `where` are used unchanged. For example, count("USUARIO", Sql("cd_Usuario =
    // 1")) runs "SELECT COUNT(*) FROM USUARIO WHERE cd_Usuario = 1".
    if (!where.isEmpty()) {
        s.text += QStringLiteral(" WHERE ") + where.text;
        s.binds = where.binds;
    }
    return db.scalar(s).toInt();
}

void flushEvents()
{
    // processEvents alone does not run deleteLater requests, so deferred deletions are sent
    // explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

ScreenCloser::~ScreenCloser()
{
    // Scripts are dropped before closing, so a leftover script cannot fire on the next test's
    // modal screen.
    Shell::clearModalScripts();
    for (const QString& n : m_names)
        if (QWidget* w = Shell::find(n))
            w->close();
    // Closed screens are actually deleted here, so Shell::find no longer sees them in the next
    // test.
    flushEvents();
}

EnvGuard::EnvGuard(const char* name, const QByteArray& value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    qputenv(name, value);
}

EnvGuard::~EnvGuard()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

} // namespace zorva::test
