// Measurements of the seasonal desk on the large register: opening the
// calendar on every seasonal property, moving the months and choosing
// another property (colours included), and saving a 30-day stay with its
// overlap check. Each is compared with its statements run alone.
#include "Bench.h"

#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/Seams.h"
#include "seasonal/ConsTempStore.h"
#include "seasonal/ReservaStore.h"
#include "seasonal/frmConsTemp.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QPushButton>

using namespace zorva;
using namespace zorva::bench;

namespace {

void menuContext(Database& db)
{
    ctx() = ScreenContext{};
    ctx().gBase = &db;
    ctx().gCdUsuario = 1;
    ctx().gTpUsuario = 4;
}

frmConsTemp* calendar(BenchContext& b) { return static_cast<frmConsTemp*>(b.values.value(QStringLiteral("w")).value<void*>()); }

void closeCalendar(BenchContext& b) { closeScreen(b, calendar(b)); }

// A seasonal property with stays, for the month and save measurements.
int busyProperty(Database& db)
{
    return db.scalar(Sql("SELECT cd_Imovel FROM RES_TEMPORADA GROUP BY cd_Imovel ORDER BY COUNT(*) DESC, cd_Imovel"))
        .toInt();
}

} // namespace

ZORVA_BENCH("seasonal calendar, open on every seasonal property")
{
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.screen = true;
    m.run = [](BenchContext& b) {
        menuContext(b.db);
        auto* w = qobject_cast<frmConsTemp*>(Shell::open(QStringLiteral("frmConsTemp")));
        QCoreApplication::processEvents();
        b.check(w && w->listCount() > 0, QStringLiteral("no seasonal properties listed"));
        // The list scrolled to its last row, timed apart.
        scrollToLastRow(b, w->grid());
        b.note = QStringLiteral("%1 properties").arg(w->listCount());
        closeScreen(b, w);
    };
    m.baseline = [](BenchContext& b) {
        // The first page and the first property's stays.
        const bool pg = b.db.isPostgres();
        RecordSet rs = b.db.query(ConsTempStore::listQuery(ConsTempStore::defaultStatement()).page(pg, 0, GridModel::kPageRows));
        b.check(rs.recordCount() > 0, rs.error());
        rs.moveFirst();
        keep(ConsTempStore::staysOf(b.db, rs.intValue(QStringLiteral("A.cd_Imovel"))));
    };
    m.maxRatio = 1.5;
}

ZORVA_BENCH("seasonal calendar, three months forward")
{
    m.runs = 40;
    m.setup = [](BenchContext& b) {
        answerMessagesQuietly();
        menuContext(b.db);
        auto* w = qobject_cast<frmConsTemp*>(Shell::open(QStringLiteral("frmConsTemp")));
        b.check(w != nullptr, QStringLiteral("no calendar"));
        b.values[QStringLiteral("w")] = QVariant::fromValue<void*>(w);
    };
    m.run = [](BenchContext& b) {
        frmConsTemp* w = calendar(b);
        const QDate before = w->months().first(0);
        w->findChild<QPushButton*>(QStringLiteral("add3mes"))->click();
        w->repaint(); // the colours drawn, not only computed
        b.check(w->months().first(0) == before.addMonths(3), QStringLiteral("months did not move"));
    };
    m.baseline = [](BenchContext& b) {
        // Marking the moved months from the stays in memory.
        frmConsTemp* w = calendar(b);
        const QVector<CalendarMonths::Stay> stays = ConsTempStore::staysOf(b.db, w->currentCode());
        CalendarMonths::Months ms = w->months();
        ms.shift(3);
        keep(CalendarMonths::markStays(ms, stays));
    };
    m.teardown = [](BenchContext& b) { closeCalendar(b); };
}

ZORVA_BENCH("seasonal calendar, another property")
{
    m.runs = 40;
    m.setup = [](BenchContext& b) {
        answerMessagesQuietly();
        menuContext(b.db);
        auto* w = qobject_cast<frmConsTemp*>(Shell::open(QStringLiteral("frmConsTemp")));
        b.check(w != nullptr, QStringLiteral("no calendar"));
        w->grid()->finishCount();
        b.check(w->listCount() > 50, QStringLiteral("no calendar"));
        b.values[QStringLiteral("w")] = QVariant::fromValue<void*>(w);
    };
    m.run = [](BenchContext& b) {
        frmConsTemp* w = calendar(b);
        GridWidget* g = w->grid();
        const int row = 1 + (b.runIndex * 37) % std::min(w->listCount(), 5000);
        g->setCurrentRow(row);
        emit g->rowSelected(row);
        w->repaint();
        b.check(w->currentCode() != 0, QStringLiteral("no property"));
    };
    m.baseline = [](BenchContext& b) {
        frmConsTemp* w = calendar(b);
        const int code = w->grid()->text(1 + (b.runIndex * 37) % std::min(w->listCount(), 5000), 0).toInt();
        keep(CalendarMonths::markStays(w->months(), ConsTempStore::staysOf(b.db, code)));
    };
    m.teardown = [](BenchContext& b) { closeCalendar(b); };
}

// "&Atualiza" of a new 30-day stay: the transaction, the overlap check, the
// number over the whole table and the row; on a copy of the register.
ZORVA_BENCH("seasonal reservation, save a 30-day stay")
{
    m.runs = 30;
    m.setup = [](BenchContext& b) {
        auto* db = new Database;
        b.check(db->open(b.copyOfRegister(QStringLiteral("temporada.mdb"))).ok(), QStringLiteral("copy"));
        b.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
        b.values[QStringLiteral("code")] = busyProperty(*db);
    };
    m.run = [](BenchContext& b) {
        auto* db = static_cast<Database*>(b.values.value(QStringLiteral("db")).value<void*>());
        const int code = b.values.value(QStringLiteral("code")).toInt();
        // Far in the future, 30 days apart: never an overlap, always a write.
        ReservaStore::ReservaValues v;
        v.st = 1;
        v.cdCliente = 1;
        v.inicio = QDate(2040, 1, 1).addDays(31 * b.runIndex);
        v.fim = v.inicio.addDays(29);
        v.dias = 29;
        v.diaria = Money::fromInt(500);
        v.total = Money::fromInt(500 * 29);
        const auto r = ReservaStore::save(*db, code, 0, v, 0, QDate(2039, 12, 1));
        b.check(r.outcome == ReservaStore::SaveResult::Outcome::Saved, r.error);
    };
    m.baseline = [](BenchContext& b) {
        // The same statements without the screen's store: check, number, insert.
        auto* db = static_cast<Database*>(b.values.value(QStringLiteral("db")).value<void*>());
        const int code = b.values.value(QStringLiteral("code")).toInt();
        const QDate inicio = QDate(2060, 1, 1).addDays(31 * b.runIndex);
        const QDate fim = inicio.addDays(29);
        Transaction tx(*db);
        keep(db->query(Sql("SELECT * FROM RES_TEMPORADA WHERE cd_Imovel = ? AND dt_Inicio <= ? AND dt_Fim >= ?"
                           " AND dt_Fim <> ? AND dt_Inicio <> ?",
                           {code, fim, inicio, inicio, fim})));
        const int next = db->scalar(Sql("SELECT MAX(sq_LocTemp) AS qt FROM RES_TEMPORADA")).toInt() + 1;
        db->exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto) VALUES (?,?,?,?,1)",
                     {next, code, inicio, fim}));
        b.check(tx.commit(), db->lastError());
    };
    m.teardown = [](BenchContext& b) {
        delete static_cast<Database*>(b.values.value(QStringLiteral("db")).value<void*>());
    };
}
