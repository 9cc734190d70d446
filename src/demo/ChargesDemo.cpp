/*
 * Gives the demonstration database Pix settings with a fresh random key and, only when no agency
 * data is stored yet, the made-up agency's data, so existing agency data is kept as it is. A
 * failed load ends the call with the database's last error before anything is written; otherwise
 * the result is that of the last save.
 */
#include "demo/ChargesDemo.h"

#include "charges/PixCode.h"
#include "data/Database.h"
#include "data/SharedSettings.h"

#include <QUuid>

namespace zorva {

bool addChargesDemo(Database& db, QString* error)
{
    bool ok = false;
    const AgencyData current = AgencyData::load(db, &ok);
    if (!ok) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (current.isEmpty()) {
        AgencyData a;
        a.nome = QStringLiteral("Imobiliária Demonstração Ltda.");
        a.endereco = QStringLiteral("Rua Felipe Schmidt, 515, sala 301");
        a.bairro = QStringLiteral("Centro");
        a.cidade = QStringLiteral("Florianópolis");
        a.uf = QStringLiteral("SC");
        a.cep = QStringLiteral("88010-001");
        a.cnpj = QStringLiteral("11.222.333/0001-81");
        a.creci = QStringLiteral("J-0000");
        a.telefone = QStringLiteral("(48) 3222-0000");
        a.email = QStringLiteral("contato@imobiliaria.example");
        if (!a.save(db, error))
            return false;
    }
    Pix::Settings pix;
    pix.kind = Pix::KeyKind::Aleatoria;
    // A new UUID on every call, lower-case and without braces, so running this twice stores a
    // different key each time.
    pix.key = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    pix.name = QStringLiteral("Imobiliária Demonstração");
    pix.city = QStringLiteral("Florianópolis");
    return pix.save(db, error);
}

} // namespace zorva
