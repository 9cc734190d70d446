/*
 * Seeds a test database with three clients, two properties with the same owner, a lease on each
 * and the rental rows the payment screen tests rely on. The rows follow the layout in the comment
 * below. seedPagamentos runs its inserts in a fixed order and stops at the first one that fails,
 * after logging that statement with the database's error. It returns whether every insert went
 * through.
 */
#pragma once
// A lease with two versions of its terms: the first version's three
// instalments (1-3) are history; the version in force (01/09/2026, rent
// 1.000,00 full / 900,00 with the bonus, due on the 15th, commission 10%)
// has instalments 4-9 and one other-charges row (10).
//   4  15/09/2026  paid with the bonus, passed on
//   5  15/10/2026  paid in full, not passed on
//   6-9 15/11/2026 .. 15/02/2027 not paid
//   10 20/11/2026  other charges, 120,00 from the tenant
// Property 3 has a lease without any instalment.
#include "TestSupport.h"

#include "data/Database.h"

#include <QtTest>

namespace zorva::test {

// Takes day, month, year, the order the tests write dates in, while QDate takes the year first.
inline QDate D(int d, int m, int y) { return QDate(y, m, d); }

inline bool seedPagamentos(Database& db)
{
    // Logs the failing statement together with the engine's error, so a broken seed can be traced,
    // and returns false so the chain below stops.
    auto run = [&](const Sql& s) {
        if (!db.exec(s)) {
            qWarning("%s: %s", qPrintable(s.text), qPrintable(db.lastError()));
            return false;
        }
        return true;
    };
    // Every later step is written as ok && run(...), which short-circuits: after one failure no
    // further statement runs and the function returns false.
    bool ok = run(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Rg, de_Cgc) VALUES "
                      "(7, 'Carlos Ramos', '1.234.567', '123.456.789-00'), (9, 'Fernanda Lima', '4.321.987', '987.654.321-00'),"
                      " (11, 'Paulo Nunes', '5.555.555', '555.555.555-55')"));
    // One insert shared by both properties. Code, street, number, commission rate and status are
    // bound; purpose, value 900 and bonus rate 10 are fixed. Street and number keep their trailing
    // spaces, which the screen shows as stored.
    const char* imovel = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, tp_Finalidade, vl_Imovel, tx_Bonific,"
                         " tx_Comissao, cd_SitImovel) VALUES (?,?,?,1,900,10,?,?)";
    ok = ok && run(Sql(imovel, {2, "Rua Lauro Linhares ", "970 ", 10.0, true}));
    ok = ok && run(Sql(imovel, {3, "Rua Bocaiúva ", "1250 ", 8.0, true}));
    ok = ok && run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 2), (7, 3)"));
    ok = ok && run(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (?,1,?,?,7)",
                       {2, D(15, 6, 2026), 9}));
    ok = ok && run(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (?,1,?,?,7)",
                       {3, D(1, 11, 2026), 11}));
    // A version of a lease holds the rent, the rent with the bonus, bonus rate 10, pay day and end
    // date: 900 is 1.000 less 10 percent, and 720 is 800 less 10 percent.
    const char* mov = "INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel, "
                      "tx_Bonificacao, dt_DiaPagto, dt_Termino) VALUES (?,1,?,0,?,?,10,?,?)";
    ok = ok && run(Sql(mov, {2, D(15, 6, 2026), 800.0, 720.0, 15, D(14, 6, 2027)}));
    ok = ok && run(Sql(mov, {2, D(1, 9, 2026), 1000.0, 900.0, 15, D(28, 2, 2027)}));
    ok = ok && run(Sql(mov, {3, D(1, 11, 2026), 2000.0, 1800.0, 5, D(31, 10, 2027)}));
    // The rental rows of property 2, lease 1. Every other column, from the codes and dates to the
    // two messages, is bound in the order listed.
    const char* alug = "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, "
                       "cd_Pagtoprop, dt_DataPgtoRealInq, dt_DataPgtoRealProp, dt_InicioPeriodo, dt_FimPeriodo, "
                       "vl_aluguelInq, vl_aluguelprop, tx_Comissao, vl_Adminprop, vl_Admininq, vl_Iptuinq, vl_Iptu_prop, "
                       "vl_Diversoinq, vl_Diversoprop, de_Mensageminq, de_Mensagemprop) "
                       "VALUES (2,1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // A null QVariant, bound wherever a column is left empty.
    const QVariant n;
    // First version, history.
    for (int i = 1; i <= 3; ++i)
        ok = ok && run(Sql(alug, {i, D(15, 6, 2026), D(15, 6 + i, 2026), 0, n, n, n, n, n, n, n, 10.0, n, n, 0, 0, 0,
                                  0, n, n}));
    // Instalment 4 is paid with the bonus, code 2 on both sides: tenant 900, owner 810, which is
    // 900 less a commission of 90 at 10 percent.
    ok = ok && run(Sql(alug, {4, D(1, 9, 2026), D(15, 9, 2026), 2, 2, D(14, 9, 2026), D(18, 9, 2026), D(15, 8, 2026),
                              D(15, 9, 2026), 900.0, 810.0, 10.0, 90.0, 90.0, 0, 0, 0, 0, "Setembro ", "Repasse "}));
    // Instalment 5 is paid in full, code 1, with no owner date. The owner side holds the same
    // 1.000 as the tenant until it is passed on.
    ok = ok && run(Sql(alug, {5, D(1, 9, 2026), D(15, 10, 2026), 1, 1, D(15, 10, 2026), n, D(15, 9, 2026),
                              D(15, 10, 2026), 1000.0, 1000.0, 10.0, 100.0, 100.0, 0, 0, 0, 0, " ", " "}));
    for (int i = 6; i <= 9; ++i) {
        // addMonths keeps the 15th, so instalments 6 to 9 fall one month apart.
        const QDate due = D(15, 11, 2026).addMonths(i - 6);
        ok = ok && run(Sql(alug, {i, D(1, 9, 2026), due, 0, n, n, n, n, n, n, n, 10.0, n, n, 0, 0, 0, 0, n, n}));
    }
    // Code 3 marks the other-charges row. Its 120 sits in both the tenant amount and the tenant's
    // other-charges column.
    ok = ok && run(Sql(alug, {10, D(1, 9, 2026), D(20, 11, 2026), 3, 3, D(20, 11, 2026), n, n, n, 120.0, 0.0, 10.0,
                              0.0, 0.0, 0, 0, 120.0, 0, "Conserto ", " "}));
    return ok;
}

} // namespace zorva::test
