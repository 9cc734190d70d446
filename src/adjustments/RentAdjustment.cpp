/*
 * Works out each lease's yearly rent adjustment for a month and writes it. load reads the month's
 * leases with their latest terms, the index rates any lag can need and the recent adjustments,
 * then decides row by row whether the lease can be adjusted and at what rent, giving a reason when
 * not. applyOne takes the property's row inside a transaction, repeats that decision for the one
 * lease and only then writes the new version, so the write never rests on the list on screen. The
 * rows are then turned into screen grids, a print layout, one-line text and letter fields.
 */
#include "adjustments/RentAdjustment.h"

#include "common/Dates.h"
#include "common/Extenso.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/SharedSettings.h"
#include "leases/LocacaoStore.h"
#include "leases/RentSchedule.h"

#include <cmath>

namespace zorva::RentAdjustment {

Window window(const QDate& anniversaryMonth, int lag)
{
    // Works from the month's first day, so any day of the month gives the same window.
    const QDate m = PriceIndex::monthOf(anniversaryMonth);
    Window w;
    // Lag 2 ends the twelve months two months before the anniversary, any other lag one: for May
    // 2024, lag 1 gives 05/2023 to 04/2024 and lag 2 gives 04/2023 to 03/2024.
    w.last = m.addMonths(-(lag == 2 ? 2 : 1));
    w.first = w.last.addMonths(-11);
    return w;
}

QString windowText(const Window& w)
{
    return QStringLiteral("%1 a %2").arg(PriceIndex::monthText(w.first), PriceIndex::monthText(w.last));
}

Accumulated accumulate(const QMap<QDate, PriceIndex::Rate>& rates, const Window& w)
{
    Accumulated a;
    // Compounded in long double so twelve multiplications lose less precision before the
    // conversion to double.
    long double f = 1.0L;
    for (QDate m = w.first; m <= w.last; m = m.addMonths(1)) {
        const auto it = rates.constFind(m);
        // A missing month is listed and left out of the product, so the factor covers only the
        // months found.
        if (it == rates.cend()) {
            a.missing << m;
            continue;
        }
        // A stored 5300 is 0,53%, so 5300 / 1000000 = 0.0053 and that month multiplies the factor
        // by 1.0053.
        f *= 1.0L + static_cast<long double>(it.value()) / 1000000.0L; // ten-thousandths of a percent
    }
    a.factor = static_cast<double>(f);
    return a;
}

Money newRent(const Money& current, double factor, bool reduce)
{
    // Without op_Reducao a falling index keeps the rent: a factor of 0.98 is applied as 1.
    const long double applied = (!reduce && factor < 1.0) ? 1.0L : static_cast<long double>(factor);
    // Cents of the new rent, half away from zero; the factor stays unrounded.
    const long double cents = static_cast<long double>(current.units()) / 100.0L * applied;
    // E.g. 15000000 units are 150000 cents; times 1.0453 that is 156795 cents, returned as
    // 15679500 units.
    return Money::fromUnits(static_cast<int64_t>(std::llround(cents)) * 100);
}

QString percentText(double percent)
{
    // 4.5 becomes "4,50 %": two decimals with the decimal comma.
    return QString::number(percent, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

QDate anniversary(const QDate& start, const QDate& month)
{
    // The anniversary is this month's due date for the day of the month the lease started.
    return RentSchedule::dueInMonth(month.year(), month.month(), start.day());
}

int MonthList::adjustableCount() const
{
    int n = 0;
    for (const Row& r : rows)
        n += r.adjustable ? 1 : 0;
    return n;
}

namespace {

// The leases of a month (or one lease) with their terms in force.
Sql leasesSql(Database& db, const QDate& month, int cdImovel, int sqLocacao)
{
    // Occupied leases (dt_Desocup null) that began before January of the month's year, each joined
    // to its version with the greatest dt_Movto; a lease started in that year has no anniversary
    // yet.
    Sql s("SELECT L.cd_Imovel, L.sq_Locacao, L.dt_Locacao, L.cd_Inquilino, L.cd_Prop, L.cd_Indice, L.nu_Defasagem,"
          " L.op_Reducao, V.dt_Movto, V.vl_Locacao, V.dt_Termino, V.dt_DiaPagto, V.op_Compet,"
          " I.de_Logradouro, I.nu_Logradouro, I.de_Bairro, I.de_Cidade, C.nm_Cliente"
          " FROM LOCACAO L"
          " JOIN MOV_LOCACAO V ON V.cd_Imovel = L.cd_Imovel AND V.sq_Locacao = L.sq_Locacao AND V.dt_Movto ="
          " (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M WHERE M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao)"
          " JOIN IMOVEL I ON I.cd_Imovel = L.cd_Imovel"
          " LEFT JOIN CLIENTE C ON C.cd_Cliente = L.cd_Inquilino"
          " WHERE L.dt_Desocup IS NULL AND L.dt_Locacao < ?",
          {QDate(month.year(), 1, 1)});
    // The start's month: dates are ISO text in a SQLite file, a date type on the server.
    if (db.isPostgres())
        s.add(QStringLiteral(" AND EXTRACT(MONTH FROM L.dt_Locacao) = ?"), {month.month()});
    else
        s.add(QStringLiteral(" AND substr(L.dt_Locacao, 6, 2) = ?"),
              {QStringLiteral("%1").arg(month.month(), 2, 10, QLatin1Char('0'))});
    // A positive cdImovel narrows the read to one lease, as applyOne needs.
    if (cdImovel > 0)
        s.add(QStringLiteral(" AND L.cd_Imovel = ? AND L.sq_Locacao = ?"), {cdImovel, sqLocacao});
    // Ordered by address so the screen and the printed list read street by street.
    s.add(QStringLiteral(" ORDER BY I.de_Logradouro, I.nu_Logradouro, L.cd_Imovel, L.sq_Locacao"));
    return s;
}

// Adjustments made in the last year and a month, lease by lease.
Sql lastAdjustedSql(const QDate& month, int cdImovel, int sqLocacao)
{
    // The latest dt_Movto per lease among versions carrying an index code, later than thirteen
    // months before the month: for 05/2024, later than 01/04/2023.
    Sql adj("SELECT cd_Imovel, sq_Locacao, MAX(dt_Movto) AS dt FROM MOV_LOCACAO WHERE cd_IndiceReajuste IS NOT NULL"
            " AND dt_Movto > ?",
            {month.addYears(-1).addMonths(-1)});
    if (cdImovel > 0)
        adj.add(QStringLiteral(" AND cd_Imovel = ? AND sq_Locacao = ?"), {cdImovel, sqLocacao});
    adj.add(QStringLiteral(" GROUP BY cd_Imovel, sq_Locacao"));
    return adj;
}

MonthList load(Database& db, const QDate& monthIn, int cdImovel = 0, int sqLocacao = 0)
{
    MonthList out;
    // The list is keyed on the month's first day whatever day was given.
    const QDate month = PriceIndex::monthOf(monthIn);
    out.month = month;
    if (!month.isValid()) {
        out.error = QStringLiteral("Mês inválido");
        return out;
    }
    RecordSet rs = db.query(leasesSql(db, month, cdImovel, sqLocacao));
    if (!rs.isValid()) {
        out.error = db.lastError();
        return out;
    }
    // The rates of the months any lag can use, in one read.
    bool ok = false;
    // Lag 2 begins the earliest window and lag 1 ends the latest: for 05/2024 the read spans
    // 04/2023 to 04/2024.
    const auto rates = PriceIndex::ratesBetween(db, window(month, 2).first, window(month, 1).last, &ok);
    if (!ok) {
        out.error = db.lastError();
        return out;
    }
    RecordSet last = db.query(lastAdjustedSql(month, cdImovel, sqLocacao));
    if (!last.isValid()) {
        out.error = db.lastError();
        return out;
    }
    // Keyed by cd_Imovel * 100000 + sq_Locacao, which keeps leases apart while sq_Locacao stays
    // below 100000; lease 12/3 becomes 1200003.
    QHash<qint64, QDate> lastAdjusted;
    for (; last.hasCurrent(); last.moveNext())
        lastAdjusted.insert(qint64(last.intValue(QStringLiteral("cd_Imovel"))) * 100000 + last.intValue(QStringLiteral("sq_Locacao")),
                            last.date(QStringLiteral("dt")));

    out.rows.reserve(rs.recordCount());
    for (; rs.hasCurrent(); rs.moveNext()) {
        Row r;
        r.cdImovel = rs.intValue(QStringLiteral("cd_Imovel"));
        r.sqLocacao = rs.intValue(QStringLiteral("sq_Locacao"));
        r.endereco = (rs.text(QStringLiteral("de_Logradouro")) + QLatin1Char(' ') + rs.text(QStringLiteral("nu_Logradouro"))).trimmed();
        r.bairro = rs.text(QStringLiteral("de_Bairro"));
        r.cidade = rs.text(QStringLiteral("de_Cidade"));
        r.cdInquilino = rs.intValue(QStringLiteral("cd_Inquilino"));
        r.inquilino = rs.text(QStringLiteral("nm_Cliente"));
        r.cdProp = rs.intValue(QStringLiteral("cd_Prop"));
        r.indice = rs.text(QStringLiteral("cd_Indice")).trimmed().toUpper();
        // A lease with no index code is treated as IGPM.
        if (r.indice.isEmpty())
            r.indice = QStringLiteral("IGPM");
        // Any lag other than 2 counts as 1.
        r.lag = rs.intValue(QStringLiteral("nu_Defasagem")) == 2 ? 2 : 1;
        r.reduce = rs.flag(QStringLiteral("op_Reducao"));
        r.start = rs.date(QStringLiteral("dt_Locacao"));
        r.versionDate = rs.date(QStringLiteral("dt_Movto"));
        r.termino = rs.date(QStringLiteral("dt_Termino"));
        r.payDay = rs.intValue(QStringLiteral("dt_DiaPagto"));
        r.compet = rs.flag(QStringLiteral("op_Compet"));
        r.current = rs.money(QStringLiteral("vl_Locacao"));
        // Starts at the current rent, so a row that is not adjusted shows no change.
        r.proposed = r.current;
        r.anniversary = anniversary(r.start, month);
        r.months = window(month, r.lag);
        r.lastAdjusted = lastAdjusted.value(qint64(r.cdImovel) * 100000 + r.sqLocacao);

        // The checks run in order and the first that holds gives the reason: no index, adjusted
        // after a year before the anniversary, a missing rate, a term ending on or before the
        // anniversary, no rent.
        if (r.indice == PriceIndex::kNenhum) {
            r.reason = kMsgNenhum;
        } else if (r.lastAdjusted.isValid() && r.lastAdjusted > r.anniversary.addYears(-1)) {
            r.reason = QStringLiteral("já reajustada em %1").arg(formatDate(r.lastAdjusted));
        } else {
            // Rates are accumulated only for rows past the first two checks; the others keep the
            // default accumulation.
            r.acc = accumulate(rates.value(r.indice), r.months);
            if (!r.acc.complete()) {
                QStringList names;
                for (const QDate& m : r.acc.missing)
                    names << PriceIndex::monthText(m);
                r.reason = QStringLiteral("falta a taxa do %1 de %2").arg(PriceIndex::shortName(r.indice), names.join(QStringLiteral(", ")));
            } else if (!r.termino.isValid() || r.termino <= r.anniversary) {
                r.reason = QStringLiteral("o contrato termina em %1, antes do aniversário: renove-o na tela de locação")
                               .arg(formatDate(r.termino));
            } else if (r.current <= Money{}) {
                r.reason = QStringLiteral("locação sem valor de aluguel");
            } else {
                r.proposed = newRent(r.current, r.acc.factor, r.reduce);
                r.adjustable = true;
            }
        }
        // The first due date at the new rent, on the schedule's own rules.
        const RentSchedule::Terms t{r.start, r.termino, r.payDay, r.compet};
        // firstDue is the first scheduled due date on or after the anniversary, looked up for
        // every row; it stays unset when no due date reaches it.
        for (const QDate& due : RentSchedule::dueDates(t))
            if (due >= r.anniversary) {
                r.firstDue = due;
                break;
            }
        out.rows << r;
    }
    out.ok = true;
    return out;
}

} // namespace

MonthList monthList(Database& db, const QDate& month) { return load(db, month); }

// The three reads a whole month's list makes, with the rates read written out over the same span
// load uses.
QVector<Sql> monthStatements(Database& db, const QDate& monthIn)
{
    const QDate month = PriceIndex::monthOf(monthIn);
    return {leasesSql(db, month, 0, 0),
            Sql("SELECT cd_Indice, dt_Mes, tx_Mensal FROM INDICE_REAJUSTE WHERE dt_Mes >= ? AND dt_Mes <= ?",
                {window(month, 2).first, window(month, 1).last}),
            lastAdjustedSql(month, 0, 0)};
}

int countAdjustable(Database& db, const QDate& month, bool* ok)
{
    // A full load; on a database error it returns before adding rows, so the count is 0 and ok is
    // false.
    const MonthList l = load(db, month);
    if (ok)
        *ok = l.ok;
    return l.adjustableCount();
}

namespace {

QString money(const Money& m) { return formatNumber(m, QStringLiteral("##,###,##0.00")); }

QString situation(const Row& r)
{
    if (r.applied)
        return QStringLiteral("reajustada");
    return r.adjustable ? QStringLiteral("a reajustar") : r.reason;
}

} // namespace

ListGrid grid(const MonthList& list, const QSet<int>& marked)
{
    ListGrid g;
    g.setColumns({QStringLiteral("Código"), QStringLiteral("Loc."), QStringLiteral("Marca"), QStringLiteral("Imóvel"), QStringLiteral("Inquilino"),
                  QStringLiteral("Índice"), QStringLiteral("Meses"), QStringLiteral("Acumulado"), QStringLiteral("Aluguel atual"),
                  QStringLiteral("Novo aluguel"), QStringLiteral("Aniversário"), QStringLiteral("Situação")},
                 {700, 500, 700, 3200, 2800, 800, 1900, 1100, 1400, 1400, 1200, 4500},
                 {Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                  Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft});
    for (int i = 0; i < list.rows.size(); ++i) {
        const Row& r = list.rows[i];
        // The accumulated percent is shown only when it was computed and complete; an already
        // adjusted row never had its rates read, which its reason starting with "já" reveals.
        const bool rated = r.indice != PriceIndex::kNenhum && r.acc.complete() && !r.reason.startsWith(QStringLiteral("já"));
        g.appendRow({QString::number(r.cdImovel), QString::number(r.sqLocacao),
                     marked.contains(i) ? QStringLiteral("X") : QString(), r.endereco, r.inquilino,
                     PriceIndex::shortName(r.indice), r.indice == PriceIndex::kNenhum ? QString() : windowText(r.months),
                     rated ? percentText(r.acc.percent()) : QString(), money(r.current),
                     r.adjustable || r.applied ? money(r.proposed) : QString(), formatDate(r.anniversary), situation(r)});
    }
    return g;
}

ListGrid ratesGrid(const QMap<QDate, PriceIndex::Rate>& rates)
{
    ListGrid g;
    g.setColumns({QStringLiteral("Mês"), QStringLiteral("Taxa (%)"), QStringLiteral("Acumulado 12 meses")}, {1000, 1200, 2000},
                 {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight});
    // Walks from the newest month back, so the latest rates come first.
    for (auto it = rates.cend(); it != rates.cbegin();) {
        --it;
        Window w;
        w.last = it.key();
        w.first = w.last.addMonths(-11);
        // Each row's twelve months end at that month; a gap inside them leaves the cell empty, as
        // for each of the oldest eleven stored months.
        const Accumulated a = accumulate(rates, w);
        g.appendRow({PriceIndex::monthText(it.key()), PriceIndex::rateText(it.value()),
                     a.complete() ? percentText(a.percent()) : QString()});
    }
    return g;
}

ListParams printParams(const QDate& month)
{
    ListParams p;
    p.title = QStringLiteral("REAJUSTES DE ALUGUEL - %1").arg(PriceIndex::monthText(month));
    p.titleX = 4500;
    p.escapeOrientation = PagePrinter::kLandscape;
    p.orientationSetting = PagePrinter::kLandscape;
    auto cell = [](int col, int x, const char* text) { return ListCell{col, x, 0, QString::fromUtf8(text)}; };
    p.headerCells = {cell(0, 300, "IMÓVEL"),     cell(0, 3900, "INQUILINO"), cell(0, 7000, "ÍNDICE"),
                     cell(0, 8000, "MESES"),      cell(0, 10000, "ACUM."),   cell(0, 11000, "ATUAL"),
                     cell(0, 12300, "NOVO"),      cell(0, 13600, "SITUAÇÃO")};
    // Prints grid columns 3 to 9 and 11; code, lease number, mark and anniversary are left out.
    p.cells = {ListCell{3, 300}, ListCell{4, 3900}, ListCell{5, 7000}, ListCell{6, 8000},
               ListCell{7, 10000}, ListCell{8, 11000}, ListCell{9, 12300}, ListCell{11, 13600}};
    p.rowsPerPage = 34;
    return p;
}

Result applyOne(Database& db, int cdImovel, int sqLocacao, const QDate& month)
{
    Result res;
    Transaction tx(db);
    if (!tx.started()) {
        res.message = db.lastError();
        return res;
    }
    // The property's turn, as the lease screen takes it: a second workstation
    // waits here and then reads what this one wrote.
    int rows = 0;
    // A no-op update that locks the property's row until commit, so a second workstation applying
    // the same lease waits and then rereads the applied state.
    if (!db.exec(Sql("UPDATE IMOVEL SET cd_Imovel = cd_Imovel WHERE cd_Imovel = ?", {cdImovel}), &rows)) {
        res.message = db.lastError();
        return res;
    }
    // Reread inside the transaction so the decision uses what is stored now, not the screen's
    // list.
    const MonthList again = load(db, month, cdImovel, sqLocacao);
    if (!again.ok) {
        res.message = again.error;
        return res;
    }
    // No row means the lease no longer qualifies for this month, e.g. it was vacated.
    if (again.rows.isEmpty()) {
        res.outcome = Outcome::NotAdjustable;
        res.message = QStringLiteral("a locação foi encerrada ou não faz aniversário neste mês");
        return res;
    }
    res.row = again.rows.first();
    if (!res.row.adjustable) {
        res.outcome = Outcome::NotAdjustable;
        res.message = res.row.reason;
        return res;
    }
    LocacaoStore::AdjustedVersion v;
    v.cdImovel = cdImovel;
    v.sqLocacao = sqLocacao;
    // The new version takes effect on the anniversary; accumulated keeps the index's full percent
    // even when a fall is not applied.
    v.date = res.row.anniversary;
    v.rent = res.row.proposed;
    v.indexCode = res.row.indice;
    v.accumulated = res.row.acc.percent();
    QString problem;
    const SaveResult s = LocacaoStore::writeAdjustment(db, v, res.row.anniversary, &problem);
    if (s.outcome != SaveOutcome::Saved) {
        // A problem text from the store means the lease refuses the write and counts as not
        // adjustable; otherwise it is a database failure with its error or a generic message.
        res.outcome = problem.isEmpty() ? Outcome::Failed : Outcome::NotAdjustable;
        res.message = problem.isEmpty() ? (s.error.isEmpty() ? kMsgProblema : s.error) : problem;
        return res;
    }
    // Each return before this point leaves the transaction uncommitted.
    if (!tx.commit()) {
        res.message = db.lastError();
        return res;
    }
    res.row.applied = true;
    res.outcome = Outcome::Applied;
    return res;
}

QVector<Result> applyMany(Database& db, const QDate& month, const QVector<QPair<int, int>>& leases)
{
    QVector<QPair<int, int>> todo = leases;
    // An empty list means every adjustable lease of the month, from a fresh load; a failed load
    // gives one Result carrying the error.
    if (todo.isEmpty()) {
        const MonthList l = load(db, month);
        if (!l.ok) {
            Result r;
            r.message = l.error;
            return {r};
        }
        for (const Row& r : l.rows)
            if (r.adjustable)
                todo << qMakePair(r.cdImovel, r.sqLocacao);
    }
    QVector<Result> out;
    out.reserve(todo.size());
    // One transaction per lease, so a failure does not undo the leases already written.
    for (const auto& [imovel, sq] : todo)
        out << applyOne(db, imovel, sq, month);
    return out;
}

QString rowText(const Row& r)
{
    QString s = QStringLiteral("%1/%2  %3  %4  %5")
                    .arg(r.cdImovel)
                    .arg(r.sqLocacao)
                    .arg(r.endereco, r.inquilino, PriceIndex::shortName(r.indice));
    if (r.indice != PriceIndex::kNenhum)
        s += QStringLiteral("  %1").arg(windowText(r.months));
    if (r.adjustable || r.applied)
        s += QStringLiteral("  %1  %2 -> %3").arg(percentText(r.acc.percent()), money(r.current).trimmed(),
                                                   money(r.proposed).trimmed());
    else
        s += QStringLiteral("  %1  não reajustável: %2").arg(money(r.current).trimmed(), r.reason);
    return s;
}

ContractRecord letterRecord(Database& db, const Row& r, const QDate& today)
{
    const AgencyData agency = AgencyData::load(db);
    QString owner;
    RecordSet o = db.query(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = ?", {r.cdProp}));
    // An owner who cannot be read leaves the name empty.
    if (o.isValid() && o.hasCurrent())
        owner = o.text(QStringLiteral("nm_Cliente"));
    static const QStringList kMonths = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                                        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                                        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                                        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // The letter's date in Portuguese, e.g. 5 de março de 2024.
    const QString longDate = QStringLiteral("%1 de %2 de %3").arg(today.day()).arg(kMonths.value(today.month() - 1)).arg(today.year());
    // tx_Aplicada is 0 when the index fell and op_Reducao is off, matching newRent keeping the
    // rent.
    const double applied = (!r.reduce && r.acc.factor < 1.0) ? 0.0 : r.acc.percent();
    return {
        {QStringLiteral("nm_Imobiliaria"), agency.isEmpty() ? QStringLiteral("ZORVA - Sistema de Controle Imobiliário") : agency.nome},
        {QStringLiteral("de_CidadeImobiliaria"), agency.cidade.isEmpty() ? r.cidade : agency.cidade},
        {QStringLiteral("dt_Carta"), longDate},
        {QStringLiteral("nm_inq"), r.inquilino},
        {QStringLiteral("nm_locador"), owner},
        {QStringLiteral("de_LogImv"), r.endereco},
        {QStringLiteral("de_BairroImv"), r.bairro},
        {QStringLiteral("de_CidadeImv"), r.cidade},
        {QStringLiteral("dt_Contrato"), formatDate(r.start)},
        {QStringLiteral("dt_Aniversario"), formatDate(r.anniversary)},
        {QStringLiteral("de_Indice"), PriceIndex::displayName(r.indice)},
        {QStringLiteral("de_Meses"), windowText(r.months)},
        {QStringLiteral("tx_Acumulada"), percentText(r.acc.percent())},
        {QStringLiteral("tx_Aplicada"), percentText(applied)},
        {QStringLiteral("vl_Anterior"), money(r.current).trimmed()},
        {QStringLiteral("vl_Novo"), money(r.proposed).trimmed()},
        {QStringLiteral("Valor_Extenso"), Extenso(r.proposed)},
        {QStringLiteral("dt_PrimeiroVencimento"), formatDate(r.firstDue)},
    };
}

} // namespace zorva::RentAdjustment
