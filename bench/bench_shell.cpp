// Measurements of the shell: start-up up to the login window, the login, the
// shared grid and a printed list.
#include "Bench.h"

#include "common/GridWidget.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/EditLock.h"
#include "data/Password.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"
#include "shell/frmSenha.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QWidget>

using namespace zorva;
using namespace zorva::bench;

namespace {

// PDFs written by the measurements are not opened.
class NoLauncher : public Launcher {
public:
    // Answers true without starting anything, so any measurement that would launch a program
    // carries on as if it had.
    bool startProgram(const QString&, const QStringList&) override { return true; }
    // Answers true for any path, so the printed PDF is written to disk but never shown.
    bool openDocument(const QString&) override { return true; }
};

// Start-up reads its settings from a scratch file pointing at the register,
// with a word-processor path that needs no question.
void pointSettingsAt(BenchContext& ctx)
{
    // The settings seam now names vrl.ini in this run's scratch directory, so the two settings
    // written below go there.
    seams().settingsFile = QDir(ctx.scratchDir).filePath(QStringLiteral("vrl.ini"));
    // Start-up reads the register's path from DataSection/Path; here it is the benchmark's
    // database.
    writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), ctx.databasePath);
    writeSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), QStringLiteral("/bin/true"));
}

} // namespace

// From nothing to the login window on screen: main window, settings, the
// database opened and checked, the login window shown.
ZORVA_BENCH("start-up to login window")
{
    // Settings are written in setup, outside the timed run.
    m.setup = [](BenchContext& ctx) { pointSettingsAt(ctx); };
    m.run = [](BenchContext& ctx) {
        auto* w = new MainWindow(false);
        w->show();
        // runStartUp must report that it reached the login window; a false result fails the check
        // with this text.
        ctx.check(w->runStartUp(), QStringLiteral("start-up did not reach the login window"));
        // Lets pending events run so that the login window is created and shown before it is
        // searched for.
        QCoreApplication::processEvents();
        // The login window is looked for among the main window's children; either a null result or
        // a hidden window fails the next check.
        auto* login = w->findChild<frmSenha*>();
        ctx.check(login && login->isVisible(), QStringLiteral("no login window"));
        // RSS in kB divided by 1024, with one decimal: 153600 kB is noted as "150.0 MB".
        ctx.note = QStringLiteral("process RSS at login %1 MB").arg(Memory::rssKb() / 1024.0, 0, 'f', 1);
        // The window is deleted and the database closed at the end of every run, so each run
        // starts again from a closed database.
        delete w;
        StartUp::closeDatabase();
    };
    // Opening the database alone.
    m.baseline = [](BenchContext& ctx) {
        // A local Database on the same path, closed when the lambda returns; this is the cost of
        // the open alone.
        Database db;
        ctx.check(db.open(ctx.databasePath).ok(), QStringLiteral("open failed"));
    };
    // Empties the settingsFile seam that setup filled.
    m.teardown = [](BenchContext&) { seams().settingsFile.clear(); };
}

ZORVA_BENCH("password hash check")
{
    // Three runs of the hash check.
    m.runs = 3;
    m.setup = [](BenchContext& ctx) {
        // The hash is made once in setup, so the timed run contains only the verify call.
        ctx.values[QStringLiteral("hash")] = Password::hash(QStringLiteral("ZORVA"));
    };
    m.run = [](BenchContext& ctx) {
        ctx.check(Password::verify(QStringLiteral("zorva"), ctx.values.value(QStringLiteral("hash")).toString()),
                  QStringLiteral("password refused"));
    };
}

// Everything the login does around the hash check: finding the user, the
// menus, the clean-up of the user's edit locks, the window closing.
ZORVA_BENCH("login to main window (without the hash check)")
{
    // A window on the stack, destroyed at the end of each run.
    m.run = [](BenchContext& ctx) {
        MainWindow w(false);
        // Looks up the user with code "0001" in the benchmark database; no user fails the check.
        ctx.check(Login::findUser(ctx.db, QStringLiteral("0001")).has_value(), QStringLiteral("no user 1"));
        w.setBusinessMenusEnabled(true);
        // Clears the edit locks of user number 1 in the benchmark database.
        EditLock::clearUser(ctx.db, 1);
        QCoreApplication::processEvents();
        // After the event loop has run, the menus enabled above must still read as enabled.
        ctx.check(w.businessMenusEnabled(), QStringLiteral("menus disabled"));
    };
}

ZORVA_BENCH("grid fill 100k rows")
{
    // The query runs once in setup, ordered by name, so the timed run covers only filling and
    // showing the grid.
    m.setup = [](BenchContext& ctx) {
        auto* rs = new RecordSet(ctx.db.query(Sql("SELECT cd_Cliente, nm_Cliente, de_LogRes, de_BairroRes, nu_FoneRes "
                                                  "FROM CLIENTE ORDER BY nm_Cliente")));
        ctx.check(rs->isValid(), rs->error());
        // The RecordSet is kept in ctx.values as a bare pointer; it stays alive across runs until
        // teardown deletes it.
        ctx.values[QStringLiteral("rs")] = QVariant::fromValue<void*>(rs);
    };
    m.run = [](BenchContext& ctx) {
        auto* rs = static_cast<RecordSet*>(ctx.values.value(QStringLiteral("rs")).value<void*>());
        GridWidget grid;
        // fillFromRecordSet returns how many rows it filled: one key column and four titled text
        // columns read from the record set.
        const int rows = grid.fillFromRecordSet(
            *rs, {GridColumn::key(QStringLiteral("cd_Cliente")),
                  GridColumn::text(QStringLiteral("Nome"), QStringLiteral("nm_Cliente"), 4000),
                  GridColumn::text(QStringLiteral("Endereço"), QStringLiteral("de_LogRes"), 4000),
                  GridColumn::text(QStringLiteral("Bairro"), QStringLiteral("de_BairroRes"), 2000),
                  GridColumn::text(QStringLiteral("Telefone"), QStringLiteral("nu_FoneRes"), 1500)});
        grid.resize(900, 600);
        grid.show();
        QCoreApplication::processEvents();
        // Passes when at least 100000 rows were filled, or every row of the record set when the
        // register holds fewer.
        ctx.check(rows >= 100000 || rows >= rs->recordCount(), QStringLiteral("rows missing"));
        ctx.note = QStringLiteral("%1 rows").arg(rows);
    };
    // Deletes the RecordSet made in setup.
    m.teardown = [](BenchContext& ctx) {
        delete static_cast<RecordSet*>(ctx.values.value(QStringLiteral("rs")).value<void*>());
    };
}

ZORVA_BENCH("print 10k-row list to PDF")
{
    m.runs = 3;
    m.setup = [](BenchContext& ctx) {
        // The 10000-row table is built in setup and owned through ctx.values until teardown.
        auto* src = new TableSource;
        RecordSet rs = ctx.db.query(Sql("SELECT A.cd_Imovel, A.dt_Vencimento, C.nm_Cliente, I.de_Logradouro "
                                        "FROM ALUGUEL A, LOCACAO L, CLIENTE C, IMOVEL I "
                                        "WHERE L.cd_Imovel = A.cd_Imovel AND L.sq_Locacao = A.sq_Locacao "
                                        "AND C.cd_Cliente = L.cd_Inquilino AND I.cd_Imovel = A.cd_Imovel LIMIT 10000"));
        ctx.check(rs.isValid(), rs.error());
        // A header row goes first, with an empty heading over the property code.
        src->append({QString(), QStringLiteral("Vencimento"), QStringLiteral("Inquilino"), QStringLiteral("Endereço")});
        // One row per record, each column read as text.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            src->append({rs.text("cd_Imovel"), rs.text("dt_Vencimento"), rs.text("nm_Cliente"), rs.text("de_Logradouro")});
        ctx.values[QStringLiteral("src")] = QVariant::fromValue<void*>(src);
        // Static, so the launcher pointer set in the seam stays valid after setup returns; from
        // then on PDFs are written but never opened.
        static NoLauncher quiet;
        seams().launcher = &quiet;
        // The pdf subdirectory is made once, before any run prints into it.
        QDir().mkpath(QDir(ctx.scratchDir).filePath(QStringLiteral("pdf")));
    };
    m.run = [](BenchContext& ctx) {
        auto* src = static_cast<TableSource*>(ctx.values.value(QStringLiteral("src")).value<void*>());
        QPrinterPagePrinter printer(QDir(ctx.scratchDir).filePath(QStringLiteral("pdf")));
        const int rows = printStandardList(printer, listParams(ListKind::RentsReceivable), *src);
        // The noted page count is rows divided by 34, rounded up: 10000 rows give (10000 + 33) /
        // 34 = 295 pages.
        ctx.note = QStringLiteral("%1 rows, %2 pages").arg(rows).arg((rows + 33) / 34);
    };
    // Deletes the TableSource made in setup.
    m.teardown = [](BenchContext& ctx) {
        delete static_cast<TableSource*>(ctx.values.value(QStringLiteral("src")).value<void*>());
    };
}
