/*
 * Builds a year's DIMOB from the database in two steps: prepare() reads the agency, its
 * municipality codes and the register, then runs the checks, and write() produces the file only
 * from a Prepared whose checks found nothing. It also reads and stores the shared setting that
 * counts other charges as rent.
 */
#include "dimob/DimobStore.h"

#include "agency/AgencyStore.h"
#include "data/Database.h"
#include "data/SharedSettings.h"

#include <QDir>

namespace zorva::DimobStore {

// Only the stored value "1" turns it on; an absent or any other value counts as off.
bool includeCharges(Database& db) { return SharedSettings::value(db, kIncluirEncargosKey) == QLatin1String("1"); }

bool setIncludeCharges(Database& db, bool on, QString* error)
{
    return SharedSettings::setValues(db, {{kIncluirEncargosKey, on ? QStringLiteral("1") : QStringLiteral("0")}}, error);
}

Dimob::Declarant declarant(const AgencyData& a)
{
    Dimob::Declarant d;
    d.cnpj = a.cnpj;
    d.nome = a.nome;
    d.cpfResponsavel = a.cpfResponsavel;
    d.endereco = a.endereco;
    d.bairro = a.bairro;
    d.cidade = a.cidade;
    d.uf = a.uf;
    return d;
}

Prepared prepare(Database& db, const Dimob::Options& options)
{
    Prepared p;
    p.options = options;
    bool ok = true;
    const AgencyData agency = AgencyData::load(db, &ok);
    bool codesOk = true;
    const QVector<AgencyStore::Municipality> rows = AgencyStore::loadMunicipalities(db, &codesOk);
    // Both reads run before either failure is reported; the message then takes the database's last
    // error.
    if (!ok || !codesOk) {
        p.error = QStringLiteral("Não foi possível ler os dados da imobiliária: ") + db.lastError();
        return p;
    }
    p.declarant = declarant(agency);
    for (const AgencyStore::Municipality& m : rows)
        p.codes.add(m.uf, m.cidade, m.codigo);
    QString error;
    if (!Dimob::gather(db, options, &p.reg, &error)) {
        p.error = QStringLiteral("Não foi possível ler o cadastro: ") + error;
        return p;
    }
    p.problems = Dimob::check(p.declarant, p.codes, options, p.reg);
    // ok means only that everything could be read; problems may still be present, which canWrite()
    // also looks at.
    p.ok = true;
    return p;
}

bool write(const Prepared& p, const QString& path, QString* error)
{
    // The lines are built only here, after the checks, as Dimob::lines expects.
    if (!p.canWrite()) {
        if (error)
            *error = QStringLiteral("A declaração tem problemas a corrigir; o arquivo não foi gravado.");
        return false;
    }
    QString why;
    if (!Dimob::writeFile(path, Dimob::lines(p.declarant, p.codes, p.options, p.reg), &why)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

QString writtenMessage(const Prepared& p, const QString& path)
{
    return QStringLiteral("Arquivo da DIMOB %1 gravado em %2: %3 locação(ões) e %4 venda(s).")
        .arg(p.options.year)
        .arg(QDir::toNativeSeparators(path))
        .arg(p.reg.leases.size())
        .arg(p.reg.sales.size());
}

} // namespace zorva::DimobStore
