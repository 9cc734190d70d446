/*
 * Agency settings helpers. They provide the fixed list of state codes, the agency's municipality
 * table stored as "UF;cidade;código" lines under one shared setting key, a bundled Receita table
 * for looking up a city's code, validation of the agency form and of that table, and a save that
 * writes both in one transaction. parseMunicipalities and municipalitiesText are inverse formats.
 * validate rejects cities containing ";" so that the stored text splits back into the same rows.
 * cityKey is the single notion of "same city" used for both lookup and duplicate checks.
 */
#include "agency/AgencyStore.h"

#include "common/TaxId.h"
#include "data/Database.h"
#include "data/TextFold.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace zorva::AgencyStore {

namespace {

// Keeps only the digit characters. For example, "88010-000" becomes "88010000", which has 8
// digits.
QString digits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

QString cityKey(const QString& uf, const QString& cidade)
{
    // The UF is trimmed and uppercased and the city simplified and passed through TextFold::fold,
    // so " sc" with "Florianópolis " matches "SC" with "Florianópolis".
    return uf.trimmed().toUpper() + QLatin1Char('|') + TextFold::fold(cidade.simplified());
}

} // namespace

const QStringList& states()
{
    static const QStringList s = {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
                                  QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
                                  QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
                                  QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
                                  QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
                                  QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
                                  QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return s;
}

QVector<Municipality> parseMunicipalities(const QString& text)
{
    QVector<Municipality> out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.trimmed().split(QLatin1Char(';'));
        // Lines without exactly three ";"-separated fields are dropped without notice.
        if (parts.size() != 3)
            continue;
        out << Municipality{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
    }
    return out;
}

QString municipalitiesText(const QVector<Municipality>& rows)
{
    QStringList lines;
    for (const Municipality& m : rows)
        lines << m.uf.trimmed().toUpper() + QLatin1Char(';') + m.cidade.simplified() + QLatin1Char(';')
                     + m.codigo.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QVector<Municipality> loadMunicipalities(Database& db, bool* ok)
{
    bool fine = true;
    // ok reports only whether the setting could be read. An absent key yields empty text and so an
    // empty list.
    const QMap<QString, QString> v = SharedSettings::values(db, kMunicipiosKey, &fine);
    if (ok)
        *ok = fine;
    return parseMunicipalities(v.value(kMunicipiosKey));
}

QVector<Municipality> receitaTable()
{
    // The table is built once per process. If the resource cannot be opened it stays empty for the
    // rest of the run, and receitaCode then finds nothing.
    static const QVector<Municipality> table = [] {
        QVector<Municipality> out;
        QFile f(QStringLiteral(":/dimob/municipios-receita.csv"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 1; i < lines.size(); ++i) { // the first line holds the titles
            const QStringList p = lines[i].trimmed().split(QLatin1Char(';'));
            if (p.size() == 3)
                out << Municipality{p[0], p[1], p[2]};
        }
        return out;
    }();
    return table;
}

// A linear search over the bundled table that returns an empty string when no city matches.
QString receitaCode(const QString& uf, const QString& cidade)
{
    const QString key = cityKey(uf, cidade);
    for (const Municipality& m : receitaTable())
        if (cityKey(m.uf, m.cidade) == key)
            return m.codigo;
    return {};
}

// Every problem found is returned, each keyed by the name of the field to flag. Only the name is
// required; the other fields are checked only when filled in.
QVector<FieldProblem> validate(const AgencyData& d, const QVector<Municipality>& rows)
{
    QVector<FieldProblem> out;
    if (d.nome.trimmed().isEmpty())
        out << FieldProblem{QStringLiteral("txtNome"), QStringLiteral("Informe o nome da imobiliária")};
    if (!d.uf.trimmed().isEmpty() && !states().contains(d.uf.trimmed().toUpper()))
        out << FieldProblem{QStringLiteral("txtUf"), QStringLiteral("UF inválida: use a sigla do estado (SC, SP...)")};
    if (!d.cep.trimmed().isEmpty() && digits(d.cep).size() != 8)
        out << FieldProblem{QStringLiteral("txtCep"), QStringLiteral("CEP inválido: são 8 algarismos (88010-000)")};
    if (!d.cnpj.trimmed().isEmpty()) {
        const QString p = TaxId::problem(d.cnpj, TaxId::Kind::Cnpj);
        if (!p.isEmpty())
            out << FieldProblem{QStringLiteral("txtCnpj"), QStringLiteral("CNPJ inválido: ") + p};
    }
    if (!d.cpfResponsavel.trimmed().isEmpty()) {
        const QString p = TaxId::problem(d.cpfResponsavel, TaxId::Kind::Cpf);
        if (!p.isEmpty())
            out << FieldProblem{QStringLiteral("txtCpfResponsavel"), QStringLiteral("CPF do responsável inválido: ") + p};
    }
    if (!d.telefone.trimmed().isEmpty()) {
        // Counts digits only, so "(48) 3222-1234" gives 10 and passes.
        const int n = int(digits(d.telefone).size());
        if (n < 10 || n > 11)
            out << FieldProblem{QStringLiteral("txtTelefone"),
                                QStringLiteral("Telefone inválido: DDD e número, 10 ou 11 algarismos")};
    }
    // The pattern requires one "@", no whitespace, and a dot somewhere after the "@".
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!d.email.trimmed().isEmpty() && !mail.match(d.email.trimmed()).hasMatch())
        out << FieldProblem{QStringLiteral("txtEmail"), QStringLiteral("E-mail inválido")};

    QSet<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const Municipality& m = rows[i];
        // Row numbers in the messages start at 1.
        const QString where = QStringLiteral("Municípios, linha %1: ").arg(i + 1);
        if (!states().contains(m.uf.trimmed().toUpper()))
            out << FieldProblem{QStringLiteral("grdMunicipios"), where + QStringLiteral("UF inválida")};
        if (m.cidade.trimmed().isEmpty())
            out << FieldProblem{QStringLiteral("grdMunicipios"), where + QStringLiteral("informe a cidade")};
        else if (m.cidade.contains(QLatin1Char(';')))
            out << FieldProblem{QStringLiteral("grdMunicipios"), where + QStringLiteral("a cidade não leva \";\"")};
        const QString c = m.codigo.trimmed();
        // Rejects any non-digit, so a 7-digit IBGE code or a 4-character code containing a letter
        // both fail.
        if (c.size() != 4 || digits(c) != c)
            out << FieldProblem{QStringLiteral("grdMunicipios"),
                                where + QStringLiteral("o código da Receita tem 4 algarismos (não o do IBGE, de 7)")};
        const QString key = cityKey(m.uf, m.cidade);
        // Only the later copies of a repeated city are flagged. Rows with an empty city are
        // recorded in seen but never reported as repeats.
        if (!m.cidade.trimmed().isEmpty() && seen.contains(key))
            out << FieldProblem{QStringLiteral("grdMunicipios"), where + QStringLiteral("cidade repetida")};
        seen.insert(key);
    }
    return out;
}

bool save(Database& db, const AgencyData& data, const QVector<Municipality>& rows, QString* error)
{
    Transaction t(db);
    if (!t.started()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Both writes run inside one transaction. If either fails the function returns before commit,
    // with error filled by the failing call.
    if (!data.save(db, error)
        || !SharedSettings::setValues(db, {{kMunicipiosKey, municipalitiesText(rows)}}, error))
        return false;
    if (!t.commit()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace zorva::AgencyStore
