/*
 * Runs the two command-line adjustment jobs on top of PriceIndex and RentAdjustment and turns
 * their results into printed lines and an exit status. importIndex goes from parsing the file, to
 * planning it against the stored rates, to printing the summary and the differing months, and then
 * writes the plan in one call; it stops before any write when changed months are not confirmed.
 * adjustRents reads the month's lease list once, then either prints it (dry run) or applies each
 * adjustable lease separately, so one failing lease does not stop the others. Status 2 means an
 * unusable argument, 1 any reading, writing or adjustment problem, and 0 success.
 */
#include "adjustments/AdjustCommands.h"

#include "adjustments/PriceIndex.h"
#include "adjustments/RentAdjustment.h"
#include "data/Database.h"

#include <QFile>
#include <cstdio>

namespace zorva::AdjustCommands {

namespace {

// Each line gets its newline and is converted to the local 8-bit encoding so accented messages
// print in the console's code page; report lines go to stdout and problems to stderr.
void out(const QString& s) { std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), stdout); }
void err(const QString& s) { std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), stderr); }

} // namespace

int importIndex(Database& db, const QString& index, const QString& file, bool confirmChanges)
{
    const QString code = PriceIndex::codeOf(index);
    // codeOf also accepts kNenhum, which is a valid lease choice but has no rates to import, so it
    // is refused here along with unknown codes.
    if (code.isEmpty() || code == PriceIndex::kNenhum) {
        err(QStringLiteral("Índice desconhecido: %1 (use %2)").arg(index, PriceIndex::codes().join(QStringLiteral(", "))));
        return 2;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(file, f.errorString()));
        return 1;
    }
    QVector<PriceIndex::FileRate> rows;
    QString error;
    if (!PriceIndex::parseFile(f.readAll(), &rows, &error)) {
        err(QStringLiteral("%1: %2").arg(file, error));
        return 1;
    }
    PriceIndex::ImportPlan plan;
    if (!PriceIndex::planImport(db, code, rows, &plan, &error)) {
        err(QStringLiteral("Problema na base de dados - %1").arg(error));
        return 1;
    }
    out(QStringLiteral("%1: %2").arg(PriceIndex::displayName(code), plan.summary()));
    // Differing months are always listed. Without confirmation the job returns here, so not even
    // the new months are written.
    if (!plan.changed.isEmpty()) {
        out(QStringLiteral("Taxas diferentes das já gravadas:\n%1").arg(plan.changesText()));
        if (!confirmChanges) {
            err(QStringLiteral("Nada foi gravado: confirme as alterações com --confirm-changes."));
            return 1;
        }
    }
    // Checked only after the confirmation gate, so an unconfirmed change exits with 1 even when
    // nothing else would be written.
    if (plan.nothingToDo()) {
        out(QStringLiteral("Nada a gravar."));
        return 0;
    }
    // Passing true is safe at this point: either there are no changed months or --confirm-changes
    // was given.
    if (!PriceIndex::applyImport(db, code, plan, true, &error)) {
        err(QStringLiteral("Problema na gravação - nada foi gravado: %1").arg(error));
        return 1;
    }
    out(QStringLiteral("Taxas gravadas."));
    return 0;
}

int adjustRents(Database& db, const QString& monthText, bool dryRun)
{
    const QDate month = PriceIndex::parseMonth(monthText);
    if (!month.isValid()) {
        err(QStringLiteral("Mês inválido: %1 (use AAAA-MM)").arg(monthText));
        return 2;
    }
    const RentAdjustment::MonthList list = RentAdjustment::monthList(db, month);
    if (!list.ok) {
        err(QStringLiteral("Problema na base de dados - %1").arg(list.error));
        return 1;
    }
    out(QStringLiteral("Reajustes de %1: %2 locação(ões) com aniversário no mês, %3 a reajustar")
            .arg(PriceIndex::monthText(month))
            .arg(list.rows.size())
            .arg(list.adjustableCount()));
    bool anyFailed = false;
    // The dry run prints every row and gives the same status a real run would, namely 1 when any
    // row is not adjustable.
    if (dryRun) {
        for (const RentAdjustment::Row& r : list.rows) {
            out(RentAdjustment::rowText(r));
            anyFailed = anyFailed || !r.adjustable;
        }
        out(QStringLiteral("Simulação: nada foi gravado."));
        return anyFailed ? 1 : 0;
    }
    int applied = 0;
    for (const RentAdjustment::Row& r : list.rows) {
        // Rows already known to be non-adjustable are reported without touching the database.
        if (!r.adjustable) {
            out(RentAdjustment::rowText(r));
            anyFailed = true;
            continue;
        }
        // applyOne can still decline the lease or fail. On success the row it returns, not the
        // listed one, is printed.
        const RentAdjustment::Result res = RentAdjustment::applyOne(db, r.cdImovel, r.sqLocacao, month);
        switch (res.outcome) {
        case RentAdjustment::Outcome::Applied:
            ++applied;
            out(QStringLiteral("reajustada: %1").arg(RentAdjustment::rowText(res.row)));
            break;
        case RentAdjustment::Outcome::NotAdjustable:
            anyFailed = true;
            out(QStringLiteral("%1/%2  %3  não reajustada: %4").arg(r.cdImovel).arg(r.sqLocacao).arg(r.endereco, res.message));
            break;
        case RentAdjustment::Outcome::Failed:
            anyFailed = true;
            err(QStringLiteral("%1/%2  %3  falhou (nada foi gravado nesta locação): %4")
                    .arg(r.cdImovel)
                    .arg(r.sqLocacao)
                    .arg(r.endereco, res.message));
            break;
        }
    }
    out(QStringLiteral("%1 locação(ões) reajustada(s).").arg(applied));
    return anyFailed ? 1 : 0;
}

} // namespace zorva::AdjustCommands
