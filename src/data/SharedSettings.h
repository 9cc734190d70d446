#pragma once
// The agency's settings that every workstation shares, kept in the database
// (CONFIGURACAO, one row a key) and read through this one class; a
// workstation's own settings stay in its settings file, and secrets in
// neither.
#include <QMap>
#include <QString>

namespace zorva {

class Database;

class SharedSettings {
public:
    // One value; `fallback` when the key is absent or cannot be read.
    static QString value(Database& db, const QString& key, const QString& fallback = QString());
    // Every value whose key starts with `prefix` (all of them for an empty one).
    static QMap<QString, QString> values(Database& db, const QString& prefix = QString(), bool* ok = nullptr);
    // Writes the values in one transaction (inside the caller's, when one is
    // open); an empty value removes its key.
    static bool setValues(Database& db, const QMap<QString, QString>& values, QString* error);
};

// The agency's own data, printed in document headers, on notices and in the
// yearly declarations. Keys "imobiliaria.<field>".
struct AgencyData {
    QString nome, endereco, bairro, cidade, uf, cep, cnpj, creci, telefone, email, cpfResponsavel;

    static AgencyData load(Database& db, bool* ok = nullptr);
    bool save(Database& db, QString* error) const;
    // Nothing typed yet: the printed documents keep their own texts.
    bool isEmpty() const { return nome.trimmed().isEmpty(); }
};

} // namespace zorva
