/*
 * Supports the sale screen: reading a property and its first owner, the people and brokers for the
 * choice boxes, the contract templates of a folder, and the checks of a sale. save runs in one
 * transaction: it takes the property off the market, hands the seller's ownership row to the buyer
 * and writes the VENDAS row. findSale finds the saved row again in the sales record set by
 * property, buyer and date. contractHeader and contractValues give the 51 pipe-separated field
 * names and their values for a contract template, in the same order.
 */
#include "sales/VendaStore.h"

#include "common/Dates.h"
#include "common/Extenso.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "leases/LeaseContract.h"

#include <QCollator>
#include <QDir>
#include <algorithm>

namespace zorva::VendaStore {

QString leaseQuestion(const QString& tenant)
{
    // The tenant's name is trimmed before it goes into the question.
    return QStringLiteral("Este imóvel está locado para %1. Confirma a venda?").arg(tenant.trimmed());
}

Sql salesSql()
{
    // Only sales of properties still present in IMOVEL are opened, earliest sale date first.
    return Sql("SELECT * FROM VENDAS WHERE cd_imovel IN (SELECT cd_Imovel FROM IMOVEL) ORDER BY dt_venda");
}

RecordSet openSales(Database& db) { return db.openTable(QStringLiteral("VENDAS"), salesSql()); }

Imovel readImovel(Database& db, int cdImovel, bool* ok)
{
    Imovel m;
    m.cdImovel = cdImovel;
    const RecordSet p = db.query(Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {cdImovel}));
    // The first ownership row found is the seller, as everywhere else.
    const RecordSet o = db.query(Sql("SELECT C.cd_Cliente, C.nm_Cliente, C.nu_FoneRes, C.nu_FoneComl"
                                     " FROM PROPRIETARIO_IMOVEL P, CLIENTE C"
                                     " WHERE C.cd_Cliente = P.cd_Cliente AND P.cd_Imovel = ?",
                                     {cdImovel}));
    // ok is true only when both queries ran. A property that is not found returns with found false
    // and only cdImovel set.
    if (ok)
        *ok = p.isValid() && o.isValid();
    if (!p.hasCurrent())
        return m;
    m.found = true;
    m.tpFinalidade = p.intValue(QStringLiteral("tp_Finalidade"));
    m.endereco = p.text(QStringLiteral("de_Logradouro"));
    m.complemento = p.text(QStringLiteral("nu_Logradouro"));
    m.bairro = p.text(QStringLiteral("de_Bairro"));
    m.cidade = p.text(QStringLiteral("de_Cidade"));
    m.cep = p.text(QStringLiteral("cd_Cep"));
    m.uf = p.text(QStringLiteral("cd_Uf"));
    // A NULL price leaves valor empty instead of showing 0.
    if (!p.isNull(QStringLiteral("vl_Imovel")))
        m.valor = formatNumber(p.money(QStringLiteral("vl_Imovel")), QStringLiteral("#,##0.00#"));
    // When the property has no ownership row, the owner fields stay empty and hasOwner stays
    // false.
    if (o.hasCurrent()) {
        m.hasOwner = true;
        m.cdProprietario = o.intValue(QStringLiteral("cd_Cliente"));
        m.nmProprietario = o.text(QStringLiteral("nm_Cliente"));
        m.foneRes = o.text(QStringLiteral("nu_FoneRes"));
        m.foneComl = o.text(QStringLiteral("nu_FoneComl"));
    }
    return m;
}

Pessoa pessoa(Database& db, int cdCliente)
{
    Pessoa p;
    // Code 0 means no person was chosen and returns empty texts without a query.
    if (cdCliente == 0)
        return p;
    const RecordSet rs = db.query(
        Sql("SELECT nm_Cliente, nu_FoneRes, nu_FoneComl FROM CLIENTE WHERE cd_Cliente = ?", {cdCliente}));
    if (rs.hasCurrent()) {
        p.nome = rs.text(QStringLiteral("nm_Cliente"));
        p.foneRes = rs.text(QStringLiteral("nu_FoneRes"));
        p.foneComl = rs.text(QStringLiteral("nu_FoneComl"));
    }
    return p;
}

namespace {

QVector<Entry> entries(Database& db, const Sql& sql, bool* ok)
{
    const RecordSet rs = db.query(sql);
    if (ok)
        *ok = rs.isValid();
    QVector<Entry> out;
    out.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row)
        out.push_back({rs.valueAt(row, 0).toInt(), rs.valueAt(row, 1).toString()});
    return out;
}

} // namespace

QVector<Entry> brokers(Database& db, bool* ok)
{
    // Users of type 1 or 3, sorted by name, with the code deciding between equal names.
    return entries(db,
                   Sql("SELECT cd_Usuario, nm_Usuario FROM USUARIO WHERE tp_Usuario = 1 OR tp_Usuario = 3"
                       " ORDER BY nm_Usuario, cd_Usuario"),
                   ok);
}

QStringList templates(const QString& folder)
{
    // An empty folder name gives no templates, rather than a listing of the current directory.
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    // "*.doc" in any case, as a file system that ignores case would list them.
    QStringList names = dir.entryList({QStringLiteral("*.doc"), QStringLiteral("*.DOC"), QStringLiteral("*.Doc")},
                                      QDir::Files | QDir::Readable);
    // The three patterns can return the same file more than once, so duplicates are removed before
    // sorting.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered case-sensitively, so "A.doc" and "a.doc"
        // always come out in the same order.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::optional<Problem> checkChoices(const Venda& v)
{
    // checkChoices covers only the two choice boxes, template and buyer; check adds the remaining
    // rules after them.
    if (v.modelo.trimmed().isEmpty())
        return Problem{kMsgModelo, QStringLiteral("cmbTpContrato")};
    if (v.buyer == 0)
        return Problem{kMsgComprador, QStringLiteral("cboComprador")};
    return std::nullopt;
}

std::optional<Problem> check(const Venda& v)
{
    if (auto p = checkChoices(v))
        return p;
    // No seller means the property has no owner. This problem names no box to focus.
    if (v.seller == 0)
        return Problem{kMsgSemProprietario, QString()};
    if (v.buyer == v.seller)
        return Problem{kMsgMesmoCliente, QStringLiteral("cboComprador")};
    if (!parseTypedDate(v.data))
        return Problem{kMsgData, QStringLiteral("txtDtVenda")};
    // The price must parse, be above zero and carry at most two decimals: "1.000,50" passes, while
    // "0,00" and "1.000,505" fail.
    const auto price = parseDisplayMoney(v.valor);
    // Amounts are stored to the cent, as they are shown.
    if (!price || *price <= Money() || price->hasMoreThanTwoDecimals())
        return Problem{kMsgValor, QStringLiteral("txtVlVenda")};
    return std::nullopt;
}

QString runningLeaseTenant(Database& db, int cdImovel, bool* ok)
{
    // notVacatedByKey adds the condition that the lease is still running. The LEFT JOIN keeps a
    // lease whose tenant has no client row.
    const RecordSet rs = db.query(Sql(QStringLiteral("SELECT C.nm_Cliente, L.cd_Inquilino FROM LOCACAO L"
                                                     " LEFT JOIN CLIENTE C ON C.cd_Cliente = L.cd_Inquilino"
                                                     " WHERE L.cd_Imovel = ? AND ")
                                          + Schema::notVacatedByKey(QStringLiteral("L."), db.isPostgres()),
                                      {cdImovel}));
    if (ok)
        *ok = rs.isValid();
    // An empty text means no running lease was found. Whether the query itself ran is reported in
    // ok.
    if (!rs.hasCurrent())
        return {};
    const QString name = rs.text(QStringLiteral("nm_Cliente")).trimmed();
    // A tenant whose client record is gone is still a tenant.
    return name.isEmpty() ? QStringLiteral("o inquilino de código %1").arg(rs.intValue(QStringLiteral("cd_Inquilino")))
                          : name;
}

SaveResult save(Database& db, const Venda& v, bool editRow, RecordSet& sales, QString* error)
{
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return SaveResult::Failed;
    };
    const auto date = parseTypedDate(v.data);
    const auto price = parseDisplayMoney(v.valor);
    // save does not call check. It refuses only what it cannot store: an unreadable date or price,
    // no buyer, or no property.
    if (!date || !price || v.buyer == 0 || v.cdImovel == 0)
        return fail(QStringLiteral("dados da venda incompletos"));
    // Correcting a sale needs the row being corrected to be the current row of sales.
    if (editRow && !sales.hasCurrent())
        return fail(QStringLiteral("nenhuma venda atual"));

    Transaction tx(db);
    if (!tx.started())
        return fail(db.lastError());

    // A new sale takes the property off the market only while it is still
    // for sale; the row lock makes a second workstation wait and then find it sold.
    int affected = 0;
    // The property becomes purpose 1 and its situation flag false, whether the sale is new or
    // corrected.
    Sql off("UPDATE IMOVEL SET tp_Finalidade = 1, cd_SitImovel = ? WHERE cd_Imovel = ?", {false, v.cdImovel});
    if (!editRow)
        off.add(QStringLiteral(" AND tp_Finalidade = 4"));
    if (!db.exec(off, &affected))
        return fail(db.lastError());
    // For a new sale, 0 rows means the property is no longer for sale (its purpose is not 4). This
    // is reported as AlreadySold before owners or sales are touched. For a correction, 0 rows
    // means the property row is gone.
    if (affected == 0) {
        if (editRow)
            return fail(QStringLiteral("o imóvel não existe mais"));
        return SaveResult::AlreadySold;
    }

    RecordSet owners = db.openTable(QStringLiteral("PROPRIETARIO_IMOVEL"),
                                    Sql("SELECT * FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {v.cdImovel}));
    if (!owners.isValid())
        return fail(owners.error());
    if (!owners.hasCurrent())
        return fail(QStringLiteral("imóvel sem proprietário"));
    // The ownership that passes is the one of the person who sells: the
    // seller shown for a new sale, the recorded buyer when a sale is
    // corrected. The engines return the rows in no fixed order, so "the
    // first row" alone could hand over a co-owner's share.
    const int from = editRow ? sales.intValue(QStringLiteral("cd_comprador")) : v.seller;
    // Example: a property owned by clients 5 and 8 and sold by 8 to 12 has the row of client 8
    // rewritten to 12, while the row of client 5 stays.
    owners.findFirst(QStringLiteral("cd_Cliente"), from);
    owners.edit();
    owners.setValue(QStringLiteral("cd_Cliente"), v.buyer);
    if (!owners.update())
        return fail(owners.error());

    if (editRow)
        sales.edit();
    else
        sales.addNew();
    sales.setValue(QStringLiteral("cd_imovel"), v.cdImovel);
    sales.setValue(QStringLiteral("dt_venda"), *date);
    sales.setValue(QStringLiteral("cd_proprietario"), v.seller);
    sales.setValue(QStringLiteral("cd_comprador"), v.buyer);
    sales.setValue(QStringLiteral("cd_fiador"), v.guarantor);
    sales.setValue(QStringLiteral("cd_corretor"), v.broker);
    // The price is stored rounded to cents, and the remarks as an empty text.
    sales.setValue(QStringLiteral("vl_venda"), price->round2().toVariant());
    sales.setValue(QStringLiteral("de_obs"), QString(QLatin1String("")));
    if (!sales.update()) {
        const QString e = sales.error();
        // The error is read before cancelUpdate drops the pending change from sales.
        sales.cancelUpdate();
        return fail(e);
    }
    // Every failure before this point returns without committing.
    if (!tx.commit())
        return fail(db.lastError());
    return SaveResult::Ok;
}

int findSale(const RecordSet& sales, int cdImovel, int buyer, const QDate& date)
{
    const int im = sales.fieldIndex(QStringLiteral("cd_imovel"));
    const int co = sales.fieldIndex(QStringLiteral("cd_comprador"));
    const int dt = sales.fieldIndex(QStringLiteral("dt_venda"));
    // The scan runs from the last row back, so among several matching rows the last one in the
    // record set's order is returned. The result is -1 when none matches.
    for (int row = sales.recordCount() - 1; row >= 0; --row) {
        if (sales.valueAt(row, im).toInt() != cdImovel || sales.valueAt(row, co).toInt() != buyer)
            continue;
        const QVariant d = sales.valueAt(row, dt);
        // The stored date may come back as a QDate or as text; text is read as ISO.
        const QDate stored = d.typeId() == QMetaType::QDate ? d.toDate() : fromIso(d.toString());
        if (stored == date)
            return row;
    }
    return -1;
}

QString contractHeader()
{
    // There are 51 names: 14 for the seller, 14 for the buyer and 14 for the guarantor, then the
    // property's address, the price, the price in words and the date. contractValues yields its
    // values in this same order.
    return QStringLiteral(
        "nm_Propr|de_NacPropr|de_EstCivPropr|de_ProfPropr|de_RgPropr|de_CgcPropr|de_LogPropr|nu_LogPropr|"
        "de_BairroPropr|de_CidadePropr|cd_UfPropr|cd_CepProp|nm_ConjugeProp|de_RgConjugeProp|nm_Compr|de_NacCompr|"
        "de_EstCivCompr|de_ProfCompr|de_LogCompr|nu_LogCompr|de_CidadeCompr|cd_UFCompr|de_RgCompr|de_CgcCompr|"
        "de_BairroCompr|cd_CepCompr|nm_ConjugeCompr|de_RgConjugeCompr|nm_Fiador|de_NacFiador|de_EstCivFiador|"
        "de_ProfFiador|de_RgFiador|de_CgcFiador|de_LogFiador|nu_LogFiador|de_BairroFiador|de_CidadeFiador|"
        "cd_UfFiador|de_CepFiador|nmConjugeFiador|de_RgConjugeFiador|de_LogVenda|nu_LogVenda|de_BairroVenda|"
        "de_CidadeVenda|de_UfVenda|de_CepVenda|vl_venda|Valor_Extenso|dt_Pagamento");
}

QString civilState(const QVariant& code)
{
    // NULL gives an empty text, code 0 a single blank, and any other code its marital-status word.
    if (code.isNull())
        return {};
    return code.toInt() == 0 ? QStringLiteral(" ") : maritalStatusWord(code.toInt());
}

QStringList contractValues(Database& db, const ContractData& d)
{
    // The columns of each group in the order the templates read them.
    static const char* const seller[] = {"nm_Cliente", "de_Nacionalidade", "*", "de_Profissao", "de_Rg",
                                         "de_Cgc", "de_LogRes", "nu_LogRes", "de_BairroRes", "de_CidadeRes",
                                         "cd_UfRes", "cd_CepRes", "nm_Conjuge", "de_RgConjuge"};
    // The buyer's columns follow the header's buyer group, which orders the address and document
    // fields differently from the seller's. The guarantor reuses the seller's order, as the
    // header's guarantor group does. "*" marks the civil state, which civilState fills in.
    static const char* const buyer[] = {"nm_Cliente", "de_Nacionalidade", "*", "de_Profissao", "de_LogRes",
                                        "nu_LogRes", "de_CidadeRes", "cd_UfRes", "de_Rg", "de_Cgc",
                                        "de_BairroRes", "cd_CepRes", "nm_Conjuge", "de_RgConjuge"};
    auto person = [&db](int code, const char* const* cols, QStringList& out) {
        RecordSet rs;
        if (code != 0)
            rs = db.query(Sql("SELECT * FROM CLIENTE WHERE cd_Cliente = ?", {code}));
        // Without a person (code 0 or no CLIENTE row), all 14 places are still filled with empty
        // texts, keeping every later value at its header position.
        for (int i = 0; i < 14; ++i) {
            const QString col = QString::fromLatin1(cols[i]);
            if (!rs.hasCurrent())
                out << QString();
            else if (col == QLatin1String("*"))
                out << civilState(rs.value(QStringLiteral("cd_EstadoCivil")));
            else
                out << rs.text(col);
        }
    };
    QStringList v;
    v.reserve(51);
    person(d.seller, seller, v);
    person(d.buyer, buyer, v);
    person(d.guarantor, seller, v);
    const auto price = parseDisplayMoney(d.valor);
    // An unreadable price leaves the price in words empty, while the typed price is still written.
    v << d.endereco << d.complemento << d.bairro << d.cidade << d.uf << d.cep << d.valor
      << (price ? extensoOrEmpty(price->round2()) : QString()) << d.data;
    return v;
}

} // namespace zorva::VendaStore
