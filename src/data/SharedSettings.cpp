/*
 * Reads and writes the settings shared by every workstation as key/value rows of CONFIGURACAO.
 * value fetches one key, values fetches every key under a prefix, and setValues replaces a batch
 * of keys inside one Transaction. AgencyData pairs each of its fields with an "imobiliaria." key
 * in one table, so load goes through values and save goes through setValues.
 */
#include "data/SharedSettings.h"

#include "data/Database.h"

#include <array>
#include <utility>

namespace zorva {

QString SharedSettings::value(Database& db, const QString& key, const QString& fallback)
{
    bool ok = false;
    // A failed query and a stored NULL both give the fallback.
    const QVariant v = db.scalar(Sql("SELECT de_Valor FROM CONFIGURACAO WHERE de_Chave = ?", {key}), &ok);
    return ok && !v.isNull() ? v.toString() : fallback;
}

QMap<QString, QString> SharedSettings::values(Database& db, const QString& prefix, bool* ok)
{
    QMap<QString, QString> out;
    // The ESCAPE clause from Dialect is appended so that it governs the pattern likeStartsWith
    // builds from the prefix.
    const RecordSet rs = db.query(Sql("SELECT de_Chave, de_Valor FROM CONFIGURACAO WHERE de_Chave LIKE ?"
                                      + QString::fromLatin1(Dialect::kLikeEscape),
                                      {Dialect::likeStartsWith(prefix)}));
    // ok reports only whether the query ran, not whether any key matched.
    if (ok)
        *ok = rs.isValid();
    for (int r = 0; r < rs.recordCount(); ++r)
        out.insert(rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString());
    return out;
}

bool SharedSettings::setValues(Database& db, const QMap<QString, QString>& values, QString* error)
{
    Transaction tx(db);
    bool ok = tx.started();
    for (auto it = values.cbegin(); ok && it != values.cend(); ++it) {
        // Deleting and then inserting works whether or not the key already exists. An empty value
        // stops after the delete, which removes the key.
        ok = db.exec(Sql("DELETE FROM CONFIGURACAO WHERE de_Chave = ?", {it.key()}));
        if (ok && !it.value().isEmpty())
            ok = db.exec(Sql("INSERT INTO CONFIGURACAO (de_Chave, de_Valor) VALUES (?, ?)", {it.key(), it.value()}));
    }
    // The commit is attempted only when every statement succeeded.
    ok = ok && tx.commit();
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

namespace {

// Field of AgencyData -> its key.
const std::array<std::pair<QString AgencyData::*, const char*>, 11>& agencyFields()
{
    static const std::array<std::pair<QString AgencyData::*, const char*>, 11> fields = {{
            {&AgencyData::nome, "imobiliaria.nome"},
            {&AgencyData::endereco, "imobiliaria.endereco"},
            {&AgencyData::bairro, "imobiliaria.bairro"},
            {&AgencyData::cidade, "imobiliaria.cidade"},
            {&AgencyData::uf, "imobiliaria.uf"},
            {&AgencyData::cep, "imobiliaria.cep"},
            {&AgencyData::cnpj, "imobiliaria.cnpj"},
            {&AgencyData::creci, "imobiliaria.creci"},
            {&AgencyData::telefone, "imobiliaria.telefone"},
            {&AgencyData::email, "imobiliaria.email"},
            {&AgencyData::cpfResponsavel, "imobiliaria.cpf_responsavel"}}};
    return fields;
}

} // namespace

AgencyData AgencyData::load(Database& db, bool* ok)
{
    const QMap<QString, QString> v = SharedSettings::values(db, QStringLiteral("imobiliaria."), ok);
    AgencyData a;
    // A key with no row gives an empty string.
    for (const auto& [field, key] : agencyFields())
        a.*field = v.value(QString::fromLatin1(key));
    return a;
}

bool AgencyData::save(Database& db, QString* error) const
{
    QMap<QString, QString> v;
    // Trimming turns an all-blank field into an empty value, and setValues then removes that
    // field's key.
    for (const auto& [field, key] : agencyFields())
        v.insert(QString::fromLatin1(key), (this->*field).trimmed());
    return SharedSettings::setValues(db, v, error);
}

} // namespace zorva
