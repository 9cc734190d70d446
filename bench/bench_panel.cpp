// The panel of the month filled on the large register, and the export of
// every client to CSV and to an .xlsx workbook, each compared with its
// statements run alone in the same session. The register's day (12/12/2026)
// is today.
#include "Bench.h"

#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/ListExport.h"
#include "common/ListExportUi.h"
#include "common/Seams.h"
#include "data/Migrations.h"
#include "data/RecordSet.h"
#include "panel/PanelData.h"
#include "panel/frmPainel.h"
#include "reports/ListGrid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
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

// A copy of the register brought to this version's tables (the panel reads
// the shared settings), shared by the measurements of this file.
Database& panelRegister(BenchContext& ctx)
{
    static std::unique_ptr<Database> db;
    if (db)
        return *db;
    static BenchClock clock;
    seams().clock = &clock;
    answerMessagesQuietly();
    db = std::make_unique<Database>();
    const QString copy = ctx.copyOfRegister(QStringLiteral("panel.mdb"));
    ctx.check(db->open(copy).ok(), QStringLiteral("could not open the copy of the register"));
    QString why;
    ctx.check(Migrations::bringForward(*db, &why), why);
    return *db;
}

// Every statement of the panel, run alone; blocks that share a statement
// (the panel runs it once for them) count it once.
void panelStatements(Database& db)
{
    QVector<std::pair<QString, Sql>> all = {{QStringLiteral("chtRecebido"), Panel::receivedVsDueSql(kToday)},
                                            {QStringLiteral("chtAtraso"), Panel::arrearsByAgeSql(kToday, db.isPostgres())},
                                            {QStringLiteral("chtOcupacao"), Panel::occupancySql(kToday)},
                                            {QStringLiteral("chtComissao"), Panel::commissionSql(kToday)}};
    for (const Panel::CounterDef& d : Panel::counters())
        all.append({d.key, d.statement(db.isPostgres(), kToday)});
    // ZORVA_BENCH_BLOCKS=1 prints each block's time, to find the slow one.
    static const bool perBlock = qEnvironmentVariableIsSet("ZORVA_BENCH_BLOCKS");
    QSet<QString> seen;
    QElapsedTimer whole;
    whole.start();
    for (const auto& [name, sql] : all) {
        QString key = sql.text;
        for (const QVariant& v : sql.binds)
            key += QLatin1Char('\x1f') + v.toString();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QElapsedTimer t;
        t.start();
        RecordSet rs = db.query(sql);
        if (!rs.isValid())
            throw BenchFailure{rs.error()};
        keep(rs.recordCount());
        if (perBlock)
            fprintf(stderr, "  %-18s %8.1f ms\n", qPrintable(name), t.nsecsElapsed() / 1e6);
    }
    if (perBlock)
        fprintf(stderr, "  %-18s %8.1f ms\n", "all", whole.nsecsElapsed() / 1e6);
}

// The clients as a list screen shows them: code, name, CPF/CNPJ, birth date,
// city and phone, the code right aligned.
const Sql kClients("SELECT cd_Cliente, nm_Cliente, de_Cgc, dt_Nascimento, de_CidadeRes, nu_FoneRes"
                   " FROM CLIENTE ORDER BY nm_Cliente, cd_Cliente");

struct ClientGrid {
    std::unique_ptr<GridWidget> grid;
    int rows = 0;
};

ClientGrid& clientGrid(BenchContext& ctx)
{
    static ClientGrid g;
    if (g.grid)
        return g;
    Database& db = panelRegister(ctx);
    RecordSet rs = db.query(kClients);
    ctx.check(rs.isValid(), rs.error());
    g.grid = std::make_unique<GridWidget>();
    g.rows = g.grid->fillFromRecordSet(
        rs, {GridColumn::text(QStringLiteral("Código"), QStringLiteral("cd_Cliente"), 900,
                              Qt::AlignRight | Qt::AlignVCenter),
             GridColumn::text(QStringLiteral("Nome"), QStringLiteral("nm_Cliente"), 4000),
             GridColumn::text(QStringLiteral("CPF/CNPJ"), QStringLiteral("de_Cgc"), 2000),
             GridColumn::formatted(QStringLiteral("Nascimento"),
                                   [](const RecordSet& r) {
                                       const QDate d = variantDate(r.value(QStringLiteral("dt_Nascimento")));
                                       return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
                                   },
                                   1200),
             GridColumn::text(QStringLiteral("Cidade"), QStringLiteral("de_CidadeRes"), 2000),
             GridColumn::text(QStringLiteral("Telefone"), QStringLiteral("nu_FoneRes"), 1500)});
    return g;
}

void clientStatement(BenchContext& ctx)
{
    RecordSet rs = panelRegister(ctx).query(kClients);
    ctx.check(rs.isValid(), rs.error());
    keep(rs.recordCount());
}

void exportClients(BenchContext& ctx, const QString& name)
{
    ClientGrid& g = clientGrid(ctx);
    const QString path = QDir(ctx.scratchDir).filePath(name);
    QString why;
    ctx.check(ListExport::write(gridSheet(g.grid.get(), QStringLiteral("Clientes")), path, &why), why);
    ctx.note = QStringLiteral("%1 clients, %2 KB").arg(g.rows).arg(QFileInfo(path).size() / 1024);
}

} // namespace

ZORVA_BENCH("panel fill")
{
    m.setup = [](BenchContext& ctx) { panelRegister(ctx); };
    m.run = [](BenchContext& ctx) {
        // The screen as the menu opens it, every block filled.
        zorva::ctx().gBase = &panelRegister(ctx);
        frmPainel p;
        QEventLoop loop;
        QObject::connect(&p, &frmPainel::filled, &loop, &QEventLoop::quit);
        p.refresh();
        loop.exec();
        for (const Panel::CounterDef& d : Panel::counters())
            ctx.check(!p.figure(d.key).isEmpty() && p.figure(d.key) != QStringLiteral("—"), p.detail(d.key));
        for (const char* c : {"chtRecebido", "chtAtraso", "chtOcupacao", "chtComissao"})
            ctx.check(p.chartError(QString::fromLatin1(c)).isEmpty(), p.chartError(QString::fromLatin1(c)));
        ctx.note = QStringLiteral("arrears %1, free %2").arg(p.figure(QStringLiteral("cntAtraso")),
                                                           p.figure(QStringLiteral("cntLivres")));
        zorva::ctx().gBase = nullptr;
    };
    m.baseline = [](BenchContext& ctx) { panelStatements(panelRegister(ctx)); };
}

ZORVA_BENCH("panel refresh, the screen open")
{
    // The refresh after a payment, lease or sale screen closes: the panel's
    // reading connections are those of its first filling.
    static std::unique_ptr<frmPainel> panel;
    static auto fill = [](BenchContext& ctx) {
        QEventLoop loop;
        QObject::connect(panel.get(), &frmPainel::filled, &loop, &QEventLoop::quit);
        panel->refresh();
        loop.exec();
        ctx.check(panel->chartError(QStringLiteral("chtRecebido")).isEmpty(),
                  panel->chartError(QStringLiteral("chtRecebido")));
    };
    m.setup = [](BenchContext& ctx) {
        zorva::ctx().gBase = &panelRegister(ctx);
        panel = std::make_unique<frmPainel>();
        fill(ctx);
    };
    m.run = [](BenchContext& ctx) { fill(ctx); };
    m.teardown = [](BenchContext&) {
        panel.reset();
        zorva::ctx().gBase = nullptr;
    };
    m.baseline = [](BenchContext& ctx) { panelStatements(panelRegister(ctx)); };
}

ZORVA_BENCH("export clients csv")
{
    m.setup = [](BenchContext& ctx) { clientGrid(ctx); };
    m.run = [](BenchContext& ctx) { exportClients(ctx, QStringLiteral("clientes.csv")); };
    m.baseline = [](BenchContext& ctx) { clientStatement(ctx); };
}

ZORVA_BENCH("export clients xlsx")
{
    m.setup = [](BenchContext& ctx) { clientGrid(ctx); };
    m.run = [](BenchContext& ctx) { exportClients(ctx, QStringLiteral("clientes.xlsx")); };
    m.baseline = [](BenchContext& ctx) { clientStatement(ctx); };
}
