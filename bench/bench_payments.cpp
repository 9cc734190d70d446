// Measurements of the payment screen on the large register: opening it on the
// lease with the most instalments, moving to the next instalment, recording a
// tenant payment and printing a receipt into a PDF. Each is compared with its
// statements run alone in the same session.
#include "Bench.h"

#include "common/Context.h"
#include "common/ReportEngine.h"
#include "common/Seams.h"
#include "payments/PagamentoStore.h"
#include "payments/frmpagamento.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

using namespace zorva;
using namespace zorva::bench;
using namespace zorva::Pagamento;

namespace {

// Measurements that write work on one copy of the register, opened once.
Database& copyDb()
{
    // The copy every payment measurement works on. openCopy opens it once and extends it; later
    // setups only pick the lease again.
    static Database db;
    return db;
}
// Declared ahead because openCopy calls it before its definition.
void pickLease(BenchContext& c, Database& db);
// The measurements work on one copy of the register, opened once, in which
// the lease with the most instalments is extended to 120 of them.
void openCopy(BenchContext& c)
{
    // When the copy is already open, only the lease is picked again. That refills c.values and the
    // note for this measurement.
    if (copyDb().isOpen()) {
        pickLease(c, copyDb());
        return;
    }
    Database& db = copyDb();
    c.check(db.open(c.copyOfRegister(QStringLiteral("pagamentos"))).ok(), QStringLiteral("copy not opened"));
    pickLease(c, db);
    // pickLease has just stored the chosen property and lease in c.values.
    const int imovel = c.values.value(QStringLiteral("imovel")).toInt();
    const int loc = c.values.value(QStringLiteral("loc")).toInt();
    // Reads the lease's highest instalment number and latest due date; new instalments continue
    // from both.
    RecordSet last = db.query(Sql("SELECT MAX(sq_Pagto) AS sq, MAX(dt_Vencimento) AS venc, MAX(dt_Movto) AS movto "
                                  "FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                  {imovel, loc}));
    last.moveFirst();
    int sq = last.intValue(QStringLiteral("sq"));
    QDate venc = last.date(QStringLiteral("venc"));
    // The latest movement date in MOV_LOCACAO marks the schedule in force, and the new rows are
    // given that date.
    const QDate movto = db.scalar(Sql("SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                      {imovel, loc}))
                            .toDate();
    // Counts that schedule's instalments, leaving out code 3, with the same filter pickLease uses.
    // The loop therefore stops when the count pickLease sees reaches 120.
    int count = db.scalar(Sql("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ? "
                              "AND cd_Pagtoinq <> 3",
                              {imovel, loc, movto}))
                    .toInt();
    Transaction tx(db);
    // Each added instalment takes the next number and a due date one month after the previous one.
    // A count of 100 adds 20 rows; a count of 120 or more adds none.
    for (; count < 120; ++count) {
        venc = venc.addMonths(1);
        // Added rows have payment code 0 and zero amounts.
        c.check(db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, "
                            "vl_Iptuinq, vl_Iptu_prop, vl_Diversoinq, vl_Diversoprop) VALUES (?,?,?,?,?,0,0,0,0,0)",
                            {imovel, loc, ++sq, movto, venc})),
                db.lastError());
    }
    c.check(tx.commit(), QStringLiteral("commit"));
    // The lease had the most instalments and only gained rows, so it is picked again, now with the
    // note showing its new count.
    pickLease(c, db);
}


// The lease whose schedule in force has the most instalments.
void pickLease(BenchContext& c, Database& db)
{
    // Groups the instalments of each lease's schedule in force, leaving out code 3, and sorts by
    // count, largest first. Ties go to the lowest property code, and one row is kept.
    RecordSet rs = db.query(Sql(
        "SELECT A.cd_Imovel, A.sq_Locacao, COUNT(*) AS qt FROM ALUGUEL A "
        "WHERE A.cd_Pagtoinq <> 3 AND A.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M "
        "WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao) "
        "GROUP BY A.cd_Imovel, A.sq_Locacao ORDER BY COUNT(*) DESC, A.cd_Imovel LIMIT 1"));
    // A register without any such lease stops the measurement here.
    c.check(rs.isValid() && !rs.isEmpty(), QStringLiteral("no lease: ") + rs.error());
    rs.moveFirst();
    c.values[QStringLiteral("imovel")] = rs.intValue(QStringLiteral("cd_Imovel"));
    c.values[QStringLiteral("loc")] = rs.intValue(QStringLiteral("sq_Locacao"));
    c.note = QStringLiteral("%1 instalments").arg(rs.intValue(QStringLiteral("qt")));
}

// Starts from a fresh screen context, then sets the database, user 1, client type 1 and the
// property and lease from c.values. The screen opens on these fields.
void setContext(BenchContext& c, Database& db)
{
    ctx() = ScreenContext{};
    ctx().gBase = &db;
    ctx().gCdUsuario = 1;
    ctx().gCdImovel = c.values.value(QStringLiteral("imovel")).toInt();
    ctx().gSqLocacao = c.values.value(QStringLiteral("loc")).toInt();
    ctx().gTpCliente = 1;
}

// Opens the screen through the shell by name and processes pending events, so the opening's queued
// work falls inside the timing. The result is null when the cast fails.
frmpagamento* openScreen()
{
    auto* s = qobject_cast<frmpagamento*>(Shell::open(QStringLiteral("frmpagamento")));
    QCoreApplication::processEvents();
    return s;
}

// What the screen reads on opening, without the widgets.
void openingStatements(BenchContext& c, Database& db)
{
    // Reads what the screen reads on opening: the lease, its two lists (flag false and true) and
    // the first entry of the first list.
    const auto l = Store::loadLease(db, c.values.value(QStringLiteral("imovel")).toInt(),
                                    c.values.value(QStringLiteral("loc")).toInt());
    c.check(l.has_value(), QStringLiteral("lease not read"));
    QVector<PagtoRow> rent, other;
    c.check(Store::listRows(db, *l, false, &rent) && Store::listRows(db, *l, true, &other), QStringLiteral("lists"));
    // An empty list stops here, because rent.first() needs a row.
    c.check(!rent.isEmpty(), QStringLiteral("no instalments"));
    const auto row = Store::readRow(db, *l, rent.first().sqPagto, rent.first().vencimento, false);
    keep(row);
}

// Loaded once by the next-instalment setup, so the baseline does not reload the lease on every
// run.
Locacao& nextLease()
{
    static Locacao l;
    return l;
}
// The entries of the first list, in the order the setup read them. The run and the baseline index
// the same position.
QVector<PagtoRow>& nextRows()
{
    static QVector<PagtoRow> rows;
    return rows;
}

} // namespace

ZORVA_BENCH("payment screen: open on a lease of 120 instalments")
{
    m.setup = [](BenchContext& c) {
        answerMessagesQuietly();
        openCopy(c);
    };
    m.run = [](BenchContext& c) {
        setContext(c, copyDb());
        frmpagamento* s = openScreen();
        c.check(s && s->loaded(), QStringLiteral("screen not loaded"));
        keep(s->currentSqPagto());
        closeScreen(c, s);
    };
    m.baseline = [](BenchContext& c) { openingStatements(c, copyDb()); };
}

ZORVA_BENCH("payment screen: next instalment")
{
    m.setup = [](BenchContext& c) {
        answerMessagesQuietly();
        openCopy(c);
        setContext(c, copyDb());
        frmpagamento* s = openScreen();
        c.check(s && s->loaded(), QStringLiteral("screen not loaded"));
        // Keeps the open screen in c.values as a QObject*, so the run and the teardown can fetch
        // and cast it back.
        c.values[QStringLiteral("screen")] = QVariant::fromValue<QObject*>(s);
        const auto l = Store::loadLease(copyDb(), ctx().gCdImovel, ctx().gSqLocacao);
        c.check(l.has_value(), QStringLiteral("lease not read"));
        nextLease() = *l;
        Store::listRows(copyDb(), *l, false, &nextRows());
        // The run and the baseline both take runIndex modulo this count. With 120 entries, run 125
        // clicks entry 5 and the baseline rereads the same entry.
        c.values[QStringLiteral("count")] = int(nextRows().size());
    };
    m.run = [](BenchContext& c) {
        auto* s = qobject_cast<frmpagamento*>(c.values.value(QStringLiteral("screen")).value<QObject*>());
        const int n = c.values.value(QStringLiteral("count")).toInt();
        s->clickEntry(c.runIndex % n);
        keep(s->currentSqPagto());
    };
    m.baseline = [](BenchContext& c) {
        const PagtoRow& r = nextRows()[c.runIndex % nextRows().size()];
        // The click's own statement: the entry read again.
        const auto row = Store::readRow(copyDb(), nextLease(), r.sqPagto, r.vencimento, false);
        keep(row);
    };
    m.teardown = [](BenchContext& c) {
        closeScreen(c, qobject_cast<QWidget*>(c.values.value(QStringLiteral("screen")).value<QObject*>()));
    };
}


ZORVA_BENCH("payment screen: record a tenant payment")
{
    m.setup = [](BenchContext& c) {
        answerMessagesQuietly();
        openCopy(c);
        setContext(c, copyDb());
        frmpagamento* s = openScreen();
        c.check(s && s->loaded(), QStringLiteral("screen not loaded"));
        c.values[QStringLiteral("screen")] = QVariant::fromValue<QObject*>(s);
    };
    m.run = [](BenchContext& c) {
        auto* s = qobject_cast<frmpagamento*>(c.values.value(QStringLiteral("screen")).value<QObject*>());
        // Sets the first payment date and clears the second. Runs then alternate radio buttons,
        // odd runs clicking optVal_1 and even runs optVal_2, before cmdAlterar saves.
        s->findChild<QLineEdit*>(QStringLiteral("txtRealPgto_0"))->setText(QStringLiteral("10/12/2026"));
        s->findChild<QLineEdit*>(QStringLiteral("txtRealPgto_1"))->clear();
        s->findChild<QRadioButton*>(c.runIndex % 2 ? QStringLiteral("optVal_1") : QStringLiteral("optVal_2"))->click();
        s->findChild<QPushButton*>(QStringLiteral("cmdAlterar"))->click();
        // After saving, the screen must show an instalment again, with a non-zero number.
        c.check(s->currentSqPagto() != 0, QStringLiteral("row not shown again"));
    };
    // Writes the first entry straight through saveRow. It uses the lease's commission rate, the
    // rent as both tenant and owner value, no bonus code and the first payment date.
    m.baseline = [](BenchContext& c) {
        Database& db = copyDb();
        const auto l = Store::loadLease(db, ctx().gCdImovel, ctx().gSqLocacao);
        QVector<PagtoRow> rent;
        Store::listRows(db, *l, false, &rent);
        const PagtoRow& r = rent.first();
        PagtoWrite w;
        w.taxa = l->taxaComissao;
        w.valorInq = l->aluguel;
        w.valorProp = l->aluguel;
        w.vencimento = r.vencimento;
        w.periodo = true;
        // Takes the entry's own period where it has one; otherwise the period runs from the lease
        // date to one month later.
        w.inicio = r.inicio.isValid() ? r.inicio : l->dtLocacao;
        w.fim = r.fim.isValid() ? r.fim : l->dtLocacao.addMonths(1);
        w.codigo = SemBonif;
        w.pgto[0] = QDate(2026, 12, 10);
        c.check(Store::saveRow(db, *l, r, w) == Result::Ok, QStringLiteral("save failed"));
    };
    m.teardown = [](BenchContext& c) {
        closeScreen(c, qobject_cast<QWidget*>(c.values.value(QStringLiteral("screen")).value<QObject*>()));
    };
}

ZORVA_BENCH("payment screen: tenant receipt into a PDF")
{
    m.setup = [](BenchContext& c) {
        answerMessagesQuietly();
        openCopy(c);
        setContext(c, copyDb());
        frmpagamento* s = openScreen();
        c.check(s && s->loaded(), QStringLiteral("screen not loaded"));
        c.values[QStringLiteral("screen")] = QVariant::fromValue<QObject*>(s);
        const QString pdf = c.scratchDir + QStringLiteral("/recibo.pdf");
        c.values[QStringLiteral("pdf")] = pdf;
        // The document goes to a PDF in the scratch folder, as on a machine without a printer.
        reportOutput() = [pdf](const QString& html, const ReportRequest&) {
            // Renders the receipt HTML at 11 points with a high-resolution printer in PDF mode,
            // writing to the file chosen above, and reports success.
            QTextDocument doc;
            doc.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 11));
            doc.setHtml(html);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            doc.print(&printer);
            return true;
        };
    };
    m.run = [](BenchContext& c) {
        auto* s = qobject_cast<frmpagamento*>(c.values.value(QStringLiteral("screen")).value<QObject*>());
        // Removing the old PDF first makes the size check prove that this run wrote the file.
        QFile::remove(c.values.value(QStringLiteral("pdf")).toString());
        s->findChild<QPushButton*>(QStringLiteral("cmdImprime_0"))->click();
        c.check(QFileInfo(c.values.value(QStringLiteral("pdf")).toString()).size() > 0, QStringLiteral("no PDF"));
    };
    m.baseline = [](BenchContext& c) {
        // The work-table statements alone: empty, fill, read back, empty.
        Database& db = copyDb();
        Transaction tx(db);
        c.check(db.exec(Sql("DELETE FROM RPT_RECIBOINQUILINO")), db.lastError());
        // Binds the current property code; the receipt number and the amount are fixed text.
        c.check(db.exec(Sql("INSERT INTO RPT_RECIBOINQUILINO (nu_Recibo, cd_Imovel, vl_Pago) VALUES ('0', ?, '1,00 ')",
                            {ctx().gCdImovel})),
                db.lastError());
        RecordSet rs = db.query(Sql("SELECT * FROM RPT_RECIBOINQUILINO"));
        keep(rs.recordCount());
        c.check(db.exec(Sql("DELETE FROM RPT_RECIBOINQUILINO")), db.lastError());
        tx.commit();
    };
    m.teardown = [](BenchContext& c) {
        // Restores the default report output, so later reports no longer go to this PDF.
        reportOutput() = defaultReportOutput;
        closeScreen(c, qobject_cast<QWidget*>(c.values.value(QStringLiteral("screen")).value<QObject*>()));
    };
}
