/*
 * Inline helpers fill a temporary register for the search tests: insertProperty and insertClient
 * each add one row, and buildSearchRegister uses them for seven properties and five clients, then
 * adds owner links, two leases and two seasonal reservations. Each helper checks every insert with
 * QVERIFY, which on failure returns from the helper only, so the calling test records the failure
 * and goes on with whatever was inserted. buildSearchRegister needs a TempDb whose database is
 * open and holds the tables it writes.
 */
#pragma once
// A small register for the searches: every criterion finds a different set,
// names carry accents, quotes, percent signs and underscores, and two
// seasonal properties have stays that end and begin on 10/01/2027.
#include "TestSupport.h"

#include <QtTest>

namespace zorva::test {

// Texts are read as UTF-8 so accented names survive; the street number is the code times ten as
// text (code 5 gives "50"), and the situation flag is always true.
inline void insertProperty(TempDb& t, int code, const char* logr, const char* bairro, const char* cidade,
                           const char* fone, int tipo, int fim, int banheiros, int quartos, double valor, double bonus)
{
    QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade,"
                          " nu_Fone, tp_Imovel, tp_Finalidade, qt_Banheiro, qt_Quarto, vl_Imovel, tx_Bonific,"
                          " cd_SitImovel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {code, QString::fromUtf8(logr), QString::number(code * 10), QString::fromUtf8(bairro),
                           QString::fromUtf8(cidade), QString::fromUtf8(fone), tipo, fim, banheiros, quartos, valor,
                           bonus, true})));
}

inline void insertClient(TempDb& t, int code, const char* name)
{
    QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                          {code, QString::fromUtf8(name)})));
}

inline void buildSearchRegister(TempDb& t)
{
    // code, street, district, city, phone, type, purpose, bathrooms, rooms, rent, bonus
    insertProperty(t, 1, "Rua das Flores", "Centro", "Florianópolis", "3222-1111", 1, 1, 2, 3, 900, 10);
    insertProperty(t, 2, "Rua das Acácias", "Trindade", "São José", "3222-2222", 2, 4, 1, 2, 250000, 0);
    insertProperty(t, 3, "Avenida Beira Mar", "Canasvieiras", "Florianópolis", "3333-0003", 2, 2, 2, 3, 300, 0);
    // Property 4's city differs from the others only in letter case.
    insertProperty(t, 4, "Rua do Sol", "Ingleses", "FLORIANÓPOLIS", "3333-0004", 2, 2, 1, 2, 200, 0);
    // A street name with a quote, for the searches' handling of quotes.
    insertProperty(t, 5, "Rua O'Higgins", "Centro", "Palhoça", "4844-5555", 3, 3, 1, 1, 1200, 5);
    insertProperty(t, 6, "Travessa da Lua", "Ingleses", "Florianópolis", "3333-0006", 2, 2, 3, 4, 500, 0);
    insertProperty(t, 7, "Rua Ágata", "Estreito", "Florianópolis", "3222-7777", 1, 1, 1, 3, 1000, 100);

    // The client names carry an upper-case accent, a percent sign, an underscore, and Maria set
    // against Mário.
    insertClient(t, 1, "JOÃO DA SILVA");
    insertClient(t, 2, "Ana 100% Pura");
    insertClient(t, 3, "Pedro_Lima");
    insertClient(t, 4, "Maria Souza");
    insertClient(t, 5, "Mário Antigo");
    // Client 1 owns properties 1 and 3, client 2 owns 2 and 7, client 3 owns 5; properties 4 and 6
    // have no owner.
    for (auto [cliente, imovel] : {std::pair{1, 1}, {2, 2}, {3, 5}, {1, 3}, {2, 7}})
        QVERIFY(t.db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)",
                              {cliente, imovel})));
    // Maria rents property 1 now; Mário left property 5.
    QVERIFY(t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                          " VALUES (1, 1, ?, 4, 1)",
                          {QDate(2026, 3, 1)})));
    // This lease has a vacate date; the lease on property 1 has none.
    QVERIFY(t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                          " VALUES (5, 1, ?, 5, 3, ?)",
                          {QDate(2025, 1, 1), QDate(2025, 12, 31)})));
    // Property 3 is taken from 05/01 to 10/01/2027, property 4 from 10/01 to 12/01.
    QVERIFY(t.db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, vl_DiariaAlta, vl_DiariaMedia,"
                          " vl_DiariaBaixa) VALUES (3, 6, 300, 250, 200)")));
    QVERIFY(t.db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, vl_DiariaAlta, vl_DiariaMedia,"
                          " vl_DiariaBaixa) VALUES (4, 4, 200, 150, 100)")));
    // Stay 1 ends on 10/01/2027, the day stay 2 begins, so a search on that date shows whether end
    // and start days count as taken.
    QVERIFY(t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto)"
                          " VALUES (1, 3, ?, ?, 1)",
                          {QDate(2027, 1, 5), QDate(2027, 1, 10)})));
    QVERIFY(t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto)"
                          " VALUES (2, 4, ?, ?, 1)",
                          {QDate(2027, 1, 10), QDate(2027, 1, 12)})));
}

} // namespace zorva::test
