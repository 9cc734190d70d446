/*
 * Adds three properties to IMOVEL with consecutive codes starting at nextCode, and links each to
 * its owner in PROPRIETARIO_IMOVEL. The two that have a sale date also get a VENDAS row priced at
 * the property's value. The first failing statement stops the function with the database's message
 * in *error; rows added before it are not undone here.
 */
#include "demo/SalesDemo.h"

#include "data/Database.h"

#include <QDate>

namespace zorva {

bool addSalesDemoData(Database& db, QString* error)
{
    // Runs one statement and, on failure, copies the engine's message, so each insert below is a
    // single condition.
    auto run = [&](const Sql& s) {
        if (db.exec(s))
            return true;
        if (error)
            *error = db.lastError();
        return false;
    };
    struct P {
        const char* street;
        const char* number;
        const char* district;
        int type, purpose, rooms;
        double value;
        bool available;
        // The client linked in PROPRIETARIO_IMOVEL, and the buyer recorded in the sale, so after a
        // sale it names the new owner.
        int owner;
        // The sale, when the property was sold: date, seller, guarantor, broker.
        const char* soldOn;
        int seller, guarantor, broker;
        const char* remarks;
    };
    const P props[] = {
        {"Rua Esteves Júnior", "120 ap 402", "Centro", 1, 4, 3, 690000, true, 8, "", 0, 0, 0,
         "Três quartos, vista para a catedral."},
        {"Rua Lauro Linhares", "1500 ap 301", "Trindade", 1, 1, 2, 480000, false, 12, "2026-08-20", 10, 0, 2,
         "Vendido; pode voltar a ser alugado pelo novo proprietário."},
        {"Servidão Pau de Canela", "850", "Campeche", 2, 1, 3, 610000, false, 15, "2026-05-05", 22, 19, 4,
         "Casa vendida com escritura pública."},
    };
    int code = db.nextCode(QStringLiteral("IMOVEL"), QStringLiteral("cd_Imovel"));
    for (const P& p : props) {
        // The areas follow the room count: three rooms give 90 of useful area and 135 in total.
        if (!run(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf, cd_Cep, "
                     "dt_Cadastro, tp_Imovel, tp_Finalidade, tp_uso, qt_AreaUtil, qt_AreaTotal, qt_Sala, qt_Quarto, "
                     "qt_Banheiro, qt_Garagem, qt_Suite, de_Observ, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     {code, QString::fromUtf8(p.street) + QLatin1Char(' '), QString::fromUtf8(p.number) + QLatin1Char(' '),
                      QString::fromUtf8(p.district) + QLatin1Char(' '), QStringLiteral("Florianópolis "),
                      QStringLiteral("SC "), QStringLiteral("88010-000 "), QDate(2026, 2, 1), p.type, p.purpose, 1,
                      p.rooms * 30.0, p.rooms * 45.0, 1, p.rooms, 2, 1, 1, QString::fromUtf8(p.remarks) + QLatin1Char(' '),
                      p.value, 0, 6, p.available})))
            return false;
        if (!run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {p.owner, code})))
            return false;
        // Only a property with a sale date gets a VENDAS row, dated by parsing that ISO text, with
        // the seller recorded as the previous owner.
        if (*p.soldOn
            && !run(Sql("INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, cd_fiador, cd_corretor,"
                        " vl_venda, de_obs) VALUES (?,?,?,?,?,?,?,?)",
                        {code, QDate::fromString(QString::fromLatin1(p.soldOn), Qt::ISODate), p.seller, p.owner,
                         p.guarantor, p.broker, p.value, QString(QLatin1String(""))})))
            return false;
        ++code;
    }
    return true;
}

} // namespace zorva
