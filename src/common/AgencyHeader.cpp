/*
 * Builds the agency's printed heading texts from AgencyData. The name falls back to kTitulo, and
 * the address and particulars to empty text, while the data are empty or cannot be read.
 */
#include "common/AgencyHeader.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/SharedSettings.h"

#include <QStringList>

namespace zorva::AgencyHeader {

QString name(const AgencyData& a) { return a.isEmpty() ? kTitulo : a.nome.trimmed(); }

// A failed load gives the fixed title, whatever was read.
QString name(Database& db)
{
    bool ok = false;
    const AgencyData a = AgencyData::load(db, &ok);
    return ok ? name(a) : kTitulo;
}

QString current()
{
    Database* db = ctx().gBase;
    // Without an open database on this workstation there is nothing to load, so the fixed title is
    // used.
    return db ? name(*db) : kTitulo;
}

QString address(const AgencyData& a)
{
    if (a.isEmpty())
        return {};
    // Blank parts are dropped so no separator doubles. Endereco "Rua A", bairro blank, cidade "X",
    // uf "SP" and cep "1" give "Rua A - X/SP - CEP 1"; uf alone gives "SP" with no slash.
    QStringList parts;
    if (!a.endereco.trimmed().isEmpty())
        parts << a.endereco.trimmed();
    if (!a.bairro.trimmed().isEmpty())
        parts << a.bairro.trimmed();
    QString city = a.cidade.trimmed();
    if (!a.uf.trimmed().isEmpty())
        city += (city.isEmpty() ? QString() : QStringLiteral("/")) + a.uf.trimmed();
    if (!city.isEmpty())
        parts << city;
    if (!a.cep.trimmed().isEmpty())
        parts << QStringLiteral("CEP ") + a.cep.trimmed();
    return parts.join(QStringLiteral(" - "));
}

QString particulars(const AgencyData& a)
{
    if (a.isEmpty())
        return {};
    QStringList parts;
    // Each label is added only in front of a value that is not blank, so a missing phone leaves no
    // bare "Fone".
    const auto add = [&parts](const char* label, const QString& value) {
        if (!value.trimmed().isEmpty())
            parts << QString::fromUtf8(label) + value.trimmed();
    };
    add("Fone ", a.telefone);
    add("E-mail ", a.email);
    add("CNPJ ", a.cnpj);
    add("CRECI ", a.creci);
    return parts.join(QStringLiteral(" · "));
}

} // namespace zorva::AgencyHeader
