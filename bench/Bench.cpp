/*
 * Runs the benchmark program: it parses the options, generates or reuses a register, optionally
 * fills a PostgreSQL database from it, opens and migrates it, then runs each chosen measurement
 * and prints one line for each. Measurements are added to a static registry while other files are
 * statically initialised, and are turned into Measurement values only when benchMain starts.
 * measure() times setup, run and baseline through timed(), keeps the medians and tracks memory
 * from /proc/self. Generation runs this same executable in a child process with --generate, and
 * the parent reads the child's stdout lines back. Databases cloned by copyOfRegister are
 * remembered in a static list and dropped at the end of benchMain.
 */
#include "Bench.h"

#include "common/GridWidget.h"
#include "common/HeapReuse.h"
#include "common/Seams.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "data/DatabaseCopy.h"
#include "data/Migrations.h"
#include "data/PgAddress.h"
#include "generator/RegisterGenerator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace zorva::bench {

namespace {

// A registered measurement is held in one of two forms: a define function, called later on a fresh
// Measurement, or a ready Measurement that is copied as it is.
struct Entry {
    QString name;
    void (*define)(Measurement&) = nullptr;
    Measurement ready; // used when define is null
};

// The registry is a function-local static so that registrations made from other files' static
// initialisers find it constructed, whatever the order in which translation units are initialised.
std::vector<Entry>& registry()
{
    static std::vector<Entry> all;
    return all;
}

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Returns the first number on the /proc/self/status line that starts with key, or 0 when the file
// cannot be read or the key is absent. For example, "VmRSS:   1234 kB" gives rest "1234 kB" and
// returns 1234.
qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) {
            const QByteArray rest = line.mid(k.size()).trimmed(); // "1234 kB"
            return rest.left(rest.indexOf(' ')).toLongLong();
        }
    return 0;
}

double mb(qint64 kb) { return double(kb) / 1024.0; }

// Takes the vector by value, so sorting it leaves the caller's copy alone. {3,1,2} gives 2,
// {4,1,3,2} gives (2+3)/2 = 2.5, and an empty vector gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Options {
    int scale = 100;
    int runs = 5;
    QString keep;
    QString only;
    QString generate;
    QString database; // a postgresql:// address
    bool list = false;
    bool help = false;
};

// Walks argv once. An option that takes a value consumes the next argument through ++i inside the
// lambdas. The first bad argument stops parsing and fills *problem. A repeated option overrides
// the earlier one.
bool parse(int argc, char** argv, Options* o, QString* problem)
{
    auto number = [&](int& i, int* target, const char* what) {
        if (i + 1 >= argc) {
            *problem = QStringLiteral("%1 needs a value").arg(QLatin1String(what));
            return false;
        }
        bool ok = false;
        // toInt rejects text that is not a number, and v < 1 rejects zero and negatives, so
        // "--runs 0" fails.
        const int v = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
        if (!ok || v < 1) {
            *problem = QStringLiteral("%1 must be a whole number of 1 or more").arg(QLatin1String(what));
            return false;
        }
        *target = v;
        return true;
    };
    auto text = [&](int& i, QString* target, const char* what) {
        if (i + 1 >= argc) {
            *problem = QStringLiteral("%1 needs a value").arg(QLatin1String(what));
            return false;
        }
        *target = QString::fromLocal8Bit(argv[++i]);
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        bool ok = true;
        if (!std::strcmp(a, "--scale"))
            ok = number(i, &o->scale, "--scale");
        else if (!std::strcmp(a, "--runs"))
            ok = number(i, &o->runs, "--runs");
        else if (!std::strcmp(a, "--keep"))
            ok = text(i, &o->keep, "--keep");
        else if (!std::strcmp(a, "--only"))
            ok = text(i, &o->only, "--only");
        else if (!std::strcmp(a, "--generate"))
            ok = text(i, &o->generate, "--generate");
        else if (!std::strcmp(a, "--database"))
            ok = text(i, &o->database, "--database");
        else if (!std::strcmp(a, "--list"))
            o->list = true;
        else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h"))
            o->help = true;
        else {
            *problem = QStringLiteral("unknown argument: %1").arg(QString::fromLocal8Bit(a));
            ok = false;
        }
        if (!ok)
            return false;
    }
    // The address is checked only after every argument has been read, so the order of --database
    // among the options does not matter.
    if (!o->database.isEmpty() && !PgAddress::isAddress(o->database)) {
        *problem = QStringLiteral("--database takes a postgresql:// address");
        return false;
    }
    return true;
}

const char* kUsage =
    "usage: zorva_bench [--scale N] [--runs R] [--keep PATH] [--only NAME] [--list] [--database ADDRESS]\n"
    "       zorva_bench --generate PATH [--scale N]\n"
    "  --scale N      register size (100: 100,000 clients, 1,000,000 instalments); default 100\n"
    "  --runs R       runs of each measurement, the median is printed; default 5\n"
    "  --keep PATH    reuse the register at PATH, or generate it there and keep it\n"
    "  --only NAME    run only the measurements whose name contains NAME\n"
    "  --list         list the measurements\n"
    "  --database     run on this PostgreSQL database (postgresql://user@host/db): an empty one\n"
    "                 gets the generated register by the program's copy, one with the register is reused\n"
    "  --generate     only write a register to PATH (a new file) and exit\n";

// Command mode: write a register and say what it holds.
int generateCommand(const Options& o)
{
    // Child-process mode. The "rows TABLE COUNT", "elapsed_ms" and "peak_rss_kb" lines printed
    // here are the format generateInChild splits into words and reads.
    GeneratorOptions g;
    g.scale = o.scale;
    GeneratorResult r;
    QString error;
    if (!generateRegister(QFileInfo(o.generate).absoluteFilePath(), g, &error, &r)) {
        err() << error << Qt::endl;
        return 1;
    }
    for (auto it = r.rows.cbegin(); it != r.rows.cend(); ++it)
        out() << "rows " << it.key() << ' ' << it.value() << '\n';
    out() << "elapsed_ms " << r.elapsedMs << '\n';
    out() << "peak_rss_kb " << Memory::peakKb() << Qt::endl;
    return 0;
}

// Negative time fields mean "no figure" and print as "-". A growthKb of -1 leaves out the memory
// part, which is the case for the generation and copy lines. A non-empty failure replaces the
// whole line.
struct Line {
    QString name;
    double ms = -1;
    double baselineMs = -1;
    double lastMs = -1;
    bool screen = false;
    double maxRatio = 0;
    qint64 growthKb = -1;
    qint64 keptKb = 0;
    QString note;
    QString failure;
};

void print(const Line& l)
{
    QString s = l.name.leftJustified(40);
    if (!l.failure.isEmpty()) {
        out() << s << " FAILED: " << l.failure << Qt::endl;
        return;
    }
    auto figure = [](double ms) {
        // A missing figure is padded to the same width as "%9.1f ms", so the columns stay aligned.
        return ms < 0 ? QStringLiteral("%1   ").arg(QStringLiteral("-"), 9) : QStringLiteral("%1 ms").arg(ms, 9, 'f', 1);
    };
    s += QStringLiteral(" first %1  last %2  statements %3").arg(figure(l.ms), figure(l.lastMs), figure(l.baselineMs));
    // For example, ms 30 and baselineMs 20 give 1.50. Without a baseline the ratio is -1 and
    // prints as "-".
    const double ratio = l.baselineMs > 0 ? l.ms / l.baselineMs : -1;
    s += ratio < 0 ? QStringLiteral("  ratio    -") : QStringLiteral("  ratio %1").arg(ratio, 4, 'f', 2);
    QStringList target;
    bool ok = true;
    // Both screen targets must hold. For example, first 80 ms and last 350 ms prints OVER, and a
    // run with no last row is judged on its first figure alone.
    if (l.screen) {
        const bool firstOk = l.ms <= kFirstScreenMs;
        const bool lastOk = l.lastMs < 0 || l.lastMs <= kLastRowMs;
        ok = firstOk && lastOk;
        target << (l.lastMs < 0 ? QStringLiteral("%1 ms").arg(kFirstScreenMs, 0, 'f', 0)
                                : QStringLiteral("%1/%2 ms").arg(kFirstScreenMs, 0, 'f', 0).arg(kLastRowMs, 0, 'f', 0));
    }
    // The ratio target is applied only when a baseline produced a ratio.
    if (l.maxRatio > 0 && ratio >= 0) {
        ok = ok && ratio <= l.maxRatio;
        target << QStringLiteral("ratio <= %1").arg(l.maxRatio, 0, 'f', 2);
    }
    if (!target.isEmpty())
        s += QStringLiteral("  target %1: %2").arg(target.join(QStringLiteral(", ")), ok ? QStringLiteral("ok") : QStringLiteral("OVER"));
    // keptKb can be negative when memory was given back. It then gets no "+" and prints with its
    // own minus sign, e.g. -2048 kB shows as "kept -2.0 MB".
    if (l.growthKb >= 0)
        s += QStringLiteral("   rss +%1 MB (kept %2%3 MB)")
                 .arg(mb(l.growthKb), 0, 'f', 1)
                 .arg(l.keptKb >= 0 ? QStringLiteral("+") : QString())
                 .arg(mb(l.keptKb), 0, 'f', 1);
    if (!l.note.isEmpty())
        s += QStringLiteral("   ") + l.note;
    out() << s << Qt::endl;
}

// resetPeak restarts VmHWM, so the process-wide peak would be lost. notePeak records it just
// before each reset and again just after the measured call.
qint64 g_peakSeenKb = 0; // highest VmHWM seen before any reset

void notePeak() { g_peakSeenKb = std::max(g_peakSeenKb, Memory::peakKb()); }

// One timed call with the memory it takes; returns milliseconds.
double timed(const std::function<void(BenchContext&)>& f, BenchContext& ctx, qint64* growthKb)
{
    // The peak so far is recorded before resetPeak wipes it.
    notePeak();
    const qint64 before = Memory::rssKb();
    const bool peakReset = Memory::resetPeak();
    QElapsedTimer t;
    t.start();
    f(ctx);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const qint64 after = Memory::rssKb();
    // Without a reset, VmHWM would still hold an earlier, higher peak of the process, so the RSS
    // after the call stands in for the peak. For example, before 100 MB, peak 180 MB and after 120
    // MB give a growth of 80 MB.
    const qint64 peak = peakReset ? Memory::peakKb() : after;
    if (growthKb)
        *growthKb = std::max<qint64>(0, std::max(peak, after) - before);
    notePeak();
    return ms;
}

// One BenchContext is shared by all measurements and is reset here. Setup runs once, untimed, then
// ctx.runs timed runs, then teardown. A BenchFailure or std::exception thrown from any of these
// ends the measurement, and its text becomes the line's failure.
Line measure(const Measurement& m, BenchContext& ctx, int defaultRuns)
{
    Line line;
    line.name = m.name;
    line.maxRatio = m.maxRatio;
    line.screen = m.screen;
    // values and note are cleared so that nothing left by the previous measurement reaches this
    // one.
    ctx.values.clear();
    ctx.note.clear();
    ctx.runs = m.runs > 0 ? m.runs : defaultRuns;
    ctx.runIndex = 0;
    try {
        if (m.setup)
            m.setup(ctx);
        std::vector<double> runs, baselines, lasts;
        qint64 maxGrowth = 0;
        const qint64 start = Memory::rssKb();
        for (int i = 0; i < ctx.runs; ++i) {
            ctx.runIndex = i;
            // Alternate the order so that neither side always runs second.
            const bool baselineFirst = i % 2 == 0;
            if (m.baseline && baselineFirst)
                baselines.push_back(timed(m.baseline, ctx, nullptr));
            qint64 growth = 0;
            // Both are reset for each run: scrollToLastRow sets lastRowMs and closeScreen adds to
            // closingMs during m.run.
            ctx.lastRowMs = -1;
            ctx.closingMs = 0;
            // For example, a 250 ms run with 30 ms of closing and a 120 ms lastRowMs gives whole
            // 220, first screenful 100 and last row 220.
            const double whole = std::max(0.0, timed(m.run, ctx, &growth) - ctx.closingMs);
            if (ctx.lastRowMs >= 0) {
                // The run went on to the last row: its first screenful came
                // that much earlier.
                runs.push_back(std::max(0.0, whole - ctx.lastRowMs));
                lasts.push_back(whole);
            } else {
                runs.push_back(whole);
            }
            maxGrowth = std::max(maxGrowth, growth);
            if (m.baseline && !baselineFirst)
                baselines.push_back(timed(m.baseline, ctx, nullptr));
        }
        // The memory still held after all runs, compared with the RSS taken after setup and before
        // the first run.
        line.keptKb = Memory::rssKb() - start;
        line.ms = median(runs);
        if (!lasts.empty()) {
            line.lastMs = median(lasts);
            // A measurement is treated as a screen as soon as any run reported a last row, even if
            // it was not marked as one.
            line.screen = true;
        }
        if (m.baseline)
            line.baselineMs = median(baselines);
        line.growthKb = maxGrowth;
        if (m.teardown)
            m.teardown(ctx);
    } catch (const BenchFailure& f) {
        line.failure = f.text;
    } catch (const std::exception& e) {
        line.failure = QString::fromUtf8(e.what());
    }
    // The note is copied even when the measurement failed.
    line.note = ctx.note;
    return line;
}

// Writes the register in a child process and reports the time it took.
bool generateInChild(const QString& path, int scale, Line* line)
{
    // The generator runs in a separate process of this same executable, so its memory and cache do
    // not count toward this process's RSS figures.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer wall;
    wall.start();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--generate"), path, QStringLiteral("--scale"), QString::number(scale)});
    // A timeout of -1 waits without limit, however long generation takes.
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1)) {
        line->failure = QStringLiteral("could not run the generator: %1").arg(p.errorString());
        return false;
    }
    const qint64 wallMs = wall.elapsed();
    const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
    // A crash or a non-zero exit code turns the child's stderr into the failure text.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        line->failure = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return false;
    }
    // If the child prints no elapsed_ms line, the wall time is used instead.
    qint64 elapsed = wallMs, peak = 0, instalments = 0, clients = 0;
    for (const QString& l : stdoutText.split(QLatin1Char('\n'))) {
        const QStringList w = l.split(QLatin1Char(' '));
        if (w.size() == 2 && w[0] == QLatin1String("elapsed_ms"))
            elapsed = w[1].toLongLong();
        else if (w.size() == 2 && w[0] == QLatin1String("peak_rss_kb"))
            peak = w[1].toLongLong();
        else if (w.size() == 3 && w[1] == QLatin1String("ALUGUEL"))
            instalments = w[2].toLongLong();
        else if (w.size() == 3 && w[1] == QLatin1String("CLIENTE"))
            clients = w[2].toLongLong();
    }
    // The printed time is the generator's own elapsed time. The wall time in the note also
    // includes starting the process.
    line->ms = double(elapsed);
    line->note = QStringLiteral("%1 clients, %2 ALUGUEL rows; generator process peak RSS %3 MB, wall %4 ms")
                     .arg(clients)
                     .arg(instalments)
                     .arg(mb(peak), 0, 'f', 1)
                     .arg(wallMs);
    return true;
}

} // namespace

namespace {

// The same server address naming another database.
QString withDatabase(const QString& address, const QString& database)
{
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    const QString main = query >= 0 ? address.left(query) : address;
    const qsizetype slash = main.indexOf(QLatin1Char('/'), main.indexOf(QLatin1String("//")) + 2);
    return main.left(slash + 1) + database + (query >= 0 ? address.mid(query) : QString());
}

// Double quotes make PostgreSQL take the name as an identifier with its case kept.
QString quotedName(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Names of the databases cloned by copyOfRegister, dropped by dropServerCopies when benchMain
// ends.
QStringList& serverCopies()
{
    static QStringList all;
    return all;
}

// Connects to the "postgres" database, since a database cannot be dropped over a connection to
// itself. WITH (FORCE) ends any remaining connections. A failed drop is reported and the others
// are still tried, and the list is cleared either way.
void dropServerCopies(const QString& address)
{
    if (serverCopies().isEmpty())
        return;
    Database admin;
    admin.open(withDatabase(address, QStringLiteral("postgres")));
    for (const QString& c : serverCopies())
        if (!admin.exec(Sql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(c)))))
            err() << "could not drop the copy " << c << ": " << admin.lastError() << Qt::endl;
    serverCopies().clear();
}

} // namespace

QString BenchContext::copyOfRegister(const QString& name) const
{
    // The counter is shared by all calls in the process, so copy names do not repeat. A register
    // database "reg" gives "reg_copia1", then "reg_copia2".
    static int counter = 0;
    if (PgAddress::isAddress(databasePath)) {
        // A database cloned from the register's; the clone needs the
        // register without connections for a moment.
        PgAddress a;
        if (!PgAddress::parse(databasePath, &a, nullptr))
            throw BenchFailure{QStringLiteral("bad address %1").arg(databasePath)};
        // left(40) keeps the copy's name within PostgreSQL's 63-byte identifier limit.
        const QString copy = QStringLiteral("%1_copia%2").arg(a.database.left(40)).arg(++counter);
        // CREATE DATABASE ... TEMPLATE needs no other sessions on the template, so ctx.db lets go
        // of the register first.
        db.close();
        QString why;
        {
            // The admin connection lives only in this block, so it is closed before the register
            // is reopened.
            Database admin;
            admin.open(withDatabase(databasePath, QStringLiteral("postgres")));
            if (!admin.isOpen()
                || !admin.exec(Sql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(copy))))
                || !admin.exec(Sql(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quotedName(copy), quotedName(a.database)))))
                why = admin.isOpen() ? admin.lastError() : QStringLiteral("no connection to the server");
        }
        // ctx.db is reopened before any error is thrown, so later measurements still find it open.
        const OpenResult back = db.open(databasePath);
        if (!why.isEmpty())
            throw BenchFailure{QStringLiteral("could not clone the register on the server: %1").arg(why)};
        if (!back.ok())
            throw BenchFailure{QStringLiteral("could not reopen the register: %1").arg(back.detail)};
        // Only a clone that was actually created is added to the list for dropping.
        serverCopies() << copy;
        return withDatabase(databasePath, copy);
    }
    const QString target =
        QDir(scratchDir).filePath(name.isEmpty() ? QStringLiteral("copia-%1.mdb").arg(++counter) : name);
    // QFile::copy does not overwrite an existing file, so an earlier copy with the same name is
    // removed first.
    QFile::remove(target);
    if (!QFile::copy(databasePath, target))
        throw BenchFailure{QStringLiteral("could not copy the register to %1").arg(target)};
    return target;
}

bool registerMeasurement(const QString& name, void (*define)(Measurement&))
{
    // Returning true lets ZORVA_BENCH use the call as the initialiser of a static bool. The define
    // function is called only later, from registeredMeasurements.
    registry().push_back({name, define, {}});
    return true;
}

bool registerMeasurement(Measurement m)
{
    const QString name = m.name;
    registry().push_back({name, nullptr, std::move(m)});
    return true;
}

std::vector<Measurement> registeredMeasurements()
{
    std::vector<Measurement> all;
    for (const Entry& e : registry()) {
        // A define entry starts from a default Measurement whose name is set before define runs,
        // so the body can read m.name. A ready entry is copied.
        Measurement m = e.define ? Measurement{} : e.ready;
        m.name = e.name;
        if (e.define)
            e.define(m);
        all.push_back(std::move(m));
    }
    return all;
}

namespace {

// Screens open inside the program's main window, maximized, as the staff see
// them. A measurement that makes a main window of its own (start-up, login)
// leaves none behind when it deletes it, so one is made again for the next.
std::unique_ptr<MainWindow>& hostWindow()
{
    static std::unique_ptr<MainWindow> w;
    return w;
}

// If Shell::mainWindow() is no longer the window made here, because a measurement replaced or
// deleted it, the old one is destroyed before a new one is made. processEvents lets the window be
// shown and laid out before anything is timed.
void ensureMainWindow()
{
    std::unique_ptr<MainWindow>& w = hostWindow();
    if (w && Shell::mainWindow() == w.get())
        return;
    w.reset();
    w = std::make_unique<MainWindow>(false);
    w->showMaximized();
    QCoreApplication::processEvents();
}

} // namespace

// sendPostedEvents with DeferredDelete carries out pending deleteLater calls now, so their cost is
// counted here and subtracted by measure instead of landing in the next run.
void closeScreen(BenchContext& ctx, QWidget* screen)
{
    QElapsedTimer t;
    t.start();
    if (screen)
        Shell::close(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ctx.closingMs += double(t.nsecsElapsed()) / 1e6;
}

namespace {

// Reads every cell of rows first .. first+n-1, clipped below by fixedRows() and above by rows().
// keep() stops the reads from being optimised away.
void readRows(const GridWidget* g, int first, int n)
{
    for (int r = std::max(first, g->fixedRows()); r < std::min(first + n, g->rows()); ++r)
        for (int c = 0; c < g->cols(); ++c)
            keep(g->text(r, c));
}

} // namespace

// Reads rows 1 through kMinRows-1, never starting below the grid's fixed rows.
void readFirstScreen(const GridWidget* g) { readRows(g, 1, GridWidget::kMinRows - 1); }

// finishCount comes first so that a count still pending is part of the time to the end.
// processEvents lets the scroll take effect. The rows read run from rows()-kMinRows+1 to rows()-1,
// the same number as readFirstScreen reads.
void scrollToLastRow(BenchContext& ctx, GridWidget* g)
{
    QElapsedTimer t;
    t.start();
    g->finishCount();
    g->scrollToBottom();
    QCoreApplication::processEvents();
    readRows(g, g->rows() - GridWidget::kMinRows + 1, GridWidget::kMinRows);
    ctx.lastRowMs = double(t.nsecsElapsed()) / 1e6;
}

void answerMessagesQuietly()
{
    // The instance is static so that the pointer stored in seams() stays valid for the rest of the
    // program.
    static class : public MessageService {
    public:
        MsgAnswer show(const QString&, const QString&, MsgIcon, MsgButtons b) override
        {
            // YesNo and YesNoCancel questions get Yes, and every other button set gets Ok.
            return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
        }
    } quiet;
    seams().messages = &quiet;
}

namespace Memory {
qint64 rssKb() { return statusKb("VmRSS:"); }
qint64 peakKb() { return statusKb("VmHWM:"); }
// Returns false when clear_refs cannot be opened or the write fails. timed() then uses the RSS
// after the call in place of the peak.
bool resetPeak()
{
    // Writing 5 to clear_refs restarts VmHWM (Linux 4.0 and later).
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write("5") == 1;
}
} // namespace Memory

int benchMain(int argc, char** argv)
{
    // The memory behaviour of the program itself.
    keepFreedMemoryForReuse();
    Options o;
    QString problem;
    // Bad arguments exit with code 2 and print the usage, while --help exits with 0.
    if (!parse(argc, argv, &o, &problem)) {
        std::fprintf(stderr, "%s\n%s", problem.toLocal8Bit().constData(), kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // This is the path the child process takes: only a QCoreApplication is needed to write the
    // register.
    if (!o.generate.isEmpty()) {
        QCoreApplication app(argc, argv);
        return generateCommand(o);
    }

    // Screens may be measured too: a widget application, offscreen when
    // there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<Measurement> all = registeredMeasurements();
    if (o.list) {
        for (const Measurement& m : all)
            out() << m.name << '\n';
        out().flush();
        return 0;
    }
    std::vector<Measurement> chosen;
    for (const Measurement& m : all)
        if (o.only.isEmpty() || m.name.contains(o.only, Qt::CaseInsensitive))
            chosen.push_back(m);
    const QString generateName = QStringLiteral("generate scale %1").arg(o.scale);
    // An --only that matches just the generation line is accepted. With an empty --only, the
    // contains test always holds, so this error never fires.
    if (chosen.empty() && !generateName.contains(o.only, Qt::CaseInsensitive)) {
        err() << "no measurement matches \"" << o.only << "\"; --list shows them" << Qt::endl;
        return 2;
    }

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err() << "cannot create a temporary folder" << Qt::endl;
        return 1;
    }
    // Without --keep, the register is written in the temporary folder and removed with it when
    // benchMain returns.
    const QString path = o.keep.isEmpty() ? scratch.filePath(QStringLiteral("DorvelNew.mdb"))
                                          : QFileInfo(o.keep).absoluteFilePath();

    // On a server: a register already there is reused; an empty database
    // gets the generated one by the program's copy.
    bool onServer = !o.database.isEmpty(), serverHasRegister = false;
    if (onServer) {
        Database probe;
        const OpenResult r = probe.open(o.database);
        serverHasRegister = r.ok();
        // A connection that opened but found no register (Unrecognized) is an empty database to be
        // filled by the copy. Any other error stops the program.
        if (!r.ok() && !(r.errorNumber == DbError::Unrecognized && probe.isOpen())) {
            err() << "cannot open " << o.database << ": " << r.detail << Qt::endl;
            return 1;
        }
    }

    out() << "zorva_bench: scale " << o.scale << ", " << o.runs << " runs, SQLite " << sqlite3_libversion()
          << ", Qt " << qVersion() << '\n'
          << "register: " << (onServer ? o.database : path) << Qt::endl;

    Line gen;
    gen.name = generateName;
    // Generation is skipped when the server already holds a register or when a file already exists
    // at path. Otherwise a SQLite register is generated at path even in server mode, to be copied
    // from.
    if (serverHasRegister) {
        gen.note = QStringLiteral("not done: the register at --database was reused");
        print(gen);
    } else if (QFileInfo::exists(path)) {
        gen.note = QStringLiteral("not timed: the register at --keep was reused");
        print(gen);
    } else {
        if (!generateInChild(path, o.scale, &gen)) {
            print(gen);
            return 1;
        }
        print(gen);
    }
    if (onServer) {
        Line copyLine;
        copyLine.name = QStringLiteral("copy to PostgreSQL");
        if (serverHasRegister) {
            copyLine.note = QStringLiteral("not done: the register at --database was reused");
        } else {
            DatabaseCopy::Options co;
            co.progress = [](const QString& table, qint64 done, qint64 total, bool finished) {
                if (finished)
                    err() << "  " << table << ": " << done << " of " << total << " rows" << Qt::endl;
            };
            // The same peak bookkeeping as timed(), here around the copy to the server.
            notePeak();
            const qint64 rssBefore = Memory::rssKb();
            const bool peakReset = Memory::resetPeak();
            const DatabaseCopy::Result r = DatabaseCopy::copy(path, o.database, co);
            const qint64 peak = peakReset ? Memory::peakKb() : Memory::rssKb();
            notePeak();
            if (!r.ok) {
                copyLine.failure = r.message;
                print(copyLine);
                return 1;
            }
            // For example, 1,000,000 rows in 20,000 ms are shown as 50,000 rows/s. When copyMs is
            // 0, the row count itself is printed as the rate. The last figure is the total less
            // copy, read-back and check.
            copyLine.ms = double(r.copyMs);
            copyLine.note = QStringLiteral("%1 rows, %2 rows/s; %3 ms in all: reading the target back %4 ms, the"
                                           " register check on both sides %5 ms, VACUUM ANALYZE and the rest %6 ms;"
                                           " rss +%7 MB")
                                .arg(r.rows)
                                .arg(r.copyMs > 0 ? qint64(double(r.rows) * 1000.0 / double(r.copyMs)) : r.rows)
                                .arg(r.totalMs)
                                .arg(r.readBackMs)
                                .arg(r.checkMs)
                                .arg(r.totalMs - r.copyMs - r.readBackMs - r.checkMs)
                                .arg(mb(std::max<qint64>(0, peak - rssBefore)), 0, 'f', 1);
        }
        print(copyLine);
    }

    const QString registerPath = onServer ? o.database : path;
    Database db;
    const OpenResult opened = db.open(registerPath);
    if (!opened.ok()) {
        err() << "cannot open " << registerPath << ": " << opened.detail << Qt::endl;
        return 1;
    }
    if (db.isPostgres())
        out() << "PostgreSQL " << db.scalar(Sql("SHOW server_version")).toString() << Qt::endl;
    // A register kept by an earlier version gets this version's tables.
    QString why;
    // Migrations run before any measurement, so a register kept by --keep or found on the server
    // gets the current tables.
    if (!Migrations::bringForward(db, &why)) {
        err() << why << Qt::endl;
        return 1;
    }
    BenchContext ctx(db);
    ctx.databasePath = registerPath;
    ctx.scale = o.scale;
    ctx.scratchDir = scratch.path();
    // The scale follows the register's own size, at 1,000 clients per unit. A kept register with
    // 20,000 clients gives scale 20, and fewer than 1,000 clients gives 1.
    const int clients = db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt();
    if (clients > 0 && clients / 1000 != o.scale) {
        ctx.scale = std::max(1, clients / 1000);
        out() << "note: the register holds " << clients << " clients, scale " << ctx.scale << Qt::endl;
    }

    // A measurement without a run function is reported as failed and skipped. Each measurement
    // gets a host main window made again if needed.
    for (const Measurement& m : chosen) {
        if (!m.run) {
            Line l;
            l.name = m.name;
            l.failure = QStringLiteral("no run function");
            print(l);
            continue;
        }
        ensureMainWindow();
        print(measure(m, ctx, o.runs));
    }
    // The host window is destroyed before the final peak is taken and the register closed.
    hostWindow().reset();
    notePeak();
    out() << "peak RSS " << QString::number(mb(g_peakSeenKb), 'f', 1)
          << " MB (this process; generation ran in its own process)" << Qt::endl;
    db.close();
    // The clones are dropped only after db has closed its connection to the register.
    if (onServer)
        dropServerCopies(registerPath);
    return 0;
}

} // namespace zorva::bench
