/*
 * Loads, checks and writes the leases of one property, and fills the client lists the lease screen
 * chooses from. ClientChoices is a flat list model over two parallel vectors of client codes and
 * names, filled from a query that leaves out the owner. In LocacaoStore, loadNew and loadActive
 * build a LeaseView from IMOVEL, LOCACAO and MOV_LOCACAO. check validates a LeaseForm and returns
 * the first problem it meets. saveInTransaction writes, in one transaction, the lease, the version
 * of the day, the property's rent history and the ALUGUEL schedule; both save and writeAdjustment
 * go through it. cancel either deletes a lease made the same day or marks it vacated.
 */
#include "leases/LocacaoStore.h"

#include "adjustments/PriceIndex.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "leases/ContaPendentes.h"
#include "leases/RentSchedule.h"

#include <QSet>
#include <cmath>

namespace zorva {

// ---------------------------------------------------------------- choices

ClientChoices::ClientChoices(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: any valid parent is a child index and has no rows beneath it.
int ClientChoices::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

// Rows outside 0..count()-1 give an invalid QVariant. The display and edit roles give the name,
// and Qt::UserRole gives the client code of the same row.
QVariant ClientChoices::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names[size_t(index.row())];
    if (role == Qt::UserRole)
        return m_codes[size_t(index.row())];
    return {};
}

// Column 0 is read as the code and column 1 as the name. Both vectors grow together, so a row
// index means the same client in each. An invalid record set leaves the model empty, and views are
// told of the reset either way.
void ClientChoices::fill(RecordSet& rs)
{
    beginResetModel();
    m_codes.clear();
    m_names.clear();
    if (rs.isValid()) {
        const int n = rs.recordCount();
        m_codes.reserve(size_t(n));
        m_names.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            m_codes.push_back(rs.valueAt(i, 0).toInt());
            m_names.push_back(rs.valueAt(i, 1).toString());
        }
    }
    endResetModel();
}

// m_complete records whether the full list, with every client but the owner, is now loaded.
bool ClientChoices::load(Database& db, int owner)
{
    RecordSet rs = db.query(LocacaoStore::clientChoicesSql(owner));
    fill(rs);
    m_complete = rs.isValid();
    return rs.isValid();
}

// Lists only the given clients, so the list is never marked complete. Example: owner 3 and codes
// {7, 9} give "... cd_Cliente <> ? AND cd_Cliente IN (?,?) ORDER BY nm_Cliente, cd_Cliente" bound
// to 3, 7, 9.
bool ClientChoices::loadSome(Database& db, int owner, const QList<int>& codes)
{
    m_complete = false;
    Sql s("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente <> ? AND cd_Cliente IN (", {owner});
    QStringList marks;
    for (int c : codes) {
        marks << QStringLiteral("?");
        s.bind(c);
    }
    // An IN list cannot be empty in SQL, so an empty code list still gets one mark, bound to 0.
    if (marks.isEmpty()) {
        marks << QStringLiteral("?");
        s.bind(0);
    }
    s.add(marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY nm_Cliente, cd_Cliente"));
    RecordSet rs = db.query(s);
    fill(rs);
    return rs.isValid();
}

// A row out of range reads as code 0, the same value check() treats as "no tenant".
int ClientChoices::code(int row) const { return row >= 0 && row < count() ? m_codes[size_t(row)] : 0; }

// A row out of range reads as an empty name.
QString ClientChoices::name(int row) const { return row >= 0 && row < count() ? m_names[size_t(row)] : QString(); }

// A linear search that returns the first row holding the code, or -1 when the code is absent.
int ClientChoices::rowOf(int code) const
{
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
            return int(i);
    return -1;
}

namespace LocacaoStore {

namespace {

// Text made only of whitespace counts as blank.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// A rate or amount box: empty reads as 0, anything else must be a displayed number.
std::optional<double> rateOf(const QString& s)
{
    if (isBlank(s))
        return 0.0;
    // Any other text is whatever parseDisplayNumber makes of it; a failed parse reaches the caller
    // as no value.
    return parseDisplayNumber(s);
}

// A blank box reads as a default Money, which check() compares against as its zero. Other text
// must parse as displayed money.
std::optional<Money> moneyOf(const QString& s)
{
    if (isBlank(s))
        return Money{};
    return parseDisplayMoney(s);
}

// The payment day as the box holds it: a whole number 1..31, or nothing.
std::optional<int> payDayOf(const QString& s)
{
    // Accepts only one or two ASCII digits after trimming. So "07" gives 7, while "+5", "5.0", "0"
    // and "32" give no value.
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int v = t.toInt();
    if (v < 1 || v > 31)
        return std::nullopt;
    return v;
}

// A null or invalid column leaves the box empty. Other values are formatted as Money through the
// pattern.
QString fmt(const QVariant& v, const QString& pattern)
{
    if (v.isNull() || !v.isValid())
        return {};
    return formatNumber(Money::fromVariant(v), pattern);
}

// Works like fmt, but formats a plain double, for rates.
QString fmtRate(const QVariant& v, const QString& pattern)
{
    if (v.isNull() || !v.isValid())
        return {};
    return formatNumber(v.toDouble(), pattern);
}

// Reads the property with its first owner into the view.
void loadCommon(Database& db, int cdImovel, const QDate& today, LeaseView& v)
{
    // Joins the property to its owners. When several owners are recorded, the row read first is
    // the one shown.
    RecordSet rs = db.query(Sql("SELECT A.de_Logradouro, A.nu_Logradouro, A.vl_Imovel, A.tx_Bonific, A.tp_Imovel,"
                                " A.tp_Finalidade, B.cd_Cliente, B.nm_Cliente"
                                " FROM IMOVEL A, CLIENTE B, PROPRIETARIO_IMOVEL C"
                                " WHERE A.cd_Imovel = C.cd_Imovel AND C.cd_Cliente = B.cd_Cliente AND A.cd_Imovel = ?",
                                {cdImovel}));
    // Set before the lookup, so the start date shows today even when the property is not found.
    v.dtContrato = formatDate(today);
    // A failed query and a missing property give the same message, and propertyFound stays false.
    if (!rs.isValid() || !rs.hasCurrent()) {
        v.messages << kMsgBaseDados;
        return;
    }
    v.propertyFound = true;
    v.endereco = rs.text(QStringLiteral("de_Logradouro")) + QLatin1Char(' ') + rs.text(QStringLiteral("nu_Logradouro"));
    v.proprietario = rs.text(QStringLiteral("nm_Cliente"));
    v.owner = rs.intValue(QStringLiteral("cd_Cliente"));
    v.tipo = rs.intValue(QStringLiteral("tp_Imovel"));
    v.finalidade = rs.intValue(QStringLiteral("tp_Finalidade"));
    // Kept for the new lease's labels.
    const QVariant rent = rs.value(QStringLiteral("vl_Imovel"));
    const QVariant bonus = rs.value(QStringLiteral("tx_Bonific"));
    // A null rent leaves the rent-with-bonus box empty; a null bonus does the same for the bonus
    // box.
    if (!rent.isNull())
        v.alugBonif = formatNumber(Money::fromVariant(rent), kFmtAluguelNovo) + QLatin1Char(' ');
    v.bonific = bonus.isNull() ? QString() : formatNumber(bonus.toDouble(), QString());
}

// The property's newest lease that is not vacated. When found is false, the other fields keep
// their zero or invalid defaults.
struct ActiveLease {
    bool found = false;
    int sq = 0;
    QDate start;
    int tenant = 0;
};

// *ok reports only whether the query ran, so callers can tell "no active lease" (ok and not found)
// from a database failure. ok must not be null. Descending order puts the highest lease number
// first.
ActiveLease activeLease(Database& db, int cdImovel, bool* ok)
{
    ActiveLease a;
    RecordSet rs = db.query(Sql(QStringLiteral("SELECT sq_Locacao, dt_Locacao, cd_Inquilino FROM LOCACAO"
                                               " WHERE cd_Imovel = ? AND ")
                                    + Schema::notVacatedByKey(QString(), db.isPostgres())
                                    + QStringLiteral(" ORDER BY sq_Locacao DESC"),
                                {cdImovel}));
    *ok = rs.isValid();
    if (!rs.isValid() || !rs.hasCurrent())
        return a;
    a.found = true;
    a.sq = rs.intValue(QStringLiteral("sq_Locacao"));
    a.start = rs.date(QStringLiteral("dt_Locacao"));
    a.tenant = rs.intValue(QStringLiteral("cd_Inquilino"));
    return a;
}

// Stored rates come back as doubles, so they are compared with a tolerance of 1e-9 instead of with
// ==.
bool sameRate(double a, double b) { return std::fabs(a - b) < 1e-9; }

} // namespace

// The owner cannot lease from himself, so he is left out. The code breaks ties between equal
// names, so the order stays stable.
Sql clientChoicesSql(int owner)
{
    return Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente <> ? ORDER BY nm_Cliente, cd_Cliente",
               {owner});
}

// The contractual rent is worked out from the property's rent with bonus and its bonus rate.
// Example: 900 with 10% gives 1000.00.
LeaseView loadNew(Database& db, int cdImovel, const QDate& today)
{
    LeaseView v;
    loadCommon(db, cdImovel, today, v);
    v.aluguel = contractualText(v.alugBonif, v.bonific);
    v.indice = PriceIndex::defaultIndex(db);
    return v;
}

// Reads in stages: property, lease, then the latest version. The first stage that is missing adds
// its message and returns the view filled so far, with propertyFound, leaseFound and versionFound
// telling how far it got.
LeaseView loadActive(Database& db, int cdImovel, const QDate& today)
{
    LeaseView v;
    loadCommon(db, cdImovel, today, v);
    // The boxes come from the version, not from the property.
    v.alugBonif.clear();
    v.bonific.clear();
    bool ok = false;
    const ActiveLease a = activeLease(db, cdImovel, &ok);
    if (!a.found) {
        v.messages << kMsgBaseLocacao;
        return v;
    }
    v.leaseFound = true;
    v.sqLocacao = a.sq;
    v.tenant = a.tenant;
    v.dtContrato = formatDate(a.start);
    // The adjustment settings come from the lease row itself. A null lag reads as 1.
    RecordSet adj = db.query(Sql("SELECT cd_Indice, nu_Defasagem, op_Reducao FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                 {cdImovel, a.sq}));
    if (adj.isValid() && adj.hasCurrent()) {
        v.indice = adj.text(QStringLiteral("cd_Indice")).toUpper();
        v.defasagem = adj.isNull(QStringLiteral("nu_Defasagem")) ? 1 : adj.intValue(QStringLiteral("nu_Defasagem"));
        v.reducao = adj.flag(QStringLiteral("op_Reducao"));
    }
    // No stored index, or no row, falls back to the agency's default index.
    if (v.indice.isEmpty())
        v.indice = PriceIndex::defaultIndex(db);

    // The current version is the one with the latest dt_Movto, matched through a subquery on the
    // same lease.
    RecordSet m = db.query(Sql("SELECT * FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto ="
                               " (SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?)",
                               {cdImovel, a.sq, cdImovel, a.sq}));
    if (!m.isValid() || !m.hasCurrent()) {
        v.messages << kMsgBaseMovLocacao;
        return v;
    }
    v.versionFound = true;
    v.dtMovto = m.date(QStringLiteral("dt_Movto"));
    v.startEditable = MODULE1::ContaPendentes(db, cdImovel, a.sq, v.dtMovto);
    v.dtTermino = formatDate(m.date(QStringLiteral("dt_Termino")));
    v.garantia = m.text(QStringLiteral("de_Garantia"));
    v.guarantor = m.intValue(QStringLiteral("cd_Fiador"));
    // Money columns go through fmt and rates through fmtRate; each null column leaves its box
    // empty.
    v.aluguel = fmt(m.value(QStringLiteral("vl_Locacao")), kFmtValor);
    v.alugBonif = fmt(m.value(QStringLiteral("vl_Imovel")), kFmtValor);
    v.caucao = fmt(m.value(QStringLiteral("vl_Caucao")), kFmtValor);
    v.bonific = fmtRate(m.value(QStringLiteral("tx_Bonificacao")), kFmtTaxa);
    v.multaAtraso = fmtRate(m.value(QStringLiteral("tx_Atraso")), kFmtTaxa);
    v.multaResc = fmtRate(m.value(QStringLiteral("tx_Rescisao")), kFmtTaxa);
    // 0 is the agency's rate: the box stays empty.
    const double juros = m.value(QStringLiteral("tx_Juros")).toDouble();
    v.jurosAtraso = juros > 0 ? formatNumber(juros, kFmtTaxa) : QString();
    const QVariant dia = m.value(QStringLiteral("dt_DiaPagto"));
    // A null payment day leaves the box empty. Otherwise the stored number is formatted with
    // kFmtDia.
    v.diaPgto = dia.isNull() ? QString() : formatNumber(dia.toDouble(), kFmtDia);
    v.compet = m.flag(QStringLiteral("op_Compet"));
    return v;
}

// Contractual rent = rent with bonus / (1 - bonus rate / 100). Example: "900,00" with "10" gives
// 900 / 0.9 = 1000.00. A blank rate means 0, so the rent stays as typed. A rate of 100 or more
// would divide by zero or turn the result negative, so it gives no value, as does a negative rate.
std::optional<Money> contractual(const QString& alugBonif, const QString& bonific)
{
    if (isBlank(alugBonif))
        return std::nullopt;
    const auto rent = parseDisplayMoney(alugBonif);
    const auto rate = rateOf(bonific);
    if (!rent || !rate || *rate < 0 || *rate >= 100)
        return std::nullopt;
    // Shown with two decimals, and what is shown is what is stored.
    return (*rent / (1.0 - *rate / 100.0)).round2();
}

// Empty text when the rent cannot be worked out, so the label clears instead of showing an old
// value.
QString contractualText(const QString& alugBonif, const QString& bonific)
{
    const auto c = contractual(alugBonif, bonific);
    return c ? formatNumber(*c, kFmtContratual) : QString();
}

// A blank day passes here, because the box may be left while still being filled; check() is what
// demands a day.
QString checkDiaPgto(const QString& text)
{
    if (isBlank(text))
        return {};
    return payDayOf(text) ? QString() : kMsgDiaInvalido;
}

QString checkDtContrato(const QString& text) { return isDate(text) ? QString() : kMsgDtContrato; }

// Only the end date must parse here; a start that does not parse is left to its own check. An end
// on the start date counts as "before" it.
QString checkDtTermino(const QString& startText, const QString& endText)
{
    const auto end = parseTypedDate(endText);
    if (!end)
        return kMsgDtTermino;
    const auto start = parseTypedDate(startText);
    if (start && *end <= *start)
        return kMsgTerminoAntes;
    return {};
}

// The order of the tests sets which message the user sees first; only the first problem found is
// returned. The second field names the box the message concerns. Problems with no icon given keep
// LeaseProblem's default.
std::optional<LeaseProblem> check(const LeaseForm& f)
{
    const auto rent = contractual(f.alugBonif, f.bonific);
    // A missing, zero or negative contractual rent all stop the save.
    if (!rent || rent->isZero() || *rent < Money{})
        return LeaseProblem{kMsgSemAluguel, QString(), MsgIcon::Exclamation};
    if (f.tenant == 0)
        return LeaseProblem{kMsgLocador, QStringLiteral("cboCliente")};
    // The guarantor is optional (0), but he cannot be the tenant.
    if (f.guarantor != 0 && f.guarantor == f.tenant)
        return LeaseProblem{kMsgMesmaPessoa, QStringLiteral("CboFiador")};
    if (isBlank(f.dtContrato) || isBlank(f.dtTermino))
        return LeaseProblem{kMsgDatas, isBlank(f.dtContrato) ? QStringLiteral("txtDtContrato")
                                                              : QStringLiteral("txtDtTermino")};
    // A blank day is reported before the competence test, which needs a day.
    if (isBlank(f.diaPgto))
        return LeaseProblem{kMsgInformeDia, QStringLiteral("txtDiaPgto")};
    const auto start = parseTypedDate(f.dtContrato);
    const auto day = payDayOf(f.diaPgto);
    // The competence conflict is tested only when both the start date and the day parse. Other
    // cases fall through to the messages below.
    if (start && day && RentSchedule::competenceConflict(*start, *day, f.compet))
        return LeaseProblem{kMsgCompetencia, QStringLiteral("txtDiaPgto")};
    // What leaving the boxes would have said: a value the save cannot use stops it.
    if (!day)
        return LeaseProblem{kMsgDiaInvalido, QStringLiteral("txtDiaPgto")};
    if (!start)
        return LeaseProblem{kMsgDtContrato, QStringLiteral("txtDtContrato"), MsgIcon::Exclamation};
    if (const QString m = checkDtTermino(f.dtContrato, f.dtTermino); !m.isEmpty())
        return LeaseProblem{m, QStringLiteral("txtDtTermino"), MsgIcon::Exclamation};
    // The deposit may be blank (zero), but it may not be unreadable or negative.
    if (!moneyOf(f.caucao) || *moneyOf(f.caucao) < Money{})
        return LeaseProblem{kMsgCaucao, QStringLiteral("txtCaucao"), MsgIcon::Exclamation};
    if (!rateOf(f.multaAtraso))
        return LeaseProblem{kMsgMultaAtraso, QStringLiteral("txtMultaAtraso"), MsgIcon::Exclamation};
    if (!rateOf(f.multaResc))
        return LeaseProblem{kMsgMultaResc, QStringLiteral("txtMultaResc"), MsgIcon::Exclamation};
    // Late interest must lie between 0 and 100, both included. Unlike the two fines, its upper
    // bound is enforced.
    if (const auto j = rateOf(f.jurosAtraso); !j || *j < 0 || *j > 100)
        return LeaseProblem{kMsgJurosAtraso, QStringLiteral("txtJurosAtraso"), MsgIcon::Exclamation};
    return std::nullopt;
}

// Takes the highest lease number over the three tables; null in all three gives 0, so the first
// lease is number 1. Example: LOCACAO holds up to 2, and MOV_LOCACAO still holds 3 from a removed
// lease, so this returns 3 and the next lease gets 4.
int lastLeaseNumber(Database& db, int cdImovel, bool* ok)
{
    // A removed lease leaves its versions behind; its number is not given again.
    const QVariant v = db.scalar(Sql("SELECT MAX(qt) AS qt FROM ("
                                     "SELECT MAX(sq_Locacao) AS qt FROM LOCACAO WHERE cd_Imovel = ?"
                                     " UNION ALL SELECT MAX(sq_Locacao) AS qt FROM MOV_LOCACAO WHERE cd_Imovel = ?"
                                     " UNION ALL SELECT MAX(sq_Locacao) AS qt FROM ALUGUEL WHERE cd_Imovel = ?) T",
                                     {cdImovel, cdImovel, cdImovel}),
                                 ok);
    return v.isNull() ? 0 : v.toInt();
}

namespace {

// How a version is written: by the screen (today's version, the whole
// schedule) or by the yearly adjustment (a dated version, the schedule
// regenerated from that date on, the rent as the adjustment computed it).
struct VersionOptions {
    QDate from;                 // valid: regenerate from this due date on (adjustment)
    std::optional<Money> rent;  // the contractual rent as computed by the caller
    QString indexCode;          // the adjustment's index and accumulated rate
    // Stored only when indexCode is not empty; otherwise both columns get typed nulls.
    double accumulated = 0;
};

// Order: validate, lock the property row, find or create the lease, write the index, write the
// day's version, then adjust the existing instalments, sync the property's rent and add the
// schedule. Any failed step returns at once, before the commit. A default VersionOptions means the
// screen's own save, with the whole schedule from the start date.
SaveResult saveInTransaction(Database& db, const LeaseForm& f, int cdImovel, int owner, const QDate& today,
                             const VersionOptions& o = VersionOptions())
{
    SaveResult r;
    // Keeps the first error text. Only Failed takes the database's last error; Gone and Taken
    // carry none.
    auto fail = [&](SaveOutcome o = SaveOutcome::Failed) {
        r.outcome = o;
        if (o == SaveOutcome::Failed && r.error.isEmpty())
            r.error = db.lastError();
        return r;
    };
    // Passing check() means every optional read below parses, which is why the values are
    // dereferenced without a test.
    if (check(f))
        return fail();
    const QDate start = *parseTypedDate(f.dtContrato);
    const QDate end = *parseTypedDate(f.dtTermino);
    // check() has already proved the trimmed text is one or two digits between 1 and 31.
    const int payDay = f.diaPgto.trimmed().toInt();
    // An adjustment stores the rent it computed, not the one worked back from the boxes. The two
    // can differ by rounding.
    const Money rent = o.rent ? *o.rent : *contractual(f.alugBonif, f.bonific);
    const bool adjusting = o.from.isValid();
    const Money withBonus = *moneyOf(f.alugBonif);
    const double bonus = *rateOf(f.bonific);

    Transaction tx(db);
    if (!tx.started())
        return fail();
    // Saves on one property take turns: the write on the property's row holds
    // a second workstation here until this one commits, so that it then sees
    // the lease made meanwhile (SQLite already writes one transaction at a time).
    int rows = 0;
    if (!db.exec(Sql("UPDATE IMOVEL SET cd_Imovel = cd_Imovel WHERE cd_Imovel = ?", {cdImovel}), &rows))
        return fail();
    // A property that no longer exists updates zero rows and fails.
    if (rows != 1)
        return fail();

    // The lease: the property's active one, or a new one.
    bool ok = false;
    const ActiveLease a = activeLease(db, cdImovel, &ok);
    if (!ok)
        return fail();
    int sq = 0;
    // No active lease, so only a new form with no lease number may create one.
    if (!a.found) {
        // A screen that showed a lease (or stored one) finds it ended.
        if (!f.novo || f.sqLocacao != 0)
            return fail(SaveOutcome::Gone);
        const int n = lastLeaseNumber(db, cdImovel, &ok);
        if (!ok)
            return fail();
        // The new number comes after every number ever used on this property, including numbers
        // found only in MOV_LOCACAO or ALUGUEL.
        sq = n + 1;
        if (!db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                         " VALUES (?, ?, ?, ?, ?)",
                         {cdImovel, sq, start, f.tenant, owner})))
            return fail();
        r.created = true;
    } else {
        // A new lease on a property leased meanwhile is not a correction of the other one.
        if (f.sqLocacao == 0 || a.sq != f.sqLocacao)
            return fail(SaveOutcome::Taken);
        sq = a.sq;
        // The start date is rewritten only when it changed, so an unchanged lease skips that
        // write.
        if (a.start != start
            && !db.exec(Sql("UPDATE LOCACAO SET dt_Locacao = ? WHERE cd_Imovel = ? AND sq_Locacao = ?",
                            {start, cdImovel, sq})))
            return fail();
    }
    r.sqLocacao = sq;
    // The index of the yearly adjustment: as chosen, or the agency's default for a new lease.
    if (!f.indice.isEmpty() || r.created) {
        const QString indice = f.indice.isEmpty() ? PriceIndex::defaultIndex(db) : f.indice;
        if (!db.exec(Sql("UPDATE LOCACAO SET cd_Indice = ?, nu_Defasagem = ?, op_Reducao = ? WHERE cd_Imovel = ?"
                         " AND sq_Locacao = ?",
                         {indice, f.defasagem == 2 ? 2 : 1, f.reducao, cdImovel, sq})))
            return fail();
    }

    // The version of the day: added, or overwritten by a same-day correction.
    RecordSet version = db.query(Sql("SELECT dt_Termino FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                     " AND dt_Movto = ?",
                                     {cdImovel, sq, today}));
    // A failed query fails the save. No row means this is the day's first version.
    if (!version.isValid())
        return fail();
    r.newVersion = !version.hasCurrent();
    // An old end exists only for a same-day correction, so the end-change handling below applies
    // only then.
    const QDate oldEnd = r.newVersion ? QDate() : version.date(QStringLiteral("dt_Termino"));
    // The order must match both the INSERT column list and the UPDATE SET list. The key values are
    // appended afterwards for the three placeholders that both statements end with.
    const QVariantList terms = {f.guarantor,
                                rent.toVariant(),
                                withBonus.toVariant(),
                                bonus,
                                moneyOf(f.caucao)->toVariant(),
                                *rateOf(f.multaAtraso),
                                *rateOf(f.multaResc),
                                payDay,
                                f.compet,
                                end,
                                f.garantia,
                                *rateOf(f.jurosAtraso),
                                o.indexCode.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(o.indexCode),
                                o.indexCode.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(o.accumulated)};
    if (r.newVersion) {
        Sql ins("INSERT INTO MOV_LOCACAO (cd_Fiador, vl_Locacao, vl_Imovel, tx_Bonificacao, vl_Caucao, tx_Atraso,"
                " tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino, de_Garantia, tx_Juros, cd_IndiceReajuste, tx_Reajuste,"
                " cd_Imovel, sq_Locacao, dt_Movto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                terms);
        // Key order: property, lease, version date, matching the last three columns or conditions.
        ins.binds << cdImovel << sq << today;
        if (!db.exec(ins))
            return fail();
    } else {
        Sql upd("UPDATE MOV_LOCACAO SET cd_Fiador = ?, vl_Locacao = ?, vl_Imovel = ?, tx_Bonificacao = ?,"
                " vl_Caucao = ?, tx_Atraso = ?, tx_Rescisao = ?, dt_DiaPagto = ?, op_Compet = ?, dt_Termino = ?,"
                " de_Garantia = ?, tx_Juros = ?, cd_IndiceReajuste = ?, tx_Reajuste = ? WHERE cd_Imovel = ? AND sq_Locacao = ?"
                " AND dt_Movto = ?",
                terms);
        upd.binds << cdImovel << sq << today;
        if (!db.exec(upd))
            return fail();
    }

    // A same-day correction that changes the end.
    QDate reference = start;
    // reference is the date the schedule is generated from. continuing marks a kept or extended
    // end, whose months already in today's version get no second instalment.
    bool continuing = false;
    if (adjusting) {
        // Every unpaid instalment joins the new version, which is the one the
        // payment screen shows, and so takes its rent; the schedule below only
        // adds the months from the adjustment's date on that have none. Paid
        // rows and other charges stay as they are.
        if (!db.exec(Sql("UPDATE ALUGUEL SET dt_Movto = ? WHERE cd_Imovel = ? AND sq_Locacao = ?"
                         " AND dt_DataPgtoRealInq IS NULL AND dt_DataPgtoRealProp IS NULL"
                         " AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3) AND dt_Movto <> ?",
                         {today, cdImovel, sq, today}),
                     &r.moved))
            return fail();
    } else if (oldEnd.isValid()) {
        // A shorter end deletes the unpaid instalments due after the new end. r.shortened then
        // skips the schedule below.
        if (end < oldEnd) {
            // Rows that carry a payment stay: a payment record is never deleted.
            r.shortened = true;
            if (!db.exec(Sql("DELETE FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Vencimento > ?"
                             " AND dt_DataPgtoRealInq IS NULL AND dt_DataPgtoRealProp IS NULL",
                             {cdImovel, sq, end}),
                         &r.removed))
                return fail();
        } else {
            // Unpaid instalments of every version move to the payment day of
            // their own month; other-charges rows keep their payment date.
            RecordSet open = db.query(Sql("SELECT sq_Pagto, dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ?"
                                          " AND sq_Locacao = ? AND dt_DataPgtoRealInq IS NULL"
                                          " AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                                          {cdImovel, sq}));
            if (!open.isValid())
                return fail();
            for (; open.hasCurrent(); open.moveNext()) {
                const QDate due = open.date(QStringLiteral("dt_Vencimento"));
                const QDate moved = RentSchedule::movedToPayDay(due, payDay);
                // Invalid due dates, and dates already on the payment day, are skipped, so r.moved
                // counts only rows actually changed.
                if (!due.isValid() || moved == due)
                    continue;
                if (!db.exec(Sql("UPDATE ALUGUEL SET dt_Vencimento = ? WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                 " AND sq_Pagto = ?",
                                 {moved, cdImovel, sq, open.intValue(QStringLiteral("sq_Pagto"))})))
                    return fail();
                ++r.moved;
            }
            // The schedule then continues after the old end instead of starting again at the lease
            // start.
            reference = oldEnd;
            continuing = true;
        }
    }

    // The property takes the version's rent and bonus, with its rent history.
    RecordSet prop = db.query(Sql("SELECT vl_Imovel, tx_Bonific FROM IMOVEL WHERE cd_Imovel = ?", {cdImovel}));
    if (!prop.isValid() || !prop.hasCurrent())
        return fail();
    // A null rent or bonus on the property counts as different, so it is always written.
    const bool same = !prop.isNull(QStringLiteral("vl_Imovel")) && !prop.isNull(QStringLiteral("tx_Bonific"))
        && prop.money(QStringLiteral("vl_Imovel")) == withBonus
        && sameRate(prop.doubleValue(QStringLiteral("tx_Bonific")), bonus);
    if (!same) {
        if (!db.exec(Sql("UPDATE IMOVEL SET vl_Imovel = ?, tx_Bonific = ? WHERE cd_Imovel = ?",
                         {withBonus.toVariant(), bonus, cdImovel})))
            return fail();
        // VALOR_IMOVEL keeps one row per property per day: today's row is updated if it exists,
        // otherwise inserted.
        const QVariant there = db.scalar(
            Sql("SELECT 1 FROM VALOR_IMOVEL WHERE cd_Imovel = ? AND dt_Atual = ?", {cdImovel, today}), &ok);
        if (!ok)
            return fail();
        const bool done = there.isNull()
            ? db.exec(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual, vl_Locacao, tx_Bonific) VALUES (?, ?, ?, ?)",
                          {cdImovel, today, withBonus.toVariant(), bonus}))
            : db.exec(Sql("UPDATE VALOR_IMOVEL SET vl_Locacao = ?, tx_Bonific = ? WHERE cd_Imovel = ? AND dt_Atual = ?",
                          {withBonus.toVariant(), bonus, cdImovel, today}));
        if (!done)
            return fail();
        r.propertySynced = true;
    }

    // The schedule: the whole one for a new version, the continuation from
    // the old end for a kept or extended end, nothing for a shortened one.
    if (!r.shortened) {
        const QVariant last = db.scalar(
            Sql("SELECT MAX(sq_Pagto) FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?", {cdImovel, sq}), &ok);
        if (!ok)
            return fail();
        // Instalment numbers continue from the lease's highest sq_Pagto; with none stored, the
        // first new one is 1.
        int p = last.isNull() ? 0 : last.toInt();
        // A continuation never adds a second instalment to a month the
        // schedule already has (an old end later in its month than the payment day).
        QSet<int> months;
        // For an adjustment, every month from o.from on that already has an instalment (open or
        // already paid) is collected so it is not scheduled again.
        if (adjusting) {
            // A month that has an instalment (open, or paid in advance) gets no second one.
            RecordSet have = db.query(Sql("SELECT dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                          " AND dt_Vencimento >= ? AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                                          {cdImovel, sq, o.from}));
            if (!have.isValid())
                return fail();
            for (; have.hasCurrent(); have.moveNext()) {
                const QDate due = have.date(QStringLiteral("dt_Vencimento"));
                // year * 12 + month gives each month its own key. Example: March 2024 gives 2024 *
                // 12 + 3 = 24291.
                months.insert(due.year() * 12 + due.month());
            }
        }
        // For a continuation, the months already in today's version are collected.
        if (continuing) {
            RecordSet have = db.query(Sql("SELECT dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                          " AND dt_Movto = ? AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                                          {cdImovel, sq, today}));
            if (!have.isValid())
                return fail();
            for (; have.hasCurrent(); have.moveNext()) {
                const QDate due = have.date(QStringLiteral("dt_Vencimento"));
                months.insert(due.year() * 12 + due.month());
            }
        }
        const RentSchedule::Terms t{start, end, payDay, f.compet};
        for (const QDate& due : RentSchedule::dueDates(t, reference)) {
            // An adjustment adds nothing before its own date; earlier months belong to the older
            // version.
            if (adjusting && due < o.from)
                continue;
            if (months.contains(due.year() * 12 + due.month()))
                continue;
            // Each new instalment belongs to today's version and starts with cd_Pagtoinq 0.
            if (!db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento,"
                             " cd_Pagtoinq) VALUES (?, ?, ?, ?, ?, 0)",
                             {cdImovel, sq, ++p, today, due})))
                return fail();
            ++r.added;
        }
    }

    // A failed commit is reported as Failed with the database's error.
    if (!tx.commit())
        return fail();
    r.outcome = SaveOutcome::Saved;
    return r;
}

} // namespace

// A failure while creating a lease may be another workstation's lease meeting the key. If an
// active lease is now found, and the lookup itself succeeded, the outcome becomes Taken.
SaveResult save(Database& db, const LeaseForm& f, int cdImovel, int owner, const QDate& today)
{
    SaveResult r = saveInTransaction(db, f, cdImovel, owner, today);
    if (r.outcome == SaveOutcome::Failed && f.novo && f.sqLocacao == 0) {
        // Two workstations leasing the property at once: the later insert
        // meets the lease key. Once rolled back, the other lease is visible.
        bool ok = false;
        if (activeLease(db, cdImovel, &ok).found && ok)
            r.outcome = SaveOutcome::Taken;
    }
    return r;
}

namespace {

// A stored number as the screen's boxes read it back ("1234,5678").
QString boxText(double v) { return QString::number(v, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

// Rebuilds the form from the lease and its latest version, the way the screen would show it, so
// that check() applies the same rules. The version is then saved under the adjustment's date.
// Owner 0 is never written: f.novo is false, so a missing lease returns Gone and an existing one
// takes the edit path.
SaveResult writeAdjustment(Database& db, const AdjustedVersion& a, const QDate& today, QString* problem)
{
    Q_UNUSED(today);
    SaveResult r;
    RecordSet m = db.query(Sql("SELECT L.dt_Locacao, L.cd_Inquilino, L.dt_Desocup, V.* FROM LOCACAO L, MOV_LOCACAO V"
                               " WHERE L.cd_Imovel = ? AND L.sq_Locacao = ? AND V.cd_Imovel = L.cd_Imovel"
                               " AND V.sq_Locacao = L.sq_Locacao AND V.dt_Movto ="
                               " (SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?)",
                               {a.cdImovel, a.sqLocacao, a.cdImovel, a.sqLocacao}));
    // A failed query returns with the database's error and the result's default outcome.
    if (!m.isValid()) {
        r.error = db.lastError();
        return r;
    }
    // With no version, or a lease already vacated, there is nothing left to adjust.
    if (!m.hasCurrent() || !m.isNull(QStringLiteral("dt_Desocup"))) {
        r.outcome = SaveOutcome::Gone;
        return r;
    }
    const double bonus = m.doubleValue(QStringLiteral("tx_Bonificacao"));
    LeaseForm f;
    f.novo = false;
    f.sqLocacao = a.sqLocacao;
    f.tenant = m.intValue(QStringLiteral("cd_Inquilino"));
    f.guarantor = m.intValue(QStringLiteral("cd_Fiador"));
    f.garantia = m.text(QStringLiteral("de_Garantia"));
    // The rent with the punctuality bonus follows the new contractual rent.
    f.alugBonif = formatNumber((a.rent * (1.0 - bonus / 100.0)).round2(), kFmtValor);
    // Rates go into the form with six decimals so check() reads back what was stored. Example:
    // rent 1000.00 with bonus 10 gives a rent with bonus of 900.00, and check() works 900 / 0.9
    // back to 1000.00.
    f.bonific = boxText(bonus);
    f.caucao = formatNumber(m.money(QStringLiteral("vl_Caucao")), kFmtValor);
    f.multaAtraso = boxText(m.doubleValue(QStringLiteral("tx_Atraso")));
    f.multaResc = boxText(m.doubleValue(QStringLiteral("tx_Rescisao")));
    f.jurosAtraso = boxText(m.doubleValue(QStringLiteral("tx_Juros")));
    f.dtContrato = formatDate(m.date(QStringLiteral("dt_Locacao")));
    f.dtTermino = formatDate(m.date(QStringLiteral("dt_Termino")));
    f.diaPgto = QString::number(m.intValue(QStringLiteral("dt_DiaPagto")));
    f.compet = m.flag(QStringLiteral("op_Compet"));
    // A version that fails the rules writes nothing; only its message is handed back, when problem
    // is given.
    if (const auto p = check(f)) {
        if (problem)
            *problem = p->message;
        return r;
    }
    VersionOptions o;
    o.from = a.date;
    o.rent = a.rent;
    o.indexCode = a.indexCode;
    o.accumulated = a.accumulated;
    return saveInTransaction(db, f, a.cdImovel, 0, a.date, o);
}

// A lease started today, with no true result from MODULE1::ContaPendentes and no paid instalment
// in its latest version, is deleted. Any other active lease is marked vacated today.
CancelOutcome cancel(Database& db, int cdImovel, int sqLocacao, const QDate& today, QString* error)
{
    auto failed = [&]() {
        if (error)
            *error = db.lastError();
        return CancelOutcome::Failed;
    };
    bool ok = false;
    const ActiveLease a = activeLease(db, cdImovel, &ok);
    if (!ok)
        return failed();
    // Also covers a screen that holds a lease number other than the active one.
    if (!a.found || a.sq != sqLocacao)
        return CancelOutcome::NoActive;

    // Only a lease that started today can be deleted outright.
    if (a.start == today) {
        RecordSet rs = db.query(Sql("SELECT MAX(dt_Movto) AS dt FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                    {cdImovel, a.sq}));
        if (!rs.isValid())
            return failed();
        const QDate v = rs.hasCurrent() ? rs.date(QStringLiteral("dt")) : QDate();
        // A lease row with no version returns VersionMissing instead of being ended.
        if (!v.isValid())
            return CancelOutcome::VersionMissing;
        const bool open = MODULE1::ContaPendentes(db, cdImovel, a.sq, v, &ok);
        if (!ok)
            return failed();
        // An instalment that carries a payment is never deleted: such a lease is ended.
        const QVariant paid = db.scalar(Sql("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                            " AND dt_Movto = ? AND (dt_DataPgtoRealInq IS NOT NULL"
                                            " OR dt_DataPgtoRealProp IS NOT NULL)",
                                            {cdImovel, a.sq, v}),
                                        &ok);
        if (!ok)
            return failed();
        // The day's instalments are deleted first, then the lease row, in one transaction. The
        // MOV_LOCACAO rows stay, so lastLeaseNumber does not hand out this number again.
        if (!open && paid.toLongLong() == 0) {
            Transaction tx(db);
            if (!tx.started()
                || !db.exec(Sql("DELETE FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?",
                                {cdImovel, a.sq, v}))
                || !db.exec(Sql("DELETE FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?", {cdImovel, a.sq}))
                || !tx.commit())
                return failed();
            return CancelOutcome::Removed;
        }
    }

    int rows = 0;
    // The dt_Desocup IS NULL guard means a lease ended meanwhile updates zero rows and reports
    // NoActive.
    if (!db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Desocup IS NULL",
                     {today, cdImovel, a.sq}),
                 &rows))
        return failed();
    return rows > 0 ? CancelOutcome::Ended : CancelOutcome::NoActive;
}

} // namespace LocacaoStore
} // namespace zorva
