#pragma once
// Leases for the adjustment tests: properties 11 to 16 of owner 7 (from the
// lease tests' small register), each leased to tenant 8 through the lease
// store itself, and the published 2023 and 2024 rates read from the Banco
// Central's files kept beside the tests.
#include "../leases/LeaseFixture.h"

#include "adjustments/PriceIndex.h"
#include "adjustments/RentAdjustment.h"
#include "data/RecordSet.h"

#include <QFile>

namespace adjusttest {

using namespace zorva;
using leasetest::d;

inline QString fixture(const char* name)
{
    return QStringLiteral(ZORVA_SOURCE_DIR "/tests/adjustments/fixtures/") + QString::fromLatin1(name);
}
inline const char* kIgpmCsv = "bcdata.sgs.189.igpm-2023-2024.csv";
inline const char* kIgpmJson = "bcdata.sgs.189.igpm-2023-2024.json";
inline const char* kIpcaCsv = "bcdata.sgs.433.ipca-2023-2024.csv";
inline const char* kIpcaJson = "bcdata.sgs.433.ipca-2023-2024.json";

inline QByteArray readFixture(const char* name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Imports a fixture file into the index, accepting every change.
inline bool importFixture(Database& db, const QString& code, const char* name)
{
    QVector<PriceIndex::FileRate> rows;
    PriceIndex::ImportPlan plan;
    QString error;
    if (!PriceIndex::parseFile(readFixture(name), &rows, &error) || !PriceIndex::planImport(db, code, rows, &plan, &error)
        || !PriceIndex::applyImport(db, code, plan, true, &error)) {
        qWarning("import: %s", qPrintable(error));
        return false;
    }
    return true;
}

inline bool seedRates(Database& db)
{
    return importFixture(db, QStringLiteral("IGPM"), kIgpmCsv) && importFixture(db, QStringLiteral("IPCA"), kIpcaCsv);
}

inline bool seedProperties(Database& db)
{
    if (!leasetest::seed(db))
        return false;
    for (int p = 11; p <= 16; ++p)
        if (!db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, tp_Imovel,"
                         " tp_Finalidade, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel) VALUES (?, ?, ?, 'Centro',"
                         " 'Florianópolis', 1, 1, 1000, 0, 10, ?)",
                         {p, QStringLiteral("Rua Teste %1").arg(p), QString::number(p * 10), true}))
            || !db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, ?)", {p})))
            return false;
    return true;
}

struct LeaseSpec {
    int imovel = 11;
    QDate start;
    QDate end;
    QString rentWithBonus = QStringLiteral("1.000,00");
    QString bonus = QStringLiteral("0");
    QString indice = QStringLiteral("IGPM");
    int lag = 1;
    bool reduce = false;
    int payDay = 10;
};

// Saves a new lease as the lease screen does, on the day it starts. Returns its number (0 on failure).
inline int makeLease(Database& db, const LeaseSpec& s)
{
    LeaseForm f = leasetest::newForm();
    f.alugBonif = s.rentWithBonus;
    f.bonific = s.bonus;
    f.dtContrato = s.start.toString(QStringLiteral("dd/MM/yyyy"));
    f.dtTermino = s.end.toString(QStringLiteral("dd/MM/yyyy"));
    f.diaPgto = QString::number(s.payDay);
    f.indice = s.indice;
    f.defasagem = s.lag;
    f.reducao = s.reduce;
    const SaveResult r = LocacaoStore::save(db, f, s.imovel, 7, s.start);
    if (r.outcome != SaveOutcome::Saved)
        qWarning("lease: %s", qPrintable(r.error));
    return r.outcome == SaveOutcome::Saved ? r.sqLocacao : 0;
}

inline Money rentInForce(Database& db, int imovel, int sq)
{
    return Money::fromVariant(db.scalar(Sql("SELECT vl_Locacao FROM MOV_LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                            " AND dt_Movto = (SELECT MAX(dt_Movto) FROM MOV_LOCACAO WHERE cd_Imovel = ?"
                                            " AND sq_Locacao = ?)",
                                            {imovel, sq, imovel, sq})));
}

} // namespace adjusttest
