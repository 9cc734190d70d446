/*
 * Builds the yearly DIMOB declaration file for an agency's leases and sales. gather reads the
 * year's lease payments, summed per lease and month, together with the year's sales, into a
 * Register. check validates the declarant, the options and every record, and lines turns the
 * Register into layout records that writeFile stores. produce runs these steps in order and writes
 * nothing when check finds a problem; reportText, exportReport and printReport present such
 * problems as text, a semicolon-separated file or a printed list. Municipalities maps a UF and
 * city to the code that both check and lines look up.
 */
#include "dimob/Dimob.h"

#include "common/Formats.h"
#include "common/ListLayout.h"
#include "common/TaxId.h"
#include "data/Database.h"
#include "data/TextFold.h"

#include <QSaveFile>
#include <QStringList>

namespace zorva::Dimob {

namespace {

// Month names for labelling the monthly amounts in problems; index 0 is January, matching the
// r0/c0 columns and the monthly arrays.
const QStringList kMonths = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                             QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                             QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                             QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};

// The key is the UF trimmed and upper-cased, a bar, then the city with its spaces simplified and
// passed through TextFold::fold. So " sc " and "SC" give the same key, and so do cities that fold
// alike.
QString key(const QString& uf, const QString& city)
{
    return uf.trimmed().toUpper() + QLatin1Char('|') + TextFold::fold(city.simplified());
}

// Keeps only the digit characters, so "88010-000" gives "88010000"; CEPs and the receipt number
// are measured this way.
QString digits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// A name with no letter at all counts as made of digits, which is what the "só de algarismos"
// checks report.
bool hasLetter(const QString& s)
{
    for (QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

QString leaseLabel(const Lease& l)
{
    return QStringLiteral("Locação do imóvel %1, contrato %2").arg(l.imovel).arg(l.sq);
}

QString saleLabel(const Sale& s)
{
    return QStringLiteral("Venda do imóvel %1 em %2").arg(s.imovel).arg(formatDate(s.date));
}

// A code of 0 is shown as not registered, the same case checkPerson stops at; otherwise the label
// carries the role, the trimmed name and the client code.
QString personLabel(const QString& role, const Person& p)
{
    if (p.code == 0)
        return role + QStringLiteral(" (não cadastrado)");
    return QStringLiteral("%1 %2 (cliente %3)").arg(role, p.name.trimmed()).arg(p.code);
}

// A code of 0 gives a single problem and returns, since there is no name or tax id to check.
// Otherwise it reports a blank or letterless name, plus any problem TaxId::problem finds in the
// CPF/CNPJ, quoting the typed value when it is not blank.
void checkPerson(QVector<Problem>& out, const QString& record, const QString& role, const Person& p)
{
    const QString who = personLabel(role, p);
    if (p.code == 0) {
        out << Problem{record, who, role, QStringLiteral("pessoa não encontrada no cadastro de clientes")};
        return;
    }
    const QString name = p.name.trimmed();
    if (name.isEmpty())
        out << Problem{record, who, QStringLiteral("Nome do ") + role.toLower(), QStringLiteral("nome em branco")};
    else if (!hasLetter(name))
        out << Problem{record, who, QStringLiteral("Nome do ") + role.toLower(),
                       QStringLiteral("nome feito só de algarismos: \"%1\"").arg(name)};
    const QString taxProblem = TaxId::problem(p.taxId);
    if (!taxProblem.isEmpty()) {
        QString message = taxProblem;
        if (!p.taxId.trimmed().isEmpty())
            message += QStringLiteral(" (\"%1\")").arg(p.taxId.trimmed());
        out << Problem{record, who, QStringLiteral("CPF/CNPJ do ") + role.toLower(), message};
    }
}

// A property that was not found gives one problem and ends the checks. Otherwise it reports a
// blank street, a CEP that is blank or not 8 digits ("88010-00" gives 7), a blank UF, and a city
// that is blank or has no code in Municipalities.
void checkProperty(QVector<Problem>& out, const QString& record, const Property& p, const Municipalities& codes)
{
    const QString who = QStringLiteral("Imóvel %1").arg(p.code);
    if (!p.found) {
        out << Problem{record, who, QStringLiteral("Imóvel"), QStringLiteral("imóvel não encontrado no cadastro")};
        return;
    }
    if (p.street.trimmed().isEmpty())
        out << Problem{record, who, QStringLiteral("Endereço do imóvel"), QStringLiteral("endereço em branco")};
    const QString cep = digits(p.cep);
    if (cep.isEmpty())
        out << Problem{record, who, QStringLiteral("CEP do imóvel"), QStringLiteral("CEP em branco")};
    else if (cep.size() != 8)
        out << Problem{record, who, QStringLiteral("CEP do imóvel"),
                       QStringLiteral("CEP inválido (\"%1\"): são 8 algarismos").arg(p.cep.trimmed())};
    if (p.uf.trimmed().isEmpty())
        out << Problem{record, who, QStringLiteral("UF do imóvel"), QStringLiteral("UF em branco")};
    if (p.city.trimmed().isEmpty())
        out << Problem{record, who, QStringLiteral("Cidade do imóvel"),
                       QStringLiteral("cidade em branco: sem ela não há código de município")};
    else if (codes.code(p.uf, p.city).isEmpty())
        out << Problem{record, who, QStringLiteral("Código do município"),
                       QStringLiteral("%1/%2 não está na tabela de municípios da Receita: inclua a cidade em "
                                      "Dados da imobiliária")
                           .arg(p.city.trimmed(), p.uf.trimmed().toUpper())};
}

// `field` is only built when the amount is negative: most amounts are not.
template <typename FieldName>
void checkAmount(QVector<Problem>& out, const QString& record, const QString& who, FieldName field, Money v)
{
    // Only an amount below a default Money is reported, formatted with thousands separators and
    // two decimals.
    if (v < Money())
        out << Problem{record, who, field(),
                       QStringLiteral("valor negativo (%1)").arg(formatNumber(v, QStringLiteral("#,##0.00")))};
}

// The address for R01 is the street line simplified, with " - " and the neighbourhood appended
// when there is one.
QString declarantAddress(const Declarant& d)
{
    QString a = d.endereco.simplified();
    if (!d.bairro.trimmed().isEmpty())
        a += QStringLiteral(" - ") + d.bairro.simplified();
    return a;
}

} // namespace

// Stores the code trimmed under key(), so code() finds it whatever spacing or case the UF and city
// are given in.
void Municipalities::add(const QString& uf, const QString& city, const QString& code)
{
    m_codes.insert(key(uf, city), code.trimmed());
}

// An unknown UF and city give an empty string, which check reports as a missing municipality code.
QString Municipalities::code(const QString& uf, const QString& city) const { return m_codes.value(key(uf, city)); }

// For example, "Rua Esteves Júnior", "120 ap 402" and "Centro" give "Rua Esteves Júnior 120 ap 402
// - Centro"; blank parts are left out along with their separators.
QString Property::address() const
{
    QString a = street.simplified();
    if (!number.trimmed().isEmpty())
        a += QLatin1Char(' ') + number.simplified();
    if (!district.trimmed().isEmpty())
        a += QStringLiteral(" - ") + district.simplified();
    return a;
}

// Joins the parts as "record - person - field: message", leaving out the person and its dash when
// there is none.
QString Problem::text() const
{
    QStringList parts{record};
    if (!person.isEmpty())
        parts << person;
    return parts.join(QStringLiteral(" - ")) + QStringLiteral(" - ") + field + QStringLiteral(": ") + message;
}

// Keeps the number to at most 6 characters. Codes 12 and 3 give "12/3"; 1234 and 56 would give
// "1234/56", 7 characters, so the slash is dropped to make "123456"; 12345 and 67 give "1234567",
// cut to its last six as "234567".
QString leaseContractNumber(int imovel, int sq)
{
    QString n = QStringLiteral("%1/%2").arg(imovel).arg(sq);
    if (n.size() > 6)
        n.remove(QLatin1Char('/'));
    return n.right(6);
}

// The statement nests a grouped sum query inside a join with the lease, its parties and its
// property. Placeholders bind in the order they appear: month windows first, then the year range.
// The outer text adds none before the nested one, so the binds of sums carry over unchanged.
Sql leaseStatement(const Options& o)
{
    const auto [from, to] = Dialect::yearRange(o.year);

    // Leases: the payments of the year summed per lease and month of the
    // tenant's payment date; the rent without the IPTU and other charges the
    // rent rows carry unless those are asked for too.
    const QString rent = o.includeCharges
                             ? QStringLiteral("COALESCE(A.vl_aluguelInq, 0)")
                             : QStringLiteral("COALESCE(A.vl_aluguelInq, 0) - COALESCE(A.vl_Iptuinq, 0)"
                                              " - COALESCE(A.vl_Diversoinq, 0)");
    // Payments whose cd_Pagtoinq is 3 bring no commission even when they are counted.
    const QString commission =
        QStringLiteral("CASE WHEN COALESCE(A.cd_Pagtoinq, 0) = 3 THEN 0 ELSE COALESCE(A.vl_Admininq, 0) END");
    Sql sums(QStringLiteral("SELECT A.cd_Imovel, A.sq_Locacao"));
    for (int m = 0; m < 12; ++m) {
        // Each month is a half-open window from its first day to the next month's first day; m =
        // 11 covers December 1 up to, but not including, January 1 of the next year.
        const QDate a(o.year, m + 1, 1), b = a.addMonths(1);
        sums.add(QStringLiteral(", SUM(CASE WHEN A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq < ? THEN %1"
                                " ELSE 0 END) AS r%2")
                     .arg(rent)
                     .arg(m),
                 {a, b});
        sums.add(QStringLiteral(", SUM(CASE WHEN A.dt_DataPgtoRealInq >= ? AND A.dt_DataPgtoRealInq < ? THEN %1"
                                " ELSE 0 END) AS c%2")
                     .arg(commission)
                     .arg(m),
                 {a, b});
    }
    // The year is read by a scan of the table, not through the payment-date
    // index (COALESCE keeps the engines off it): a year is a large share of
    // the payments, and reading them in the table's own order instead of the
    // index's halves the time on a register of 20,000 leases.
    sums.add(QStringLiteral(" FROM ALUGUEL A WHERE COALESCE(A.dt_DataPgtoRealInq, NULL) >= ?"
                            " AND COALESCE(A.dt_DataPgtoRealInq, NULL) < ?"),
             {from, to});
    // Without charges, payments with cd_Pagtoinq 3 are left out altogether, so they add neither
    // rent nor commission.
    if (!o.includeCharges)
        sums.add(QStringLiteral(" AND COALESCE(A.cd_Pagtoinq, 0) <> 3"));
    // One row per lease with at least one counted payment in the year; leases without any are not
    // declared.
    sums.add(QStringLiteral(" GROUP BY A.cd_Imovel, A.sq_Locacao"));

    Sql leases(QStringLiteral(
        "SELECT L.cd_Imovel AS loc_imovel, L.sq_Locacao AS loc_seq, L.dt_Locacao, L.cd_Prop, L.cd_Inquilino,"
        " P.cd_Cliente AS prop_codigo, P.nm_Cliente AS prop_nome, P.de_Cgc AS prop_cgc,"
        " T.cd_Cliente AS inq_codigo, T.nm_Cliente AS inq_nome, T.de_Cgc AS inq_cgc,"
        " I.cd_Imovel AS imv_codigo, I.de_Logradouro, I.nu_Logradouro, I.de_Bairro, I.de_Cidade, I.cd_Uf, I.cd_Cep"));
    for (int m = 0; m < 12; ++m)
        leases.add(QStringLiteral(", S.r%1, S.c%1").arg(m));
    // The inner join keeps only sums whose lease exists in LOCACAO; a missing client or property
    // comes back as NULL columns, which check reports.
    leases.add(QStringLiteral(" FROM ("));
    leases.add(sums.text, sums.binds);
    leases.add(QStringLiteral(
        ") S JOIN LOCACAO L ON L.cd_Imovel = S.cd_Imovel AND L.sq_Locacao = S.sq_Locacao"
        " LEFT JOIN CLIENTE P ON P.cd_Cliente = L.cd_Prop"
        " LEFT JOIN CLIENTE T ON T.cd_Cliente = L.cd_Inquilino"
        " LEFT JOIN IMOVEL I ON I.cd_Imovel = L.cd_Imovel"
        " ORDER BY L.cd_Imovel, L.sq_Locacao"));
    return leases;
}

// Sales dated within the year, ordered by date and property. Buyer and seller come from
// cd_comprador and cd_proprietario, and tx_Comissao is read for the commission. The imv_codigo and
// address columns carry the same names as in the lease statement, so gather's readers work on
// both.
Sql saleStatement(const Options& o)
{
    const auto [from, to] = Dialect::yearRange(o.year);
    return Sql(
        "SELECT V.cd_imovel AS venda_imovel, V.dt_venda, V.vl_venda, I.tx_Comissao,"
        " B.cd_Cliente AS comp_codigo, B.nm_Cliente AS comp_nome, B.de_Cgc AS comp_cgc,"
        " S.cd_Cliente AS vend_codigo, S.nm_Cliente AS vend_nome, S.de_Cgc AS vend_cgc,"
        " I.cd_Imovel AS imv_codigo, I.de_Logradouro, I.nu_Logradouro, I.de_Bairro, I.de_Cidade, I.cd_Uf, I.cd_Cep"
        " FROM VENDAS V"
        " LEFT JOIN CLIENTE B ON B.cd_Cliente = V.cd_comprador"
        " LEFT JOIN CLIENTE S ON S.cd_Cliente = V.cd_proprietario"
        " LEFT JOIN IMOVEL I ON I.cd_Imovel = V.cd_imovel"
        " WHERE V.dt_venda >= ? AND V.dt_venda < ?"
        " ORDER BY V.dt_venda, V.cd_imovel",
        {from, to});
}

// Refills *out from scratch with the leases, then the sales. When a query fails, *error gets the
// engine's text and false is returned, with whatever was read so far left in *out.
bool gather(Database& db, const Options& o, Register* out, QString* error)
{
    *out = Register{};
    RecordSet rs = db.query(leaseStatement(o));
    if (!rs.isValid()) {
        if (error)
            *error = rs.error();
        return false;
    }
    // Both readers capture rs by reference, so they read whichever record set rs holds at the
    // moment they are called.
    auto property = [&rs]() {
        Property p;
        p.found = !rs.isNull(QStringLiteral("imv_codigo"));
        p.street = rs.text(QStringLiteral("de_Logradouro"));
        p.number = rs.text(QStringLiteral("nu_Logradouro"));
        p.district = rs.text(QStringLiteral("de_Bairro"));
        p.city = rs.text(QStringLiteral("de_Cidade"));
        p.uf = rs.text(QStringLiteral("cd_Uf"));
        p.cep = rs.text(QStringLiteral("cd_Cep"));
        return p;
    };
    auto person = [&rs](const char* prefix) {
        const QString pre = QString::fromLatin1(prefix);
        Person p;
        p.code = rs.intValue(pre + QStringLiteral("_codigo"));
        p.name = rs.text(pre + QStringLiteral("_nome"));
        p.taxId = rs.text(pre + QStringLiteral("_cgc"));
        return p;
    };
    out->leases.reserve(rs.recordCount());
    // The monthly sums by position: 24 of them on every row.
    int rentCol[12], commissionCol[12];
    // Column positions are looked up by name once, not on every row.
    for (int m = 0; m < 12; ++m) {
        rentCol[m] = rs.fieldIndex(QStringLiteral("r%1").arg(m));
        commissionCol[m] = rs.fieldIndex(QStringLiteral("c%1").arg(m));
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Lease l;
        l.imovel = rs.intValue(QStringLiteral("loc_imovel"));
        l.sq = rs.intValue(QStringLiteral("loc_seq"));
        l.contractDate = rs.date(QStringLiteral("dt_Locacao"));
        l.owner = person("prop");
        l.tenant = person("inq");
        l.property = property();
        // The code is taken from the lease, so a lease whose property is missing still names the
        // code in its problem.
        l.property.code = l.imovel;
        for (int m = 0; m < 12; ++m) {
            l.rent[size_t(m)] = Money::fromVariant(rs.value(rentCol[m]));
            l.commission[size_t(m)] = Money::fromVariant(rs.value(commissionCol[m]));
        }
        out->leases << l;
    }

    // Sales of the year; the agency's commission is the property's rate on the price.
    RecordSet sales = db.query(saleStatement(o));
    if (!sales.isValid()) {
        if (error)
            *error = sales.error();
        return false;
    }
    // Moving the sales set into rs is what makes property() and person() read the sales columns
    // below; the prefixes comp and vend pick out buyer and seller.
    rs = std::move(sales);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Sale s;
        s.imovel = rs.intValue(QStringLiteral("venda_imovel"));
        s.date = rs.date(QStringLiteral("dt_venda"));
        s.price = rs.money(QStringLiteral("vl_venda"));
        // The commission is the price times the rate as a percentage, rounded to cents: 480000.00
        // at 6 gives 28800.00.
        s.commission = (s.price * (rs.doubleValue(QStringLiteral("tx_Comissao")) / 100.0)).round2();
        s.buyer = person("comp");
        s.seller = person("vend");
        s.property = property();
        s.property.code = s.imovel;
        out->sales << s;
    }
    return true;
}

// Returns every problem found: agency data first, then each lease and each sale in register order.
// produce writes the file only when this list is empty.
QVector<Problem> check(const Declarant& d, const Municipalities& codes, const Options& o, const Register& reg)
{
    QVector<Problem> out;
    const QString agency = QStringLiteral("Dados da imobiliária");
    const QString who = d.nome.trimmed();
    if (o.year < 2000 || o.year > 2999)
        out << Problem{agency, QString(), QStringLiteral("Ano-calendário"), QStringLiteral("ano inválido")};
    // A rectifying declaration needs the previous receipt, which must have exactly 10 digits once
    // other characters are dropped.
    if (o.rectifying && digits(o.receipt).size() != 10)
        out << Problem{agency, QString(), QStringLiteral("Número do recibo"),
                       QStringLiteral("a declaração retificadora pede o número do recibo da anterior (10 algarismos)")};
    // An empty result from TaxId::problem means the value passed: CNPJ rules for the agency, CPF
    // rules for the person in charge.
    const QString cnpj = TaxId::problem(d.cnpj, TaxId::Kind::Cnpj);
    if (!cnpj.isEmpty())
        out << Problem{agency, who, QStringLiteral("CNPJ da imobiliária"), cnpj};
    if (d.nome.trimmed().isEmpty())
        out << Problem{agency, who, QStringLiteral("Nome da imobiliária"), QStringLiteral("nome em branco")};
    else if (!hasLetter(d.nome))
        out << Problem{agency, who, QStringLiteral("Nome da imobiliária"),
                       QStringLiteral("nome feito só de algarismos: \"%1\"").arg(d.nome.trimmed())};
    const QString cpf = TaxId::problem(d.cpfResponsavel, TaxId::Kind::Cpf);
    if (!cpf.isEmpty())
        out << Problem{agency, who, QStringLiteral("CPF do responsável"), cpf};
    if (d.endereco.trimmed().isEmpty())
        out << Problem{agency, who, QStringLiteral("Endereço da imobiliária"), QStringLiteral("endereço em branco")};
    if (d.uf.trimmed().isEmpty())
        out << Problem{agency, who, QStringLiteral("UF da imobiliária"), QStringLiteral("UF em branco")};
    if (d.cidade.trimmed().isEmpty())
        out << Problem{agency, who, QStringLiteral("Cidade da imobiliária"), QStringLiteral("cidade em branco")};
    else if (codes.code(d.uf, d.cidade).isEmpty())
        out << Problem{agency, who, QStringLiteral("Código do município"),
                       QStringLiteral("%1/%2 não está na tabela de municípios da Receita: inclua a cidade em "
                                      "Dados da imobiliária")
                           .arg(d.cidade.trimmed(), d.uf.trimmed().toUpper())};

    for (const Lease& l : reg.leases) {
        const QString rec = leaseLabel(l);
        checkPerson(out, rec, QStringLiteral("Locador"), l.owner);
        checkPerson(out, rec, QStringLiteral("Locatário"), l.tenant);
        if (!l.contractDate.isValid())
            out << Problem{rec, QString(), QStringLiteral("Data do contrato"), QStringLiteral("data do contrato em branco")};
        checkProperty(out, rec, l.property, codes);
        // Three amounts are checked for each of the 12 months, and the problem names the month
        // from kMonths.
        for (int m = 0; m < 12; ++m) {
            const QString& month = kMonths.at(m);
            checkAmount(out, rec, QString(), [&] { return QStringLiteral("Aluguel de ") + month; }, l.rent[size_t(m)]);
            checkAmount(out, rec, QString(), [&] { return QStringLiteral("Comissão de ") + month; },
                        l.commission[size_t(m)]);
            checkAmount(out, rec, QString(), [&] { return QStringLiteral("Imposto retido de ") + month; },
                        l.tax[size_t(m)]);
        }
    }
    for (const Sale& s : reg.sales) {
        const QString rec = saleLabel(s);
        checkPerson(out, rec, QStringLiteral("Comprador"), s.buyer);
        checkPerson(out, rec, QStringLiteral("Vendedor"), s.seller);
        if (!s.date.isValid())
            out << Problem{rec, QString(), QStringLiteral("Data do contrato"), QStringLiteral("data da venda em branco")};
        checkProperty(out, rec, s.property, codes);
        checkAmount(out, rec, QString(), [] { return QStringLiteral("Valor da venda"); }, s.price);
        // The commission follows the price; a negative price is reported once.
        if (s.price >= Money())
            checkAmount(out, rec, QString(), [] { return QStringLiteral("Comissão"); }, s.commission);
    }
    return out;
}

// Produces a header, one R01 for the declarant, one R02 per lease and one R04 per sale, then the
// T9 trailer. Values are handed to Layout by field name, and Layout is built with o.sequenceWidth.
QList<QByteArray> lines(const Declarant& d, const Municipalities& codes, const Options& o, const Register& reg)
{
    const Layout layout(o.sequenceWidth);
    const QString cnpj = TaxId::normalize(d.cnpj);
    const QString year = QString::number(o.year);
    QList<QByteArray> out;
    out << layout.line(Record::Header, {{QStringLiteral("tipo"), QStringLiteral("DIMOB")}});
    out << layout.line(Record::R01, {{QStringLiteral("tipo"), QStringLiteral("R01")},
                                     {QStringLiteral("cnpjDeclarante"), cnpj},
                                     {QStringLiteral("ano"), year},
                                     {QStringLiteral("retificadora"), o.rectifying ? 1 : 0},
                                     {QStringLiteral("recibo"), o.rectifying ? digits(o.receipt) : QString()},
                                     {QStringLiteral("situacaoEspecial"), 0},
                                     {QStringLiteral("nome"), d.nome.simplified()},
                                     {QStringLiteral("cpfResponsavel"), TaxId::normalize(d.cpfResponsavel)},
                                     {QStringLiteral("endereco"), declarantAddress(d)},
                                     {QStringLiteral("uf"), d.uf.trimmed().toUpper()},
                                     {QStringLiteral("municipio"), codes.code(d.uf, d.cidade)}});
    // Property fields shared by R02 and R04; tipoImovel is set to "U" for every property.
    auto property = [&codes](LineBuilder& b, const Property& p) {
        b.set(QStringLiteral("tipoImovel"), QStringLiteral("U"));
        b.set(QStringLiteral("enderecoImovel"), p.address());
        b.set(QStringLiteral("cep"), digits(p.cep));
        b.set(QStringLiteral("municipio"), codes.code(p.uf, p.city));
        b.set(QStringLiteral("uf"), p.uf.trimmed().toUpper());
    };
    // Fields that every R02 and R04 carries: the record type, declarant CNPJ, year and the
    // record's sequence number.
    auto common = [&](LineBuilder& b, const char* type, int seq) {
        b.set(QStringLiteral("tipo"), QString::fromLatin1(type));
        b.set(QStringLiteral("cnpjDeclarante"), cnpj);
        b.set(QStringLiteral("ano"), year);
        b.set(QStringLiteral("sequencia"), QString::number(seq));
    };
    int seq = 0;
    for (const Lease& l : reg.leases) {
        LineBuilder b = layout.builder(Record::R02);
        common(b, "R02", ++seq);
        b.set(QStringLiteral("cpfCnpjLocador"), TaxId::normalize(l.owner.taxId));
        b.set(QStringLiteral("nomeLocador"), l.owner.name.simplified());
        b.set(QStringLiteral("cpfCnpjLocatario"), TaxId::normalize(l.tenant.taxId));
        b.set(QStringLiteral("nomeLocatario"), l.tenant.name.simplified());
        b.set(QStringLiteral("numeroContrato"), leaseContractNumber(l.imovel, l.sq));
        b.set(QStringLiteral("dataContrato"), l.contractDate);
        for (int m = 0; m < 12; ++m) {
            b.set(Layout::rentField(m + 1), l.rent[size_t(m)].toVariant());
            b.set(Layout::commissionField(m + 1), l.commission[size_t(m)].toVariant());
            b.set(Layout::taxField(m + 1), l.tax[size_t(m)].toVariant());
        }
        property(b, l.property);
        out << b.line();
    }
    // The count restarts, so sales are numbered 1, 2, … independently of the leases.
    seq = 0;
    for (const Sale& s : reg.sales) {
        LineBuilder b = layout.builder(Record::R04);
        common(b, "R04", ++seq);
        b.set(QStringLiteral("cpfCnpjComprador"), TaxId::normalize(s.buyer.taxId));
        b.set(QStringLiteral("nomeComprador"), s.buyer.name.simplified());
        b.set(QStringLiteral("cpfCnpjVendedor"), TaxId::normalize(s.seller.taxId));
        b.set(QStringLiteral("nomeVendedor"), s.seller.name.simplified());
        b.set(QStringLiteral("numeroContrato"), QString::number(s.imovel));
        b.set(QStringLiteral("dataContrato"), s.date);
        b.set(QStringLiteral("valorVenda"), s.price.toVariant());
        b.set(QStringLiteral("comissao"), s.commission.toVariant());
        property(b, s.property);
        out << b.line();
    }
    out << layout.line(Record::T9, {{QStringLiteral("tipo"), QStringLiteral("T9")}});
    return out;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves any
// earlier file at path untouched. Each line ends with CR LF.
bool writeFile(const QString& path, const QList<QByteArray>& lines, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    for (const QByteArray& l : lines) {
        f.write(l);
        f.write("\r\n", 2);
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Runs gather and check, then lines and writeFile only when check found nothing. The lease and
// sale counts are set once the register was read. A read or write failure puts the Portuguese
// message in error and leaves status as Outcome sets it; problems give Status::Problems and no
// file.
Outcome produce(Database& db, const Declarant& declarant, const Municipalities& codes, const Options& options,
                const QString& path)
{
    Outcome out;
    Register reg;
    if (!gather(db, options, &reg, &out.error)) {
        out.error = QStringLiteral("Não foi possível ler o cadastro: ") + out.error;
        return out;
    }
    out.leases = int(reg.leases.size());
    out.sales = int(reg.sales.size());
    out.problems = check(declarant, codes, options, reg);
    if (!out.problems.isEmpty()) {
        out.status = Outcome::Status::Problems;
        return out;
    }
    QString fileError;
    if (!writeFile(path, lines(declarant, codes, options, reg), &fileError)) {
        out.error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, fileError);
        return out;
    }
    out.status = Outcome::Status::Written;
    return out;
}

// A first line with the year and the problem count, then one problem per line as Problem::text
// gives it.
QString reportText(int year, const QVector<Problem>& problems)
{
    QString t = QStringLiteral("DIMOB %1: %2 problema(s) encontrado(s); o arquivo não foi gravado.\n")
                    .arg(year)
                    .arg(problems.size());
    for (const Problem& p : problems)
        t += p.text() + QLatin1Char('\n');
    return t;
}

bool exportReport(const QString& path, int year, const QVector<Problem>& problems, QString* error)
{
    // Semicolons and UTF-8 with its mark: a spreadsheet opens it as columns.
    auto cell = [](QString s) {
        // Each text cell is quoted, with inner quotes doubled, so say "x" becomes "say ""x"""; the
        // year is written bare.
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    QString t = QStringLiteral("\xFEFF") + QStringLiteral("Ano;Registro;Pessoa;Campo;Problema\r\n");
    for (const Problem& p : problems)
        t += QString::number(year) + QLatin1Char(';') + cell(p.record) + QLatin1Char(';') + cell(p.person)
             + QLatin1Char(';') + cell(p.field) + QLatin1Char(';') + cell(p.message) + QStringLiteral("\r\n");
    QSaveFile f(path);
    // The file replaces path only when open, write and commit all succeed; the error text comes
    // from the QSaveFile.
    if (!f.open(QIODevice::WriteOnly) || f.write(t.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Prints the problems as a numbered list in landscape, each row holding its number and
// Problem::text, after a first row of two empty cells.
void printReport(PagePrinter& printer, int year, const QVector<Problem>& problems)
{
    ListParams p;
    p.title = QStringLiteral("DIMOB %1 - PROBLEMAS A CORRIGIR").arg(year);
    p.titleX = 2000;
    p.orientationSetting = PagePrinter::kLandscape;
    p.header = QStringLiteral("Registro / pessoa / campo: problema");
    p.headerTab = 5;
    p.cells = {ListCell{1, -1, 5, QString()}};
    p.footerX = 11000;
    p.finalFooterX = 11000;
    TableSource rows;
    rows.append({QString(), QString()});
    int n = 0;
    for (const Problem& pr : problems)
        rows.append({QString::number(++n), pr.text()});
    printStandardList(printer, p, rows);
}

} // namespace zorva::Dimob
