/*
 * Writes small registers into a test database through inline helpers that each build one
 * parameterised INSERT and hand it to run. run reports a failure instead of failing the test, so
 * every helper returns a bool the tests wrap in QVERIFY. addProperty, addLease and addVersion fill
 * the columns the tests don't vary with fixed values. addRow turns a Pay into one ALUGUEL row,
 * deciding from its dates which payment columns stay null, and tenantPaid builds the usual Pay for
 * a rent paid by the tenant only.
 */
#pragma once
// Small registers for the working lists, the lease history and the
// income-tax statements: clients, properties, leases with their versions and
// ALUGUEL rows written row by row, so that each test shows the rows it needs.
#include "data/Database.h"

#include <QDate>
#include <QtTest>

namespace zorva::test {

// Returns false instead of failing the test so callers can chain inserts with && or wrap them in
// QVERIFY; the warning adds the SQL text and the database's own error, which QVERIFY alone would
// not show.
inline bool run(Database& db, const Sql& s)
{
    if (db.exec(s))
        return true;
    qWarning("%s: %s", qPrintable(s.text), qPrintable(db.lastError()));
    return false;
}

inline bool addClient(Database& db, int code, const QString& name, const QString& cgc = QString())
{
    return run(db, Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Cgc) VALUES (?, ?, ?)", {code, name, cgc}));
}

// Texts stored with one trailing blank, as the property screen stores them.
inline bool addProperty(Database& db, int code, const QString& street, const QString& number, int owner,
                        const QString& district = QStringLiteral("Centro"), int purpose = 1)
{
    // The link to the owner is written only when the property insert succeeded, because && stops
    // at the first false; every property gets tp_Imovel 1, value 900, both rates 10 and
    // cd_SitImovel true.
    return run(db, Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                       " tp_Imovel, tp_Finalidade, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel)"
                       " VALUES (?, ?, ?, ?, ?, ?, 1, ?, 900, 10, 10, ?)",
                       {code, street + " ", number + " ", district + " ", QStringLiteral("Florianópolis "),
                        QStringLiteral("SC "), purpose, true}))
        && run(db, Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {owner, code}));
}

inline bool addLease(Database& db, int imovel, int sq, const QDate& start, int tenant, int owner,
                     const QDate& vacated = QDate())
{
    // An invalid vacated date is bound as a null QVariant, so by default the lease is written with
    // dt_Desocup null.
    return run(db, Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                       " VALUES (?, ?, ?, ?, ?, ?)",
                       {imovel, sq, start, tenant, owner, vacated.isValid() ? QVariant(vacated) : QVariant()}));
}

inline bool addVersion(Database& db, int imovel, int sq, const QDate& movto, int payDay, int guarantor = 0,
                       double rent = 1000, double bonus = 10, const QDate& end = QDate(2027, 12, 31))
{
    // vl_Imovel is the rent less the bonus percent: with the defaults, 1000 × (1 − 10 / 100) =
    // 900; the deposit is fixed at 2700, op_Compet false and the guarantee "Fiança".
    return run(db, Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel,"
                       " tx_Bonificacao, vl_Caucao, tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino,"
                       " de_Garantia) VALUES (?, ?, ?, ?, ?, ?, ?, 2700, 10, 20, ?, ?, ?, ?)",
                       {imovel, sq, movto, guarantor, rent, rent * (1 - bonus / 100), bonus, payDay, false, end,
                        QStringLiteral("Fiança")}));
}

// Describes one ALUGUEL row's payment; with both dates invalid, addRow writes it as unpaid.
struct Pay {
    int code = 0;          // cd_Pagtoinq (and cd_Pagtoprop once paid)
    QDate tenantDate;      // dt_DataPgtoRealInq
    QDate ownerDate;       // dt_DataPgtoRealProp
    double tenant = 0;     // vl_aluguelInq
    double owner = 0;      // vl_aluguelprop
    double rate = 10;      // tx_Comissao
    double admin = 0;      // vl_Adminprop and vl_Admininq
    double iptuInq = 0, iptuProp = 0, otherInq = 0, otherProp = 0;
};

inline bool addRow(Database& db, int imovel, int sq, int sqPagto, const QDate& movto, const QDate& due,
                   const Pay& p = Pay())
{
    auto opt = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // A row counts as paid when either date is set; only then do cd_Pagtoprop and vl_aluguelInq
    // get values, and vl_aluguelprop only when the owner date is set. For example, tenantPaid(d,
    // 900) gives cd_Pagtoinq and cd_Pagtoprop 2, vl_aluguelInq 900, and null owner date and owner
    // amount; a zero admin leaves both admin columns null, while cd_Pagtoinq always takes p.code,
    // 0 by default.
    const bool paid = p.tenantDate.isValid() || p.ownerDate.isValid();
    return run(db, Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq,"
                       " cd_Pagtoprop, dt_DataPgtoRealInq, dt_DataPgtoRealProp, vl_aluguelInq, vl_aluguelprop,"
                       " tx_Comissao, vl_Adminprop, vl_Admininq, vl_Iptuinq, vl_Iptu_prop, vl_Diversoinq, vl_Diversoprop)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {imovel, sq, sqPagto, movto, due, p.code, paid ? QVariant(p.code) : QVariant(),
                        opt(p.tenantDate), opt(p.ownerDate), paid ? QVariant(p.tenant) : QVariant(),
                        p.ownerDate.isValid() ? QVariant(p.owner) : QVariant(), p.rate,
                        p.admin != 0 ? QVariant(p.admin) : QVariant(), p.admin != 0 ? QVariant(p.admin) : QVariant(),
                        p.iptuInq, p.iptuProp, p.otherInq, p.otherProp}));
}

// The code defaults to 2; tests pass 3 to mark a row of other charges.
inline Pay tenantPaid(const QDate& d, double amount, int code = 2)
{
    Pay p;
    p.code = code;
    p.tenantDate = d;
    p.tenant = amount;
    return p;
}

} // namespace zorva::test
