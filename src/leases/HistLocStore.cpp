/*
 * Serves two screens of ended leases. HistLocStore lists every lease with a vacating date in one
 * of two ways: loaded whole into m_rs for grid(), or through a PagedQuery that sortPaged()
 * reorders and pagedRows() formats with the same texts as grid(). HistLocacaoStore reads one lease
 * for its record. Its load() fills a HistLocacao in order: the lease with its version, then the
 * property with the owner, then the tenant and guarantor names. counts() and countsText() fill the
 * deletion panel, and remove() deletes the lease with its instalments and versions. grid() has
 * rows only after a successful load().
 */
#include "leases/HistLocStore.h"

#include "common/Formats.h"
#include "data/Database.h"
#include "reports/VencLocStore.h"

namespace zorva {

// Shared by load() and pagedQuery(). The address comes from IMOVEL by an inner join, so a lease
// whose property row is gone is left out of the list.
Sql HistLocStore::sql()
{
    // The tenant is joined on the left: a lease whose tenant was removed from
    // the clients stays in the history, where its record says so.
    return Sql("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, A.dt_Locacao AS dt_Locacao,"
               " A.cd_Inquilino AS cd_Inquilino, A.cd_Prop AS cd_Prop, A.dt_Desocup AS dt_Desocup,"
               " C.nm_Cliente AS nm_Cliente, E.de_Logradouro AS de_Logradouro, E.nu_Logradouro AS nu_Logradouro"
               " FROM LOCACAO A"
               " JOIN IMOVEL E ON E.cd_Imovel = A.cd_Imovel"
               " LEFT JOIN CLIENTE C ON C.cd_Cliente = A.cd_Inquilino"
               " WHERE A.dt_Desocup IS NOT NULL"
               " ORDER BY A.cd_Imovel, A.sq_Locacao");
}

// Replaces any earlier result. Returns false when the statement could not be run, with the reason
// in error().
bool HistLocStore::load(Database& db)
{
    m_rs = db.query(sql());
    return m_rs.isValid();
}

PagedQuery HistLocStore::pagedQuery()
{
    Sql s = sql();
    // Cuts sql() at its last " ORDER BY ", keeping the select and the filter. The two ascending
    // terms restate that order, so the first page matches what load() reads.
    s.text.truncate(s.text.lastIndexOf(QStringLiteral(" ORDER BY ")));
    return PagedQuery(s, {{QStringLiteral("A.cd_Imovel"), false, false, false},
                          {QStringLiteral("A.sq_Locacao"), false, false, false}});
}

void HistLocStore::sortPaged(PagedQuery& q, const QString& button, const QString& direction)
{
    // Any direction other than "desc", in any letter case, sorts ascending.
    const bool desc = direction.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    const OrderTerm street{QStringLiteral("E.de_Logradouro"), false, true, true};
    const OrderTerm start{QStringLiteral("A.dt_Locacao"), false, false, true};
    const OrderTerm end{QStringLiteral("A.dt_Desocup"), false, false, false};
    const OrderTerm tenant{QStringLiteral("C.nm_Cliente"), false, true, true};
    // The second column first: the button's column then goes before it.
    OrderTerm first = street, second = start;
    // Any button not named below, "endereco" among them, keeps address then start.
    if (button == QLatin1String("locacao")) {
        first = start;
        second = street;
    } else if (button == QLatin1String("desocup")) {
        first = end;
        second = street;
    } else if (button == QLatin1String("inquilino")) {
        first = tenant;
        second = start;
    }
    // Only the button's column takes the direction. For example, "desocup" with "DESC" sorts by
    // vacating date newest first, then by address ascending.
    first.desc = desc;
    q.sortBy(second);
    q.sortBy(first);
}

std::shared_ptr<PagedRows> HistLocStore::pagedRows(Database& db, const PagedQuery& q)
{
    // Builds the same six texts as grid(), read by field name from each paged row, so the two
    // views agree column for column.
    auto format = [](const RecordSet& rs) {
        return QStringList{rs.value(QStringLiteral("cd_Imovel")).toString(),
                           VencLocStore::address(rs.value(QStringLiteral("de_Logradouro")).toString(),
                                                 rs.value(QStringLiteral("nu_Logradouro")).toString()),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_Locacao")))),
                           formatDate(variantDate(rs.value(QStringLiteral("dt_Desocup")))),
                           rs.value(QStringLiteral("nm_Cliente")).toString(), rs.value(QStringLiteral("sq_Locacao")).toString()};
    };
    return std::make_shared<PagedRows>(&db, q, format);
}

ListGrid HistLocStore::grid() const
{
    ListGrid g;
    // The headers are set before the validity check, so a failed load still gives a grid with its
    // titles and no rows. The property code and lease number get width 1, so they carry the keys
    // without taking room.
    g.setColumns({QString(), QStringLiteral("Endereço"), QStringLiteral("Dt.Locação"), QStringLiteral("Dt.Desocup"),
                  QStringLiteral("Inquilino"), QString()},
                 {1, 4250, 1150, 1150, 2300, 1}, {{}, Qt::AlignLeft | Qt::AlignVCenter});
    if (!m_rs.isValid())
        return g;
    // Field positions are looked up once, then read for each row with valueAt.
    const int im = m_rs.fieldIndex(QStringLiteral("cd_Imovel"));
    const int sq = m_rs.fieldIndex(QStringLiteral("sq_Locacao"));
    const int ini = m_rs.fieldIndex(QStringLiteral("dt_Locacao"));
    const int fim = m_rs.fieldIndex(QStringLiteral("dt_Desocup"));
    const int nome = m_rs.fieldIndex(QStringLiteral("nm_Cliente"));
    const int log = m_rs.fieldIndex(QStringLiteral("de_Logradouro"));
    const int nu = m_rs.fieldIndex(QStringLiteral("nu_Logradouro"));
    for (int r = 0; r < m_rs.recordCount(); ++r)
        g.appendRow({m_rs.valueAt(r, im).toString(),
                     VencLocStore::address(m_rs.valueAt(r, log).toString(), m_rs.valueAt(r, nu).toString()),
                     formatDate(variantDate(m_rs.valueAt(r, ini))), formatDate(variantDate(m_rs.valueAt(r, fim))),
                     m_rs.valueAt(r, nome).toString(), m_rs.valueAt(r, sq).toString()});
    return g;
}

namespace {

QString number(const RecordSet& rs, const QString& field, const QString& pattern)
{
    // A null field gives an empty text rather than a formatted zero.
    return rs.isNull(field) ? QString() : formatNumber(rs.money(field), pattern);
}

QString nameOf(Database& db, int code, bool* found)
{
    // found is false both when the query fails and when no client has that code; the name is then
    // empty.
    const RecordSet rs = db.query(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = ?", {code}));
    *found = rs.isValid() && !rs.isEmpty();
    return *found ? rs.valueAt(0, 0).toString() : QString();
}

} // namespace

HistLocacaoStore::Load HistLocacaoStore::load(Database& db, int cdImovel, int sqLocacao, HistLocacao* out)
{
    *out = HistLocacao();
    // Joins the lease to its MOV_LOCACAO rows, narrowed by the condition currentVersionCondition
    // builds for alias B. Only the first row is read.
    RecordSet rs = db.query(
        Sql("SELECT A.cd_Imovel AS cd_Imovel, A.sq_Locacao AS sq_Locacao, A.dt_Locacao AS dt_Locacao,"
            " A.cd_Inquilino AS cd_Inquilino, A.cd_Prop AS cd_Prop, A.dt_Desocup AS dt_Desocup,"
            " B.cd_Fiador AS cd_Fiador, B.vl_Locacao AS vl_Locacao, B.vl_Imovel AS vl_Imovel,"
            " B.tx_Bonificacao AS tx_Bonificacao, B.vl_Caucao AS vl_Caucao, B.tx_Atraso AS tx_Atraso,"
            " B.tx_Rescisao AS tx_Rescisao, B.dt_DiaPagto AS dt_DiaPagto, B.de_Garantia AS de_Garantia"
            " FROM LOCACAO A JOIN MOV_LOCACAO B ON B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao"
            " WHERE A.cd_Imovel = ? AND A.sq_Locacao = ? AND "
                + currentVersionCondition(QStringLiteral("B")),
            {cdImovel, sqLocacao}));
    // NoLease is also returned when the query itself fails.
    if (!rs.isValid() || rs.isEmpty())
        return Load::NoLease;
    rs.moveFirst();
    HistLocacao& h = *out;
    h.cdImovel = cdImovel;
    h.sqLocacao = sqLocacao;
    h.cdProp = rs.intValue(QStringLiteral("cd_Prop"));
    h.cdInquilino = rs.intValue(QStringLiteral("cd_Inquilino"));
    h.cdFiador = rs.intValue(QStringLiteral("cd_Fiador"));
    h.dtLocacao = rs.date(QStringLiteral("dt_Locacao"));
    h.dtDesocup = rs.date(QStringLiteral("dt_Desocup"));
    h.garantia = rs.text(QStringLiteral("de_Garantia"));
    h.valorImovel = number(rs, QStringLiteral("vl_Imovel"), QStringLiteral("##,###,##0.00"));
    h.bonificacao = number(rs, QStringLiteral("tx_Bonificacao"), QStringLiteral("##0.00"));
    h.contratual = number(rs, QStringLiteral("vl_Locacao"), QStringLiteral("##,###,##0.00"));
    h.multaAtraso = number(rs, QStringLiteral("tx_Atraso"), QStringLiteral("##0.00"));
    h.multaRescisao = number(rs, QStringLiteral("tx_Rescisao"), QStringLiteral("##0.00"));
    h.caucao = number(rs, QStringLiteral("vl_Caucao"), QStringLiteral("##,###,##0.00"));
    // The payment day goes through the amount formatter with pattern "00".
    h.diaPagto = number(rs, QStringLiteral("dt_DiaPagto"), QStringLiteral("00"));
    h.inicio = formatDate(h.dtLocacao);
    h.termino = formatDate(h.dtDesocup);

    // Both tables are listed with no join condition, each filtered to one key. A row comes back
    // only when the property and the owner client both exist. Otherwise the result is NoProperty,
    // with the lease fields already filled in out.
    RecordSet prop = db.query(Sql("SELECT A.de_Logradouro AS de_Logradouro, A.nu_Logradouro AS nu_Logradouro,"
                                  " A.tp_Finalidade AS tp_Finalidade, B.nm_Cliente AS nm_Cliente"
                                  " FROM IMOVEL A, CLIENTE B WHERE A.cd_Imovel = ? AND B.cd_Cliente = ?",
                                  {cdImovel, h.cdProp}));
    if (!prop.isValid() || prop.isEmpty())
        return Load::NoProperty;
    prop.moveFirst();
    h.endereco = VencLocStore::address(prop.text(QStringLiteral("de_Logradouro")), prop.text(QStringLiteral("nu_Logradouro")));
    h.locador = prop.text(QStringLiteral("nm_Cliente"));
    h.tpFinalidade = prop.intValue(QStringLiteral("tp_Finalidade"));

    bool found = false;
    h.locatario = nameOf(db, h.cdInquilino, &found);
    // A missing tenant is shown as kNaoEncontrado. A missing guarantor, or guarantor code 0, is
    // left as an empty name.
    if (!found)
        h.locatario = kNaoEncontrado;
    h.fiador = nameOf(db, h.cdFiador, &found);
    return Load::Ok;
}

std::optional<HistLocacaoStore::Counts> HistLocacaoStore::counts(Database& db, int cdImovel, int sqLocacao)
{
    Counts c;
    // Each count has its own flag. Any failed read gives nullopt rather than a partial Counts.
    bool ok1 = false, ok2 = false, ok3 = false;
    c.versions = db.scalar(Sql("SELECT COUNT(*) AS qt FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                               {cdImovel, sqLocacao}),
                           &ok1)
                     .toInt();
    c.tenantPayments = db.scalar(Sql("SELECT COUNT(*) AS qt FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                     " AND dt_DataPgtoRealInq IS NOT NULL",
                                     {cdImovel, sqLocacao}),
                                 &ok2)
                           .toInt();
    c.ownerPayments = db.scalar(Sql("SELECT COUNT(*) AS qt FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                    " AND dt_DataPgtoRealProp IS NOT NULL",
                                    {cdImovel, sqLocacao}),
                                &ok3)
                          .toInt();
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    return c;
}

QString HistLocacaoStore::countsText(const Counts& c)
{
    const QString crlf = QStringLiteral("\r\n");
    // For example, counts 2, 5 and 4 give "  2  ALTERAÇÕES", "  5  RECIBOS DE INQUILINO" and "  4
    // RECIBOS DE PROPRIETÁRIO", each ending in CRLF, the last one too.
    return QStringLiteral("  %1  ALTERAÇÕES").arg(c.versions) + crlf
        + QStringLiteral("  %1  RECIBOS DE INQUILINO").arg(c.tenantPayments) + crlf
        + QStringLiteral("  %1  RECIBOS DE PROPRIETÁRIO").arg(c.ownerPayments) + crlf;
}

bool HistLocacaoStore::remove(Database& db, int cdImovel, int sqLocacao, QString* error)
{
    // The three deletes run inside one transaction; none runs if it could not start.
    Transaction tx(db);
    // The same property and lease number bind each of the three deletes.
    const QVariantList key{cdImovel, sqLocacao};
    // The versions go too: left behind, they would count as versions of a
    // later lease given the same number on the same property.
    const bool ok = tx.started()
        && db.exec(Sql("DELETE FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?", key))
        && db.exec(Sql("DELETE FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?", key))
        && db.exec(Sql("DELETE FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?", key)) && tx.commit();
    // The && chain stops at the first failure, skipping the later deletes and the commit. error
    // then receives the database's last message.
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

} // namespace zorva
