/*
 * Builds charge notices for open rent instalments and prints them two to an A4 sheet, on the
 * default printer or into a PDF, each with a Pix payment code. noticeSql selects the open
 * instalments of a lease's version in force, and load turns each row into a ChargeNotice. To do so
 * it prices each instalment for its period, using schedules read in batches, and takes the
 * agency's interest rate where a lease sets none. loadRange, loadOne and RangePages are the ways
 * in; RangePages reads on demand and caches rows by their index in the list. attachPayloads must
 * run before output, which paints each sheet through paintSheet and paintNotice; printFor and
 * printInstalment chain these steps.
 */
#include "charges/ChargeNotice.h"
#include "charges/LateCharges.h"

#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "payments/PagamentoCalc.h"
#include "reports/ListGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace zorva::ChargeNotices {

namespace {

// The open instalments of the schedule in force of an active lease: of
// `keys`, a statement of instalment keys, when given.
Sql noticeSql(const Sql& keys = Sql())
{
    // Every column is aliased because load finds columns by these names, whether or not the
    // statement is wrapped around a statement of keys.
    Sql s("SELECT B.cd_Imovel AS cd_Imovel, B.sq_Locacao AS sq_Locacao, B.sq_Pagto AS sq_Pagto,"
          " B.dt_Movto AS dt_Movto, B.dt_Vencimento AS dt_Vencimento, B.dt_InicioPeriodo AS dt_InicioPeriodo,"
          " B.dt_FimPeriodo AS dt_FimPeriodo, B.vl_Iptuinq AS vl_Iptuinq, B.vl_Diversoinq AS vl_Diversoinq,"
          " A.dt_Locacao AS dt_Locacao, C.nm_Cliente AS nm_Cliente, C.de_Cgc AS de_Cgc,"
          " E.de_Logradouro AS de_Logradouro, E.nu_Logradouro AS nu_Logradouro, E.de_Bairro AS de_Bairro,"
          " E.de_Cidade AS de_Cidade, E.cd_Uf AS cd_Uf, M.vl_Locacao AS vl_Locacao, M.vl_Imovel AS vl_Imovel,"
          " M.tx_Bonificacao AS tx_Bonificacao, M.tx_Atraso AS tx_Atraso, M.tx_Juros AS tx_Juros,"
          " M.dt_Termino AS dt_Termino FROM ");
    // With keys, their statement comes first, so its binds are added before any bind that callers
    // append after this text.
    if (keys.isEmpty())
        s.add(QStringLiteral("ALUGUEL B"));
    else
        s.add(QStringLiteral("(") + keys.text
                  + QStringLiteral(") K JOIN ALUGUEL B ON B.cd_Imovel = K.cd_Imovel AND B.sq_Locacao = K.sq_Locacao"
                                   " AND B.sq_Pagto = K.sq_Pagto"),
              keys.binds);
    // The statement ends inside the WHERE clause, so callers append their own filters starting
    // with " AND".
    s.add(QStringLiteral(" JOIN LOCACAO A ON A.cd_Imovel = B.cd_Imovel AND A.sq_Locacao = B.sq_Locacao"
                         " JOIN MOV_LOCACAO M ON M.cd_Imovel = B.cd_Imovel AND M.sq_Locacao = B.sq_Locacao"
                         " AND M.dt_Movto = B.dt_Movto"
                         " JOIN IMOVEL E ON E.cd_Imovel = B.cd_Imovel"
                         " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
                         " WHERE B.dt_DataPgtoRealInq IS NULL AND B.cd_Pagtoinq <> 3 AND A.dt_Desocup IS NULL AND ")
              + currentVersionCondition(QStringLiteral("B")));
    return s;
}

// Sets the message only when the caller asked for one, and returns false so that callers can write
// `return fail(...)`.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The period of each instalment as the payment screen derives it: stored
// periods kept, the others following on from the contract date.
struct LeaseKey {
    // A lease version: property, lease and the date of the version's movement.
    int imovel, locacao;
    QDate movto;
    bool operator==(const LeaseKey& o) const { return imovel == o.imovel && locacao == o.locacao && movto == o.movto; }
};
// Lets LeaseKey serve as a key of QHash and QSet, over the same three members that operator==
// compares.
size_t qHash(const LeaseKey& k, size_t seed = 0) { return qHashMulti(seed, k.imovel, k.locacao, k.movto); }

// The schedule of each lease version, its instalment numbers and stored
// periods in the order of their due dates.
using Schedules = QHash<LeaseKey, std::pair<QVector<int>, QVector<Pagamento::PeriodoRow>>>;

// Reads the schedules of `keys`, a batch of versions a statement: one
// statement per version took two seconds for a fortnight's notices on the
// server, most of it in round trips.
bool readSchedules(Database& db, const QVector<LeaseKey>& keys, Schedules* out, QString* error)
{
    // At most 100 versions per statement; 250 versions, for instance, take three statements of
    // 100, 100 and 50.
    constexpr int kBatch = 100;
    for (int first = 0; first < keys.size(); first += kBatch) {
        Sql sql("SELECT cd_Imovel, sq_Locacao, dt_Movto, sq_Pagto, dt_InicioPeriodo, dt_FimPeriodo FROM ALUGUEL"
                " WHERE cd_Pagtoinq <> 3 AND (");
        const int last = std::min(int(keys.size()), first + kBatch);
        for (int i = first; i < last; ++i) {
            const LeaseKey& k = keys.at(i);
            // No " OR " before the first term of a batch; each term binds three values in the
            // order of its placeholders.
            sql.add(QStringLiteral("%1(cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?)")
                        .arg(i == first ? QString() : QStringLiteral(" OR ")),
                    {k.imovel, k.locacao, k.movto});
        }
        // Within a version the rows come in due-date order, and the two vectors below are filled
        // in that order, so that load can pair them by position.
        sql.add(QStringLiteral(") ORDER BY cd_Imovel, sq_Locacao, dt_Movto, dt_Vencimento, sq_Pagto"));
        const RecordSet rs = db.query(sql);
        // A failing batch stops the read; rows of earlier batches stay in `out`.
        if (!rs.isValid())
            return fail(error, db.lastError());
        for (int r = 0; r < rs.recordCount(); ++r) {
            // operator[] creates the version's entry on its first row; later rows of that version
            // append to the same entry.
            auto& s = (*out)[LeaseKey{rs.valueAt(r, 0).toInt(), rs.valueAt(r, 1).toInt(), variantDate(rs.valueAt(r, 2))}];
            s.first << rs.valueAt(r, 3).toInt();
            // Pushed beside the sq_Pagto at 407, so entry i of both vectors describes the same
            // instalment.
            s.second.push_back({variantDate(rs.valueAt(r, 4)), variantDate(rs.valueAt(r, 5))});
        }
    }
    return true;
}

// Trims each part and drops the blank ones: {"Rua A", " ", "10"} joined with ", " gives "Rua A,
// 10".
QString joinNonEmpty(const QStringList& parts, const QString& sep)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(sep);
}

bool load(Database& db, Sql sql, QVector<ChargeNotice>* out, QString* error)
{
    // Cleared first; every failure below comes before the first push, so a failed load leaves
    // `out` empty.
    out->clear();
    const RecordSet rs = db.query(sql);
    if (!rs.isValid())
        return fail(error, db.lastError());
    auto col = [&](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int cImovel = col("cd_Imovel"), cLoc = col("sq_Locacao"), cPagto = col("sq_Pagto"), cMovto = col("dt_Movto"),
              cVenc = col("dt_Vencimento"), cIptu = col("vl_Iptuinq"), cDiv = col("vl_Diversoinq"),
              cContrato = col("dt_Locacao"), cNome = col("nm_Cliente"), cCgc = col("de_Cgc"),
              cLog = col("de_Logradouro"), cNum = col("nu_Logradouro"), cBairro = col("de_Bairro"),
              cCidade = col("de_Cidade"), cUf = col("cd_Uf"), cLocacao = col("vl_Locacao"), cImv = col("vl_Imovel"),
              cBonif = col("tx_Bonificacao"), cAtraso = col("tx_Atraso"), cJuros = col("tx_Juros"),
              cTermino = col("dt_Termino");
    // The agency's interest rate, for the leases that set none of their own.
    bool rulesRead = false;
    // Read once per call rather than per row.
    const LateCharges::Settings rules = LateCharges::Settings::load(db, &rulesRead);
    if (!rulesRead)
        return fail(error, db.lastError());
    // The schedules of every version listed, read in batches before the rows.
    Schedules schedules;
    {
        QVector<LeaseKey> keys;
        QSet<LeaseKey> seen;
        // A version listed on several rows is queued once, in the order of its first row: the set
        // answers membership, the vector keeps the order.
        for (int r = 0; r < rs.recordCount(); ++r) {
            const LeaseKey k{rs.valueAt(r, cImovel).toInt(), rs.valueAt(r, cLoc).toInt(), variantDate(rs.valueAt(r, cMovto))};
            if (!seen.contains(k)) {
                seen.insert(k);
                keys << k;
            }
        }
        if (!readSchedules(db, keys, &schedules, error))
            return false;
    }
    // The periods of each version are built once, at its first row, and reused for its later rows.
    QHash<LeaseKey, QHash<int, Pagamento::Periodo>> periods;
    out->reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        ChargeNotice n;
        n.cdImovel = rs.valueAt(r, cImovel).toInt();
        n.sqLocacao = rs.valueAt(r, cLoc).toInt();
        n.sqPagto = rs.valueAt(r, cPagto).toInt();
        n.due = variantDate(rs.valueAt(r, cVenc));
        n.tenant = rs.valueAt(r, cNome).toString().trimmed();
        n.tenantDocument = rs.valueAt(r, cCgc).toString().trimmed();
        n.address = joinNonEmpty({rs.valueAt(r, cLog).toString(), rs.valueAt(r, cNum).toString()}, QStringLiteral(", "));
        const QString city = joinNonEmpty({rs.valueAt(r, cCidade).toString(), rs.valueAt(r, cUf).toString()},
                                          QStringLiteral("/"));
        n.district = joinNonEmpty({rs.valueAt(r, cBairro).toString(), city}, QStringLiteral(" - "));
        n.iptu = Money::fromVariant(rs.valueAt(r, cIptu));
        n.other = Money::fromVariant(rs.valueAt(r, cDiv));
        n.bonusRate = rs.valueAt(r, cBonif).toDouble();
        n.fineRate = rs.valueAt(r, cAtraso).toDouble();
        const double leaseInterest = rs.valueAt(r, cJuros).toDouble();
        // A lease rate of zero or less falls back to the agency's rate.
        n.interestRate = leaseInterest > 0 ? leaseInterest : rules.juros;
        const LeaseKey key{n.cdImovel, n.sqLocacao, variantDate(rs.valueAt(r, cMovto))};
        auto it = periods.find(key);
        if (it == periods.end()) {
            // The periods as the payment screen derives them: stored ones
            // kept, the others following on from the contract date.
            const auto& schedule = schedules[key];
            const QVector<Pagamento::Periodo> built = Pagamento::buildPeriods(
                schedule.second, variantDate(rs.valueAt(r, cContrato)), variantDate(rs.valueAt(r, cTermino)));
            QHash<int, Pagamento::Periodo> p;
            // Instalment numbers and built periods are paired by position, up to the shorter of
            // the two.
            for (int i = 0; i < schedule.first.size() && i < built.size(); ++i)
                p.insert(schedule.first.at(i), built.at(i));
            it = periods.insert(key, p);
        }
        // value() gives a default-constructed Periodo when the instalment number is not in the
        // map.
        const Pagamento::Periodo period = it->value(n.sqPagto);
        n.periodStart = period.start;
        n.periodEnd = period.end;
        const Money full = Money::fromVariant(rs.valueAt(r, cLocacao));
        const Money reduced = Money::fromVariant(rs.valueAt(r, cImv));
        // With both ends of a period known, both amounts are prorated for it by periodRent;
        // otherwise both are the whole monthly values, rounded to cents.
        if (period.start.isValid() && period.end.isValid()) {
            n.rent = Pagamento::periodRent(period.start, period.end, full);
            n.rentOnTime = Pagamento::periodRent(period.start, period.end, reduced);
        } else {
            n.rent = full.round2();
            n.rentOnTime = reduced.round2();
        }
        // May come back empty; attachPayloads then refuses the whole batch.
        n.txid = Pix::transactionId(n.cdImovel, n.sqLocacao, n.sqPagto);
        out->push_back(n);
    }
    return true;
}

} // namespace

namespace {

// By due date, property, lease and row: every instalment has one place.
QVector<OrderTerm> rangeOrder()
{
    QVector<OrderTerm> order;
    // Four terms that together name one instalment, so rows tied on the due date still keep a
    // fixed place between pages.
    for (const char* e : {"B.dt_Vencimento", "B.cd_Imovel", "B.sq_Locacao", "B.sq_Pagto"})
        order << OrderTerm{QString::fromLatin1(e), false, false, false};
    return order;
}

PagedQuery rangeQuery(const QDate& from, const QDate& to)
{
    Sql sql = noticeSql();
    // Both bounds are inclusive.
    sql.add(QStringLiteral(" AND B.dt_Vencimento >= ? AND B.dt_Vencimento <= ?"), {from, to});
    return PagedQuery(sql, rangeOrder());
}

} // namespace

// A page is cut from the keys before the other tables are joined, and the
// version in force is told as the one no later version of its lease follows
// (every instalment names a version of its own lease): the server, which
// cannot tell how many rows of a range pass the test against each lease's
// latest version date, otherwise joined and sorted every row of the range
// to keep one page, where this way it reads the range in its index's order
// and stops after the page.
PagedQuery RangePages::keys(const QDate& from, const QDate& to)
{
    Sql sql("SELECT B.cd_Imovel AS cd_Imovel, B.sq_Locacao AS sq_Locacao, B.sq_Pagto AS sq_Pagto FROM ALUGUEL B"
            " WHERE B.dt_DataPgtoRealInq IS NULL AND B.cd_Pagtoinq <> 3"
            " AND B.dt_Vencimento >= ? AND B.dt_Vencimento <= ?"
            " AND NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M WHERE M.cd_Imovel = B.cd_Imovel"
            " AND M.sq_Locacao = B.sq_Locacao AND M.dt_Movto > B.dt_Movto)"
            " AND EXISTS (SELECT 1 FROM LOCACAO A WHERE A.cd_Imovel = B.cd_Imovel"
            " AND A.sq_Locacao = B.sq_Locacao AND A.dt_Desocup IS NULL)"
            " AND EXISTS (SELECT 1 FROM IMOVEL E WHERE E.cd_Imovel = B.cd_Imovel)",
            {from, to});
    // The same order as rangeQuery, so a page cut here lists the same rows in the same order as
    // the whole range would.
    return PagedQuery(sql, rangeOrder());
}

bool loadRange(Database& db, const QDate& from, const QDate& to, QVector<ChargeNotice>* out, QString* error)
{
    // The whole range in one statement, with no paging.
    return load(db, rangeQuery(from, to).statement(db.isPostgres()), out, error);
}

// The key query is built once and shared by count and read.
RangePages::RangePages(Database* db, const QDate& from, const QDate& to) : m_db(db), m_query(keys(from, to)) {}

int RangePages::count(QString* error)
{
    // -2 means not counted yet. A failure returns -1 without storing it, so a later call tries
    // again.
    if (m_count != -2)
        return m_count;
    bool ok = false;
    const QVariant v = m_db->scalar(m_query.countStatement(), &ok);
    if (!ok) {
        if (error)
            *error = m_db->lastError();
        return -1;
    }
    m_count = v.toInt();
    return m_count;
}

bool RangePages::read(int first, int n, QString* error)
{
    // An empty or negative request succeeds at once and reads nothing.
    if (first < 0 || n <= 0)
        return true;
    // Only the rows not read yet, from the first of them on.
    int from = first;
    // Rows already cached are trimmed from both ends: asking for 0..49 with 0..19 and 40..49
    // cached reads only 20..39.
    while (from < first + n && m_read.contains(from))
        ++from;
    int to = first + n;
    while (to > from && m_read.contains(to - 1))
        --to;
    // Nothing left to read, or the start lies past the known end of the list.
    if (from >= to || (m_count >= 0 && from >= m_count))
        return true;
    // Read on from the rows read so far (a printout, an export, a scroll
    // down): ahead in chunks that double, so that reading every row costs a
    // few statements rather than one a page.
    if (from > 0 && from == m_prefix) {
        m_chunk = std::min(std::max(m_chunk * 2, to - from), 6400);
        to = std::max(to, from + m_chunk);
    }
    QVector<ChargeNotice> rows;
    // The page of keys becomes noticeSql's key statement; the join is sorted again by rangeOrder,
    // because SQL does not promise to keep a subquery's order through a join.
    Sql page = noticeSql(m_query.page(m_db->isPostgres(), from, to - from));
    page.add(PagedQuery(Sql(), rangeOrder()).orderBy(m_db->isPostgres()));
    if (!load(*m_db, page, &rows, error))
        return false;
    for (int i = 0; i < rows.size(); ++i)
        m_read.insert(from + i, rows.at(i));
    // A short page is the end of the list: its count is known.
    if (rows.size() < to - from && m_count == -2)
        m_count = from + int(rows.size());
    // Advances over every row now cached without a gap.
    while (m_read.contains(m_prefix))
        ++m_prefix;
    return true;
}

const ChargeNotice* RangePages::at(int i) const
{
    auto it = m_read.constFind(i);
    // nullptr for a row not read yet.
    return it == m_read.cend() ? nullptr : &*it;
}

bool loadOne(Database& db, int cdImovel, int sqLocacao, int sqPagto, ChargeNotice* out, bool* found, QString* error)
{
    Sql sql = noticeSql();
    sql.add(QStringLiteral(" AND B.cd_Imovel = ? AND B.sq_Locacao = ? AND B.sq_Pagto = ?"),
            {cdImovel, sqLocacao, sqPagto});
    QVector<ChargeNotice> list;
    if (!load(db, sql, &list, error))
        return false;
    *found = !list.isEmpty();
    if (*found)
        *out = list.first();
    return true;
}

bool attachPayloads(QVector<ChargeNotice>& notices, const Pix::Settings& settings, QString* error)
{
    // Both checks come before any notice is looked at, so a missing or incomplete Pix setup is
    // reported once.
    if (settings.isEmpty())
        return fail(error, Pix::kMsgSemPix);
    const QStringList problems = settings.problems();
    if (!problems.isEmpty())
        return fail(error, QStringLiteral("Os dados do Pix estão incompletos ou inválidos:\n") + problems.join(QLatin1Char('\n')));
    QVector<QString> payloads;
    payloads.reserve(notices.size());
    // Payloads are gathered aside and copied in only after every notice succeeds, so a failure
    // leaves all the notices untouched.
    for (const ChargeNotice& n : notices) {
        // A code that does not name its instalment could not be matched to the payment later.
        if (n.txid.isEmpty())
            return fail(error, QStringLiteral("Aviso do imóvel %1, vencimento %2: os números do imóvel, da locação e da "
                                              "parcela não cabem no identificador do Pix.")
                                   .arg(n.cdImovel)
                                   .arg(formatDate(n.due)));
        Pix::PayloadInput in;
        in.key = settings.key;
        in.name = settings.name;
        in.city = settings.city;
        // The code charges the on-time amount, the one due up to the due date.
        in.amount = n.onTime();
        in.txid = n.txid;
        QString why;
        const std::optional<QString> p = Pix::buildPayload(in, &why);
        if (!p)
            return fail(error, QStringLiteral("Aviso do imóvel %1, vencimento %2: %3")
                                   .arg(n.cdImovel)
                                   .arg(formatDate(n.due), why));
        payloads << *p;
    }
    for (int i = 0; i < notices.size(); ++i)
        notices[i].payload = payloads.at(i);
    return true;
}

// ---------------------------------------------------------------------------
// Layout. Positions are in millimetres from the top-left corner of a notice's
// half of the page, turned into device pixels by `mm`.

namespace {

struct Pen {
    QPainter& p;
    double dpi;
    QPointF origin;
    // Millimetres to device pixels: at 300 dpi, 25.4 mm is 300 pixels and 10 mm about 118.
    double mm(double v) const { return v * dpi / 25.4; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(origin.x() + mm(x), origin.y() + mm(y), mm(w), mm(h));
    }
    void font(const QString& family, double points, bool bold = false)
    {
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        p.setFont(f);
    }
    // Text in a box, elided when it would run past it.
    void text(double x, double y, double w, double h, const QString& s, int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        const QRectF r = rect(x, y, w, h);
        // Only the width is checked; text taller than the box is not cut down.
        const QString shown = QFontMetricsF(p.font(), p.device()).elidedText(s, Qt::ElideRight, r.width());
        p.drawText(r, flags, shown);
    }
    void line(double x1, double y1, double x2, double y2)
    {
        p.drawLine(QPointF(origin.x() + mm(x1), origin.y() + mm(y1)), QPointF(origin.x() + mm(x2), origin.y() + mm(y2)));
    }
};

QString reais(Money m) { return QStringLiteral("R$ ") + formatNumber(m.round2(), QStringLiteral("#,##0.00")); }
QString percent(double v) { return formatNumber(v, QStringLiteral("##0.00")).trimmed() + QStringLiteral("%"); }

const QString& sans()
{
    // Resolved once on first use and kept for the rest of the run.
    static const QString f = resolveFontFamily(QStringLiteral("Arial"));
    return f;
}
const QString& mono()
{
    static const QString f = resolveFontFamily(QStringLiteral("Courier New"));
    return f;
}

void paintNotice(QPainter& painter, const QRectF& area, double dpi, const ChargeNotice& n, const AgencyData& a)
{
    Pen pen{painter, dpi, area.topLeft()};
    // The notice's width back in millimetres, the unit of every position below.
    const double w = area.width() * 25.4 / dpi;
    painter.setPen(Qt::black);

    // Header: the agency.
    const double titleW = 55;
    pen.font(sans(), 12, true);
    pen.text(0, 0, w - titleW, 6, a.nome.isEmpty() ? kTitulo : a.nome);
    pen.font(sans(), 8);
    const QString place = joinNonEmpty({a.endereco, a.bairro,
                                        joinNonEmpty({a.cidade, a.uf}, QStringLiteral("/")),
                                        a.cep.isEmpty() ? QString() : QStringLiteral("CEP ") + a.cep},
                                       QStringLiteral(" - "));
    pen.text(0, 6, w - titleW, 4, place);
    pen.text(0, 10, w - titleW, 4,
             joinNonEmpty({a.cnpj.isEmpty() ? QString() : QStringLiteral("CNPJ ") + a.cnpj,
                           a.telefone.isEmpty() ? QString() : QStringLiteral("Fone ") + a.telefone, a.email},
                          QStringLiteral("   ")));
    pen.font(sans(), 13, true);
    pen.text(w - titleW, 0, titleW, 7, QStringLiteral("AVISO DE COBRANÇA"), Qt::AlignRight | Qt::AlignVCenter);
    pen.font(sans(), 8);
    pen.text(w - titleW, 7, titleW, 4, QStringLiteral("Aluguel - %1").arg(n.txid), Qt::AlignRight | Qt::AlignVCenter);
    pen.line(0, 15, w, 15);

    // Left: tenant, property, period and amounts; right: the Pix code.
    const double qrX = w - kQrWidthMm;
    const double leftW = qrX - 5;
    double y = 17;
    // A bold label in a 24 mm column, then its value; each call moves y down 5 mm.
    auto labelled = [&](const QString& label, const QString& value, double size = 9, bool bold = false) {
        pen.font(sans(), size, true);
        pen.text(0, y, 24, 5, label);
        pen.font(sans(), size, bold);
        pen.text(24, y, leftW - 24, 5, value);
        y += 5;
    };
    labelled(QStringLiteral("Locatário:"),
             n.tenantDocument.isEmpty() ? n.tenant : QStringLiteral("%1 (%2)").arg(n.tenant, n.tenantDocument));
    labelled(QStringLiteral("Imóvel:"), n.address);
    if (!n.district.isEmpty())
        labelled(QString(), n.district);
    labelled(QStringLiteral("Referente a:"),
             n.periodStart.isValid() ? QStringLiteral("%1 a %2").arg(formatDate(n.periodStart), formatDate(n.periodEnd))
                                     : QString());
    labelled(QStringLiteral("Vencimento:"), formatDate(n.due), 11, true);
    y += 1;

    // Label indented 4 mm, value right-aligned in the last 36 mm of the left column; each call
    // moves y down 4.6 mm.
    auto item = [&](const QString& label, const QString& value, bool bold = false) {
        pen.font(sans(), 9, bold);
        pen.text(4, y, leftW - 40, 4.6, label);
        pen.text(leftW - 36, y, 36, 4.6, value, Qt::AlignRight | Qt::AlignVCenter);
        y += 4.6;
    };
    item(QStringLiteral("Aluguel"), reais(n.rent));
    if (n.iptu.units() != 0)
        item(QStringLiteral("IPTU"), reais(n.iptu));
    if (n.other.units() != 0)
        item(QStringLiteral("Outros encargos"), reais(n.other));
    // The discount line appears only when the discount is positive.
    if (n.discount().units() > 0)
        item(QStringLiteral("Desconto de pontualidade (%1)").arg(percent(n.bonusRate)), QStringLiteral("- ") + reais(n.discount()));
    pen.line(4, y + 0.5, leftW, y + 0.5);
    y += 1.2;
    pen.font(sans(), 11, true);
    pen.text(4, y, leftW - 4, 6, QStringLiteral("Pagando até o vencimento: %1").arg(reais(n.onTime())));
    y += 7;

    // After the due date.
    pen.font(sans(), 8.5, true);
    pen.text(4, y, leftW - 4, 4.5, QStringLiteral("Após o vencimento:"));
    y += 4.5;
    pen.font(sans(), 8.5);
    pen.text(4, y, leftW - 4, 4.5,
             QStringLiteral("perde-se o desconto: aluguel integral, total %1").arg(reais(n.afterDue())));
    y += 4.5;
    // The fine and interest lines appear only for rates above zero.
    if (n.fineRate > 0) {
        pen.text(4, y, leftW - 4, 4.5,
                 QStringLiteral("mais multa de %1 sobre o aluguel (%2), conforme o contrato")
                     .arg(percent(n.fineRate), reais(n.fine())));
        y += 4.5;
    }
    if (n.interestRate > 0) {
        pen.text(4, y, leftW - 4, 4.5,
                 QStringLiteral("mais juros de %1 ao mês, proporcionais aos dias de atraso").arg(percent(n.interestRate)));
        y += 4.5;
    }

    // The Pix code: caption, symbol, and the same payload as text underneath.
    pen.font(sans(), 9, true);
    pen.text(qrX, 17, kQrWidthMm, 5, QStringLiteral("Pague com Pix"), Qt::AlignHCenter | Qt::AlignVCenter);
    // Whole pixels per module, enough for 300 dpi, so that a viewer or
    // printer that smooths an enlarged picture cannot blur the modules; and
    // stored losslessly, since a PDF writer left to itself would recompress
    // the symbol as a JPEG.
    QImage qr = Pix::qrImage(n.payload);
    if (!qr.isNull()) {
        // The wanted size in pixels at no more than 300 dpi. Say it is 354 pixels and the symbol
        // is 33 pixels wide: the factor is ceil(354 / 33) = 11, giving 363 pixels.
        const double wanted = kQrWidthMm / 25.4 * std::min(dpi, 300.0);
        const int factor = std::max(1, int(std::ceil(wanted / qr.width())));
        // FastTransformation copies whole pixels, so each module stays one solid square.
        qr = qr.scaled(qr.width() * factor, qr.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // One bit a pixel, black then white in the colour table: written as
        // a small bitmap rather than a full-colour picture.
        QImage mono = qr.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        // When the conversion puts white at index 0, the bits are flipped and the table swapped,
        // which leaves the picture unchanged with black at index 0.
        if (mono.color(0) != QColor(Qt::black).rgba()) {
            mono.invertPixels();
            mono.setColorTable({QColor(Qt::black).rgba(), QColor(Qt::white).rgba()});
        }
        qr = mono;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(pen.rect(qrX, 22, kQrWidthMm, kQrWidthMm), qr);
        painter.restore();
    }
    // The payload text starts below the lower of the left column and the symbol.
    const double textTop = std::max(y + 1.5, 22 + kQrWidthMm + 2);
    pen.font(sans(), 8, true);
    pen.text(0, textTop, w, 4, QStringLiteral("Pix copia e cola:"));
    pen.font(mono(), 7);
    // Drawn directly rather than through pen.text, so the payload wraps instead of being elided;
    // TextWrapAnywhere lets it break at any character.
    painter.drawText(pen.rect(0, textTop + 4, w, 12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, n.payload);
}

} // namespace

void paintSheet(QPainter& painter, const QRectF& page, double dpi, const QVector<const ChargeNotice*>& notices,
                const AgencyData& agency)
{
    // A 6 mm margin inside each half of the page.
    const double margin = 6 * dpi / 25.4;
    const double half = page.height() / 2;
    // At most two notices per sheet; any beyond the second are not drawn.
    for (int i = 0; i < notices.size() && i < 2; ++i) {
        const QRectF area(page.left() + margin, page.top() + i * half + margin, page.width() - 2 * margin,
                          half - 2 * margin);
        paintNotice(painter, area, dpi, *notices.at(i), agency);
    }
    // The cut line between the two halves.
    QPen dashed(Qt::black);
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(0.2 * dpi / 25.4);
    painter.setPen(dashed);
    // The cut line is drawn even when the sheet holds a single notice.
    painter.drawLine(QPointF(page.left(), page.top() + half), QPointF(page.right(), page.top() + half));
    QFont f(sans());
    f.setPointSizeF(6.5);
    painter.setFont(f);
    painter.setPen(Qt::black);
    // The label sits in a 3 mm band just above the cut line.
    const QRectF label(page.left(), page.top() + half - 3.2 * dpi / 25.4, page.width(), 3 * dpi / 25.4);
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("corte aqui"));
}

QImage renderSheet(const QVector<const ChargeNotice*>& notices, const AgencyData& agency, double dpi)
{
    // A4 in millimetres turned into pixels: at 150 dpi the image is 1240 by 1753.
    const QSizeF a4(210, 297);
    QImage img(int(a4.width() * dpi / 25.4), int(a4.height() * dpi / 25.4), QImage::Format_RGB32);
    // Dots per inch as dots per metre, rounded: 150 dpi gives 5906.
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The page's unprintable edge, as on paper.
    const double edge = 6.35 * dpi / 25.4;
    paintSheet(p, QRectF(edge, edge, img.width() - 2 * edge, img.height() - 2 * edge), dpi, notices, agency);
    p.end();
    return img;
}

PrintTarget pdfTarget()
{
    PrintTarget t;
    t.pdf = true;
    // A forced folder returns before openAfter is set, so the file is not opened after writing.
    const QString forced = qEnvironmentVariable("ZORVA_PDF_DIR");
    if (!forced.isEmpty()) {
        t.folder = forced;
        return t;
    }
    t.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder when the system names no documents folder.
    if (t.folder.isEmpty())
        t.folder = QDir::homePath();
    t.openAfter = true;
    return t;
}

bool output(const QVector<ChargeNotice>& notices, const AgencyData& agency, PrintTarget target, QString* written,
            QString* error)
{
    if (notices.isEmpty())
        return fail(error, kMsgNenhum);
    std::unique_ptr<QPrinter> printer;
    if (target.pdf) {
        // A PDF gets fixed 6.35 mm margins; a physical printer keeps its own.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setDocName(QStringLiteral("avisos-de-cobranca"));
    QString finalPath;
    if (target.pdf) {
        if (target.pdfPath.isEmpty())
            target.pdfPath = uniquePdfPath(target.folder, QStringLiteral("avisos de cobrança"));
        finalPath = target.pdfPath;
        // Written aside and moved in place once complete, so that a failure
        // leaves no half-made file under the name asked for.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(finalPath + QStringLiteral(".part"));
    }
    QPainter painter;
    if (!painter.begin(printer.get())) {
        if (target.pdf)
            QFile::remove(finalPath + QStringLiteral(".part"));
        return fail(error, target.pdf ? QStringLiteral("Não foi possível gravar o arquivo %1").arg(finalPath)
                                      : QStringLiteral("Não foi possível imprimir os avisos de cobrança."));
    }
    const double dpi = printer->resolution();
    // The paint rectangle in device pixels; only its size is used, and drawing starts at 0,0
    // because a QPainter on a QPrinter starts at the printable area.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRectF area(0, 0, page.width(), page.height());
    // Two notices per page; an odd count leaves one notice on the last sheet.
    for (int i = 0; i < notices.size(); i += 2) {
        if (i > 0)
            printer->newPage();
        QVector<const ChargeNotice*> sheet{&notices.at(i)};
        if (i + 1 < notices.size())
            sheet << &notices.at(i + 1);
        paintSheet(painter, area, dpi, sheet, agency);
    }
    const bool ended = painter.end();
    if (target.pdf) {
        const QString part = finalPath + QStringLiteral(".part");
        // The PDF counts as complete only when painting ended and the ".part" file is not empty.
        // Only then is an older file under the final name removed, since QFile::rename does not
        // overwrite.
        const bool complete = ended && QFileInfo(part).size() > 0;
        if (complete)
            QFile::remove(finalPath);
        if (!complete || !QFile::rename(part, finalPath)) {
            QFile::remove(part);
            return fail(error, QStringLiteral("Não foi possível gravar o arquivo %1").arg(finalPath));
        }
        if (written)
            *written = finalPath;
        // Opened only when asked and when a launcher is installed.
        if (target.openAfter && seams().launcher)
            seams().launcher->openDocument(finalPath);
    } else if (!ended) {
        return fail(error, QStringLiteral("Não foi possível imprimir os avisos de cobrança."));
    }
    return true;
}

// Taken by value, so payloads are attached to this copy and not to the caller's notices.
bool printFor(Database& db, QVector<ChargeNotice> notices, const PrintTarget& target, QString* written, QString* error)
{
    bool ok = false;
    const Pix::Settings settings = Pix::Settings::load(db, &ok);
    if (!ok)
        return fail(error, QStringLiteral("Problema na base de dados - ") + db.lastError());
    const AgencyData agency = AgencyData::load(db, &ok);
    if (!ok)
        return fail(error, QStringLiteral("Problema na base de dados - ") + db.lastError());
    if (!attachPayloads(notices, settings, error))
        return false;
    return output(notices, agency, target, written, error);
}

bool printInstalment(Database& db, int cdImovel, int sqLocacao, int sqPagto, const PrintTarget& target,
                     QString* written, QString* error)
{
    ChargeNotice n;
    bool found = false;
    if (!loadOne(db, cdImovel, sqLocacao, sqPagto, &n, &found, error)) {
        // The load's message gets the same prefix that printFor gives its database errors.
        if (error)
            error->prepend(QStringLiteral("Problema na base de dados - "));
        return false;
    }
    if (!found)
        return fail(error, QStringLiteral("Esta parcela já foi paga ou não pertence ao contrato em vigor: não há aviso a imprimir."));
    return printFor(db, {n}, target, written, error);
}

QDate parseDate(const QString& text)
{
    // Day and month need two digits each; a date typed any other way gives an invalid QDate.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace zorva::ChargeNotices
