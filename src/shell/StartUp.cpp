/*
 * Opens the program's database at start-up and carries the start-up through to the login window.
 * sequence() reads the stored path and tries one open, then follows the road chosen for the error:
 * go on, repair the file, ask the user for the file, or stop. After a repair or a chosen file it
 * reads the path again and tries exactly once more. afterOpen() brings the tables forward,
 * publishes the database as ctx().gBase, makes sure a word-processor path is stored, and shows
 * frmSenha. The Database is owned by g_db here, and closeDatabase() clears gBase before freeing it
 * so the context is not left pointing at a freed object.
 */
#include "shell/StartUp.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/frmSenha.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace zorva::StartUp {

namespace {

// Sole owner of the open database; ctx().gBase and database() only borrow it.
std::unique_ptr<Database> g_db;
// Together with the flag below, a test override of wordPrefill(); the flag lets an empty but
// non-null string count as an override.
QString g_prefillOverride;
bool g_prefillOverridden = false;

enum class Road { Opened, Repair, Locate, Other };

// Any error number not listed here takes Road::Other, which stops the start-up with the error
// shown.
Road roadFor(int error)
{
    switch (error) {
    case DbError::None: return Road::Opened;
    case DbError::Damaged: return Road::Repair;
    case DbError::NotFound:
    case DbError::Io:
    case DbError::BadPath: return Road::Locate;
    default: return Road::Other;
    }
}

bool isDatabaseFileName(const QString& path)
{
    // The chosen file must be called DorvelNew.mdb (in any case), in a folder.
    const QString up = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).toUpper();
    // Backslashes are turned into slashes first, so "c:\dados\dorvelnew.mdb" and
    // "/srv/DorvelNew.mdb" both pass. A bare "DorvelNew.mdb" fails because the leading slash is
    // required, and so does the empty string a cancelled dialog returns.
    return !path.isEmpty() && up.endsWith(QLatin1String("/DORVELNEW.MDB"));
}

void stopWith(int error)
{
    // The error number is appended to the message, e.g. error 3 shows "Problema na abertura do
    // banco de dados - 3"; events are then processed before the hint is reset.
    msgBox(kMsgProblema + QString::number(error), MsgIcon::Critical);
    QCoreApplication::processEvents();
    Shell::setHint(QStringLiteral(" "));
}

// Steps 3 to 6 once the database is open.
Outcome afterOpen(bool showLogin)
{
    ScreenContext& c = ctx();
    // A database made by an earlier version gets this version's tables first.
    QString why;
    // If the migration fails, the database is closed, so database() and gBase are both null after
    // a Stopped outcome.
    if (!Migrations::bringForward(*g_db, &why)) {
        Shell::setHint(QStringLiteral(" "));
        msgBox(why, MsgIcon::Critical);
        closeDatabase();
        return Outcome::Stopped;
    }
    // gBase is only published after the migration, so other code never sees a database with old
    // tables.
    c.gBase = g_db.get();
    Shell::setHint(QStringLiteral(" "));
    c.gCaminhoWord = readSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), QStringLiteral("0"));
    // The default "0" passes neither platform's test (no "C:\" prefix, no leading '/'), so with no
    // stored path the user is always asked.
    if (!wordPathAccepted(c.gCaminhoWord)) {
#ifdef Q_OS_WIN
        const QString filter = QStringLiteral("Arquivos de programas (*.exe)");
#else
        const QString filter = QStringLiteral("Arquivos de programas (*)");
#endif
        const QString prefill = wordPrefill();
        QString chosen = seams().files->openFile(QStringLiteral("Localize o processador de texto"), prefill, filter);
        // A cancelled dialog stores the prefill anyway; on Windows, "winword.exe" has no "C:\"
        // prefix, so the question comes back at the next start.
        if (chosen.isEmpty())
            chosen = prefill;
        writeSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), chosen);
        c.gCaminhoWord = chosen;
    }
    if (showLogin) {
        // The dialog deletes itself on close (WA_DeleteOnClose), so nothing keeps this pointer.
        auto* login = new frmSenha(Shell::mainWindow());
        login->showCentred();
    }
    // LoginShown is returned even when showLogin is false and no window was made.
    return Outcome::LoginShown;
}

} // namespace

Database* database() { return g_db.get(); }

void closeDatabase()
{
    // gBase is cleared only while it still points at this database.
    if (ctx().gBase == g_db.get())
        ctx().gBase = nullptr;
    g_db.reset();
}

bool wordPathAccepted(const QString& path)
{
#ifdef Q_OS_WIN
    // Only the drive prefix is checked, not whether the file exists.
    return path.left(3).toUpper() == QLatin1String("C:\\");
#else
    const QFileInfo fi(path);
    return path.startsWith(QLatin1Char('/')) && fi.isFile() && fi.isExecutable();
#endif
}

QString wordPrefill()
{
    if (g_prefillOverridden)
        return g_prefillOverride;
#ifndef Q_OS_WIN
    // The first of these names found on the PATH wins.
    for (const char* name : {"libreoffice", "soffice", "lowriter"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty())
            return p;
    }
#endif
    return QStringLiteral("winword.exe");
}

void setWordPrefillForTests(const QString& name)
{
    g_prefillOverride = name;
    // Passing a null QString removes the override; QString("") sets an empty one.
    g_prefillOverridden = !name.isNull();
}

Outcome sequence(bool showLogin)
{
    ScreenContext& c = ctx();
    Shell::setHint(QStringLiteral(" Iniciando banco de dados"));
    std::unique_ptr<Shell::WaitCursor> wait = std::make_unique<Shell::WaitCursor>();
    // Any database from an earlier run of sequence() is closed first, so the sequence can be
    // started again.
    closeDatabase();
    g_db = std::make_unique<Database>();

    c.gCaminhoBase = readSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), QStringLiteral("0"));
    OpenResult r = g_db->open(c.gCaminhoBase);
    switch (roadFor(r.errorNumber)) {
    case Road::Opened:
        wait.reset();
        return afterOpen(showLogin);
    case Road::Repair:
        Shell::setHint(QStringLiteral(" Aguarde reparando banco de dados!"));
        g_db->close();
        // After the repair there is no break-out: control reaches the second open with the same
        // stored path.
        Database::repairSqlite(c.gCaminhoBase);
        break;
    case Road::Locate: {
        wait.reset();
        msgBox(kMsgNaoEncontrada, MsgIcon::None);
        const QString chosen = seams().files->openFile(
            QStringLiteral("Localize o arquivo DorvelNew.mdb"), QStringLiteral("DorvelNew.mdb"), QStringLiteral("Banco de dados (*.mdb *.MDB)"));
        if (!isDatabaseFileName(chosen)) {
            closeDatabase();
            return Outcome::EndProgram;
        }
        writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), chosen);
        wait = std::make_unique<Shell::WaitCursor>();
        break;
    }
    case Road::Other:
        wait.reset();
        closeDatabase();
        stopWith(r.errorNumber);
        return Outcome::Stopped;
    }

    // Second attempt: the path is read again from the settings.
    c.gCaminhoBase = readSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), QStringLiteral("0"));
    r = g_db->open(c.gCaminhoBase);
    wait.reset();
    // There is no third attempt; any error now stops the start-up.
    if (!r.ok()) {
        closeDatabase();
        stopWith(r.errorNumber);
        return Outcome::Stopped;
    }
    return afterOpen(showLogin);
}

bool run(MainWindow& w)
{
    Q_UNUSED(w);
    const Outcome o = sequence(true);
    // EndProgram asks the event loop to quit with code 0; the caller still receives false.
    if (o == Outcome::EndProgram)
        QCoreApplication::exit(0);
    return o == Outcome::LoginShown;
}

} // namespace zorva::StartUp
