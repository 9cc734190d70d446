#pragma once
// A small register whose panel figures are known, on 12/12/2026 (a Saturday;
// its week runs from 07/12 to 13/12):
//
// Properties: 10, 11 leased; 12 (rent and sale) and 16 (its lease ended on
// 31/08) free; 13 for rent but inactive; 14 seasonal; 15 for sale, sold on
// 05/11 for 300.000,00 at a commission of 10%.
// Lease 10/1 (rent 1.000, ends 31/12/2026): instalments due 10/08 unpaid,
// 25/09 other charges only (IPTU 70) unpaid, 10/10 paid 09/10 and passed on,
// 10/11 unpaid (IPTU 50), 10/12 paid 11/12 and not passed on, 27/12 and
// 10/01/2027 unpaid.
// Lease 11/1: first version (rent 2.000) with 20/07 paid 20/07 (not passed
// on) and 20/08 unpaid; current version from 01/09 (rent 2.100, ends
// 28/02/2027): 20/09 paid 22/09 and passed on, 20/10 unpaid, 20/11 unpaid
// (other items 30), 20/12 unpaid.
// Lease 16/1 (rent 800), vacated 31/08: 15/12 unpaid.
// Seasonal stays starting 06/12, 07/12, 13/12 and 14/12.
#include "../reports/WorkListFixture.h"

namespace zorva::test {

inline QDate panelToday() { return QDate(2026, 12, 12); }

inline bool addPanelRegister(Database& db)
{
    auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    bool ok = addClient(db, 1, QStringLiteral("Olga Proprietária")) && addClient(db, 2, QStringLiteral("Tito"))
              && addClient(db, 3, QStringLiteral("Tânia")) && addClient(db, 4, QStringLiteral("Ugo"));
    ok = ok && addProperty(db, 10, QStringLiteral("Rua A"), QStringLiteral("1"), 1)
         && addProperty(db, 11, QStringLiteral("Rua B"), QStringLiteral("2"), 1)
         && addProperty(db, 12, QStringLiteral("Rua C"), QStringLiteral("3"), 1, QStringLiteral("Centro"), 3)
         && addProperty(db, 13, QStringLiteral("Rua D"), QStringLiteral("4"), 1)
         && addProperty(db, 14, QStringLiteral("Rua E"), QStringLiteral("5"), 1, QStringLiteral("Centro"), 2)
         && addProperty(db, 15, QStringLiteral("Rua F"), QStringLiteral("6"), 1, QStringLiteral("Centro"), 4)
         && addProperty(db, 16, QStringLiteral("Rua G"), QStringLiteral("7"), 1)
         && run(db, Sql("UPDATE IMOVEL SET cd_SitImovel = ? WHERE cd_Imovel = 13", {false}));
    ok = ok && addLease(db, 10, 1, d(2025, 6, 1), 2, 1)
         && addVersion(db, 10, 1, d(2025, 6, 1), 10, 0, 1000, 10, d(2026, 12, 31))
         && addLease(db, 11, 1, d(2026, 3, 1), 3, 1)
         && addVersion(db, 11, 1, d(2026, 3, 1), 20, 0, 2000, 10, d(2027, 2, 28))
         && addVersion(db, 11, 1, d(2026, 9, 1), 20, 0, 2100, 10, d(2027, 2, 28))
         && addLease(db, 16, 1, d(2025, 1, 1), 4, 1, d(2026, 8, 31))
         && addVersion(db, 16, 1, d(2025, 1, 1), 1, 0, 800, 10, d(2026, 12, 20));

    const QDate v10 = d(2025, 6, 1), v11a = d(2026, 3, 1), v11 = d(2026, 9, 1);
    Pay p;
    ok = ok && addRow(db, 10, 1, 1, v10, d(2026, 8, 10));
    p = Pay();
    p.code = 3;
    p.iptuInq = 70;
    ok = ok && addRow(db, 10, 1, 2, v10, d(2026, 9, 25), p);
    p = tenantPaid(d(2026, 10, 9), 1000);
    p.ownerDate = d(2026, 10, 15);
    p.owner = 900;
    p.admin = 100;
    ok = ok && addRow(db, 10, 1, 3, v10, d(2026, 10, 10), p);
    p = Pay();
    p.iptuInq = 50;
    ok = ok && addRow(db, 10, 1, 4, v10, d(2026, 11, 10), p);
    p = tenantPaid(d(2026, 12, 11), 1000);
    p.admin = 100;
    ok = ok && addRow(db, 10, 1, 5, v10, d(2026, 12, 10), p) && addRow(db, 10, 1, 6, v10, d(2026, 12, 27))
         && addRow(db, 10, 1, 7, v10, d(2027, 1, 10));

    p = tenantPaid(d(2026, 7, 20), 2000);
    p.admin = 200;
    ok = ok && addRow(db, 11, 1, 1, v11a, d(2026, 7, 20), p) && addRow(db, 11, 1, 2, v11a, d(2026, 8, 20));
    p = tenantPaid(d(2026, 9, 22), 2100);
    p.ownerDate = d(2026, 9, 25);
    p.owner = 1890;
    p.admin = 210;
    ok = ok && addRow(db, 11, 1, 3, v11, d(2026, 9, 20), p) && addRow(db, 11, 1, 4, v11, d(2026, 10, 20));
    p = Pay();
    p.otherInq = 30;
    ok = ok && addRow(db, 11, 1, 5, v11, d(2026, 11, 20), p) && addRow(db, 11, 1, 6, v11, d(2026, 12, 20));
    ok = ok && addRow(db, 16, 1, 1, d(2025, 1, 1), d(2026, 12, 15));

    int sq = 0;
    for (const QDate& start : {d(2026, 12, 6), d(2026, 12, 7), d(2026, 12, 13), d(2026, 12, 14)})
        ok = ok && run(db, Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto,"
                               " cd_Cliente, nm_Cliente) VALUES (?, 14, ?, ?, 1, 2, 'Tito')",
                               {++sq, start, start.addDays(3)}));
    ok = ok && run(db, Sql("INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, vl_venda)"
                           " VALUES (15, ?, 1, 4, 300000)", {d(2026, 11, 5)}))
         && run(db, Sql("INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, vl_venda)"
                        " VALUES (15, ?, 1, 4, 500000)", {d(2025, 10, 1)}));
    return ok;
}

} // namespace zorva::test
