#include "panel/PanelData.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/RecordSet.h"
#include "reports/ListGrid.h"

#include <QHash>
#include <QLocale>

namespace zorva::Panel {

namespace {

// What an unpaid instalment owes at face value (no late charges): the rent of
// its lease version, unless it is a charge of other items only, and the
// property tax and other items billed with it.
const QString kOwed = QStringLiteral(
    "(CASE WHEN B.cd_Pagtoinq = 3 THEN 0 ELSE COALESCE(M.vl_Locacao, 0) END"
    " + COALESCE(B.vl_Iptuinq, 0) + COALESCE(B.vl_Diversoinq, 0))");

// The unpaid instalments of each lease's current version, found from the
// leases: a version is current when no later one exists, and only its own
// unpaid instalments are read, from their partial index, never those of the
// versions it replaced (most of the unpaid rows of a large register). The
// same rows as joining every unpaid instalment to the lease and checking its
// version is the latest. SQLite plans without statistics, so the order of the
// joins is fixed there (CROSS JOIN). The server, left to itself, joined
// every version's unpaid instalments before dropping the replaced versions;
// there the current versions are set apart first, in a materialized WITH
// that goes before the SELECT (currentVersionsFirst).
QString unpaidOfCurrentVersion(bool postgres, const QString& propertyJoin)
{
    const QString join = postgres ? QStringLiteral(" JOIN ") : QStringLiteral(" CROSS JOIN ");
    return QStringLiteral(" FROM LOCACAO D") + join
           + (postgres ? QStringLiteral("M") : QStringLiteral("MOV_LOCACAO M"))
           + QStringLiteral(" ON M.cd_Imovel = D.cd_Imovel AND M.sq_Locacao = D.sq_Locacao") + join
           + QStringLiteral("ALUGUEL B ON B.cd_Imovel = M.cd_Imovel AND B.sq_Locacao = M.sq_Locacao"
                            " AND B.dt_Movto = M.dt_Movto")
           + propertyJoin
           + (postgres ? QStringLiteral(" WHERE")
                       : QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO X WHERE X.cd_Imovel = M.cd_Imovel"
                                        " AND X.sq_Locacao = M.sq_Locacao AND X.dt_Movto > M.dt_Movto) AND"))
           + QStringLiteral(" B.dt_DataPgtoRealInq IS NULL");
}

// What a statement reading unpaidOfCurrentVersion() starts with.
QString currentVersionsFirst(bool postgres)
{
    if (!postgres)
        return QString();
    return QStringLiteral("WITH M AS MATERIALIZED (SELECT V.cd_Imovel, V.sq_Locacao, V.dt_Movto, V.vl_Locacao"
                          " FROM MOV_LOCACAO V WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO X"
                          " WHERE X.cd_Imovel = V.cd_Imovel AND X.sq_Locacao = V.sq_Locacao AND X.dt_Movto > V.dt_Movto)) ");
}

// The unpaid instalments of the current versions due up to the end of the
// coming days, read once for three blocks: the arrears by age (columns 0-7:
// count and amount of each band), the oldest arrear (8) and the rents due in
// the coming days (9, 10). The arrears are the rows of the arrears list: past
// due, of a property on the register.
Sql unpaidSummarySql(const QDate& today, bool postgres)
{
    const QDate d30 = today.addDays(-30), d60 = today.addDays(-60), d90 = today.addDays(-90);
    const QString arrear = QStringLiteral("C.cd_Imovel IS NOT NULL AND B.dt_Vencimento < ?");
    Sql s(currentVersionsFirst(postgres) + QStringLiteral("SELECT "));
    auto sums = [&s](const QString& cond, const QVariantList& binds) {
        s.add(QStringLiteral("SUM(CASE WHEN ") + cond + QStringLiteral(" THEN 1 ELSE 0 END), SUM(CASE WHEN ") + cond
                  + QStringLiteral(" THEN ") + kOwed + QStringLiteral(" ELSE 0 END), "),
              binds + binds);
    };
    // Bands by due date: days late = today - due date.
    sums(arrear + QStringLiteral(" AND B.dt_Vencimento >= ?"), {today, d30});
    sums(arrear + QStringLiteral(" AND B.dt_Vencimento >= ? AND B.dt_Vencimento < ?"), {today, d60, d30});
    sums(arrear + QStringLiteral(" AND B.dt_Vencimento >= ? AND B.dt_Vencimento < ?"), {today, d90, d60});
    sums(arrear + QStringLiteral(" AND B.dt_Vencimento < ?"), {today, d90});
    s.add(QStringLiteral("MIN(CASE WHEN ") + arrear + QStringLiteral(" THEN B.dt_Vencimento END), "), {today});
    // Due in the coming days, on a lease still running.
    sums(QStringLiteral("B.dt_Vencimento >= ? AND D.dt_Desocup IS NULL"), {today});
    s.text.chop(2);
    s.add(unpaidOfCurrentVersion(postgres, QStringLiteral(" LEFT JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel"))
              + QStringLiteral(" AND B.dt_Vencimento <= ?"),
          {today.addDays(kDueDays)});
    return s;
}

int count(const RecordSet& rs, int col) { return rs.valueAt(0, col).toInt(); }
Money amount(const RecordSet& rs, int col) { return Money::fromVariant(rs.valueAt(0, col)); }

// The arrears counter's figures: the bands added up.
void readArrears(const RecordSet& rs, int& n, Money& owed)
{
    n = 0;
    owed = Money{};
    for (int band = 0; band < ArrearsByAge::kBands; ++band) {
        n += count(rs, 2 * band);
        owed += amount(rs, 2 * band + 1);
    }
}

const QString kMsgFalha = QStringLiteral("Não foi possível ler estes números: ");

QString plural(int n, const char* one, const char* many)
{
    return QString::fromUtf8(n == 1 ? one : many);
}

// While the panel reads all its blocks at once, blocks that read the same
// rows (the arrears counter and chart, the rents due soon) share one
// statement, run once on each connection; this keeps its answer.
struct Reading {
    QHash<QString, std::pair<RecordSet, Result>> done;
};
thread_local Reading* t_reading = nullptr;

struct ReadingScope {
    Reading reading;
    ReadingScope() { t_reading = &reading; }
    ~ReadingScope() { t_reading = nullptr; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

RecordSet query(Database& db, const Sql& sql, Result& r);

// Runs a block's statement: its single row, or the failure.
RecordSet run(Database& db, const Sql& sql, Result& r)
{
    if (!t_reading)
        return query(db, sql, r);
    QString key = sql.text;
    for (const QVariant& v : sql.binds)
        key += QLatin1Char('\x1f') + v.toString();
    const auto found = t_reading->done.constFind(key);
    if (found != t_reading->done.constEnd()) {
        r.ok = found->second.ok;
        r.error = found->second.error;
        return found->first;
    }
    RecordSet rs = query(db, sql, r);
    t_reading->done.insert(key, {rs, r});
    return rs;
}

RecordSet query(Database& db, const Sql& sql, Result& r)
{
    RecordSet rs = db.query(sql);
    if (!rs.isValid()) {
        r.ok = false;
        const QString why = rs.error().isEmpty() ? db.lastError() : rs.error();
        r.error = kMsgFalha + (why.isEmpty() ? QStringLiteral("erro do banco de dados") : why);
        return rs;
    }
    r.ok = true;
    return rs;
}

QDate monthEnd(const QDate& start) { return start.addMonths(1).addDays(-1); }

QVector<CounterDef> buildCounters()
{
    QVector<CounterDef> c;
    c << CounterDef{
        QStringLiteral("cntAVencer"), QStringLiteral("Aluguéis a vencer em %1 dias").arg(kDueDays),
        QStringLiteral("mnuRelAReceber"),
        [](bool postgres, const QDate& today) { return unpaidSummarySql(today, postgres); },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 9);
            v.amount = amount(rs, 10);
            v.figure = QString::number(v.count);
            v.detail = money(v.amount);
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntAtraso"), QStringLiteral("Aluguéis em atraso"), QStringLiteral("mnuRelAtraso"),
        [](bool postgres, const QDate& today) { return unpaidSummarySql(today, postgres); },
        [](const RecordSet& rs) {
            CounterValue v;
            readArrears(rs, v.count, v.amount);
            v.date = variantDate(rs.valueAt(0, 8));
            v.figure = QString::number(v.count);
            v.detail = money(v.amount) + QStringLiteral(" sem encargos");
            if (v.date.isValid())
                v.detail += QStringLiteral("\nmais antigo: ") + formatDate(v.date);
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntRecebidos"), QStringLiteral("Pagamentos recebidos no mês"),
        QStringLiteral("mnuRelPagtosRecebidos"),
        [](bool, const QDate& today) {
            const QDate first(today.year(), today.month(), 1);
            return Sql("SELECT COUNT(*), SUM(A.vl_aluguelInq) FROM ALUGUEL A"
                       " JOIN LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
                       " WHERE A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq <= ?",
                       {first, monthEnd(first)});
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.amount = amount(rs, 1);
            v.figure = QString::number(v.count);
            v.detail = money(v.amount);
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntNaoRepassados"), QStringLiteral("Pagamentos não repassados"),
        QStringLiteral("mnuRelNaoRepassados"),
        [](bool, const QDate&) {
            return Sql(QStringLiteral("SELECT COUNT(*), SUM(A.vl_aluguelInq) FROM ALUGUEL A"
                                      " JOIN LOCACAO E ON E.cd_Imovel = A.cd_Imovel AND E.sq_Locacao = A.sq_Locacao"
                                      " WHERE A.dt_DataPgtoRealProp IS NULL AND A.dt_DataPgtoRealInq IS NOT NULL AND ")
                       + currentVersionCondition(QStringLiteral("A")));
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.amount = amount(rs, 1);
            v.figure = QString::number(v.count);
            v.detail = money(v.amount);
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntTerminando"), QStringLiteral("Contratos terminando"), QStringLiteral("mnuRelRenovar"),
        [](bool, const QDate& today) {
            return Sql(QStringLiteral("SELECT SUM(CASE WHEN B.dt_Termino <= ? THEN 1 ELSE 0 END), COUNT(*)"
                                      " FROM LOCACAO A"
                                      " JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
                                      " WHERE A.dt_Desocup IS NULL AND B.dt_Termino >= ? AND B.dt_Termino <= ? AND ")
                           + currentVersionCondition(QStringLiteral("B")),
                       {today.addDays(kEndingSoon), today, today.addDays(kEndingLater)});
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.second = count(rs, 1);
            v.figure = QString::number(v.count);
            v.detail = QStringLiteral("em %1 dias; %2 em %3 dias").arg(kEndingSoon).arg(v.second).arg(kEndingLater);
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntReajustes"), QStringLiteral("Reajustes do mês"), QStringLiteral("mnuConsReajustes"),
        [](bool postgres, const QDate& today) {
            // Running leases whose anniversary falls in this month, whose
            // index adjusts them, and that had no adjustment in the last year.
            const QDate first(today.year(), today.month(), 1);
            Sql s("SELECT COUNT(*) FROM LOCACAO L WHERE L.dt_Desocup IS NULL AND L.dt_Locacao < ?"
                  " AND COALESCE(L.cd_Indice, 'IGPM') <> 'NENHUM'",
                  {QDate(first.year(), 1, 1)});
            // The start's month: ISO text in a SQLite file, a date type on the server.
            if (postgres)
                s.add(QStringLiteral(" AND EXTRACT(MONTH FROM L.dt_Locacao) = ?"), {first.month()});
            else
                s.add(QStringLiteral(" AND substr(L.dt_Locacao, 6, 2) = ?"),
                      {QStringLiteral("%1").arg(first.month(), 2, 10, QLatin1Char('0'))});
            s.add(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M WHERE M.cd_Imovel = L.cd_Imovel"
                                 " AND M.sq_Locacao = L.sq_Locacao AND M.cd_IndiceReajuste IS NOT NULL"
                                 " AND M.dt_Movto > ?)"),
                  {first.addYears(-1)});
            return s;
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.figure = QString::number(v.count);
            v.detail = plural(v.count, "contrato a reajustar", "contratos a reajustar");
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntTemporada"), QStringLiteral("Temporadas começando nesta semana"),
        QStringLiteral("mnuConsTemporada"),
        [](bool, const QDate& today) {
            const QDate monday = today.addDays(1 - today.dayOfWeek());
            return Sql("SELECT COUNT(*) FROM RES_TEMPORADA WHERE dt_Inicio >= ? AND dt_Inicio <= ?",
                       {monday, monday.addDays(6)});
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.figure = QString::number(v.count);
            v.detail = plural(v.count, "reserva", "reservas");
            return v;
        }};
    c << CounterDef{
        QStringLiteral("cntLivres"), QStringLiteral("Imóveis livres para locar"), QStringLiteral("mnuConsImovLocar"),
        [](bool postgres, const QDate&) {
            // The properties the list of properties to rent shows.
            return Sql(QStringLiteral("SELECT COUNT(*) FROM IMOVEL WHERE cd_SitImovel = ?"
                                      " AND (tp_Finalidade = 1 OR tp_Finalidade = 3)"
                                      " AND NOT EXISTS (SELECT 1 FROM LOCACAO L"
                                      " WHERE L.cd_Imovel = IMOVEL.cd_Imovel AND ")
                           + Schema::notVacatedByKey(QStringLiteral("L."), postgres) + QLatin1Char(')'),
                       {true});
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.figure = QString::number(v.count);
            v.detail = plural(v.count, "imóvel", "imóveis");
            return v;
        }};
    return c;
}

} // namespace

QString money(const Money& m) { return QStringLiteral("R$ ") + formatNumber(m, QStringLiteral("##,##0.00")); }

const QVector<CounterDef>& counters()
{
    static const QVector<CounterDef> all = buildCounters();
    return all;
}

CounterResult loadCounter(Database& db, const CounterDef& def, const QDate& today)
{
    CounterResult r;
    const RecordSet rs = run(db, def.statement(db.isPostgres(), today), r);
    if (r.ok && rs.recordCount() > 0)
        r.value = def.read(rs);
    return r;
}

QVector<QDate> monthStarts(const QDate& today)
{
    QVector<QDate> m;
    const QDate first(today.year(), today.month(), 1);
    for (int i = kMonths - 1; i >= 0; --i)
        m << first.addMonths(-i);
    return m;
}

QString monthLabel(const QDate& monthStart)
{
    static const char* const names[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    return QString::fromLatin1(names[monthStart.month() - 1]) + QLatin1Char('/')
           + QString::number(monthStart.year() % 100).rightJustified(2, QLatin1Char('0'));
}

namespace {

// The position of a day among `months` (0 = the oldest); -1 outside them.
int monthIndex(const QVector<QDate>& months, const QDate& day)
{
    if (months.isEmpty() || !day.isValid())
        return -1;
    const QDate& first = months.first();
    const int i = (day.year() - first.year()) * 12 + day.month() - first.month();
    return i >= 0 && i < months.size() ? i : -1;
}

// Adds the rows of a statement made of (mark, day, amount) rows to the mark's
// months: the statements group by the day, in the order of the date's index,
// so the engine never sorts a year of instalments; the days become months here.
void addByMonth(const RecordSet& rs, const QVector<QDate>& months, QVector<Money>& first, QVector<Money>& second)
{
    for (int row = 0; row < rs.recordCount(); ++row) {
        const int i = monthIndex(months, variantDate(rs.valueAt(row, 1)));
        if (i < 0)
            continue;
        QVector<Money>& out = rs.valueAt(row, 0).toInt() == 1 ? first : second;
        out[i] = out[i] + Money::fromVariant(rs.valueAt(row, 2));
    }
}

} // namespace

Sql receivedVsDueSql(const QDate& today)
{
    // Three aggregates in one statement, each read along its own index and
    // grouped by the day. What fell due (rows marked 1) is what was charged
    // where an amount is recorded, and else the face value, whose rent is
    // read once per lease version with that version's instalments without
    // an amount; what was received is marked 2. Each instalment is added once.
    const QVector<QDate> m = monthStarts(today);
    const QDate from = m.first(), to = m.last().addMonths(1);
    Sql s("SELECT 1, B.dt_Vencimento, SUM(B.vl_aluguelInq) FROM ALUGUEL B"
          " WHERE B.dt_Vencimento >= ? AND B.dt_Vencimento < ? AND B.vl_aluguelInq IS NOT NULL GROUP BY B.dt_Vencimento",
          {from, to});
    s.add(QStringLiteral(" UNION ALL SELECT 1, B.dt_Vencimento, SUM(") + kOwed
              + QStringLiteral(") FROM MOV_LOCACAO M CROSS JOIN ALUGUEL B WHERE B.cd_Imovel = M.cd_Imovel"
                               " AND B.sq_Locacao = M.sq_Locacao AND B.dt_Movto = M.dt_Movto"
                               " AND B.vl_aluguelInq IS NULL AND B.dt_Vencimento >= ? AND B.dt_Vencimento < ?"
                               " GROUP BY B.dt_Vencimento"),
          {from, to});
    s.add(QStringLiteral(" UNION ALL SELECT 2, B.dt_DataPgtoRealInq, SUM(B.vl_aluguelInq) FROM ALUGUEL B"
                         " WHERE B.dt_DataPgtoRealInq >= ? AND B.dt_DataPgtoRealInq < ? GROUP BY B.dt_DataPgtoRealInq"),
          {from, to});
    return s;
}

ReceivedVsDue loadReceivedVsDue(Database& db, const QDate& today)
{
    ReceivedVsDue r;
    r.months = monthStarts(today);
    r.due.fill(Money{}, r.months.size());
    r.received.fill(Money{}, r.months.size());
    const RecordSet rs = run(db, receivedVsDueSql(today), r);
    if (!r.ok)
        return r;
    addByMonth(rs, r.months, r.due, r.received);
    return r;
}

QStringList ageBandLabels()
{
    return {QStringLiteral("até 30"), QStringLiteral("31 a 60"), QStringLiteral("61 a 90"), QStringLiteral("+ de 90")};
}

Sql arrearsByAgeSql(const QDate& today, bool postgres) { return unpaidSummarySql(today, postgres); }

ArrearsByAge loadArrearsByAge(Database& db, const QDate& today)
{
    ArrearsByAge r;
    const RecordSet rs = run(db, arrearsByAgeSql(today, db.isPostgres()), r);
    if (r.ok)
        for (int i = 0; i < ArrearsByAge::kBands; ++i) {
            r.count[i] = count(rs, 2 * i);
            r.amount[i] = amount(rs, 2 * i + 1);
        }
    return r;
}

Sql occupancySql(const QDate& today)
{
    const QVector<QDate> m = monthStarts(today);
    Sql s("SELECT (SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = 1 OR tp_Finalidade = 3)");
    for (const QDate& start : m) {
        // The month's last day; the current month as of today.
        const QDate day = std::min(monthEnd(start), today);
        s.add(QStringLiteral(", COUNT(DISTINCT CASE WHEN L.dt_Locacao <= ?"
                             " AND (L.dt_Desocup IS NULL OR L.dt_Desocup > ?) THEN L.cd_Imovel END)"),
              {day, day});
    }
    s.add(QStringLiteral(" FROM LOCACAO L JOIN IMOVEL I ON I.cd_Imovel = L.cd_Imovel"
                         " WHERE (I.tp_Finalidade = 1 OR I.tp_Finalidade = 3)"
                         " AND (L.dt_Desocup IS NULL OR L.dt_Desocup > ?)"),
          {m.first()});
    return s;
}

Occupancy loadOccupancy(Database& db, const QDate& today)
{
    Occupancy r;
    r.months = monthStarts(today);
    const RecordSet rs = run(db, occupancySql(today), r);
    if (r.ok && rs.recordCount() > 0) {
        r.portfolio = count(rs, 0);
        for (int i = 0; i < r.months.size(); ++i)
            r.leased << count(rs, i + 1);
    } else {
        r.leased.fill(0, r.months.size());
    }
    return r;
}

Sql commissionSql(const QDate& today)
{
    // Grouped by the day, as above: the rents' fees first, then the sales.
    const QVector<QDate> m = monthStarts(today);
    const QDate from = m.first(), to = m.last().addMonths(1);
    return Sql("SELECT 1, A.dt_DataPgtoRealInq, SUM(COALESCE(A.vl_Adminprop, 0)) FROM ALUGUEL A"
               " WHERE A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq < ? GROUP BY A.dt_DataPgtoRealInq"
               " UNION ALL SELECT 2, V.dt_venda, SUM(V.vl_venda * COALESCE(I.tx_Comissao, 0) / 100)"
               " FROM VENDAS V LEFT JOIN IMOVEL I ON I.cd_Imovel = V.cd_imovel"
               " WHERE V.dt_venda >= ? AND V.dt_venda < ? GROUP BY V.dt_venda",
               {from, to, from, to});
}

Commission loadCommission(Database& db, const QDate& today)
{
    Commission r;
    r.months = monthStarts(today);
    r.rents.fill(Money{}, r.months.size());
    r.sales.fill(Money{}, r.months.size());
    const RecordSet rs = run(db, commissionSql(today), r);
    if (!r.ok)
        return r;
    addByMonth(rs, r.months, r.rents, r.sales);
    for (Money& v : r.rents)
        v = v.round2();
    for (Money& v : r.sales)
        v = v.round2();
    return r;
}

} // namespace zorva::Panel

#include "data/SharedSettings.h"

namespace zorva::Panel {

QString openAtLoginKey(int cdUsuario) { return QStringLiteral("painel.abrir_ao_entrar.%1").arg(cdUsuario); }

bool openAtLogin(Database& db, int cdUsuario)
{
    return SharedSettings::value(db, openAtLoginKey(cdUsuario)) == QLatin1String("1");
}

bool setOpenAtLogin(Database& db, int cdUsuario, bool on, QString* error)
{
    return SharedSettings::setValues(db, {{openAtLoginKey(cdUsuario), on ? QStringLiteral("1") : QString()}}, error);
}

} // namespace zorva::Panel

namespace zorva::Panel {

void loadMonthCharts(Database& db, const QDate& today, Figures& f)
{
    f.receivedVsDue = loadReceivedVsDue(db, today);
    f.occupancy = loadOccupancy(db, today);
    f.commission = loadCommission(db, today);
}

void loadCountersAndArrears(Database& db, const QDate& today, Figures& f)
{
    const ReadingScope reading;
    f.counters.clear();
    for (const CounterDef& d : counters())
        f.counters << loadCounter(db, d, today);
    f.arrearsByAge = loadArrearsByAge(db, today);
}

Figures failedAll(const QString& error)
{
    Figures f;
    const QString why = kMsgFalha + error;
    for (int i = 0; i < counters().size(); ++i) {
        CounterResult r;
        r.error = why;
        f.counters << r;
    }
    f.receivedVsDue.error = f.arrearsByAge.error = f.occupancy.error = f.commission.error = why;
    return f;
}

} // namespace zorva::Panel
