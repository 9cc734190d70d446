#pragma once
// The open-instalment check of the lease screens, a routine of MODULE1.
#include <QDate>

namespace zorva {

class Database;

namespace MODULE1 {

// True when the lease version (property, lease number, version date) has an
// instalment that neither the tenant has paid nor the owner has received.
// `ok` (optional) is false when the count could not be read; the answer is
// then false.
bool ContaPendentes(Database& db, int cdImovel, int sqLocacao, const QDate& dtMovto, bool* ok = nullptr);

} // namespace MODULE1
} // namespace zorva
