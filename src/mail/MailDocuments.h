#pragma once
// The documents the program e-mails, made as it prints them and queued in
// the outbox: the tenant's receipt and the owner's statement of an
// instalment, the income-tax statement of a client and year, and the
// charge notices of a tenant. Clients without an address are named back to
// the caller, never skipped in silence.
#include "charges/ChargeNotice.h"
#include "mail/Outbox.h"
#include "payments/ImpRendaStore.h"
#include "payments/PagamentoStore.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zorva {

class Database;

namespace Mail {

struct QueueResult {
    int queued = 0;
    QVector<int> ids;
    QStringList missing; // clients without a (valid) address: "Nome (código n)"
    QString error;       // nothing was queued
    bool ok() const { return error.isEmpty(); }
};

// The user's summary of a queueing: how many, who has no address.
QString queueSummary(const QueueResult& r);

// A client's name and e-mail address (empty when none is registered).
struct Recipient {
    int client = 0;
    QString name;
    QString address;
};
std::optional<Recipient> recipientOf(Database& db, int client);

// The receipt (side 0, to the tenant) or statement (side 1, to the owner)
// built from `in` as the payment screen shows it, for instalment `sqPagto`.
QueueResult queueRecibo(Database& db, const Settings& settings, const Pagamento::Locacao& lease,
                        const Pagamento::ReciboInput& in, int sqPagto, int user = 0);

// Receipts or statements of saved instalments, in bulk (one transaction for
// the whole batch). The documents are kept as rendered and printed into
// their PDFs when sent, so that a thousand statements queue in seconds.
struct InstalmentKey {
    int cdImovel = 0;
    int sqLocacao = 0;
    int sqPagto = 0;
};
QueueResult queueStoredRecibos(Database& db, const Settings& settings, const QVector<InstalmentKey>& keys, int side,
                               int user = 0);

// The income-tax statement of each client for the year, over all of the
// client's properties with payments that year.
QueueResult queueIncomeTax(Database& db, const Settings& settings, ImpRendaStore::Kind kind, const QVector<int>& clients,
                           int year, const QString& agencyEmail, int user = 0);

// The charge notices, one message per tenant with his notices.
QueueResult queueChargeNotices(Database& db, const Settings& settings, const QVector<ChargeNotice>& notices,
                               int user = 0);

} // namespace Mail
} // namespace zorva
