// Measurements of the working lists, the lease history list and an
// income-tax statement on the large register, each compared with its
// statements run alone in the same session. The register's day (12/12/2026)
// is today for every list.
#include "Bench.h"

#include "charges/ChargeNotice.h"
#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/ReportEngine.h"
#include "common/Seams.h"
#include "data/Migrations.h"
#include "data/Schema.h"
#include "leases/HistLocStore.h"
#include "clients/ClientListModel.h"
#include "payments/ImpRendaStore.h"
#include "payments/frmImpRenda.h"
#include "reports/AtrasoStore.h"
#include "reports/PgtoNaoRepasStore.h"
#include "reports/PgtoPeriodoStore.h"
#include "reports/VencLocStore.h"
#include "shell/Shell.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <memory>

using namespace zorva;
using namespace zorva::bench;

namespace {

const QDate kToday(2026, 12, 12);

class BenchClock : public Clock {
public:
    QDate today() const override { return kToday; }
    QDateTime now() const override { return QDateTime(kToday, QTime(10, 0)); }
};

// The register these measurements use. A register written before the lists'
// indexes existed is copied and given them, so that the shared file stays as
// it was; the statement's owner gets twenty leased properties on the copy.
struct WorkRegister {
    std::unique_ptr<Database> own;
    Database* db = nullptr;
    QString note;
    int owner = 0;
    QList<int> properties;
};

bool hasIndex(Database& db, const QString& name)
{
    const Sql q = db.isPostgres() ? Sql("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?", {name})
                                  : Sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name});
    return db.scalar(q).toInt() > 0;
}

WorkRegister& workRegister(BenchContext& ctx)
{
    static WorkRegister w;
    if (w.db)
        return w;
    static BenchClock clock;
    seams().clock = &clock;
    answerMessagesQuietly();
    const QStringList wanted = {
        Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_Vencimento"),
                                                      QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                                                      QStringLiteral("dt_Movto")}),
        Schema::indexName(QStringLiteral("ALUGUEL"),
                          {QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq")})};
    const bool indexed = hasIndex(ctx.db, wanted[0]) && hasIndex(ctx.db, wanted[1]);
    // A copy in any case: the statement's owner is made on it.
    w.own = std::make_unique<Database>();
    const QString copy = ctx.copyOfRegister(QStringLiteral("worklists.mdb"));
    ctx.check(w.own->open(copy).ok(), QStringLiteral("could not open the copy of the register"));
    w.db = w.own.get();
    // The copy holds the tables of this version, whatever made the register.
    QString why;
    ctx.check(Migrations::bringForward(*w.db, &why), why);
    if (!indexed) {
        for (const QString& s : Schema::createStatements(false))
            for (const QString& name : wanted)
                if (s.contains(QLatin1Char(' ') + name + QLatin1Char(' ')))
                    ctx.check(w.db->exec(Sql(s)), w.db->lastError());
        w.note = QStringLiteral("list indexes added to a copy of the register");
    }
    // Twenty properties whose owners were paid in 2026 pass to one owner.
    const RecordSet rs = w.db->query(Sql("SELECT DISTINCT A.cd_Imovel FROM ALUGUEL A WHERE A.cd_Pagtoprop <> 3"
                                         " AND A.dt_DataPgtoRealProp >= ? AND A.dt_DataPgtoRealProp < ?"
                                         " ORDER BY A.cd_Imovel",
                                         {QDate(2026, 1, 1), QDate(2027, 1, 1)}));
    ctx.check(rs.isValid() && rs.recordCount() >= 20, QStringLiteral("not twenty paid properties in 2026"));
    for (int r = 0; r < 20; ++r)
        w.properties << rs.valueAt(r * (rs.recordCount() / 20), 0).toInt();
    w.owner = w.db->scalar(Sql("SELECT cd_Prop FROM LOCACAO WHERE cd_Imovel = ?", {w.properties.first()})).toInt();
    Transaction tx(*w.db);
    for (int p : w.properties)
        ctx.check(w.db->exec(Sql("UPDATE LOCACAO SET cd_Prop = ? WHERE cd_Imovel = ?", {w.owner, p})), w.db->lastError());
    ctx.check(tx.commit(), w.db->lastError());
    return w;
}

void resetContext(Database& db)
{
    ctx() = ScreenContext{};
    ctx().gBase = &db;
    ctx().gCdUsuario = 1;
    ctx().gTpUsuario = 4;
}

// Opens a screen, lets it settle (its first screenful drawn), scrolls its
// grid to the last row, closes it.
void openAndClose(BenchContext& ctx, const char* name, const std::function<void(QWidget*)>& more = {})
{
    WorkRegister& w = workRegister(ctx);
    resetContext(*w.db);
    QWidget* s = Shell::open(QString::fromLatin1(name));
    ctx.check(s != nullptr, QStringLiteral("no screen %1").arg(QString::fromLatin1(name)));
    if (more)
        more(s);
    QCoreApplication::processEvents();
    GridWidget* g = s->findChild<GridWidget*>();
    ctx.check(g != nullptr, QStringLiteral("no grid"));
    readFirstScreen(g);
    scrollToLastRow(ctx, g);
    bool filled = g->rows() <= GridWidget::kMinRows;
    for (int c = 0; c < g->cols() && !filled; ++c)
        filled = !g->text(g->rows() - 1, c).isEmpty();
    ctx.check(filled, QStringLiteral("the last row is empty"));
    closeScreen(ctx, s);
}

void query(BenchContext& ctx, Database& db, const Sql& sql)
{
    const RecordSet rs = db.query(sql);
    ctx.check(rs.isValid(), rs.error().isEmpty() ? db.lastError() : rs.error());
    keep(rs.recordCount());
}

void noteRows(BenchContext& ctx, const QString& what, int rows)
{
    const QString text = QStringLiteral("%1 %2").arg(rows).arg(what);
    ctx.note = workRegister(ctx).note.isEmpty() ? text : text + QStringLiteral("; ") + workRegister(ctx).note;
}

} // namespace

ZORVA_BENCH("open rents receivable")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        VencLocStore s;
        ctx.check(s.load(*workRegister(ctx).db, kToday), QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("leases listed"), s.rows().size());
    };
    m.screen = true;
    m.run = [](BenchContext& ctx) { openAndClose(ctx, "frmVencLoc"); };
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        // The first page, as the screen reads it.
        query(ctx, db, VencLocStore::pagedQuery(kToday, db.isPostgres()).page(db.isPostgres(), 0, GridModel::kPageRows));
    };
}

// A screen opened from its menu, shown, and closed: what it reads at
// opening is all it shows.
void openShowClose(BenchContext& ctx, const char* name)
{
    WorkRegister& w = workRegister(ctx);
    resetContext(*w.db);
    QWidget* s = Shell::open(QString::fromLatin1(name));
    ctx.check(s != nullptr, QStringLiteral("no screen %1").arg(QString::fromLatin1(name)));
    QCoreApplication::processEvents();
    closeScreen(ctx, s);
}

ZORVA_BENCH("open charge notices, the next 15 days")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        ChargeNotices::RangePages pages(workRegister(ctx).db, kToday, kToday.addDays(15));
        QString error;
        const int n = pages.count(&error);
        ctx.check(n >= 0, error);
        noteRows(ctx, QStringLiteral("instalments listed"), n);
    };
    m.screen = true;
    m.run = [](BenchContext& ctx) { openAndClose(ctx, "frmAvisos"); };
    m.baseline = [](BenchContext& ctx) {
        // The first page with its leases' schedules, as the screen reads it.
        ChargeNotices::RangePages pages(workRegister(ctx).db, kToday, kToday.addDays(15));
        QString error;
        ctx.check(pages.read(0, GridModel::kPageRows, &error), error);
        keep(pages.readAhead());
    };
}

ZORVA_BENCH("open income-tax screen, owners")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        WorkRegister& w = workRegister(ctx);
        const RecordSet rs = w.db->query(ImpRendaStore::clientsSql(ImpRendaStore::Owner));
        noteRows(ctx, QStringLiteral("owners listed"), rs.recordCount());
        // The client the screen selects first, whose years it shows.
        resetContext(*w.db);
        auto* s = qobject_cast<frmImpRenda*>(Shell::open(QStringLiteral("frmImpRenda")));
        ctx.check(s && s->clients()->rowCount() > 0, QStringLiteral("no owner listed"));
        ctx.values[QStringLiteral("first")] = s->clients()->code(0);
        closeScreen(ctx, s);
    };
    m.run = [](BenchContext& ctx) { openShowClose(ctx, "frmImpRenda"); };
    // The names, and the years of the client selected first.
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        query(ctx, db, ImpRendaStore::clientsSql(ImpRendaStore::Owner));
        query(ctx, db, ImpRendaStore::yearsSql(ImpRendaStore::Owner, ctx.values.value(QStringLiteral("first")).toInt()));
    };
}

ZORVA_BENCH("open rents in arrears")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        AtrasoStore s;
        ctx.check(s.load(*workRegister(ctx).db, kToday), QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("rows in arrears"), s.count());
    };
    m.screen = true;
    m.run = [](BenchContext& ctx) { openAndClose(ctx, "frmAtraso"); };
    // The statement of the first screenful: the first page (the count with
    // the total is read after it is shown, on the way to the last row).
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        query(ctx, db, AtrasoStore::pagedQuery(kToday).page(db.isPostgres(), 0, GridModel::kPageRows));
    };
}

// What the late charges cost the arrears list: every row's days late and
// amount due today (rent, charges, fine and interest under the agency's
// rules and holidays) against the same list without them.
ZORVA_BENCH("rents in arrears with amounts due today")
{
    m.maxRatio = 1.2;
    m.setup = [](BenchContext& ctx) {
        AtrasoStore s;
        ctx.check(s.load(*workRegister(ctx).db, kToday), QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("rows in arrears, R$ %1 due today").arg(s.total().toPlainText()), s.count());
    };
    m.run = [](BenchContext& ctx) {
        AtrasoStore s;
        ctx.check(s.load(*workRegister(ctx).db, kToday, true), QStringLiteral("load failed"));
        keep(s.grid().records());
        keep(s.total().units());
    };
    m.baseline = [](BenchContext& ctx) {
        AtrasoStore s;
        ctx.check(s.load(*workRegister(ctx).db, kToday, false), QStringLiteral("load failed"));
        keep(s.grid().records());
    };
}

ZORVA_BENCH("open payments received, one month")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        PgtoPeriodoStore s;
        ctx.check(s.load(*workRegister(ctx).db, QDate(2026, 11, 1), QDate(2026, 11, 30), PgtoPeriodoStore::Todos),
                  QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("payments in November"), s.count());
    };
    m.run = [](BenchContext& ctx) {
        openAndClose(ctx, "frmPgtoPeriodo", [](QWidget* s) {
            s->findChild<QLineEdit*>(QStringLiteral("txtDt1"))->setText(QStringLiteral("01/11/2026"));
            s->findChild<QLineEdit*>(QStringLiteral("txtDt2"))->setText(QStringLiteral("30/11/2026"));
            s->findChild<QPushButton*>(QStringLiteral("cmdNewQuery"))->click();
        });
    };
    m.screen = true;
    // The statements of the screen as it opens (today's payments) and of the
    // month's first screenful: counts with totals, and the first page.
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        const QDate start(2026, 11, 1), end(2026, 11, 30);
        query(ctx, db, PgtoPeriodoStore::totalsSql(kToday, kToday, PgtoPeriodoStore::Todos));
        query(ctx, db, PgtoPeriodoStore::totalsSql(start, end, PgtoPeriodoStore::Todos));
        query(ctx, db,
              PgtoPeriodoStore::pagedQuery(start, end, PgtoPeriodoStore::Todos).page(db.isPostgres(), 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("open payments not passed on")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        PgtoNaoRepasStore s;
        ctx.check(s.load(*workRegister(ctx).db), QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("payments not passed on"), s.count());
    };
    m.screen = true;
    m.run = [](BenchContext& ctx) { openAndClose(ctx, "frmPgtoNaoRepas"); };
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        query(ctx, db, PgtoNaoRepasStore::totalsSql());
        query(ctx, db, PgtoNaoRepasStore::pagedQuery().page(db.isPostgres(), 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("open lease history list")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext& ctx) {
        HistLocStore s;
        ctx.check(s.load(*workRegister(ctx).db), QStringLiteral("load failed"));
        noteRows(ctx, QStringLiteral("ended leases"), s.count());
    };
    m.run = [](BenchContext& ctx) { openAndClose(ctx, "frmConsHistLoc"); };
    // The statements of the first screenful: the count and the first page.
    m.baseline = [](BenchContext& ctx) {
        Database& db = *workRegister(ctx).db;
        const PagedQuery q = HistLocStore::pagedQuery();
        query(ctx, db, q.countStatement());
        query(ctx, db, q.page(db.isPostgres(), 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("income-tax statement, owner with 20 properties")
{
    // Rendering and laying out the statement is most of the work: the target
    // is the time to the preview (500 ms), the ratio only shows that share.
    m.setup = [](BenchContext& ctx) {
        WorkRegister& w = workRegister(ctx);
        const auto st = ImpRendaStore::build(*w.db, ImpRendaStore::Owner, w.owner, 2026, w.properties, QString());
        ctx.check(st.ok, st.error);
        noteRows(ctx, QStringLiteral("payments in the statement"), st.rows);
    };
    // To the preview: the work table filled, the statement rendered and laid
    // out on its pages.
    m.run = [](BenchContext& ctx) {
        WorkRegister& w = workRegister(ctx);
        const auto st = ImpRendaStore::build(*w.db, ImpRendaStore::Owner, w.owner, 2026, w.properties, QString());
        ctx.check(st.ok && st.rows > 0, st.error);
        QTextDocument doc;
        doc.setHtml(st.html);
        doc.setPageSize(QSizeF(794, 1123));
        keep(doc.documentLayout()->pageCount());
    };
    // The statements alone: the work table emptied and filled with the
    // payments of each property, without rendering.
    m.baseline = [](BenchContext& ctx) {
        WorkRegister& w = workRegister(ctx);
        const auto st = ImpRendaStore::build(*w.db, ImpRendaStore::Owner, w.owner, 2026, w.properties, QString(), false);
        ctx.check(st.ok && st.rows > 0, st.error);
    };
}
