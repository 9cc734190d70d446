// Measurements of the property and lease lists on the large register: the
// properties to rent and to sell, the leased properties and the contracts to
// renew. Each opening of a screen is compared with its statements run alone.
#include "Bench.h"

#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/Seams.h"
#include "leases/LeasedListStore.h"
#include "leases/frmConsImovLoc.h"
#include "reports/RenewListStore.h"
#include "reports/frmContrVenc.h"
#include "search/PropertyListStore.h"
#include "search/frmConsImovel.h"
#include "shell/Shell.h"

#include <QCoreApplication>

using namespace zorva;
using namespace zorva::bench;

namespace {

void resetContext(Database& db)
{
    ctx() = ScreenContext{};
    ctx().gBase = &db;
    ctx().gCdUsuario = 1;
    ctx().gTpUsuario = 4;
}

// Opens a list screen, reads its first screenful, notes how many rows it
// has, scrolls to the last row (timed apart), closes it.
template <class Screen>
void openList(BenchContext& b, const char* name)
{
    auto* w = qobject_cast<Screen*>(Shell::open(QString::fromLatin1(name)));
    QCoreApplication::processEvents();
    b.check(w != nullptr, QStringLiteral("no screen"));
    GridWidget* g = w->grid();
    readFirstScreen(g);
    const int shown = g->rows() - 1;
    b.check(shown > 0 && !g->text(1, 0).isEmpty(), QStringLiteral("empty list"));
    scrollToLastRow(b, g);
    // Every row of the list, known once the grid counted them.
    b.note = QStringLiteral("%1 rows").arg(std::max(shown, g->rows() - 1));
    closeScreen(b, w);
}

void runAlone(BenchContext& b, const Sql& sql)
{
    RecordSet rs = b.db.query(sql);
    b.check(rs.isValid() && rs.recordCount() > 0, rs.error());
    keep(rs.recordCount());
}

} // namespace

ZORVA_BENCH("open properties to rent")
{
    m.maxRatio = 1.5;
    m.screen = true;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gTpCliente = 1;
        openList<frmConsImovel>(b, "frmConsImovel");
    };
    m.baseline = [](BenchContext& b) {
        // The first page, as the screen reads it.
        const bool pg = b.db.isPostgres();
        runAlone(b, PropertyListStore::pagedQuery(PropertyListStore::Mode::Rent, {}, pg).page(pg, 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("open properties to sell")
{
    m.maxRatio = 1.5;
    m.screen = true;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gVenda = true;
        openList<frmConsImovel>(b, "frmConsImovel");
    };
    m.baseline = [](BenchContext& b) {
        const bool pg = b.db.isPostgres();
        runAlone(b, PropertyListStore::pagedQuery(PropertyListStore::Mode::Sale, {}, pg).page(pg, 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("open leased properties")
{
    m.maxRatio = 1.5;
    m.screen = true;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gTpCliente = 2;
        openList<frmConsImovLoc>(b, "frmConsImovLoc");
    };
    // The statements of the first screenful: the count and the first page.
    m.baseline = [](BenchContext& b) {
        runAlone(b, LeasedListStore::countSql());
        runAlone(b, LeasedListStore::pagedQuery().page(b.db.isPostgres(), 0, GridModel::kPageRows));
    };
}

ZORVA_BENCH("open contracts to renew")
{
    m.maxRatio = 1.5;
    m.screen = true;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        openList<frmContrVenc>(b, "frmContrVenc");
    };
    // The statements of the first screenful: the active leases' count, which
    // sizes the grid, and the first page.
    m.baseline = [](BenchContext& b) {
        runAlone(b, RenewListStore::activeCountStatement());
        runAlone(b, RenewListStore::pagedQuery(today(), b.db.isPostgres()).page(b.db.isPostgres(), 0, GridModel::kPageRows));
    };
}

