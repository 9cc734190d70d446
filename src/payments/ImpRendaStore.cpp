/*
 * Builds yearly income statements for one client, on the owner's or the tenant's side of that
 * client's leases. The picking steps run in order: loadClients lists clients named on any lease,
 * years gives the years with tenant payments on that client's leases, and properties gives the
 * properties with a payment of the chosen year on the client's side. build then, in one
 * transaction, empties the shared work table RPT_IRPF, writes one row per payment through
 * ownerAmounts or tenantAmounts, and renders the template from those rows before committing. The
 * helpers in the anonymous namespace pick each column by Kind, so Owner reads cd_Prop and the
 * owner's date and code, and Tenant reads the tenant's.
 */
#include "payments/ImpRendaStore.h"

#include "clients/ClientListModel.h"
#include "common/AgencyHeader.h"
#include "data/SharedSettings.h"

#include <QRegularExpression>

#include "common/Formats.h"
#include "common/ReportEngine.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "reports/ListGrid.h"

#include <QSet>
#include <algorithm>

namespace zorva {

namespace {

// The columns that tie a lease to the client of each kind, and the other party.
QString clientColumn(ImpRendaStore::Kind kind)
{
    return kind == ImpRendaStore::Owner ? QStringLiteral("cd_Prop") : QStringLiteral("cd_Inquilino");
}
// The opposite party's column, which build joins to print the name and CGC of the other side of
// each payment.
QString otherColumn(ImpRendaStore::Kind kind)
{
    return kind == ImpRendaStore::Owner ? QStringLiteral("cd_Inquilino") : QStringLiteral("cd_Prop");
}
// The side of the statement: the owner's payment date and code, or the tenant's.
QString dateColumn(ImpRendaStore::Kind kind)
{
    return kind == ImpRendaStore::Owner ? QStringLiteral("dt_DataPgtoRealProp") : QStringLiteral("dt_DataPgtoRealInq");
}
QString codeColumn(ImpRendaStore::Kind kind)
{
    return kind == ImpRendaStore::Owner ? QStringLiteral("cd_Pagtoprop") : QStringLiteral("cd_Pagtoinq");
}

} // namespace

// Owner takes the owner template; any other Kind value falls to the tenant one.
QString ImpRendaStore::templateName(Kind kind)
{
    return kind == Owner ? QStringLiteral("irpfprop.rpt") : QStringLiteral("irpfinq.rpt");
}

Sql ImpRendaStore::clientsSql(Kind kind)
{
    // In the list's own order (the folded name), which the list then only
    // checks instead of sorting.
    return Sql(QStringLiteral("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente IN (SELECT %1 FROM LOCACAO)"
                              " ORDER BY nm_ClienteBusca, nm_Cliente, cd_Cliente")
                   .arg(clientColumn(kind)));
}

// A failed query returns false before setRows runs, so the model keeps its rows; columns 0 and 1
// are cd_Cliente and nm_Cliente, as selected by clientsSql.
bool ImpRendaStore::loadClients(Database& db, Kind kind, ClientListModel& list)
{
    const RecordSet rs = db.query(clientsSql(kind));
    if (!rs.isValid())
        return false;
    list.setRows(rs, 0, 1);
    return true;
}

// Kind only chooses the lease column the client is matched on; the date stays the tenant's, so an
// owner's years are the years in which that owner's tenants paid.
Sql ImpRendaStore::yearsSql(Kind kind, int client)
{
    // The tenant's payment date gives the years for both kinds of client.
    // The client's leases first, then their instalments (CROSS JOIN keeps
    // that order on SQLite, which otherwise went through every payment of
    // the register, looking each one's lease up).
    return Sql(QStringLiteral("SELECT DISTINCT A.dt_DataPgtoRealInq FROM LOCACAO E CROSS JOIN ALUGUEL A"
                              " WHERE A.cd_Imovel = E.cd_Imovel AND A.sq_Locacao = E.sq_Locacao"
                              " AND E.%1 = ? AND A.dt_DataPgtoRealInq IS NOT NULL")
                   .arg(clientColumn(kind)),
               {client});
}

// DISTINCT works on whole dates, so one year arrives many times; the set folds them and skips
// invalid dates. Example: 2021-03-05, 2021-04-05 and 2020-12-05 give {2021, 2020}, sorted to
// [2020, 2021]. A client without payments gives an empty list; nullopt only when the query fails.
std::optional<QList<int>> ImpRendaStore::years(Database& db, Kind kind, int client)
{
    const RecordSet rs = db.query(yearsSql(kind, client));
    if (!rs.isValid())
        return std::nullopt;
    QSet<int> seen;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QDate d = variantDate(rs.valueAt(r, 0));
        if (d.isValid())
            seen.insert(d.year());
    }
    QList<int> out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end());
    return out;
}

Sql ImpRendaStore::propertiesSql(Kind kind, int client, int year)
{
    // The pair bounds a half-open range, start included and end excluded, applied to the client's
    // side date. Rows with code 3 (Diversos) are left out, and so are rows whose code is NULL,
    // since NULL <> 3 is not true in SQL.
    const auto range = Dialect::yearRange(year);
    return Sql(QStringLiteral("SELECT cd_Imovel, de_Logradouro, nu_Logradouro FROM IMOVEL WHERE cd_Imovel IN"
                           " (SELECT E.cd_Imovel FROM LOCACAO E CROSS JOIN ALUGUEL A"
                           " WHERE A.cd_Imovel = E.cd_Imovel AND A.sq_Locacao = E.sq_Locacao"
                           " AND E.%1 = ? AND A.%2 <> 3 AND A.%3 >= ? AND A.%3 < ?)"
                           " ORDER BY de_Logradouro, nu_Logradouro, cd_Imovel")
                .arg(clientColumn(kind), codeColumn(kind), dateColumn(kind)),
            {client, range.first, range.second});
}

std::optional<QVector<ImpRendaStore::Property>> ImpRendaStore::properties(Database& db, Kind kind, int client,
                                                                           int year)
{
    // nullopt only on a read error; no matching property gives an empty vector.
    const RecordSet rs = db.query(propertiesSql(kind, client, year));
    if (!rs.isValid())
        return std::nullopt;
    QVector<Property> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out.push_back({rs.valueAt(r, 0).toInt(), rs.valueAt(r, 1).toString() + QLatin1Char(' ') + rs.valueAt(r, 2).toString()});
    return out;
}

// A NULL rate counts as zero. Without a rate, paid is passedOn less iptu and other, and admin is
// not set. With a rate, the rent is rebuilt from the commission and passedOn, iptu and other are
// not read. Example: admin 50.00 at 10 gives rent 500.00 and paid 450.00; admin 33.33 at 12 gives
// rent 277.75 and paid 244.42.
ImpRendaStore::Amounts ImpRendaStore::ownerAmounts(const QVariant& admin, const QVariant& rate,
                                                   const QVariant& passedOn, const QVariant& iptu,
                                                   const QVariant& other)
{
    Amounts a;
    const double r = rate.isNull() ? 0.0 : rate.toDouble();
    if (r == 0.0) {
        a.paid = Money::fromVariant(passedOn) - Money::fromVariant(iptu) - Money::fromVariant(other);
        return a;
    }
    a.admin = Money::fromVariant(admin);
    const Money rent = Money::fromDouble(a.admin.toDouble() * 100.0 / r);
    // Kept to the cent, as the statement shows it, so that its lines add up
    // to its total.
    a.paid = (rent - a.admin).round2();
    return a;
}

// Example: paid 1200.00, iptu 100.00 and other 50.00 give 1050.00; admin stays
// default-constructed.
ImpRendaStore::Amounts ImpRendaStore::tenantAmounts(const QVariant& paid, const QVariant& iptu, const QVariant& other)
{
    Amounts a;
    a.paid = Money::fromVariant(paid) - Money::fromVariant(iptu) - Money::fromVariant(other);
    return a;
}

ImpRendaStore::Statement ImpRendaStore::build(Database& db, Kind kind, int client, int year,
                                              const QList<int>& properties, const QString& agencyEmail,
                                              bool render)
{
    Statement st;
    // Every error path returns this copy of st with ok false; an empty message takes the
    // database's last error, while a report failure passes its own text.
    auto fail = [&st, &db](const QString& what) {
        st.ok = false;
        st.error = what.isEmpty() ? db.lastError() : what;
        return st;
    };
    // All work up to the commit runs in this one transaction; each early return skips the commit.
    Transaction tx(db);
    if (!tx.started())
        return fail(QString());
    // SQLite holds the write lock from the start of the transaction; the
    // server needs the table locked, or a statement read back could meet the
    // rows another workstation committed in between.
    if (db.isPostgres() && !db.exec(Sql("LOCK TABLE RPT_IRPF IN EXCLUSIVE MODE")))
        return fail(QString());
    // Clears every row of the work table, whoever wrote it, so the report reads back only the rows
    // inserted below.
    if (!db.exec(Sql("DELETE FROM RPT_IRPF")))
        return fail(QString());

    // A client code with no row still builds: the name is empty and the CGC becomes a lone blank,
    // since every CGC written here carries one trailing blank.
    const RecordSet who = db.query(Sql("SELECT nm_Cliente, de_Cgc FROM CLIENTE WHERE cd_Cliente = ?", {client}));
    if (!who.isValid())
        return fail(QString());
    const QString clientName = who.isEmpty() ? QString() : who.valueAt(0, 0).toString();
    const QString clientCgc = (who.isEmpty() ? QString() : who.valueAt(0, 1).toString()) + QLatin1Char(' ');

    // The same yearRange as propertiesSql, so the listed properties and the rows written agree on
    // the year.
    const auto range = Dialect::yearRange(year);
    // %1, the side's date column, filters and orders the rows; joining MOV_LOCACAO on the
    // payment's dt_Movto keeps only payments whose lease version exists. Parameters bind in the
    // order client, range start, range end, property code.
    const QString select = QStringLiteral(
        "SELECT A.%1 AS dt_Pgto, A.vl_Adminprop AS vl_Adminprop, A.tx_Comissao AS tx_Comissao,"
        " A.vl_aluguelprop AS vl_aluguelprop, A.vl_Iptu_prop AS vl_Iptu_prop, A.vl_Diversoprop AS vl_Diversoprop,"
        " A.vl_aluguelInq AS vl_aluguelInq, A.vl_Iptuinq AS vl_Iptuinq, A.vl_Diversoinq AS vl_Diversoinq,"
        " C.de_Logradouro AS de_Logradouro, C.nu_Logradouro AS nu_Logradouro, C.de_Bairro AS de_Bairro,"
        " C.de_Cidade AS de_Cidade, C.cd_Uf AS cd_Uf, D.nm_Cliente AS nm_Outro, D.de_Cgc AS cgc_Outro"
        " FROM ALUGUEL A"
        " JOIN LOCACAO E ON E.cd_Imovel = A.cd_Imovel AND E.sq_Locacao = A.sq_Locacao"
        " JOIN MOV_LOCACAO F ON F.cd_Imovel = A.cd_Imovel AND F.sq_Locacao = A.sq_Locacao AND F.dt_Movto = A.dt_Movto"
        " JOIN IMOVEL C ON C.cd_Imovel = A.cd_Imovel"
        // The other party on the left: a payment stays in the statement
        // even when that client was removed.
        " LEFT JOIN CLIENTE D ON D.cd_Cliente = E.%2"
        " WHERE E.%3 = ? AND A.%4 <> 3 AND A.%1 >= ? AND A.%1 < ? AND A.cd_Imovel = ?"
        " ORDER BY A.%1, A.sq_Locacao, A.sq_Pagto")
                               .arg(dateColumn(kind), otherColumn(kind), clientColumn(kind), codeColumn(kind));
    // Sixteen placeholders: the six issuer values of head, then ten values per payment, in this
    // column order.
    const QString insert = QStringLiteral(
        "INSERT INTO RPT_IRPF (nm_Cabeçalho, end_Cabeçalho, cgc_Cabeçalho, cid_Cabeçalho, comp_Cabeçalho,"
        " creci_Cabeçalho, nm_Cliente, cd_Cic, dt_Ano, nm_Inq, cd_CicInq, de_Log, cd_Bairro, dt_Pgto, vl_Pgto,"
        " vl_Admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString blank = QStringLiteral(" ");
    // The issuer: the agency's own data once typed, the fixed texts until then.
    bool agencyOk = false;
    const AgencyData agency = AgencyData::load(db, &agencyOk);
    // typed only when the agency row loaded and holds data; otherwise the head uses kTitulo,
    // kCidade and blanks.
    const bool typed = agencyOk && !agency.isEmpty();
    // Trims, and puts a single blank in place of text that is empty or all whitespace.
    const auto orBlank = [&blank](const QString& s) { return s.trimmed().isEmpty() ? blank : s.trimmed(); };
    QString address, city;
    if (typed) {
        // Empty parts are dropped by the non-blank filter before joining, so no stray separator
        // appears: endereco "Rua A", an empty bairro and cep "123" give "Rua A - CEP 123"; all
        // parts empty give a blank.
        address = orBlank(QStringList{agency.endereco.trimmed(), agency.bairro.trimmed(),
                                      agency.cep.trimmed().isEmpty() ? QString() : QStringLiteral("CEP ") + agency.cep.trimmed()}
                              .filter(QRegularExpression(QStringLiteral("\\S")))
                              .join(QStringLiteral(" - ")));
        city = orBlank(QStringList{agency.cidade.trimmed(), agency.uf.trimmed()}
                           .filter(QRegularExpression(QStringLiteral("\\S")))
                           .join(QLatin1Char(' ')));
    }
    // The agency's own e-mail wins when typed; otherwise the agencyEmail argument fills that slot,
    // in both forms of the head.
    const QVariantList head = typed
        ? QVariantList{AgencyHeader::name(agency), address, orBlank(agency.cnpj), city,
                       agency.email.trimmed().isEmpty() ? agencyEmail : agency.email.trimmed(), orBlank(agency.creci)}
        : QVariantList{kTitulo, blank, blank, kCidade, agencyEmail, blank};
    // One query per marked property; a property without payments in the range adds no rows.
    for (int property : properties) {
        const RecordSet rs = db.query(Sql(select, {client, range.first, range.second, property}));
        if (!rs.isValid())
            return fail(QString());
        for (int r = 0; r < rs.recordCount(); ++r) {
            // Looks each value up by its alias in select, so reordering the query's columns does
            // not affect these reads.
            auto v = [&rs, r](const char* name) { return rs.valueAt(r, rs.fieldIndex(QString::fromLatin1(name))); };
            const Amounts a = kind == Owner
                ? ownerAmounts(v("vl_Adminprop"), v("tx_Comissao"), v("vl_aluguelprop"), v("vl_Iptu_prop"),
                               v("vl_Diversoprop"))
                : tenantAmounts(v("vl_aluguelInq"), v("vl_Iptuinq"), v("vl_Diversoinq"));
            const QString log = v("de_Logradouro").toString() + QLatin1Char(' ') + v("nu_Logradouro").toString();
            const QString bairro = v("de_Bairro").toString() + QStringLiteral(" - ") + v("de_Cidade").toString()
                + QLatin1Char('/') + v("cd_Uf").toString();
            // The year is written as text, and the other party's CGC, like the client's, gets a
            // trailing blank; when the LEFT JOIN finds no other party, the row gets an empty name
            // and a blank CGC.
            const Sql row(insert, head + QVariantList{clientName, clientCgc, QString::number(year),
                                                      v("nm_Outro").toString(), v("cgc_Outro").toString() + QLatin1Char(' '),
                                                      log, bairro, variantDate(v("dt_Pgto")), a.paid.toVariant(),
                                                      a.admin.toVariant()});
            if (!db.exec(row))
                return fail(QString());
            // The totals add the same Money values written to the rows, so the report's formulas
            // equal the sum of its lines.
            ++st.rows;
            st.totalPaid += a.paid;
            st.totalAdmin += a.admin;
        }
    }

    // With no rows, or with render false, the report is skipped: the statement comes back ok, with
    // empty html and a default request.
    if (st.rows > 0 && render) {
        ReportRequest req;
        req.templateName = templateName(kind);
        req.destination = ReportRequest::Preview;
        req.jobName = QStringLiteral("Informe de Rendimentos %1 - %2").arg(year).arg(clientName.trimmed());
        req.failureMessage = QStringLiteral("Não foi possível imprimir o informe de rendimentos.");
        const QString money = QStringLiteral("##,##0.00");
        // total_bruto is paid plus commission; paid 450.00 and admin 50.00 give 500.00, printed
        // with the ##,##0.00 pattern.
        req.formulas = {formulaText(QStringLiteral("total_pago"), formatNumber(st.totalPaid, money)),
                        formulaText(QStringLiteral("total_admin"), formatNumber(st.totalAdmin, money)),
                        formulaText(QStringLiteral("total_bruto"), formatNumber(st.totalPaid + st.totalAdmin, money))};
        // Read back inside the transaction: only this statement's rows.
        const ReportResult rr = renderReport(db, req);
        // A render failure returns before the commit, with the report's message instead of the
        // database error.
        if (!rr.ok)
            return fail(rr.error);
        st.html = rr.html;
        st.request = req;
    }
    // The rows stay in RPT_IRPF after the commit, until the next build empties the table.
    if (!tx.commit())
        return fail(QString());
    st.ok = true;
    return st;
}

} // namespace zorva
