#pragma once
// zorva_bench: measurements of the program on a large register.
//
//   zorva_bench [--scale N] [--runs R] [--keep PATH] [--only NAME] [--list]
//               [--database postgresql://...]
//   zorva_bench --generate PATH [--scale N]
//
// With --database the measurements run on a PostgreSQL database: the
// generated register is put there by the program's database copy (timed,
// with its rate in rows per second), or a register already there is reused.
//
// The program generates a register at the scale (100: 100,000 clients,
// 50,000 properties, a million instalments; see RegisterGenerator.h) in a
// temporary folder, or reuses/keeps it at --keep PATH, then runs every
// registered measurement R times and prints one line per measurement:
//
//   name   first ms   last ms   statements ms   ratio   target   [rss growth]   [note]
//
// "first" is the median run (for a screen or list, the time to its first
// screenful), always the first figure so that lines stay comparable; "last"
// the median time to the last row (see BenchContext::lastRowMs), "-" when
// the measurement has none; "statements" the median baseline (the
// statements the run needs, alone); "ratio" first / statements; "target"
// first <= 100 ms and last <= 300 ms for screens and lists, and the ratio
// against the measurement's maxRatio when it has one.
//
// and at the end the peak RSS of the process. "rss +X MB" is the largest rise
// of the resident set during one run (peak during the run minus the RSS just
// before it); "kept +Y MB" is what stayed resident after the last run.
// Generation runs in a child process, so that its cache does not count
// towards the measurements' memory.
//
// Adding a measurement: in any bench/*.cpp file (each one is compiled into
// zorva_bench automatically),
//
//   #include "Bench.h"
//   using namespace zorva;
//   using namespace zorva::bench;
//
//   ZORVA_BENCH("open client list")
//   {
//       m.setup = [](BenchContext& ctx) { ... };         // optional, untimed, once
//       m.run = [](BenchContext& ctx) {                   // timed, R times
//           RecordSet rs = ctx.db.query(Sql("SELECT ..."));
//           ctx.check(rs.isValid(), rs.error());          // a failure stops this measurement
//           keep(rs.recordCount());                       // so the work cannot be optimised away
//       };
//       m.baseline = [](BenchContext& ctx) { ... };       // optional: timed in the same session
//       m.maxRatio = 2.0;                                 // optional: run/baseline target
//       m.teardown = [](BenchContext& ctx) { ... };       // optional, untimed, once
//   }
//
// Inside the body `m` is the Measurement being defined, its name already set.
// BenchContext gives the register's path, an open Database on it, the scale,
// a scratch folder, a value store shared by setup/run/teardown, and `note`,
// text appended to the printed line. Measurements that write should work on
// ctx.copyOfRegister() so that the next measurement finds the register as
// generated. The QApplication exists (offscreen when there is no display), so
// screens can be created; the shell's seams are whatever the measurement sets.
// Runs alternate baseline and run so that neither always meets a cold cache.
// Speed is only measured here, never asserted in tests.
#include "data/Database.h"

#include <QString>
#include <QVariantHash>

class QWidget;

namespace zorva {
class GridWidget;
}
#include <functional>
#include <vector>

namespace zorva::bench {

// Stops the current measurement; the harness prints the text and goes on.
struct BenchFailure {
    QString text;
};

struct BenchContext {
    BenchContext(Database& database) : db(database) {}

    QString databasePath; // the register: a SQLite file or a postgresql:// address
    Database& db;         // open on the register
    int scale = 0;
    int runs = 0;
    int runIndex = 0;     // 0 .. runs-1 during run() and baseline()
    QString scratchDir;   // a temporary folder, removed at exit
    QVariantHash values;  // free for setup/run/teardown to share
    QString note;         // printed at the end of the measurement's line
    // For a screen or list: the part of the run, timed by run() itself, from
    // the first screenful shown to the last row shown (the list scrolled to
    // its end, the record screen moved to its last record); -1 (as every
    // run starts) when the measurement has no such step. The harness prints
    // the run's time less this part as the first screenful, and the whole
    // run as the time to the last row (both less closingMs), against the targets kFirstScreenMs
    // and kLastRowMs.
    double lastRowMs = -1;
    // The part of the run spent closing the screens it opened (see
    // closeScreen): counted in neither the first screenful nor the last row.
    double closingMs = 0;

    void check(bool ok, const QString& message) const
    {
        if (!ok)
            throw BenchFailure{message};
    }
    // A fresh copy of the register, for measurements that write: a file in
    // the scratch folder, or on PostgreSQL a database cloned from the
    // register's (dropped at exit); returns its path or address.
    QString copyOfRegister(const QString& name = QString()) const;
};

// What a person perceives as instant: the first screenful of any screen or
// list, and the last row of a list scrolled to its end.
constexpr double kFirstScreenMs = 100;
constexpr double kLastRowMs = 300;

struct Measurement {
    QString name;
    std::function<void(BenchContext&)> setup;
    std::function<void(BenchContext&)> run;
    std::function<void(BenchContext&)> baseline;
    std::function<void(BenchContext&)> teardown;
    int runs = 0;         // 0: the --runs value
    double maxRatio = 0;  // > 0: the ratio run/baseline is reported against this target
    // The first-screenful target applies (set for screens and lists; set by
    // itself when run() gives a lastRowMs).
    bool screen = false;
};

// Registration, usually through ZORVA_BENCH. Returns true so that it can
// initialise a static.
bool registerMeasurement(const QString& name, void (*define)(Measurement&));
bool registerMeasurement(Measurement m);
// Every registered measurement, in registration order.
std::vector<Measurement> registeredMeasurements();

// Keeps a value alive as far as the optimiser is concerned.
template <typename T>
inline void keep(const T& value)
{
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : : "g"(&value) : "memory");
#else
    static volatile const void* sink;
    sink = &value;
#endif
}

// Closes a screen that a run opened through the shell and lets its deletion
// happen; the time it takes goes to ctx.closingMs. Null is allowed.
void closeScreen(BenchContext& ctx, QWidget* screen);

// Reads the texts of a list's first screenful, as the view does to draw it.
void readFirstScreen(const zorva::GridWidget* grid);

// Scrolls a list shown on the screen to its last row and reads its last
// screenful, as the view does to draw it; a count that comes after the first
// screenful is finished first, as part of the way to the end. The time it
// takes is the run's ctx.lastRowMs.
void scrollToLastRow(BenchContext& ctx, zorva::GridWidget* grid);

// Messages are answered without a window: Yes to a question, Ok otherwise.
void answerMessagesQuietly();

// Resident memory of this process, from /proc/self/status (0 elsewhere).
namespace Memory {
qint64 rssKb();
qint64 peakKb();
// Restarts the peak (VmHWM) from the current RSS; false when the system
// does not allow it.
bool resetPeak();
} // namespace Memory

// The whole program: parses the arguments and runs.
int benchMain(int argc, char** argv);

} // namespace zorva::bench

#define ZORVA_BENCH_CAT2(a, b) a##b
#define ZORVA_BENCH_CAT(a, b) ZORVA_BENCH_CAT2(a, b)
#define ZORVA_BENCH(NAME)                                                                                   \
    static void ZORVA_BENCH_CAT(zorvaBenchDefine_, __LINE__)(::zorva::bench::Measurement & m);              \
    static const bool ZORVA_BENCH_CAT(zorvaBenchRegistered_, __LINE__) = ::zorva::bench::registerMeasurement( \
        QStringLiteral(NAME), &ZORVA_BENCH_CAT(zorvaBenchDefine_, __LINE__));                               \
    static void ZORVA_BENCH_CAT(zorvaBenchDefine_, __LINE__)([[maybe_unused]] ::zorva::bench::Measurement & m)
