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

// Opens a list screen, checks that it shows rows, notes how many, closes it.
template <class Screen>
void openList(BenchContext& b, const char* name)
{
    auto* w = qobject_cast<Screen*>(Shell::open(QString::fromLatin1(name)));
    QCoreApplication::processEvents();
    b.check(w != nullptr, QStringLiteral("no screen"));
    // Rows shown: every row but the title when the last one is filled.
    const GridWidget* g = w->grid();
    int shown = g->rows() - 1;
    if (g->text(shown, 0).isEmpty())
        for (shown = 0; shown + 1 < g->rows() && !g->text(shown + 1, 0).isEmpty();)
            ++shown;
    b.note = QStringLiteral("%1 rows").arg(shown);
    b.check(shown > 0, QStringLiteral("empty list"));
    Shell::close(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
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
    m.maxRatio = 2.0;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gTpCliente = 1;
        openList<frmConsImovel>(b, "frmConsImovel");
    };
    m.baseline = [](BenchContext& b) {
        runAlone(b, PropertyListStore::statement(PropertyListStore::Mode::Rent, {}, b.db.isPostgres()));
    };
}

ZORVA_BENCH("open properties to sell")
{
    m.maxRatio = 2.0;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gVenda = true;
        openList<frmConsImovel>(b, "frmConsImovel");
    };
    m.baseline = [](BenchContext& b) {
        runAlone(b, PropertyListStore::statement(PropertyListStore::Mode::Sale, {}, b.db.isPostgres()));
    };
}

ZORVA_BENCH("open leased properties")
{
    m.maxRatio = 2.0;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        ctx().gTpCliente = 2;
        openList<frmConsImovLoc>(b, "frmConsImovLoc");
    };
    m.baseline = [](BenchContext& b) { runAlone(b, LeasedListStore::statement()); };
}

ZORVA_BENCH("open contracts to renew")
{
    m.maxRatio = 2.0;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& b) {
        resetContext(b.db);
        openList<frmContrVenc>(b, "frmContrVenc");
    };
    m.baseline = [](BenchContext& b) {
        runAlone(b, RenewListStore::activeCountStatement());
        runAlone(b, RenewListStore::statement(today()));
    };
}

