// Measurements of the sales screens on the large register: opening the sale
// screen, storing a sale, matching one purchase interest against every
// property for sale, and opening the interested-buyers list. Each is
// compared with its statements run alone in the same session.
#include "Bench.h"

#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/Seams.h"
#include "sales/InterestMatch.h"
#include "sales/InteressadoList.h"
#include "leases/LocacaoStore.h"
#include "sales/VendaStore.h"
#include "sales/frmConsInteressado.h"
#include "sales/frmVendas.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QLineEdit>

using namespace zorva;
using namespace zorva::bench;

namespace {

void context(Database& db)
{
    zorva::ctx() = ScreenContext{};
    zorva::ctx().gBase = &db;
    zorva::ctx().gCdUsuario = 1;
    zorva::ctx().gTpUsuario = 4;
}

QWidget* openSettled(const char* name)
{
    QWidget* w = Shell::open(QString::fromLatin1(name));
    QCoreApplication::processEvents();
    return w;
}

// Properties for sale that have an owner, from the highest code down.
QList<int> forSale(Database& db, int n)
{
    const RecordSet rs = db.query(Sql("SELECT I.cd_Imovel FROM IMOVEL I WHERE I.tp_Finalidade = 4 AND EXISTS"
                                      " (SELECT 1 FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = I.cd_Imovel)"
                                      " ORDER BY I.cd_Imovel DESC"));
    QList<int> out;
    for (int r = 0; r < rs.recordCount() && out.size() < n; ++r)
        out << rs.valueAt(r, 0).toInt();
    return out;
}

} // namespace

ZORVA_BENCH("open sale screen")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        const QList<int> p = forSale(ctx.db, 1);
        ctx.check(!p.isEmpty(), QStringLiteral("no property for sale"));
        ctx.values[QStringLiteral("imovel")] = p.first();
    };
    m.run = [](BenchContext& ctx) {
        context(ctx.db);
        // Opened on a property as the list opens it; without the list's
        // flag, so that closing does not rebuild a list that is not measured.
        zorva::ctx().gCdImovel = ctx.values.value(QStringLiteral("imovel")).toInt();
        auto* w = qobject_cast<frmVendas*>(openSettled("frmVendas"));
        ctx.check(w != nullptr, QStringLiteral("no sale screen"));
        ctx.note = QStringLiteral("%1 sales").arg(w->salesCount());
        closeScreen(ctx, w);
    };
    m.baseline = [](BenchContext& ctx) {
        RecordSet sales = VendaStore::openSales(ctx.db);
        const VendaStore::Imovel im = VendaStore::readImovel(ctx.db, ctx.values.value(QStringLiteral("imovel")).toInt());
        // The buyer and guarantor lists: the people shown (none on a new
        // sale); every client is read when the user turns to a list.
        ClientChoices shown;
        const bool clients = shown.loadSome(ctx.db, 0, {});
        const auto brokers = VendaStore::brokers(ctx.db);
        const QStringList t = VendaStore::templates(frmVendas::templateFolder());
        ctx.check(sales.isValid() && im.hasOwner && clients, QStringLiteral("statements failed"));
        keep(brokers.size() + t.size());
    };
    m.maxRatio = 1.5;
}

ZORVA_BENCH("save a sale")
{
    m.setup = [](BenchContext& ctx) {
        const QString copy = ctx.copyOfRegister(QStringLiteral("sales.mdb"));
        auto* db = new Database;
        ctx.check(db->open(copy).ok(), QStringLiteral("copy not opened"));
        ctx.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
        const QList<int> p = forSale(*db, 2 * ctx.runs + 2);
        ctx.check(p.size() >= 2 * ctx.runs, QStringLiteral("too few properties for sale"));
        QVariantList l;
        for (int c : p)
            l << c;
        ctx.values[QStringLiteral("props")] = l;
        ctx.values[QStringLiteral("buyer")] =
            db->scalar(Sql("SELECT MIN(cd_Cliente) FROM CLIENTE")).toInt();
    };
    auto sell = [](BenchContext& ctx, int offset, bool screenPath) {
        auto* db = static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        const int imovel = ctx.values.value(QStringLiteral("props")).toList().value(2 * ctx.runIndex + offset).toInt();
        const int buyer = ctx.values.value(QStringLiteral("buyer")).toInt();
        const int seller = db->scalar(Sql("SELECT cd_Cliente FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {imovel})).toInt();
        if (screenPath) {
            VendaStore::Venda v;
            v.cdImovel = imovel;
            v.seller = seller;
            v.buyer = buyer == seller ? buyer + 1 : buyer;
            v.modelo = QStringLiteral("compvend.doc");
            v.data = QStringLiteral("12/12/2026");
            v.valor = QStringLiteral("500.000,00");
            ctx.check(!VendaStore::check(v), QStringLiteral("checks refused"));
            (void)VendaStore::runningLeaseTenant(*db, imovel);
            // The sale screen's record set is already open when the user saves.
            RecordSet sales = db->openTable(QStringLiteral("VENDAS"), Sql("SELECT * FROM VENDAS WHERE 1 = 0"));
            ctx.check(VendaStore::save(*db, v, false, sales) == VendaStore::SaveResult::Ok, QStringLiteral("not saved"));
        } else {
            Transaction tx(*db);
            db->exec(Sql("UPDATE IMOVEL SET tp_Finalidade = 1, cd_SitImovel = ? WHERE cd_Imovel = ? AND tp_Finalidade = 4",
                         {false, imovel}));
            db->exec(Sql("UPDATE PROPRIETARIO_IMOVEL SET cd_Cliente = ? WHERE cd_Imovel = ? AND cd_Cliente = ?",
                         {buyer, imovel, seller}));
            db->exec(Sql("INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, cd_fiador,"
                         " cd_corretor, vl_venda, de_obs) VALUES (?,?,?,?,0,0,?,'')",
                         {imovel, QDate(2026, 12, 12), seller, buyer, 500000}));
            ctx.check(tx.commit(), QStringLiteral("baseline not committed"));
        }
    };
    m.run = [sell](BenchContext& ctx) { sell(ctx, 0, true); };
    m.baseline = [sell](BenchContext& ctx) { sell(ctx, 1, false); };
    m.teardown = [](BenchContext& ctx) {
        delete static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
    };
    m.maxRatio = 1.5;
}

ZORVA_BENCH("match one interest against the properties for sale")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        context(ctx.db);
        // The list with its first interest current, as "&Procurar" finds it.
        auto* l = qobject_cast<frmConsInteressado*>(openSettled("frmConsInteressado"));
        ctx.check(l && l->recordCount() > 0, QStringLiteral("no interests"));
        ctx.values[QStringLiteral("list")] = QVariant::fromValue<void*>(l);
    };
    m.run = [](BenchContext& ctx) {
        zorva::ctx().gVenda = true;
        zorva::ctx().gIntCompra = true;
        zorva::ctx().gDeConsInteressado = true;
        QWidget* w = openSettled("frmConsImovel");
        ctx.check(w != nullptr, QStringLiteral("no properties list"));
        closeScreen(ctx, w);
    };
    m.baseline = [](BenchContext& ctx) {
        auto* l = static_cast<frmConsInteressado*>(ctx.values.value(QStringLiteral("list")).value<void*>());
        GridWidget* g = l->grid();
        const int r = g->currentRow();
        const auto c = InterestMatch::fromTexts(g->text(r, 2), g->text(r, 3), g->text(r, 5), g->text(r, 7), g->text(r, 8));
        ctx.check(c.has_value(), QStringLiteral("criteria"));
        RecordSet rs = ctx.db.query(InterestMatch::statement(*c, ctx.db));
        ctx.check(rs.isValid(), rs.error());
        ctx.note = QStringLiteral("%1 matching").arg(rs.recordCount());
    };
    m.teardown = [](BenchContext& ctx) {
        closeScreen(ctx, static_cast<QWidget*>(ctx.values.value(QStringLiteral("list")).value<void*>()));
    };
    m.maxRatio = 1.5;
}

ZORVA_BENCH("open interested-buyers list")
{
    m.screen = true;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& ctx) {
        context(ctx.db);
        auto* w = qobject_cast<frmConsInteressado*>(openSettled("frmConsInteressado"));
        ctx.check(w && w->recordCount() > 0, QStringLiteral("no interests"));
        // The list scrolled to its last row, timed apart.
        if (auto* g = w->findChild<GridWidget*>())
            scrollToLastRow(ctx, g);
        ctx.note = QStringLiteral("%1 interests").arg(w->recordCount());
        closeScreen(ctx, w);
    };
    // The statement of the first screenful: the first page (the count comes
    // after it is shown, on the way to the last row).
    m.baseline = [](BenchContext& ctx) {
        RecordSet rs = ctx.db.query(InteressadoList::pagedQuery().page(ctx.db.isPostgres(), 0, GridModel::kPageRows));
        ctx.check(rs.recordCount() > 0, rs.error());
    };
    m.maxRatio = 1.5;
}
