/*
 * Builds the register and agency data that the DIMOB tests run against. seedDimobRegister inserts
 * clients, properties, owners, leases, rent rows and sales through one Database in that order, so
 * a row that names a client or property comes after it, and it stops at the first statement that
 * fails. dimobDeclarant and dimobCodes return the declarant and municipality table that tests pass
 * straight to Dimob. storeDimobAgency writes the same declarant and codes into the shared settings
 * through AgencyStore, so tests that read stored data see identical values.
 */
#pragma once
// The small register of the DIMOB tests: two leases of 2025 (property 10 with
// two owners, property 20), payments in January, February and March with a
// row of the year before, one of the year after, an unpaid instalment and a
// row of other charges; a sale of 2025 and one of 2024. The agency's data and
// the codes of its two cities go with it.
#include "agency/AgencyStore.h"
#include "data/Database.h"
#include "dimob/Dimob.h"

#include <QDate>
#include <QVariantList>

namespace zorva::test {

// The declarant that the checks accept as it stands. badRegisters spoils one field of a copy at a
// time and expects exactly one problem, and storeDimobAgency copies every field, so a change here
// must keep both in step.
inline Dimob::Declarant dimobDeclarant()
{
    Dimob::Declarant d;
    d.cnpj = QStringLiteral("45.723.174/0001-10");
    d.nome = QStringLiteral("Imobiliária Ilha do Desterro Ltda.");
    d.cpfResponsavel = QStringLiteral("529.982.247-25");
    d.endereco = QStringLiteral("Rua Felipe Schmidt 515 sala 801");
    d.bairro = QStringLiteral("Centro");
    d.cidade = QStringLiteral("Florianópolis");
    d.uf = QStringLiteral("SC");
    return d;
}

// Holds only the two cities of the fixture's properties and agency. A city outside it, such as
// Tubarão or Laguna in badRegisters, yields a "not in the table" problem.
inline Dimob::Municipalities dimobCodes()
{
    Dimob::Municipalities m;
    m.add(QStringLiteral("SC"), QStringLiteral("Florianópolis"), QStringLiteral("8105"));
    m.add(QStringLiteral("SC"), QStringLiteral("São José"), QStringLiteral("8327"));
    return m;
}

// Returns false at the first failed statement, after logging its text and the database error. Rows
// inserted before it stay, so a false result leaves a partly seeded database.
inline bool seedDimobRegister(Database& db)
{
    // Wraps each insert so that its SQL text and error reach the test log, while the caller keeps
    // only the boolean.
    auto run = [&db](const char* text, const QVariantList& binds) {
        if (db.exec(Sql(text, binds)))
            return true;
        qWarning("%s: %s", text, qPrintable(db.lastError()));
        return false;
    };
    const char* client = "INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Cgc) VALUES (?, ?, ?)";
    // Client numbers are the keys that badRegisters uses in its UPDATE and DELETE statements.
    // Client 2 has an alphanumeric CNPJ. Client 3's name is 66 characters, longer than the 60
    // columns of the layout's name fields. Client 7 is a company with a numeric CNPJ.
    const QVariantList clients[] = {
        {1, "José Açoriano da Silva", "123.456.789-09"},
        {2, "Construtora Ilha Bela Ltda.", "12.ABC.345/01DE-35"},
        {3, "Maria Aparecida dos Santos Guimarães Albuquerque de Oliveira Netto", "987.654.321-00"},
        {4, "Pedro Coelho", "456.123.789-55"},
        {5, "Lúcia Hélène Ñúñez", "111.444.777-35"},
        {6, "Fábio Gonçalves", "321.654.987-91"},
        {7, "Empresa Ômega S/A", "11.222.333/0001-81"},
    };
    for (const QVariantList& c : clients)
        if (!run(client, c))
            return false;
    // Texts as the property screen stores them, followed by one blank.
    const char* property = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                           " cd_Cep, tp_Imovel, tp_Finalidade, vl_Imovel, tx_Comissao) VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    // Properties 10 and 30 are in Florianópolis and property 20 is in São José, so both codes of
    // dimobCodes are used. Property 30 appears only in the sales.
    if (!run(property, {10, "Rua Felipe Schmidt ", "1500 ap 302 ", "Centro ", "Florianópolis ", "SC ", "88010-400 ",
                        1, 1, 1500.0, 10.0})
        || !run(property, {20, "Avenida Presidente Kennedy ", "700 ", "Campinas ", "São José ", "SC ", "88101-001 ", 4,
                           3, 2345.67, 10.0})
        || !run(property, {30, "Rua Bocaiúva ", "2000 ap 1101 ", "Centro ", "Florianópolis ", "SC ", "88015-530 ", 1, 1,
                           450000.0, 6.0}))
        return false;
    const char* owner = "INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)";
    // Property 10 has two owners, clients 1 and 4, while its lease stores only client 1 in
    // cd_Prop. Client 6, the owner of property 30, sells it in 2024 and buys it back in 2025.
    if (!run(owner, {1, 10}) || !run(owner, {4, 10}) || !run(owner, {2, 20}) || !run(owner, {6, 30}))
        return false;
    const char* lease = "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                        " VALUES (?,?,?,?,?,?)";
    // Lease 20/1 was vacated on 31/12/2024, so only leases 10/1 and 20/2 fall in 2025, and
    // fileOfSmallRegister expects two leases. Lease 10/1 began in 2024 and has no vacating date.
    if (!run(lease, {10, 1, QDate(2024, 3, 1), 3, 1, QVariant()})
        || !run(lease, {20, 1, QDate(2023, 1, 10), 3, 2, QDate(2024, 12, 31)})
        || !run(lease, {20, 2, QDate(2025, 2, 10), 5, 2, QVariant()}))
        return false;
    const char* row = "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq,"
                      " cd_Pagtoprop, dt_DataPgtoRealInq, vl_aluguelInq, vl_aluguelprop, tx_Comissao, vl_Adminprop,"
                      " vl_Admininq, vl_Iptuinq, vl_Diversoinq) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // A null QVariant binds SQL NULL in the payment columns of an unpaid row.
    const QVariant none;
    // Describes one instalment. code fills cd_Pagtoinq and, when the row is paid, also
    // cd_Pagtoprop. amount is what the tenant paid, admin is the commission taken from it, and
    // iptu and other go to vl_Iptuinq and vl_Diversoinq.
    struct R {
        int imovel, sq, pagto;
        QDate due;
        int code;
        QDate paid;
        double amount, admin, iptu, other;
    };
    // February of lease 10/1 has two rows: rent of 1580 that includes 80 of IPTU, and a row of 200
    // in other charges. The charges test expects 1500 without the option and 1580 + 200 = 1780
    // with it, while the commission stays at 150.
    const R rows[] = {
        {10, 1, 1, QDate(2024, 12, 5), 2, QDate(2024, 12, 30), 1500.00, 150.00, 0, 0},   // the year before
        {10, 1, 2, QDate(2025, 1, 5), 2, QDate(2025, 1, 5), 1500.00, 150.00, 0, 0},
        {10, 1, 3, QDate(2025, 2, 5), 2, QDate(2025, 2, 4), 1580.00, 150.00, 80.00, 0},  // with IPTU
        {10, 1, 4, QDate(2025, 2, 10), 3, QDate(2025, 2, 10), 200.00, 15.00, 0, 200.00}, // other charges
        {10, 1, 5, QDate(2025, 3, 5), 1, QDate(2025, 3, 31), 1666.67, 166.67, 0, 0},
        {10, 1, 6, QDate(2025, 4, 5), 0, QDate(), 0, 0, 0, 0},                          // not paid
        {20, 1, 1, QDate(2024, 6, 10), 2, QDate(2024, 6, 10), 2000.00, 200.00, 0, 0},    // ended lease
        {20, 2, 1, QDate(2025, 2, 20), 2, QDate(2025, 3, 1), 2345.67, 234.57, 0, 0},     // due in February, paid in March
        {20, 2, 2, QDate(2025, 3, 20), 2, QDate(2025, 3, 20), 2345.67, 234.57, 0, 0},
        {20, 2, 3, QDate(2025, 12, 20), 2, QDate(2026, 1, 2), 2345.67, 234.57, 0, 0},    // the year after
    };
    // Each row is bound in the column order of the statement, and dt_Movto is the same fixed date
    // for every row.
    for (const R& r : rows) {
        // An invalid paid date marks an unpaid row. Its owner code, payment date, amounts and
        // commissions go in as NULL, while the due date, cd_Pagtoinq, rate, IPTU and other charges
        // are still written.
        const bool paid = r.paid.isValid();
        // The owner's share is amount minus admin: for January of lease 10/1, 1500.00 - 150.00 =
        // 1350.00. The same admin value fills both vl_Adminprop and vl_Admininq.
        if (!run(row, {r.imovel, r.sq, r.pagto, QDate(2024, 2, 27), r.due, r.code, paid ? QVariant(r.code) : none,
                       paid ? QVariant(r.paid) : none, paid ? QVariant(r.amount) : none,
                       paid ? QVariant(r.amount - r.admin) : none, 10.0, paid ? QVariant(r.admin) : none,
                       paid ? QVariant(r.admin) : none, r.iptu, r.other}))
            return false;
    }
    // cd_fiador, cd_corretor and de_obs are literals in the statement, so each sale binds five
    // values.
    const char* sale = "INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, cd_fiador, cd_corretor,"
                       " vl_venda, de_obs) VALUES (?,?,?,?,0,0,?,'')";
    // Two sales of property 30 with buyer and seller swapped. Only the 2025 sale falls in the
    // declared year, so produce reports one sale.
    return run(sale, {30, QDate(2024, 5, 1), 6, 7, 380000.0}) && run(sale, {30, QDate(2025, 6, 15), 7, 6, 450000.0});
}

// The agency's data of dimobDeclarant() and the codes of dimobCodes(), stored
// in the shared settings as the agency's screen stores them.
inline bool storeDimobAgency(Database& db)
{
    // Each declarant field is copied across, so the file written from the stored data must match
    // the same hand-made fixture that fileOfSmallRegister compares against.
    AgencyData a;
    const Dimob::Declarant d = dimobDeclarant();
    a.nome = d.nome;
    a.cnpj = d.cnpj;
    a.cpfResponsavel = d.cpfResponsavel;
    a.endereco = d.endereco;
    a.bairro = d.bairro;
    a.cidade = d.cidade;
    a.uf = d.uf;
    // The declarant built above sets no CEP, so one is given here.
    a.cep = QStringLiteral("88010-000");
    // The same state, city and code triples as dimobCodes, in the form AgencyStore keeps them.
    const QVector<AgencyStore::Municipality> rows = {
        {QStringLiteral("SC"), QStringLiteral("Florianópolis"), QStringLiteral("8105")},
        {QStringLiteral("SC"), QStringLiteral("São José"), QStringLiteral("8327")}};
    QString error;
    // save reports a failure through error, which is logged before the boolean is returned to the
    // test.
    const bool ok = AgencyStore::save(db, a, rows, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

} // namespace zorva::test
