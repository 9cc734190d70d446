/*
 * Builds the merge record of a lease contract and hands it to the contract writer.
 * printLeaseContract() checks the tenant, then calls buildLeaseContract(). That function reads the
 * property and the three parties in one statement, whose column list selectList() makes, and pairs
 * each value with the header at the same position in leaseContractHeaders(). The template then
 * follows from leaseTemplateFor() with the property's type and purpose. The values must stay in
 * header order, since only position ties a value to its name.
 */
#include "leases/LeaseContract.h"

#include "common/Dates.h"
#include "common/Extenso.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"

namespace zorva {

namespace {

// Columns read of each party (aliases b_ owner, c_ tenant, e_ guarantor).
const char* const kClientColumns[] = {"nm_Cliente",   "de_Nacionalidade", "cd_EstadoCivil", "de_Profissao",
                                      "de_Rg",        "de_Cgc",           "de_LogRes",      "nu_LogRes",
                                      "de_BairroRes", "de_CidadeRes",     "cd_UfRes",       "nu_FoneRes"};
const char* const kPropertyColumns[] = {"de_Logradouro", "nu_Logradouro", "de_Bairro",
                                        "de_Cidade",     "tp_Imovel",     "tp_Finalidade"};

// Aliases each column by its table letter in lower case, for example "A.de_Bairro AS a_de_Bairro"
// and "C.nm_Cliente AS c_nm_Cliente". This gives 6 property and 36 client columns, which the col
// lambda reads back by the same names.
QString selectList()
{
    QStringList cols;
    for (const char* c : kPropertyColumns)
        cols << QStringLiteral("A.%1 AS a_%1").arg(QLatin1String(c));
    for (const char* alias : {"B", "C", "E"})
        for (const char* c : kClientColumns)
            cols << QStringLiteral("%1.%2 AS %3_%2").arg(QLatin1String(alias), QLatin1String(c),
                                                         QString::fromLatin1(alias).toLower());
    return cols.join(QStringLiteral(", "));
}

// The amount shown in a box, in words; `blankWhenEmpty` for the deposit,
// whose words are one blank when the box is empty.
QString amountInWords(const QString& shown, bool blankWhenEmpty)
{
    // An empty box and any text parseDisplayMoney rejects take the same path.
    const auto amount = parseDisplayMoney(shown);
    if (!amount)
        return blankWhenEmpty ? QStringLiteral(" ") : QString();
    return Extenso(*amount);
}

QString daysBetween(const QString& start, const QString& end)
{
    const auto a = parseTypedDate(start);
    const auto b = parseTypedDate(end);
    // An unreadable date gives an empty field. An end ten days after the start gives "10", and an
    // end before the start gives a negative count.
    if (!a || !b)
        return {};
    return QString::number(a->daysTo(*b));
}

} // namespace

const QStringList& leaseContractHeaders()
{
    static const QStringList headers = QStringLiteral(
        "nm_locador|de_NacLocador|de_EstCivLocador|de_ProfLocador|de_RgLocador|de_CgcLocador|de_LogLocador|"
        "nu_Loglocador|de_BairroLocador|de_CidadeLocador|cd_UfLocador|nm_inq|de_NacInq|de_EstCivInq|de_ProfInq|"
        "de_LogInq|nu_LogInq|de_CidadeResInq|cd_UFResInq|nu_FoneResInq|nu_Dias|de_RgInq|de_CgcInq|de_LogImv|"
        "nu_LogImv|de_BairroImv|de_CidadeImv|dt_Contrato|dt_Termino|vl_Contrato|Valor_Extenso|dt_Pagamento|"
        "tx_Bonific|Multa_Atraso|nm_Fiador|de_NacFiador|de_EstCivFiador|de_ProfFiador|de_RgFiador|de_CgcFiador|"
        "de_LogFiador|nu_LogFiador|de_BairroFiador|de_CidadeFiador|cd_UfFiador|Multa_Rescisao|Valor_Caucao|"
        "ValorExtensoCaucao|de_Garantia")
                                          .split(QLatin1Char('|'));
    return headers;
}

QString maritalStatusWord(int code)
{
    switch (code) {
    case 1: return QStringLiteral("casado");
    case 2: return QStringLiteral("solteiro");
    case 3: return QStringLiteral("viúvo");
    case 4: return QStringLiteral("separado");
    case 5: return QStringLiteral("outros");
    default: return {};
    }
}

QString leaseTemplateFor(LeaseContractSource source, int tpImovel, int tpFinalidade)
{
    const bool history = source == LeaseContractSource::HistoryScreen;
    // Type 8 is checked only for the lease screen; the history screen goes by purpose alone.
    if (!history && tpImovel == 8)
        return QStringLiteral("contrfon.doc");
    switch (tpFinalidade) {
    case 1: return history ? QStringLiteral("CONTRANO.doc") : QStringLiteral("contrano.doc");
    case 2: return history ? QStringLiteral("CONTRTEM.doc") : QStringLiteral("contrtem.doc");
    case 3: return history ? QStringLiteral("CONTRCOM.doc") : QStringLiteral("contrcom.doc");
    // Any other purpose gives an empty template name.
    default: return {};
    }
}

LeaseContractData buildLeaseContract(Database& db, const LeaseContractInput& in)
{
    LeaseContractData out;
    // A guarantor code of 0 or less counts as none.
    const bool hasGuarantor = in.cdFiador > 0;

    Sql sql(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM IMOVEL A"));
    // A given owner code is bound directly. Without one, the owner comes from PROPRIETARIO_IMOVEL;
    // a property with several owners then yields one row per owner, and only the current row is
    // read.
    if (in.cdProp > 0) {
        sql.add(QStringLiteral(" INNER JOIN CLIENTE B ON B.cd_Cliente = ?"), {in.cdProp});
    } else {
        sql.add(QStringLiteral(" INNER JOIN PROPRIETARIO_IMOVEL P ON P.cd_Imovel = A.cd_Imovel"
                               " INNER JOIN CLIENTE B ON B.cd_Cliente = P.cd_Cliente"));
    }
    // The tenant join is inner, so a tenant code that names no client gives no row and the error
    // below. The guarantor join is left and bound to 0 when there is none, so its columns come
    // back null.
    sql.add(QStringLiteral(" INNER JOIN CLIENTE C ON C.cd_Cliente = ?"
                           " LEFT JOIN CLIENTE E ON E.cd_Cliente = ?"
                           " WHERE A.cd_Imovel = ?"),
            {in.cdInquilino, hasGuarantor ? in.cdFiador : 0, in.cdImovel});
    RecordSet rs = db.query(sql);
    // No row and a failed query both give the same message with an empty record.
    if (!rs.isValid() || !rs.hasCurrent()) {
        out.error = QStringLiteral("Atenção ! problema na base ");
        return out;
    }

    auto col = [&](const char* alias, const char* column) {
        return rs.text(QString::fromLatin1(alias) + QLatin1Char('_') + QLatin1String(column));
    };
    auto marital = [&](const char* alias) {
        return maritalStatusWord(rs.intValue(QString::fromLatin1(alias) + QStringLiteral("_cd_EstadoCivil")));
    };
    // A guarantor's field, empty when there is none (or the code names nobody).
    const bool guarantorFound = hasGuarantor && !rs.isNull(QStringLiteral("e_nm_Cliente"));
    auto fiador = [&](const char* column) { return guarantorFound ? col("e", column) : QString(); };

    out.tpImovel = rs.intValue(QStringLiteral("a_tp_Imovel"));
    out.tpFinalidade = rs.intValue(QStringLiteral("a_tp_Finalidade"));

    // A non-empty name from the screen wins over the owner's stored name.
    const QString locador = in.nmLocador.isEmpty() ? col("b", "nm_Cliente") : in.nmLocador;
    // The order follows leaseContractHeaders() exactly: the tenant has no district field, and the
    // day count sits between the tenant's phone and RG. With no guarantor, its name is one blank
    // and its other fields are empty.
    const QStringList values = {
        locador,
        col("b", "de_Nacionalidade"),
        marital("b"),
        col("b", "de_Profissao"),
        col("b", "de_Rg"),
        col("b", "de_Cgc"),
        col("b", "de_LogRes"),
        col("b", "nu_LogRes"),
        col("b", "de_BairroRes"),
        col("b", "de_CidadeRes"),
        col("b", "cd_UfRes"),
        col("c", "nm_Cliente"),
        col("c", "de_Nacionalidade"),
        marital("c"),
        col("c", "de_Profissao"),
        col("c", "de_LogRes"),
        col("c", "nu_LogRes"),
        col("c", "de_CidadeRes"),
        col("c", "cd_UfRes"),
        col("c", "nu_FoneRes"),
        daysBetween(in.dtContrato, in.dtTermino),
        col("c", "de_Rg"),
        col("c", "de_Cgc"),
        col("a", "de_Logradouro"),
        col("a", "nu_Logradouro"),
        col("a", "de_Bairro"),
        col("a", "de_Cidade"),
        in.dtContrato,
        in.dtTermino,
        in.vlContrato,
        amountInWords(in.vlContrato, false),
        in.diaPagamento,
        in.txBonific,
        in.multaAtraso,
        guarantorFound ? col("e", "nm_Cliente") : QStringLiteral(" "),
        fiador("de_Nacionalidade"),
        guarantorFound ? marital("e") : QString(),
        fiador("de_Profissao"),
        fiador("de_Rg"),
        fiador("de_Cgc"),
        fiador("de_LogRes"),
        fiador("nu_LogRes"),
        fiador("de_BairroRes"),
        fiador("de_CidadeRes"),
        fiador("cd_UfRes"),
        in.multaRescisao,
        in.caucao,
        amountInWords(in.caucao, true),
        in.garantia,
    };
    const QStringList& headers = leaseContractHeaders();
    // Only debug builds check the counts. values.value(i) gives an empty text for any missing
    // position.
    Q_ASSERT(values.size() == headers.size());
    out.record.reserve(headers.size());
    for (qsizetype i = 0; i < headers.size(); ++i)
        out.record.append({headers[i], values.value(i)});
    out.ok = true;
    return out;
}

ContractResult printLeaseContract(Database& db, const LeaseContractInput& in, LeaseContractSource source,
                                  const ContractOptions& options)
{
    ContractResult r;
    // A tenant code of 0 or less stops here, before any query or file.
    if (in.cdInquilino <= 0) {
        r.error = QStringLiteral("selecione o locador");
        msgBox(r.error);
        return r;
    }
    const LeaseContractData data = buildLeaseContract(db, in);
    if (!data.ok) {
        r.error = data.error;
        msgBox(r.error, MsgIcon::Exclamation);
        return r;
    }
    ContractOptions opt = options;
    // The word processor opens in a normal window, whatever window the caller asked for.
    opt.window = ContractWindow::Normal;
    return produceContract(data.record, leaseTemplateFor(source, data.tpImovel, data.tpFinalidade), opt);
}

} // namespace zorva
