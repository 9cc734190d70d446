#pragma once
// A small register of clients in every role, shared by the client tests.
//
//  1 "Ana Souza"       owner of 10 (leased to 5, guarantor 6) and 11 (free)
//  2 "bruno Lima"      owner of 12, 13 (free) and 15 (its lease ended)
//  3 "Álvaro D'Ávila"  owner of 14 only, leased to 8
//  4 "Carla Dias"      no role
//  5 "Eduardo Reis"    tenant of 10
//  6 "Fábio Neto"      guarantor of the running lease of 10
//  7 "Gil Ramos"       tenant and guarantor of the ended lease of 15
//  8 "Hugo Alves"      tenant of 14
// Property 16 has no owner; property 17 has two owners (4 first, then 2).
#include "data/Database.h"

#include <QDate>
#include <QtTest>

namespace zorva::test {

inline bool seedClients(Database& db)
{
    const char* names[] = {"Ana Souza",    "bruno Lima", "Álvaro D'Ávila", "Carla Dias",
                           "Eduardo Reis", "Fábio Neto", "Gil Ramos",      "Hugo Alves"};
    bool ok = true;
    for (int i = 0; i < 8; ++i)
        ok = ok && db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Observacao) VALUES (?, ?, ?)",
                               {i + 1, QString::fromUtf8(names[i]), QStringLiteral("obs %1").arg(i + 1)}));
    for (int p = 10; p <= 17; ++p)
        ok = ok && db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, cd_SitImovel) VALUES (?, ?, ?)",
                               {p, QStringLiteral("Rua %1").arg(p), true}));
    const int links[][2] = {{1, 10}, {1, 11}, {2, 12}, {2, 13}, {2, 15}, {3, 14}, {4, 17}, {2, 17}};
    for (const auto& l : links)
        ok = ok && db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {l[0], l[1]}));
    struct Lease { int imovel, tenant, guarantor; QVariant vacated; };
    const Lease leases[] = {{10, 5, 6, QVariant()}, {14, 8, 0, QVariant()}, {15, 7, 7, QDate(2025, 1, 31)}};
    for (const Lease& l : leases) {
        ok = ok && db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, dt_Desocup) "
                               "VALUES (?, 1, ?, ?, ?)",
                               {l.imovel, QDate(2024, 2, 1), l.tenant, l.vacated}));
        ok = ok && db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador) VALUES (?, 1, ?, ?)",
                               {l.imovel, QDate(2024, 2, 1), l.guarantor}));
    }
    return ok;
}

} // namespace zorva::test
