// Measurements of the yearly rent adjustment on the large register: the
// month's list ("Reajustes do mês") and applying every lease of a month that
// can be adjusted, each in its own transaction. The list is compared with its
// three statements run alone; applying with the statements of each lease's
// change (its turn on the property, the new version, the schedule from the
// anniversary: its open instalments moved to it) run alone, lease by lease. Both work on a copy of the register
// that holds twelve years of rates for every index.
#include "Bench.h"

#include "adjustments/PriceIndex.h"
#include "adjustments/RentAdjustment.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/RecordSet.h"

using namespace zorva;
using namespace zorva::bench;

namespace {

Database* copyWithRates(BenchContext& ctx, const QString& name)
{
    auto* db = new Database;
    ctx.check(db->open(ctx.copyOfRegister(name)).ok(), QStringLiteral("copy of the register"));
    ctx.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
    // A small positive rate every month, so that every lease with a running
    // contract can be adjusted.
    Transaction tx(*db);
    ctx.check(tx.started(), db->lastError());
    const QDate last = PriceIndex::monthOf(today());
    for (const QString& code : PriceIndex::codes())
        for (QDate m = last.addYears(-12); m <= last; m = m.addMonths(1))
            ctx.check(db->exec(Sql("INSERT INTO INDICE_REAJUSTE (cd_Indice, dt_Mes, tx_Mensal) VALUES (?, ?, ?)",
                                   {code, m, 0.35 + 0.01 * (m.month() % 5)})),
                      db->lastError());
    ctx.check(tx.commit(), db->lastError());
    return db;
}

Database* dbOf(BenchContext& ctx) { return static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>()); }

void dropDb(BenchContext& ctx) { delete dbOf(ctx); }

// The months the runs work on: this month and the ones before it, so that
// every run (and every baseline run) has a month of its own to apply.
QDate monthFor(const BenchContext& ctx, int offset) { return PriceIndex::monthOf(today()).addMonths(-offset); }

} // namespace

ZORVA_BENCH("adjustments, the month's list")
{
    m.setup = [](BenchContext& ctx) {
        Database* db = copyWithRates(ctx, QStringLiteral("adjust-list"));
        const auto l = RentAdjustment::monthList(*db, monthFor(ctx, 0));
        ctx.check(l.ok, l.error);
        ctx.note = QStringLiteral("%1 leases listed, %2 adjustable").arg(l.rows.size()).arg(l.adjustableCount());
    };
    m.run = [](BenchContext& ctx) {
        const auto l = RentAdjustment::monthList(*dbOf(ctx), monthFor(ctx, 0));
        ctx.check(l.ok, l.error);
        keep(l.rows.size());
    };
    m.baseline = [](BenchContext& ctx) {
        Database& db = *dbOf(ctx);
        qsizetype n = 0;
        for (const Sql& s : RentAdjustment::monthStatements(db, monthFor(ctx, 0))) {
            RecordSet rs = db.query(s);
            ctx.check(rs.isValid(), db.lastError());
            n += rs.recordCount();
        }
        keep(n);
    };
    m.maxRatio = 3.0;
    m.teardown = dropDb;
}

ZORVA_BENCH("adjustments, apply all of a month")
{
    // Runs and baselines alternate; each takes its own month, going back
    // from this one (run r: month 2r, its baseline: month 2r + 1).
    m.setup = [](BenchContext& ctx) {
        copyWithRates(ctx, QStringLiteral("adjust-apply"));
        ctx.values[QStringLiteral("applied")] = 0;
        ctx.values[QStringLiteral("listed")] = 0;
    };
    m.run = [](BenchContext& ctx) {
        Database& db = *dbOf(ctx);
        const QDate month = monthFor(ctx, 2 * ctx.runIndex);
        const auto results = RentAdjustment::applyMany(db, month);
        int applied = 0;
        for (const auto& r : results)
            applied += r.outcome == RentAdjustment::Outcome::Applied ? 1 : 0;
        ctx.check(applied > 0 || results.isEmpty(), results.isEmpty() ? QString() : results.first().message);
        ctx.values[QStringLiteral("applied")] = ctx.values.value(QStringLiteral("applied")).toInt() + applied;
        ctx.note = QStringLiteral("%1 leases adjusted in the last run (month %2)").arg(applied).arg(PriceIndex::monthText(month));
    };
    m.baseline = [](BenchContext& ctx) {
        // The same kind of change written by hand, lease by lease, for the
        // adjustable leases of another month.
        Database& db = *dbOf(ctx);
        const QDate month = monthFor(ctx, 2 * ctx.runIndex + 1);
        const auto l = RentAdjustment::monthList(db, month);
        ctx.check(l.ok, l.error);
        for (const auto& r : l.rows) {
            if (!r.adjustable || r.versionDate == r.anniversary)
                continue;
            Transaction tx(db);
            ctx.check(tx.started(), db.lastError());
            ctx.check(db.exec(Sql("UPDATE IMOVEL SET cd_Imovel = cd_Imovel WHERE cd_Imovel = ?", {r.cdImovel})), db.lastError());
            RecordSet again = db.query(Sql("SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                           {r.cdImovel, r.sqLocacao}));
            ctx.check(again.isValid(), db.lastError());
            ctx.check(db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel,"
                                  " tx_Bonificacao, vl_Caucao, tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino,"
                                  " de_Garantia, tx_Juros, cd_IndiceReajuste, tx_Reajuste)"
                                  " SELECT cd_Imovel, sq_Locacao, ?, cd_Fiador, ?, vl_Imovel, tx_Bonificacao, vl_Caucao,"
                                  " tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino, de_Garantia, tx_Juros, ?, ?"
                                  " FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?",
                                  {r.anniversary, r.proposed.toVariant(), r.indice, r.acc.percent(), r.cdImovel,
                                   r.sqLocacao, r.versionDate})),
                      db.lastError());
            ctx.check(db.exec(Sql("UPDATE ALUGUEL SET dt_Movto = ? WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                  " AND dt_DataPgtoRealInq IS NULL AND dt_DataPgtoRealProp IS NULL",
                                  {r.anniversary, r.cdImovel, r.sqLocacao})),
                      db.lastError());
            ctx.check(db.exec(Sql("UPDATE IMOVEL SET vl_Imovel = ? WHERE cd_Imovel = ?", {r.proposed.toVariant(), r.cdImovel})),
                      db.lastError());
            ctx.check(tx.commit(), db.lastError());
        }
    };
    m.maxRatio = 3.0;
    m.teardown = dropDb;
}
