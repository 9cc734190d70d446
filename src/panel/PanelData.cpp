#include "panel/PanelData.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/RecordSet.h"
#include "reports/ListGrid.h"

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
QString unpaidOfCurrentVersion(bool postgres, bool withProperty)
{
    const QString join = postgres ? QStringLiteral(" JOIN ") : QStringLiteral(" CROSS JOIN ");
    return QStringLiteral(" FROM LOCACAO D") + join
           + (postgres ? QStringLiteral("M") : QStringLiteral("MOV_LOCACAO M"))
           + QStringLiteral(" ON M.cd_Imovel = D.cd_Imovel AND M.sq_Locacao = D.sq_Locacao") + join
           + QStringLiteral("ALUGUEL B ON B.cd_Imovel = M.cd_Imovel AND B.sq_Locacao = M.sq_Locacao"
                            " AND B.dt_Movto = M.dt_Movto")
           + (withProperty ? QStringLiteral(" JOIN IMOVEL C ON C.cd_Imovel = B.cd_Imovel") : QString())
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

const QString kMsgFalha = QStringLiteral("Não foi possível ler estes números: ");

int count(const RecordSet& rs, int col) { return rs.valueAt(0, col).toInt(); }
Money amount(const RecordSet& rs, int col) { return Money::fromVariant(rs.valueAt(0, col)); }

QString plural(int n, const char* one, const char* many)
{
    return QString::fromUtf8(n == 1 ? one : many);
}

// Runs a block's statement: its single row, or the failure.
RecordSet run(Database& db, const Sql& sql, Result& r)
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
        [](bool postgres, const QDate& today) {
            return Sql(currentVersionsFirst(postgres) + QStringLiteral("SELECT COUNT(*), SUM(") + kOwed + QStringLiteral(")")
                           + unpaidOfCurrentVersion(postgres, false)
                           + QStringLiteral(" AND B.dt_Vencimento >= ? AND B.dt_Vencimento <= ? AND D.dt_Desocup IS NULL"),
                       {today, today.addDays(kDueDays)});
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
        QStringLiteral("cntAtraso"), QStringLiteral("Aluguéis em atraso"), QStringLiteral("mnuRelAtraso"),
        [](bool postgres, const QDate& today) {
            // The rows of the arrears list: unpaid, past due, of the lease's
            // current version, of a property on the register.
            return Sql(currentVersionsFirst(postgres) + QStringLiteral("SELECT COUNT(*), SUM(") + kOwed
                           + QStringLiteral("), MIN(B.dt_Vencimento)")
                           + unpaidOfCurrentVersion(postgres, true) + QStringLiteral(" AND B.dt_Vencimento < ?"),
                       {today});
        },
        [](const RecordSet& rs) {
            CounterValue v;
            v.count = count(rs, 0);
            v.amount = amount(rs, 1);
            v.date = variantDate(rs.valueAt(0, 2));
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

// ", CASE WHEN column < (end of the first month) THEN 0 ... END": the
// position of a date among `months` (0 = the oldest), to group rows by.
void monthPosition(Sql& s, const QVector<QDate>& months, const QString& column)
{
    s.add(QStringLiteral(", CASE"));
    for (int i = 0; i < months.size(); ++i)
        s.add(QStringLiteral(" WHEN ") + column + QStringLiteral(" < ? THEN %1").arg(i), {months.at(i).addMonths(1)});
    s.add(QStringLiteral(" END"));
}

} // namespace

Sql receivedVsDueSql(const QDate& today)
{
    // Two aggregates in one statement, each read along its own date index
    // and grouped by the month's position (0 = the oldest): the rows of the
    // first part hold what fell due in each month, those of the second what
    // was received. A paid instalment was due what it was charged; an unpaid
    // one its face value, whose rent is looked up only for it. Each row is
    // added once, to its own month.
    const QVector<QDate> m = monthStarts(today);
    const QDate from = m.first(), to = m.last().addMonths(1);
    const QString owed = QStringLiteral(
        "(CASE WHEN B.cd_Pagtoinq = 3 THEN 0 ELSE COALESCE((SELECT M.vl_Locacao FROM MOV_LOCACAO M"
        " WHERE M.cd_Imovel = B.cd_Imovel AND M.sq_Locacao = B.sq_Locacao AND M.dt_Movto = B.dt_Movto), 0) END"
        " + COALESCE(B.vl_Iptuinq, 0) + COALESCE(B.vl_Diversoinq, 0))");
    Sql s("SELECT 1");
    monthPosition(s, m, QStringLiteral("B.dt_Vencimento"));
    s.add(QStringLiteral(", SUM(COALESCE(B.vl_aluguelInq, ") + owed
              + QStringLiteral(")) FROM ALUGUEL B WHERE B.dt_Vencimento >= ? AND B.dt_Vencimento < ? GROUP BY 2"),
          {from, to});
    s.add(QStringLiteral(" UNION ALL SELECT 2"));
    monthPosition(s, m, QStringLiteral("B.dt_DataPgtoRealInq"));
    s.add(QStringLiteral(", SUM(COALESCE(B.vl_aluguelInq, 0)) FROM ALUGUEL B"
                         " WHERE B.dt_DataPgtoRealInq >= ? AND B.dt_DataPgtoRealInq < ? GROUP BY 2"),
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
    for (int row = 0; row < rs.recordCount(); ++row) {
        QVector<Money>& out = rs.valueAt(row, 0).toInt() == 1 ? r.due : r.received;
        const int i = rs.valueAt(row, 1).toInt();
        if (i >= 0 && i < out.size())
            out[i] = Money::fromVariant(rs.valueAt(row, 2));
    }
    return r;
}

QStringList ageBandLabels()
{
    return {QStringLiteral("até 30"), QStringLiteral("31 a 60"), QStringLiteral("61 a 90"), QStringLiteral("+ de 90")};
}

Sql arrearsByAgeSql(const QDate& today, bool postgres)
{
    // Bands by due date: days late = today - due date.
    const QDate d30 = today.addDays(-30), d60 = today.addDays(-60), d90 = today.addDays(-90);
    const QString owed = kOwed;
    Sql s(currentVersionsFirst(postgres) + QStringLiteral("SELECT "));
    auto band = [&s, &owed](const QString& cond, const QVariantList& binds, bool last) {
        s.add(QStringLiteral("SUM(CASE WHEN ") + cond + QStringLiteral(" THEN 1 ELSE 0 END), SUM(CASE WHEN ") + cond
                  + QStringLiteral(" THEN ") + owed + QStringLiteral(" ELSE 0 END)") + (last ? QString() : QStringLiteral(", ")),
              binds + binds);
    };
    band(QStringLiteral("B.dt_Vencimento >= ?"), {d30}, false);
    band(QStringLiteral("B.dt_Vencimento >= ? AND B.dt_Vencimento < ?"), {d60, d30}, false);
    band(QStringLiteral("B.dt_Vencimento >= ? AND B.dt_Vencimento < ?"), {d90, d60}, false);
    band(QStringLiteral("B.dt_Vencimento < ?"), {d90}, true);
    // The rows of the arrears counter.
    s.add(unpaidOfCurrentVersion(postgres, true) + QStringLiteral(" AND B.dt_Vencimento < ?"), {today});
    return s;
}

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
    // Grouped by the month's position (0 = the oldest), each row added once
    // to its own month: the rents' fees first, then the sales.
    const QVector<QDate> m = monthStarts(today);
    const QDate from = m.first(), to = m.last().addMonths(1);
    Sql s("SELECT 1");
    monthPosition(s, m, QStringLiteral("A.dt_DataPgtoRealInq"));
    s.add(QStringLiteral(", SUM(COALESCE(A.vl_Adminprop, 0)) FROM ALUGUEL A"
                         " WHERE A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq < ? GROUP BY 2"),
          {from, to});
    s.add(QStringLiteral(" UNION ALL SELECT 2"));
    monthPosition(s, m, QStringLiteral("V.dt_venda"));
    s.add(QStringLiteral(", SUM(V.vl_venda * COALESCE(I.tx_Comissao, 0) / 100)"
                         " FROM VENDAS V LEFT JOIN IMOVEL I ON I.cd_Imovel = V.cd_imovel"
                         " WHERE V.dt_venda >= ? AND V.dt_venda < ? GROUP BY 2"),
          {from, to});
    return s;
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
    for (int row = 0; row < rs.recordCount(); ++row) {
        QVector<Money>& out = rs.valueAt(row, 0).toInt() == 1 ? r.rents : r.sales;
        const int i = rs.valueAt(row, 1).toInt();
        if (i >= 0 && i < out.size())
            out[i] = Money::fromVariant(rs.valueAt(row, 2)).round2();
    }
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

Figures loadAll(Database& db, const QDate& today)
{
    Figures f = loadAllButReceived(db, today);
    f.receivedVsDue = loadReceivedVsDue(db, today);
    return f;
}

Figures loadAllButReceived(Database& db, const QDate& today)
{
    Figures f;
    for (const CounterDef& d : counters())
        f.counters << loadCounter(db, d, today);
    f.arrearsByAge = loadArrearsByAge(db, today);
    f.occupancy = loadOccupancy(db, today);
    f.commission = loadCommission(db, today);
    return f;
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
