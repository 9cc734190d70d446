/*
 * Fills a test database with the register described below and reports in one bool whether every
 * insert succeeded. seed sends each statement through a local lambda that logs the database error
 * and clears the result, so later inserts are still tried after one fails. The Clients and
 * Properties enums give the keys that the tests compare screen state against. count forwards to
 * TempDb::count, converting the table name from Latin-1.
 */
#pragma once
// A small register for the sales tests: a seller with a property for sale
// that has a second owner, a property for sale without owner, one under a
// running lease, a rental, buyers, brokers and a few purchase interests.
#include "TestSupport.h"

#include "data/Database.h"

#include <QtTest>

namespace salesfx {

using namespace zorva;

// These values are the stored cd_Cliente keys, and tests compare ctx().gCdCliente with them
// directly.
enum Clients { Ana = 1, Bruno = 2, Carla = 3, Davi = 4, Elisa = 5 };
enum Properties { ForSale = 10, NoOwner = 11, Leased = 12, Rental = 13, Cheap = 14, Dear = 15 };

// Returns false if any insert failed. It never stops early, so a failing seed logs one warning per
// failed statement.
inline bool seed(Database& db)
{
    bool ok = true;
    // ok is captured by reference, so one failure anywhere makes seed return false.
    auto run = [&](const Sql& s) {
        if (!db.exec(s)) {
            qWarning("seed: %s", qPrintable(db.lastError()));
            ok = false;
        }
    };
    // One statement text is reused for all five clients, and each value list must follow its 17
    // columns in order.
    const char* cli = "INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, cd_EstadoCivil, de_Profissao, de_Rg,"
                      " de_Cgc, nm_Conjuge, de_RgConjuge, de_LogRes, nu_LogRes, de_BairroRes, de_CidadeRes, cd_UfRes,"
                      " cd_CepRes, nu_FoneRes, nu_FoneComl) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    run(Sql(cli, {Ana, "Ana Souza", "Brasileira", 0, "Médica", "1.234.567", "123.456.789-00", "", "", "Rua A", "10",
                  "Centro", "Florianópolis", "SC", "88010-000", "3222-1111", "3222-2222"}));
    run(Sql(cli, {Bruno, "Bruno Lima", "Brasileira", 1, "Engenheiro", "2.345.678", "234.567.890-11", "Paula Lima",
                  "9.876.543", "Rua B", "20", "Trindade", "Florianópolis", "SC", "88036-000", "3233-3333", ""}));
    run(Sql(cli, {Carla, "carla Dias", "Portuguesa", 6, "Advogada", "3.456.789", "345.678.901-22", "", "", "Rua C",
                  "30", "Estreito", "São José", "SC", "88100-000", "", ""}));
    run(Sql(cli, {Davi, "Davi Rocha", "Brasileira", 2, "Professor", "", "", "", "", "Rua D", "40", "Centro",
                  "Florianópolis", "SC", "", "", ""}));
    run(Sql(cli, {Elisa, "Elisa Prado", "Brasileira", 3, "Arquiteta", "", "", "", "", "Rua E", "50", "Campeche",
                  "Florianópolis", "SC", "", "", ""}));
    const char* im = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf, cd_Cep,"
                     " tp_Imovel, tp_Finalidade, tp_uso, qt_Quarto, vl_Imovel, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
    run(Sql(im, {ForSale, "Av. Beira-Mar Norte", "3400 ap 801", "Agronômica", "Florianópolis", "SC", "88025-000", 1, 4,
                 1, 3, 780000, true}));
    run(Sql(im, {NoOwner, "Rua Sem Dono", "1", "Centro", "Florianópolis", "SC", "", 1, 4, 1, 2, 300000, true}));
    run(Sql(im, {Leased, "Rua Locada", "77", "Centro", "Florianópolis", "SC", "", 1, 4, 1, 2, 450000, true}));
    run(Sql(im, {Rental, "Rua do Aluguel", "5", "Centro", "Florianópolis", "SC", "", 1, 1, 1, 2, 1500, true}));
    // Cheap (250) and Dear (301) sit either side of interest 40's price of 300, so a search for
    // that interest finds Cheap but not Dear.
    run(Sql(im, {Cheap, "Rua Barata", "8", "Centro", "Florianópolis", "SC", "", 3, 4, 1, 3, 250, true}));
    run(Sql(im, {Dear, "Rua Cara", "9", "Centro", "Florianópolis", "SC", "", 3, 4, 1, 3, 301, true}));
    // ForSale gets two owners, Ana and Carla, while NoOwner gets no row here.
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Ana, ForSale}));
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Carla, ForSale}));
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Ana, Leased}));
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Ana, Rental}));
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Elisa, Cheap}));
    run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {Elisa, Dear}));
    // The lease makes Davi the tenant and Ana the landlord of Leased.
    run(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (?, 1, ?, ?, ?)",
            {Leased, QDate(2026, 1, 10), Davi, Ana}));
    // The workstation logs in as user 22, the row with tp_Usuario 3.
    run(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?)",
            {21, "Rita Corretora", 1, 0}));
    run(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?)",
            {22, "Jorge Diretor", 3, 0}));
    run(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?)",
            {23, "Alice Administrativa", 2, 0}));
    const char* ic = "INSERT INTO INTERESSE_COMPRA (cd_intcompra, cd_interessado, tp_imovel, finalidade, vl_imovel,"
                     " localidade, qd_quartos, esc_publica, obs, dt_interesse) VALUES (?,?,?,?,?,?,?,?,?,?)";
    // The trailing space in obs is kept, and the sheet prints it as "Perto do centro ".
    run(Sql(ic, {40, Bruno, 3, 1, 300.0, "Cen", 2.0, true, "Perto do centro ", QDate(2026, 11, 1)}));
    // Value and rooms are stored as 0, and the screen shows the value box empty for this interest.
    run(Sql(ic, {41, Davi, 1, 3, 0.0, "Agronômica", 0.0, false, " ", QDate(2026, 11, 2)}));
    // Number 7 is below 40 and tp_imovel is NULL. The client screen shows this interest first,
    // with an empty type.
    run(Sql(ic, {7, Bruno, QVariant(), 2, 850000.0, "Trindade", 4.0, false, "", QDate(2026, 11, 3)}));
    return ok;
}

// With the default empty Sql every row is counted, so INTERESSE_COMPRA gives 3 straight after
// seed.
inline int count(test::TempDb& t, const char* table, const Sql& where = Sql())
{
    return t.count(QString::fromLatin1(table), where);
}

} // namespace salesfx
