#pragma once
// The register's write paths as the screens run them, through the stores'
// own functions, for the crash harness and the two-workstation soak. Each
// function is one logical operation in one transaction.
#include "clients/ClienteStore.h"
#include "common/Money.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "properties/ImovelStore.h"

#include <QDate>
#include <QString>

namespace zorva::reliability {

// Day of the history row of a new property.
inline const QDate kFirstDay(2020, 1, 1);

inline qint64 cents(const QVariant& v) { return qRound64(v.toDouble() * 100.0); }

// What the property screen holds for a property let for a yearly rent.
inline ImovelForm rentalForm(const QString& logr, qint64 rentCents, bool disponivel = true)
{
    ImovelForm f;
    f.logr = logr;
    f.nuLogr = QStringLiteral("10");
    f.bairro = QStringLiteral("Centro");
    f.cidade = QStringLiteral("Varelo");
    f.uf = QStringLiteral("SC");
    f.tipo = 1;
    f.finalidade = 1;
    f.finalidadeText = QStringLiteral("Locação anual");
    f.uso = 1;
    f.cadastro = QStringLiteral("01/01/2020");
    f.areaUtil = f.areaTotal = QStringLiteral("50");
    f.qtSalas = f.qtQuartos = f.qtBanheiros = QStringLiteral("1");
    f.qtSuites = f.qtGaragens = QStringLiteral("0");
    f.comis = QStringLiteral("10");
    f.bonific = QStringLiteral("0");
    f.valor = ImovelStore::moneyBox(Money::fromUnits(rentCents * (Money::kScale / 100)));
    f.disponivel = disponivel;
    f.frame = ImovelForm::Frame::Aluguel;
    return f;
}

// A new client who becomes owner of `imovel`, as the client screen stores it
// (the code counted before the transaction, checked again inside it).
// The client's code, 0 on failure with *err.
inline int addClientOwning(Database& db, const QString& name, int imovel, QString* err)
{
    bool ok = false;
    const int counted = ClienteStore::readCounter(db, &ok) + 1;
    if (!ok) {
        *err = db.lastError();
        return 0;
    }
    Transaction tx(db);
    if (!tx.started()) {
        *err = db.lastError();
        return 0;
    }
    const int code = ClienteStore::freeCode(db, counted);
    RecordSet rec = ClienteStore::openNewClient(db);
    rec.addNew();
    rec.setValue(QStringLiteral("nm_Cliente"), name);
    rec.setValue(QStringLiteral("cd_Cliente"), code);
    const bool linked = ClienteStore::makeOwner(db, code, imovel);
    if (!linked || !rec.update() || !tx.commit()) {
        *err = rec.error().isEmpty() ? db.lastError() : rec.error();
        return 0;
    }
    return code;
}

// A new property of `owner` with its first rent (history row on `today`).
// The property's code, 0 on failure.
inline int addProperty(Database& db, const QString& logr, int owner, qint64 rentCents, const QDate& today,
                       QString* err)
{
    bool ok = false;
    const int counted = ImovelStore::maxCode(db, &ok) + 1;
    RecordSet rs = db.openTable(QStringLiteral("IMOVEL"), Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {-1}));
    if (!ok || !rs.isValid()) {
        *err = db.lastError();
        return 0;
    }
    const ImovelWriteResult r = ImovelStore::write(db, rs, rentalForm(logr, rentCents), true, counted, owner, today);
    if (!r.ok || !r.historyWritten) {
        *err = r.error.isEmpty() ? QStringLiteral("sem linha de histórico") : r.error;
        return 0;
    }
    return r.code;
}

// A new rent for a property, changed on the screen on `today`: the property
// and its history row. False on failure (also when the property is gone).
inline bool changeRent(Database& db, int imovel, qint64 rentCents, const QDate& today, QString* err)
{
    RecordSet rs = db.openTable(QStringLiteral("IMOVEL"), Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {imovel}));
    if (!rs.isValid() || rs.isEmpty()) {
        *err = rs.isValid() ? QStringLiteral("imóvel inexistente") : rs.error();
        return false;
    }
    rs.moveFirst();
    // The store adds the trailing blank of the register's texts again.
    QString street = rs.value(QStringLiteral("de_Logradouro")).toString();
    while (street.endsWith(QLatin1Char(' ')))
        street.chop(1);
    const ImovelForm f = rentalForm(street, rentCents,
                                    rs.flag(QStringLiteral("cd_SitImovel")));
    const ImovelWriteResult r = ImovelStore::write(db, rs, f, false, imovel, 0, today);
    if (!r.ok) {
        *err = r.error;
        return false;
    }
    return true;
}

// Deletes a client as the client screen does: the ownership links of
// properties not under a running lease go, those properties become
// unavailable, and the client goes unless one of them is let.
inline bool deleteClient(Database& db, int code, QString* err)
{
    RecordSet rec = ClienteStore::openClient(db, code);
    if (!rec.isValid() || rec.isEmpty()) {
        *err = rec.isValid() ? QStringLiteral("cliente inexistente") : rec.error();
        return false;
    }
    rec.moveFirst();
    Transaction tx(db);
    bool ok = tx.started() && ClienteStore::removeFreeOwnerships(db, code);
    bool leased = false;
    if (ok)
        leased = ClienteStore::ownsLeasedProperty(db, code, &ok) || !ok;
    ok = ok && (leased || rec.deleteCurrent()) && tx.commit();
    if (!ok)
        *err = rec.error().isEmpty() ? db.lastError() : rec.error();
    return ok;
}

} // namespace zorva::reliability
