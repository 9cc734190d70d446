/*
 * Reads and writes the ALUGUEL instalments of one lease and prints receipts. loadLease fetches the
 * lease with its parties and its newest MOV_LOCACAO version. listRows, readRow and rowByNumber
 * select rows of that version with one shared column list, and fromRecord keeps each column's text
 * as the row's signature. saveRow and deleteRow lock and reread the row inside a transaction and
 * go ahead only when that signature still matches the shown row; a change saved elsewhere yields
 * Changed. Writes need ctx().podeAlterar(). renderRecibo stages one row in RPT_RECIBOINQUILINO,
 * renders it and removes it in one transaction; printRecibo sends the result out.
 */
#include "payments/PagamentoStore.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/PrintJob.h"
#include "common/ReportEngine.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "payments/PagamentoCalc.h"

namespace zorva::Pagamento {

namespace {

// fromRecord and stillAsShown both walk this list in order to build and compare signatures, and
// selectColumns makes the SELECT list from it, so a column added here is read and compared on both
// sides.
const QStringList kColumns = {
    QStringLiteral("cd_Imovel"),        QStringLiteral("sq_Locacao"),         QStringLiteral("sq_Pagto"),
    QStringLiteral("dt_Movto"),         QStringLiteral("dt_Vencimento"),      QStringLiteral("cd_Pagtoinq"),
    QStringLiteral("cd_Pagtoprop"),     QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_DataPgtoRealProp"),
    QStringLiteral("dt_InicioPeriodo"), QStringLiteral("dt_FimPeriodo"),      QStringLiteral("vl_aluguelInq"),
    QStringLiteral("vl_aluguelprop"),   QStringLiteral("tx_Comissao"),        QStringLiteral("vl_Adminprop"),
    QStringLiteral("vl_Admininq"),      QStringLiteral("vl_Iptuinq"),         QStringLiteral("vl_Iptu_prop"),
    QStringLiteral("vl_Diversoinq"),    QStringLiteral("vl_Diversoprop"),     QStringLiteral("de_Mensageminq"),
    QStringLiteral("de_Mensagemprop"),  QStringLiteral("vl_Multa"),           QStringLiteral("vl_Juros"),
    QStringLiteral("vl_MultaProp"),     QStringLiteral("vl_JurosProp"),       QStringLiteral("cd_UsuarioDispensa")};

QString selectColumns() { return kColumns.join(QStringLiteral(", ")); }

// The version in force: the greatest dt_Movto of the lease.
const char* kVersao = "dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M WHERE M.cd_Imovel = ? AND M.sq_Locacao = ?)";

// An invalid date is written as NULL.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Every write entry point checks this first and returns Denied without opening a transaction.
bool mayWrite() { return ctx().podeAlterar(); }

// Reads the row again under the write lock and tells whether it is still the
// one shown. The no-op update takes the row lock on PostgreSQL; SQLite holds
// the database lock from the start of the transaction.
Result stillAsShown(Database& db, const Locacao& l, const PagtoRow& shown)
{
    int n = 0;
    if (!db.exec(Sql("UPDATE ALUGUEL SET sq_Pagto = sq_Pagto WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ?",
                     {l.cdImovel, shown.sqLocacao, shown.sqPagto}),
                 &n))
        return Result::Failed;
    // No row with that key any more counts as Changed; a database error is Failed.
    if (n == 0)
        return Result::Changed;
    RecordSet rs = db.query(Sql(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ?")
                                    .arg(selectColumns()),
                                {l.cdImovel, shown.sqLocacao, shown.sqPagto}));
    if (!rs.isValid())
        return Result::Failed;
    if (rs.isEmpty())
        return Result::Changed;
    // Compares each column's text in kColumns order; any difference, such as an amount or payment
    // date saved elsewhere, gives Changed.
    QStringList now;
    for (const QString& c : kColumns)
        now << rs.value(c).toString();
    return now == shown.signature ? Result::Ok : Result::Changed;
}

} // namespace

// codigo comes from the tenant code only; the owner code reaches only the signature. taxaNull is
// kept apart from taxa, so that storedRecibo can fall back to the property's rate.
PagtoRow Store::fromRecord(const RecordSet& rs)
{
    PagtoRow r;
    r.sqLocacao = rs.intValue(QStringLiteral("sq_Locacao"));
    r.sqPagto = rs.intValue(QStringLiteral("sq_Pagto"));
    r.dtMovto = rs.date(QStringLiteral("dt_Movto"));
    r.vencimento = rs.date(QStringLiteral("dt_Vencimento"));
    r.codigo = rs.intValue(QStringLiteral("cd_Pagtoinq"));
    r.pgtoInq = rs.date(QStringLiteral("dt_DataPgtoRealInq"));
    r.pgtoProp = rs.date(QStringLiteral("dt_DataPgtoRealProp"));
    r.inicio = rs.date(QStringLiteral("dt_InicioPeriodo"));
    r.fim = rs.date(QStringLiteral("dt_FimPeriodo"));
    r.valorInq = rs.money(QStringLiteral("vl_aluguelInq"));
    r.valorProp = rs.money(QStringLiteral("vl_aluguelprop"));
    r.taxaNull = rs.isNull(QStringLiteral("tx_Comissao"));
    r.taxa = rs.doubleValue(QStringLiteral("tx_Comissao"));
    r.admin = rs.money(QStringLiteral("vl_Adminprop"));
    r.iptu[0] = rs.money(QStringLiteral("vl_Iptuinq"));
    r.iptu[1] = rs.money(QStringLiteral("vl_Iptu_prop"));
    r.outros[0] = rs.money(QStringLiteral("vl_Diversoinq"));
    r.outros[1] = rs.money(QStringLiteral("vl_Diversoprop"));
    r.mensagem[0] = rs.text(QStringLiteral("de_Mensageminq"));
    r.mensagem[1] = rs.text(QStringLiteral("de_Mensagemprop"));
    r.multa = rs.money(QStringLiteral("vl_Multa"));
    r.juros = rs.money(QStringLiteral("vl_Juros"));
    r.multaProp = rs.money(QStringLiteral("vl_MultaProp"));
    r.jurosProp = rs.money(QStringLiteral("vl_JurosProp"));
    r.cdDispensa = rs.intValue(QStringLiteral("cd_UsuarioDispensa"));
    for (const QString& c : kColumns)
        r.signature << rs.value(c).toString();
    return r;
}

std::optional<Locacao> Store::loadLease(Database& db, int cdImovel, int sqLocacao, QString* error)
{
    // Inner joins: a lease whose property, owner or tenant row is missing reads as not found. The
    // V join keeps only the newest version's rents, dates and rates.
    RecordSet rs = db.query(Sql(
        "SELECT L.dt_Locacao, L.cd_Inquilino, L.cd_Prop, I.de_Logradouro, I.nu_Logradouro, I.tx_Comissao, "
        "P.nm_Cliente AS nm_Prop, P.de_Cgc AS cgc_Prop, T.nm_Cliente AS nm_Inq, T.de_Rg AS rg_Inq, T.de_Cgc AS cgc_Inq, "
        "V.vl_Locacao, V.vl_Imovel, V.dt_Movto, V.dt_DiaPagto, V.dt_Termino, V.tx_Atraso, V.tx_Juros "
        "FROM LOCACAO L "
        "JOIN IMOVEL I ON I.cd_Imovel = L.cd_Imovel "
        "JOIN CLIENTE P ON P.cd_Cliente = L.cd_Prop "
        "JOIN CLIENTE T ON T.cd_Cliente = L.cd_Inquilino "
        "JOIN MOV_LOCACAO V ON V.cd_Imovel = L.cd_Imovel AND V.sq_Locacao = L.sq_Locacao "
        "AND V.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M WHERE M.cd_Imovel = L.cd_Imovel "
        "AND M.sq_Locacao = L.sq_Locacao) "
        "WHERE L.cd_Imovel = ? AND L.sq_Locacao = ?",
        {cdImovel, sqLocacao}));
    // Not found leaves error empty; a failed query puts the record set's error there.
    if (!rs.isValid() || rs.isEmpty()) {
        if (error)
            *error = rs.isValid() ? QString() : rs.error();
        return std::nullopt;
    }
    rs.moveFirst();
    Locacao l;
    l.cdImovel = cdImovel;
    l.sqLocacao = sqLocacao;
    l.endereco = rs.text(QStringLiteral("de_Logradouro")) + QLatin1Char(' ') + rs.text(QStringLiteral("nu_Logradouro"));
    l.cdProprietario = rs.intValue(QStringLiteral("cd_Prop"));
    l.proprietario = rs.text(QStringLiteral("nm_Prop"));
    l.cgcProprietario = rs.text(QStringLiteral("cgc_Prop"));
    l.cdInquilino = rs.intValue(QStringLiteral("cd_Inquilino"));
    l.inquilino = rs.text(QStringLiteral("nm_Inq"));
    l.rgInquilino = rs.text(QStringLiteral("rg_Inq"));
    l.cgcInquilino = rs.text(QStringLiteral("cgc_Inq"));
    // The commission rate here is the property's, from IMOVEL.
    l.taxaComissao = rs.doubleValue(QStringLiteral("tx_Comissao"));
    l.aluguel = rs.money(QStringLiteral("vl_Locacao"));
    l.aluguelBonif = rs.money(QStringLiteral("vl_Imovel"));
    l.dtMovto = rs.date(QStringLiteral("dt_Movto"));
    l.diaPagto = rs.intValue(QStringLiteral("dt_DiaPagto"));
    l.dtLocacao = rs.date(QStringLiteral("dt_Locacao"));
    l.dtTermino = rs.date(QStringLiteral("dt_Termino"));
    l.taxaMulta = rs.doubleValue(QStringLiteral("tx_Atraso"));
    l.taxaJuros = rs.doubleValue(QStringLiteral("tx_Juros"));
    return l;
}

bool Store::listRows(Database& db, const Locacao& l, bool diversos, QVector<PagtoRow>* out, QString* error)
{
    // Cleared first, so a caller whose query fails gets an empty list.
    out->clear();
    Sql s(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND ").arg(selectColumns()),
          {l.cdImovel, l.sqLocacao});
    // kVersao's two placeholders bind to the lease key again; diversos picks code 3 rows, and
    // otherwise every other row is taken, including those with a NULL code.
    s.add(QString::fromLatin1(kVersao), {l.cdImovel, l.sqLocacao});
    s.add(diversos ? QStringLiteral(" AND cd_Pagtoinq = 3")
                   : QStringLiteral(" AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)"));
    // Due-date order, as buildPeriods expects its rows.
    s.add(QStringLiteral(" ORDER BY dt_Vencimento, sq_Pagto"));
    RecordSet rs = db.query(s);
    if (!rs.isValid()) {
        if (error)
            *error = rs.error();
        return false;
    }
    out->reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out->append(fromRecord(rs));
    return true;
}

std::optional<PagtoRow> Store::readRow(Database& db, const Locacao& l, int sqPagto, const QDate& vencimento,
                                       bool diversos)
{
    Sql s(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ? AND ")
              .arg(selectColumns()),
          {l.cdImovel, l.sqLocacao, sqPagto});
    s.add(QString::fromLatin1(kVersao), {l.cdImovel, l.sqLocacao});
    s.add(diversos ? QStringLiteral(" AND cd_Pagtoinq = 3")
                   : QStringLiteral(" AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)"));
    // A NULL due date needs IS NULL, because = against NULL never matches; the row must keep the
    // due date it was shown with.
    if (vencimento.isValid())
        s.add(QStringLiteral(" AND dt_Vencimento = ?"), {vencimento});
    else
        s.add(QStringLiteral(" AND dt_Vencimento IS NULL"));
    RecordSet rs = db.query(s);
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    return fromRecord(rs);
}

// Unlike readRow, there is no code or due-date filter: any row of the version with that number.
std::optional<PagtoRow> Store::rowByNumber(Database& db, const Locacao& l, int sqPagto)
{
    Sql s(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ? AND ")
              .arg(selectColumns()),
          {l.cdImovel, l.sqLocacao, sqPagto});
    s.add(QString::fromLatin1(kVersao), {l.cdImovel, l.sqLocacao});
    RecordSet rs = db.query(s);
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    return fromRecord(rs);
}

// Rents of a given version, not necessarily the newest; on false the outputs are left untouched.
bool Store::versionRents(Database& db, const Locacao& l, const QDate& dtMovto, Money* full, Money* reduced)
{
    RecordSet rs = db.query(Sql("SELECT vl_Locacao, vl_Imovel FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ? "
                                "AND dt_Movto = ?",
                                {l.cdImovel, l.sqLocacao, dtMovto}));
    if (!rs.isValid() || rs.isEmpty())
        return false;
    rs.moveFirst();
    *full = rs.money(QStringLiteral("vl_Locacao"));
    *reduced = rs.money(QStringLiteral("vl_Imovel"));
    return true;
}

std::optional<PagtoRow> Store::newestRent(const QVector<PagtoRow>& rentRows)
{
    // Latest due date; among equal dates the last one listed.
    std::optional<PagtoRow> best;
    // A row replaces best when there is none yet, when best has no due date, or when its own valid
    // date is not earlier. Example: 5 Mar, none, 5 Feb keep 5 Mar; none, 5 Jan end on 5 Jan.
    for (const PagtoRow& r : rentRows)
        if (!best || !best->vencimento.isValid() || (r.vencimento.isValid() && r.vencimento >= best->vencimento))
            best = r;
    return best;
}

Result Store::saveRow(Database& db, const Locacao& l, const PagtoRow& shown, const PagtoWrite& w)
{
    if (!mayWrite())
        return Result::Denied;
    Transaction tx(db);
    if (!tx.started())
        return Result::Failed;
    // Changed or Failed goes back as it is, before any write.
    const Result still = stillAsShown(db, l, shown);
    if (still != Result::Ok)
        return still;
    // vl_Admininq takes the same admin as vl_Adminprop, and both state codes get w.codigo.
    Sql s("UPDATE ALUGUEL SET tx_Comissao = ?, vl_Adminprop = ?, vl_aluguelInq = ?, vl_aluguelprop = ?, vl_Admininq = ?",
          {w.taxa, w.admin.toVariant(), w.valorInq.toVariant(), w.valorProp.toVariant(), w.admin.toVariant()});
    // The due date and the period columns change only when given; a cleared period start or end is
    // written as NULL.
    if (w.vencimento.isValid())
        s.add(QStringLiteral(", dt_Vencimento = ?"), {w.vencimento});
    if (w.periodo)
        s.add(QStringLiteral(", dt_FimPeriodo = ?, dt_InicioPeriodo = ?"), {dateOrNull(w.fim), dateOrNull(w.inicio)});
    s.add(QStringLiteral(", cd_Pagtoinq = ?, cd_Pagtoprop = ?"), {w.codigo, w.codigo});
    s.add(QStringLiteral(", vl_Iptuinq = ?, vl_Iptu_prop = ?, vl_Diversoinq = ?, vl_Diversoprop = ?"),
          {w.iptu[0].toVariant(), w.iptu[1].toVariant(), w.outros[0].toVariant(), w.outros[1].toVariant()});
    s.add(QStringLiteral(", de_Mensageminq = ?, dt_DataPgtoRealInq = ?, de_Mensagemprop = ?, dt_DataPgtoRealProp = ?"),
          {storedMessage(w.mensagem[0]), dateOrNull(w.pgto[0]), storedMessage(w.mensagem[1]), dateOrNull(w.pgto[1])});
    s.add(QStringLiteral(", vl_Multa = ?, vl_Juros = ?, vl_MultaProp = ?, vl_JurosProp = ?, cd_UsuarioDispensa = ?"),
          {w.multa.toVariant(), w.juros.toVariant(), w.multaProp.toVariant(), w.jurosProp.toVariant(), w.cdDispensa});
    s.add(QStringLiteral(" WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ?"),
          {l.cdImovel, shown.sqLocacao, shown.sqPagto});
    int n = 0;
    // Anything other than exactly one updated row is Failed.
    if (!db.exec(s, &n) || n != 1)
        return Result::Failed;
    return tx.commit() ? Result::Ok : Result::Failed;
}

Result Store::insertOther(Database& db, const Locacao& l, const PagtoWrite& w, int* sqPagto)
{
    if (!mayWrite())
        return Result::Denied;
    Transaction tx(db);
    if (!tx.started())
        return Result::Failed;
    bool ok = false;
    // MAX is read inside the transaction; a lease without rows gives NULL, so numbering starts at
    // 1.
    const QVariant max = db.scalar(Sql("SELECT MAX(sq_Pagto) AS maior FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                       {l.cdImovel, l.sqLocacao}),
                                   &ok);
    if (!ok)
        return Result::Failed;
    const int next = max.isNull() ? 1 : max.toInt() + 1;
    // The due date is the tenant's payment date, or the owner's when the tenant has none.
    const QDate venc = w.pgto[0].isValid() ? w.pgto[0] : w.pgto[1];
    // Both state codes are fixed at 3 (Diversos), and dt_Movto comes from the newest version
    // through the subquery.
    Sql s("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, vl_aluguelInq, vl_aluguelprop, tx_Comissao, "
          "vl_Adminprop, vl_Admininq, cd_Pagtoinq, cd_Pagtoprop, vl_Iptuinq, vl_Diversoinq, vl_Iptu_prop, vl_Diversoprop, "
          "de_Mensageminq, de_Mensagemprop, dt_DataPgtoRealInq, dt_DataPgtoRealProp, dt_Vencimento) "
          "VALUES (?,?,?,(SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M WHERE M.cd_Imovel = ? AND M.sq_Locacao = ?),"
          "?,?,?,?,?,3,3,?,?,?,?,?,?,?,?,?)",
          {l.cdImovel, l.sqLocacao, next, l.cdImovel, l.sqLocacao, w.valorInq.toVariant(), w.valorProp.toVariant(),
           w.taxa, w.admin.toVariant(), w.admin.toVariant(), w.iptu[0].toVariant(), w.outros[0].toVariant(),
           w.iptu[1].toVariant(), w.outros[1].toVariant(), storedMessage(w.mensagem[0]), storedMessage(w.mensagem[1]),
           dateOrNull(w.pgto[0]), dateOrNull(w.pgto[1]), dateOrNull(venc)});
    if (!db.exec(s))
        return Result::Failed;
    if (!tx.commit())
        return Result::Failed;
    // The new number is reported only after the commit succeeds.
    if (sqPagto)
        *sqPagto = next;
    return Result::Ok;
}

Result Store::deleteRow(Database& db, const Locacao& l, const PagtoRow& shown)
{
    if (!mayWrite())
        return Result::Denied;
    Transaction tx(db);
    if (!tx.started())
        return Result::Failed;
    const Result still = stillAsShown(db, l, shown);
    if (still != Result::Ok)
        return still;
    // Diversos rows are deleted without this check.
    if (shown.codigo != Diversos) {
        // Only the newest instalment with a recorded period goes: its end is
        // the last period end of the schedule in force.
        QVector<PagtoRow> rent;
        // Read inside the same transaction, after the row lock.
        if (!listRows(db, l, false, &rent))
            return Result::Failed;
        const std::optional<PagtoRow> newest = newestRent(rent);
        const PeriodEnds ends = periodEnds(newest ? std::optional<PeriodoRow>(PeriodoRow{newest->inicio, newest->fim})
                                                  : std::nullopt,
                                           l.dtLocacao);
        // Example: the newest rent row ends 10 Apr; a row ending 10 Mar, or one without a stored
        // end, gives NotNewest.
        if (!shown.fim.isValid() || shown.fim != ends.last)
            return Result::NotNewest;
    }
    Sql s("DELETE FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ?",
          {l.cdImovel, shown.sqLocacao, shown.sqPagto});
    // Also matches the due date shown, with IS NULL for a missing one, as in readRow.
    if (shown.vencimento.isValid())
        s.add(QStringLiteral(" AND dt_Vencimento = ?"), {shown.vencimento});
    else
        s.add(QStringLiteral(" AND dt_Vencimento IS NULL"));
    int n = 0;
    if (!db.exec(s, &n) || n != 1)
        return Result::Failed;
    return tx.commit() ? Result::Ok : Result::Failed;
}

bool Store::renderRecibo(Database& db, const ReciboRow& row, ReportRequest* request, QString* html, QString* error)
{
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    ReportRequest req;
    req.templateName = kTemplateRecibo;
    req.destination = ReportRequest::Printer;
    req.formulas << formulaText(QStringLiteral("documento"), row.documento);
    // The queue shows the document and whom it is for.
    const QString party = row.value(row.documento.startsWith(QLatin1String("Demonstrativo")) ? QStringLiteral("nm_Locador")
                                                                                            : QStringLiteral("nm_Inq"))
                              .toString()
                              .section(QLatin1Char(','), 0, 0)
                              .trimmed();
    req.jobName = party.isEmpty() ? row.documento : row.documento + QStringLiteral(" - ") + party;
    ReportResult res;
    {
        // Clears the table, inserts the single row, renders, then clears again, all in one
        // transaction, so the render reads only this receipt and the table is left empty on
        // commit. Every database step reports kMsgAtualizacao instead of the database error.
        Transaction tx(db);
        if (!tx.started())
            return fail(kMsgAtualizacao);
        if (!db.exec(Sql("DELETE FROM RPT_RECIBOINQUILINO")))
            return fail(kMsgAtualizacao);
        QStringList cols, marks;
        QVariantList values;
        for (const auto& c : row.columns) {
            cols << c.first;
            marks << QStringLiteral("?");
            values << c.second;
        }
        // Columns come from row.columns in their order, with one placeholder each.
        if (!db.exec(Sql(QStringLiteral("INSERT INTO RPT_RECIBOINQUILINO (%1) VALUES (%2)")
                             .arg(cols.join(QStringLiteral(", ")), marks.join(QLatin1Char(','))),
                         values)))
            return fail(kMsgAtualizacao);
        // A render failure is held until after the cleanup and commit, then returned with the
        // report's message.
        res = renderReport(db, req);
        if (!db.exec(Sql("DELETE FROM RPT_RECIBOINQUILINO")))
            return fail(kMsgAtualizacao);
        if (!tx.commit())
            return fail(kMsgAtualizacao);
    }
    if (!res.ok)
        return fail(res.error);
    if (request)
        *request = req;
    if (html)
        *html = res.html;
    return true;
}

bool Store::printRecibo(Database& db, const ReciboRow& row, QString* error, QString* html)
{
    ReportRequest req;
    QString doc;
    if (!renderRecibo(db, row, &req, &doc, error))
        return false;
    // The html is handed back even when the output step then fails.
    if (html)
        *html = doc;
    // Reset before output, so the failure text describes this print only.
    lastReportPrint() = PrintResult{};
    if (!reportOutput()(doc, req)) {
        if (error)
            *error = printFailureText(lastReportPrint(), QStringLiteral("Não foi possível imprimir o recibo."));
        return false;
    }
    return true;
}

ReciboInput Store::storedRecibo(const Locacao& l, const PagtoRow& r, int side)
{
    // What the payment screen shows for a saved row, without the screen.
    ReciboInput in;
    in.side = side;
    // Diversos rows open in mode 1; codes other than SemBonif and ComBonif show as Espelho.
    in.mode = r.codigo == Diversos ? 1 : 0;
    in.option = r.codigo == SemBonif ? SemBonif : r.codigo == ComBonif ? ComBonif : Espelho;
    in.cdImovel = l.cdImovel;
    in.vencimento = r.vencimento;
    in.endereco = l.endereco;
    in.proprietario = l.proprietario;
    in.cgcProprietario = l.cgcProprietario;
    in.inquilino = l.inquilino;
    in.rgInquilino = l.rgInquilino;
    in.cgcInquilino = l.cgcInquilino;
    in.periodoInicio = formatDate(r.inicio);
    in.periodoFim = formatDate(r.fim);
    const bool period = r.inicio.isValid() && r.fim.isValid();
    // Rents are prorated only when both period dates are stored; otherwise the lease's monthly
    // rents show.
    const Money full = period ? periodRent(r.inicio, r.fim, l.aluguel) : l.aluguel;
    const Money reduced = period ? periodRent(r.inicio, r.fim, l.aluguelBonif) : l.aluguelBonif;
    in.aluguelText = formatNumber(full, kFmtTotal);
    in.bonifText = formatNumber(reduced, kFmtTotal);
    // A NULL rate on the row falls back to the property's rate from the lease.
    in.taxa = r.taxaNull ? l.taxaComissao : r.taxa;
    in.comissaoText = formatNumber(r.admin, kFmtComissao);
    in.iptu = r.iptu[side];
    in.outros = r.outros[side];
    in.totalText = formatNumber(side == 0 ? r.valorInq : r.valorProp, kFmtTotal);
    in.mensagem = r.mensagem[side];
    // Late charges count only in rent mode; encargosProp is the owner's share whichever side the
    // receipt is for.
    if (in.mode == 0) {
        in.multa = side == 0 ? r.multa : r.multaProp;
        in.juros = side == 0 ? r.juros : r.jurosProp;
        in.encargosProp = r.multaProp + r.jurosProp;
    }
    return in;
}

} // namespace zorva::Pagamento
