// Measurements of the lease screen on the large register: saving a new lease
// with its twelve instalments, a same-day correction that extends a lease by
// a year, and opening the screen on an active lease. Each is compared with
// its statements run alone in the same session; the writing ones work on a
// copy of the register.
#include "Bench.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "leases/ContaPendentes.h"
#include "leases/LocacaoStore.h"
#include "leases/frmLocacao.h"
#include "shell/Shell.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QElapsedTimer>

using namespace zorva;
using namespace zorva::bench;

namespace {

// Opens a private copy of the register under the given name and parks the pointer in ctx.values as
// a void*, since the lambdas capture nothing; dbOf reads it back and dropDb deletes it, so a bench
// that calls this needs dropDb in its teardown.
Database* copyDb(BenchContext& ctx, const QString& name)
{
    auto* db = new Database;
    ctx.check(db->open(ctx.copyOfRegister(name)).ok(), QStringLiteral("copy of the register"));
    ctx.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
    return db;
}

// An unset entry yields a null pointer, so this only works after copyDb has run in setup.
Database* dbOf(BenchContext& ctx) { return static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>()); }

void dropDb(BenchContext& ctx)
{
    delete dbOf(ctx);
    // Points the shared screen context back at the bench's own database, so nothing opened later
    // reaches through gBase to the copy just deleted.
    zorva::ctx().gBase = &ctx.db;
}

// Properties to rent, with an owner and without a running lease.
QList<QPair<int, int>> freeProperties(Database& db, int count)
{
    // Also requires tp_Finalidade 1 or 3 and a positive vl_Imovel; MIN picks one owner where
    // several exist, and ordering by code makes every setup draw the same properties.
    RecordSet rs = db.query(Sql("SELECT I.cd_Imovel, MIN(P.cd_Cliente) AS owner FROM IMOVEL I, PROPRIETARIO_IMOVEL P"
                                " WHERE P.cd_Imovel = I.cd_Imovel AND I.tp_Finalidade IN (1, 3) AND I.vl_Imovel > 0"
                                " AND I.cd_Imovel NOT IN (SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL)"
                                " GROUP BY I.cd_Imovel ORDER BY I.cd_Imovel LIMIT ?",
                                {count}));
    QList<QPair<int, int>> out;
    // May return fewer than count pairs of (property, owner); callers check the size they need.
    for (; rs.hasCurrent(); rs.moveNext())
        out.append({rs.intValue(QStringLiteral("cd_Imovel")), rs.intValue(QStringLiteral("owner"))});
    return out;
}

// Fills the lease form as the screen would, with texts in the screen's formats (decimal comma), a
// term of one year from day and the given client as tenant.
LeaseForm formFor(const QDate& day, int tenant)
{
    LeaseForm f;
    f.tenant = tenant;
    f.alugBonif = QStringLiteral("1.800,00");
    f.bonific = QStringLiteral("10");
    f.multaAtraso = QStringLiteral("10,00");
    f.multaResc = QStringLiteral("20,00");
    f.garantia = QStringLiteral("Fiança");
    f.dtContrato = formatDate(day);
    f.dtTermino = formatDate(day.addYears(1));
    // Payment day is the contract's day of month but never below 10: a contract on the 3rd pays on
    // the 10th, one on the 25th on the 25th.
    f.diaPgto = QString::number(std::max(day.day(), 10));
    return f;
}

// The statements of a save run alone: the lease, the version, the property,
// the schedule, in one transaction.
void statementsOfASave(BenchContext& ctx, Database& db, int imovel, int owner, const QDate& day, bool correction,
                       int sq, const QDate& reference, int firstSeq)
{
    Transaction tx(db);
    ctx.check(tx.started(), QStringLiteral("baseline 1: ") + db.lastError());
    // A write that changes nothing, so the transaction holds the property row for writing before
    // anything is read.
    ctx.check(db.exec(Sql("UPDATE IMOVEL SET cd_Imovel = cd_Imovel WHERE cd_Imovel = ?", {imovel})), QStringLiteral("baseline 2: ") + db.lastError());
    RecordSet a = db.query(Sql("SELECT sq_Locacao, dt_Locacao, cd_Inquilino FROM LOCACAO WHERE cd_Imovel = ?"
                               " AND dt_Desocup IS NULL ORDER BY sq_Locacao DESC",
                               {imovel}));
    ctx.check(a.isValid(), QStringLiteral("baseline 3: ") + db.lastError());
    // Matches what the run saves: a correction moves the term to two years from day, a new lease
    // ends one year from it.
    const QDate end = correction ? day.addYears(2) : day.addYears(1);
    if (!correction) {
        // A new lease takes one past the highest sequence the property has in any of the three
        // tables, overwriting the sq passed in; with no rows at all MAX is NULL, toInt gives 0 and
        // the lease becomes number 1.
        sq = 1 + db.scalar(Sql("SELECT MAX(qt) AS qt FROM (SELECT MAX(sq_Locacao) AS qt FROM LOCACAO WHERE cd_Imovel = ?"
                      " UNION ALL SELECT MAX(sq_Locacao) AS qt FROM MOV_LOCACAO WHERE cd_Imovel = ?"
                      " UNION ALL SELECT MAX(sq_Locacao) AS qt FROM ALUGUEL WHERE cd_Imovel = ?) T",
                      {imovel, imovel, imovel})).toInt();
        ctx.check(db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                              " VALUES (?, ?, ?, ?, ?)",
                              {imovel, sq, day, 1, owner})),
                  QStringLiteral("baseline 4: ") + db.lastError());
    }
    // Run for its cost only; the result is not used, as with several reads below.
    db.query(Sql("SELECT dt_Termino FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?",
                 {imovel, sq, day}));
    // Fourteen values in the order both statements below name their columns, the three keys last,
    // so one list serves the UPDATE and the INSERT; dt_DiaPagto 12 agrees with the due day of the
    // schedule.
    const QVariantList terms = {0, 2000.0, 1800.0, 10.0, 0.0, 10.0, 20.0, 12, true, end, QStringLiteral("Fiança"),
                                imovel, sq, day};
    // A correction rewrites the version dated today in place rather than adding one, as the run
    // expects of a same-day save.
    if (correction) {
        ctx.check(db.exec(Sql("UPDATE MOV_LOCACAO SET cd_Fiador = ?, vl_Locacao = ?, vl_Imovel = ?, tx_Bonificacao = ?,"
                              " vl_Caucao = ?, tx_Atraso = ?, tx_Rescisao = ?, dt_DiaPagto = ?, op_Compet = ?,"
                              " dt_Termino = ?, de_Garantia = ? WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?",
                              terms)),
                  QStringLiteral("baseline 5: ") + db.lastError());
        db.query(Sql("SELECT sq_Pagto, dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                     " AND dt_DataPgtoRealInq IS NULL AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                     {imovel, sq}));
    } else {
        ctx.check(db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Fiador, vl_Locacao, vl_Imovel, tx_Bonificacao, vl_Caucao,"
                              " tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino, de_Garantia, cd_Imovel,"
                              " sq_Locacao, dt_Movto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              terms)),
                  QStringLiteral("baseline 6: ") + db.lastError());
    }
    db.query(Sql("SELECT vl_Imovel, tx_Bonific FROM IMOVEL WHERE cd_Imovel = ?", {imovel}));
    db.scalar(Sql("SELECT MAX(sq_Pagto) FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?", {imovel, sq}));
    if (correction)
        db.query(Sql("SELECT dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?"
                     " AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                     {imovel, sq, day}));
    // Dues fall on the 12th from the reference month on: a new lease made in March is due from
    // March to February; a correction passes a reference a year on and numbers from 13, so its
    // instalments 13 to 24 cover the added year.
    QDate due(reference.year(), reference.month(), 12);
    for (int i = 0; i < 12; ++i, due = due.addMonths(1))
        ctx.check(db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento,"
                              " cd_Pagtoinq) VALUES (?, ?, ?, ?, ?, 0)",
                              {imovel, sq, firstSeq + i, day, due})),
                  QStringLiteral("baseline 7: ") + db.lastError());
    ctx.check(tx.commit(), QStringLiteral("baseline 8: ") + db.lastError());
}

} // namespace

ZORVA_BENCH("lease screen, save a new lease with 12 instalments")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        Database* db = copyDb(ctx, QStringLiteral("locacao_nova.mdb"));
        // Run r takes the property at index 2r and its baseline the one at 2r + 1, so neither
        // rents a property the other has used; at least 2 × runs are needed.
        const QList<QPair<int, int>> free = freeProperties(*db, 2 * ctx.runs + 2);
        ctx.check(free.size() >= 2 * ctx.runs, QStringLiteral("not enough properties to rent"));
        QVariantList codes, owners;
        for (const auto& p : free) {
            codes << p.first;
            owners << p.second;
        }
        ctx.values[QStringLiteral("codes")] = codes;
        ctx.values[QStringLiteral("owners")] = owners;
    };
    m.run = [](BenchContext& ctx) {
        Database* db = dbOf(ctx);
        const int i = 2 * ctx.runIndex;
        const int imovel = ctx.values[QStringLiteral("codes")].toList()[i].toInt();
        const int owner = ctx.values[QStringLiteral("owners")].toList()[i].toInt();
        const QDate day = today();
        // The tenant is client 2 when the owner is client 1 and client 1 otherwise, so tenant and
        // owner differ; success needs all twelve instalments added.
        const SaveResult r = LocacaoStore::save(*db, formFor(day, owner == 1 ? 2 : 1), imovel, owner, day);
        ctx.check(r.outcome == SaveOutcome::Saved && r.added == 12, QStringLiteral("not saved: ") + r.error);
    };
    m.baseline = [](BenchContext& ctx) {
        Database* db = dbOf(ctx);
        const int i = 2 * ctx.runIndex + 1;
        const int imovel = ctx.values[QStringLiteral("codes")].toList()[i].toInt();
        const int owner = ctx.values[QStringLiteral("owners")].toList()[i].toInt();
        const QDate day = today();
        // Not a correction: the sq of 1 is replaced inside by the next free number, the schedule
        // starts this month and instalments are numbered from 1.
        statementsOfASave(ctx, *db, imovel, owner, day, false, 1, day, 1);
    };
    m.teardown = [](BenchContext& ctx) { dropDb(ctx); };
}

ZORVA_BENCH("lease screen, same-day correction extending a lease by a year")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        Database* db = copyDb(ctx, QStringLiteral("locacao_correcao.mdb"));
        const QList<QPair<int, int>> free = freeProperties(*db, 2 * ctx.runs + 2);
        ctx.check(free.size() >= 2 * ctx.runs, QStringLiteral("not enough properties to rent"));
        // One lease of today per run, to be extended the same day.
        QVariantList codes, owners, seqs;
        const QDate day = today();
        for (const auto& p : free) {
            // Every drawn property, odd and even index alike, gets a lease saved today, so both
            // the run and its baseline find one to extend on the same day; the lease numbers go to
            // seqs.
            const SaveResult r = LocacaoStore::save(*db, formFor(day, p.second == 1 ? 2 : 1), p.first, p.second, day);
            ctx.check(r.outcome == SaveOutcome::Saved, QStringLiteral("setup: ") + r.error);
            codes << p.first;
            owners << p.second;
            seqs << r.sqLocacao;
        }
        ctx.values[QStringLiteral("codes")] = codes;
        ctx.values[QStringLiteral("owners")] = owners;
        ctx.values[QStringLiteral("seqs")] = seqs;
    };
    m.run = [](BenchContext& ctx) {
        Database* db = dbOf(ctx);
        const int i = 2 * ctx.runIndex;
        const int imovel = ctx.values[QStringLiteral("codes")].toList()[i].toInt();
        const int owner = ctx.values[QStringLiteral("owners")].toList()[i].toInt();
        const QDate day = today();
        LeaseForm f = formFor(day, owner == 1 ? 2 : 1);
        // Naming the existing lease number and a term two years out makes the save a same-day
        // correction, which must add twelve instalments without opening a new version.
        f.sqLocacao = ctx.values[QStringLiteral("seqs")].toList()[i].toInt();
        f.dtTermino = formatDate(day.addYears(2));
        const SaveResult r = LocacaoStore::save(*db, f, imovel, owner, day);
        ctx.check(r.outcome == SaveOutcome::Saved && r.added == 12 && !r.newVersion,
                  QStringLiteral("not extended: ") + r.error);
    };
    m.baseline = [](BenchContext& ctx) {
        Database* db = dbOf(ctx);
        const int i = 2 * ctx.runIndex + 1;
        const int imovel = ctx.values[QStringLiteral("codes")].toList()[i].toInt();
        const int owner = ctx.values[QStringLiteral("owners")].toList()[i].toInt();
        const int sq = ctx.values[QStringLiteral("seqs")].toList()[i].toInt();
        const QDate day = today();
        // The same extension by hand: the lease from setup, a schedule starting a year on,
        // instalments numbered from 13.
        statementsOfASave(ctx, *db, imovel, owner, day, true, sq, day.addYears(1), 13);
    };
    m.teardown = [](BenchContext& ctx) { dropDb(ctx); };
}

ZORVA_BENCH("open lease screen, active lease")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        // The lowest property code with an open lease and an owner row; zero means the register
        // has none.
        const int code = ctx.db.scalar(Sql("SELECT MIN(L.cd_Imovel) FROM LOCACAO L, PROPRIETARIO_IMOVEL P"
                                           " WHERE L.dt_Desocup IS NULL AND P.cd_Imovel = L.cd_Imovel"))
                             .toInt();
        ctx.check(code > 0, QStringLiteral("no active lease"));
        ctx.values[QStringLiteral("code")] = code;
    };
    m.run = [](BenchContext& ctx) {
        ScreenContext& c = zorva::ctx();
        // The shared context is reset first so nothing left by an earlier run or bench changes
        // what the screen opens on.
        c = ScreenContext{};
        c.gBase = &ctx.db;
        c.gCdUsuario = 1;
        c.gTpCliente = 2;
        c.gCdImovel = ctx.values[QStringLiteral("code")].toInt();
        // qobject_cast gives null if the opened screen is not a frmLocacao; processEvents lets the
        // events queued by the opening run before the lease number is checked.
        auto* w = qobject_cast<frmLocacao*>(Shell::open(QStringLiteral("frmLocacao")));
        QCoreApplication::processEvents();
        ctx.check(w && w->leaseNumber() > 0, QStringLiteral("no lease shown"));
        ctx.note = QStringLiteral("%1 names read at opening").arg(w->clientChoices());
        closeScreen(ctx, w);
    };
    // The reads of an opening: the property with its owner, the newest open lease, its latest
    // version, the pending count, and the names of tenant and guarantor only.
    m.baseline = [](BenchContext& ctx) {
        const int code = ctx.values[QStringLiteral("code")].toInt();
        RecordSet p = ctx.db.query(Sql("SELECT A.de_Logradouro, A.nu_Logradouro, A.vl_Imovel, A.tx_Bonific, A.tp_Imovel,"
                                       " A.tp_Finalidade, B.cd_Cliente, B.nm_Cliente"
                                       " FROM IMOVEL A, CLIENTE B, PROPRIETARIO_IMOVEL C WHERE A.cd_Imovel = C.cd_Imovel"
                                       " AND C.cd_Cliente = B.cd_Cliente AND A.cd_Imovel = ?",
                                       {code}));
        // Read from the current row, the first after the query; this owner is then left out of the
        // names read at the end.
        const int owner = p.intValue(QStringLiteral("cd_Cliente"));
        RecordSet l = ctx.db.query(Sql("SELECT sq_Locacao, dt_Locacao, cd_Inquilino FROM LOCACAO WHERE cd_Imovel = ?"
                                       " AND dt_Desocup IS NULL ORDER BY sq_Locacao DESC",
                                       {code}));
        const int sq = l.intValue(QStringLiteral("sq_Locacao"));
        RecordSet m = ctx.db.query(Sql("SELECT * FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto ="
                                       " (SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?)",
                                       {code, sq, code, sq}));
        // Called for its cost; its result is not kept.
        MODULE1::ContaPendentes(ctx.db, code, sq, m.date(QStringLiteral("dt_Movto")));
        RecordSet names = ctx.db.query(Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente <> ? AND"
                                           " cd_Cliente IN (?,?) ORDER BY nm_Cliente, cd_Cliente",
                                           {owner, l.intValue(QStringLiteral("cd_Inquilino")),
                                            m.intValue(QStringLiteral("cd_Fiador"))}));
        ctx.check(names.recordCount() > 0, names.error());
    };
}

// The first turn to the tenant or guarantor list reads every client's name.
ZORVA_BENCH("lease screen, first turn to the guarantor list")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        const int code = ctx.db.scalar(Sql("SELECT MIN(L.cd_Imovel) FROM LOCACAO L, PROPRIETARIO_IMOVEL P"
                                           " WHERE L.dt_Desocup IS NULL AND P.cd_Imovel = L.cd_Imovel"))
                             .toInt();
        ctx.check(code > 0, QStringLiteral("no active lease"));
        ctx.values[QStringLiteral("code")] = code;
        // The property's lowest owner code, later passed by the baseline to clientChoicesSql.
        ctx.values[QStringLiteral("owner")] =
            ctx.db.scalar(Sql("SELECT MIN(cd_Cliente) FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {code}));
    };
    m.run = [](BenchContext& ctx) {
        ScreenContext& c = zorva::ctx();
        c = ScreenContext{};
        c.gBase = &ctx.db;
        c.gCdUsuario = 1;
        c.gTpCliente = 2;
        c.gCdImovel = ctx.values[QStringLiteral("code")].toInt();
        auto* w = qobject_cast<frmLocacao*>(Shell::open(QStringLiteral("frmLocacao")));
        QCoreApplication::processEvents();
        ctx.check(w != nullptr, QStringLiteral("no lease screen"));
        // The count before the focus, so the check below can tell the full list was read.
        const int shown = w->clientChoices();
        QElapsedTimer t;
        t.start();
        // sendEvent delivers the focus synchronously, so the list is loaded by the time t is read;
        // t times this step alone, while the bench times the whole run.
        QFocusEvent press(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->findChild<QWidget*>(QStringLiteral("CboFiador")), &press);
        // Nanoseconds divided by 1e6 give milliseconds, shown with one decimal.
        ctx.note = QStringLiteral("opening and reading; the reading alone %1 ms for %2 names")
                       .arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 1)
                       .arg(w->clientChoices());
        ctx.check(w->clientChoices() > shown, QStringLiteral("list not read"));
        closeScreen(ctx, w);
    };
    m.baseline = [](BenchContext& ctx) {
        // The client-list statement alone, with the owner code read in setup.
        RecordSet clients = ctx.db.query(LocacaoStore::clientChoicesSql(ctx.values[QStringLiteral("owner")].toInt()));
        ctx.check(clients.recordCount() > 0, clients.error());
    };
}
