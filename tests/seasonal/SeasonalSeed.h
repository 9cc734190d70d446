/*
 * Fills an empty database with the fixed seasonal register that the seasonal tests read, and
 * counts the stays in RES_TEMPORADA. seed chains its inserts with ok &&, so the first failing
 * statement stops the rest, its error goes to the log, and seed returns false. Clients and
 * properties are written before the owner links, seasonal items and stays that name them by code.
 * count takes an optional condition and counts every stay when that condition is empty.
 */
#pragma once
// A small seasonal register for the tests: owners 7 and 8, guests 9 to 11;
// properties 1 and 2 seasonal with their rates, 3 seasonal without seasonal
// data, 4 for annual lease, 5 seasonal but withdrawn; on property 1 a
// reserved stay 10-15/12/2026 (sq 1) and a confirmed one 15-20/12/2026 (sq 2);
// on property 2 a confirmed stay 28/11-03/12/2026 numbered 7.
#include "data/Database.h"

#include <QDate>
#include <QtTest>

namespace seasonal_test {

inline bool seed(zorva::Database& db)
{
    using zorva::Sql;
    // Runs one statement. On failure it logs db.lastError() and returns false, which ends the
    // chain.
    auto run = [&](const Sql& s) {
        if (db.exec(s))
            return true;
        qWarning("seed: %s", qPrintable(db.lastError()));
        return false;
    };
    bool ok = run(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, cd_EstadoCivil, de_Profissao,"
                      " de_LogRes, nu_LogRes, de_CidadeRes, cd_UfRes, nu_FoneRes, de_Rg, de_Cgc) VALUES"
                      " (7, 'Ana Souza', 'Brasileira', 1, 'Professora', 'Rua A', '1', 'Florianópolis', 'SC', '3222', 'R7', 'C7'),"
                      " (8, 'Carlos Ramos', 'Brasileira', 2, 'Engenheiro', 'Rua B', '2', 'Florianópolis', 'SC', '3223', 'R8', 'C8'),"
                      " (9, 'Fernanda Lima', 'Brasileira', 3, 'Analista', 'Rua Delfino Conti', '120', 'Florianópolis', 'SC', '9911', '2.468.135', '111.222.333-44'),"
                      " (10, 'Bruno Alves', 'Argentina', 9, 'Piloto', 'Calle 5', '50', 'Buenos Aires', 'BA', '5411', 'R10', 'C10'),"
                      " (11, 'Élcio Prates', 'Brasileira', 2, 'Médico', 'Rua C', '3', 'Palhoça', 'SC', '3224', 'R11', 'C11')"));
    // Ten placeholders, bound in column order. The text values carry trailing spaces, which are
    // stored as written, and the last value fills cd_SitImovel, which is false only for property
    // 5.
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                      " tp_Imovel, tp_Finalidade, qt_Quarto, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?)";
    ok = ok && run(Sql(ins, {1, "Rua das Gaivotas ", "300 ", "Ingleses ", "Florianópolis ", "SC ", 2, 2, 3, true}));
    ok = ok && run(Sql(ins, {2, "Av. das Rendeiras ", "1200 ", "Lagoa da Conceição ", "Florianópolis ", "SC ", 2, 2, 2, true}));
    ok = ok && run(Sql(ins, {3, "Rua Altamiro Dutra ", "35 ", "Barra da Lagoa ", "Florianópolis ", "SC ", 2, 2, 4, true}));
    ok = ok && run(Sql(ins, {4, "Rua Bocaiúva ", "1250 ", "Centro ", "Florianópolis ", "SC ", 1, 1, 2, true}));
    ok = ok && run(Sql(ins, {5, "Rua do Farol ", "9 ", "Campeche ", "Florianópolis ", "SC ", 2, 2, 1, false}));
    ok = ok && run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 1), (8, 2), (7, 3), (8, 4), (7, 5)"));
    // Property 3 gets no ITEM_TEMPORADA row.
    ok = ok && run(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, qt_DiasMin, vl_DiariaAlta, vl_DiariaMedia,"
                       " vl_DiariaBaixa) VALUES (1, 8, 3, 600, 450.5, 300), (2, 4, 2, 1250, 900, 700), (5, 2, 1, 100, 90, 80)"));
    const char* res = "INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente, dt_Movto,"
                      " tp_Diaria, qt_Dias, vl_Diaria, vl_Total) VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    // Each vl_Total is qt_Dias times vl_Diaria: 5 × 600 = 3000, 5 × 450.5 = 2252.5 and 5 × 1250 =
    // 6250. Stay 1 ends on 15/12/2026, the day stay 2 begins.
    ok = ok && run(Sql(res, {1, 1, QDate(2026, 12, 10), QDate(2026, 12, 15), 1, 9, QDate(2026, 11, 2), 0, 5, 600, 3000}));
    ok = ok && run(Sql(res, {2, 1, QDate(2026, 12, 15), QDate(2026, 12, 20), 2, 10, QDate(2026, 11, 5), 1, 5, 450.5, 2252.5}));
    ok = ok && run(Sql(res, {7, 2, QDate(2026, 11, 28), QDate(2026, 12, 3), 2, 11, QDate(2026, 10, 1), 0, 5, 1250, 6250}));
    return ok;
}

// `where` holds a condition without the WHERE keyword, and its binds are appended to the count.
// Right after seed, the empty default counts 3 stays.
inline int count(zorva::Database& db, const zorva::Sql& where = zorva::Sql())
{
    zorva::Sql s("SELECT COUNT(*) FROM RES_TEMPORADA");
    if (!where.isEmpty())
        s.add(QStringLiteral(" WHERE ") + where.text, where.binds);
    return db.scalar(s).toInt();
}

} // namespace seasonal_test
