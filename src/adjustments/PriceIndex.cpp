/*
 * Keeps the known price indexes and their monthly rates: code lookup and naming, parsing of rates
 * from text and files, and reads and writes of INDICE_REAJUSTE. Rates are fixed-point integers of
 * 1/10000 percent, stored and read through Money units. An import is three steps in order:
 * parseFile turns a CSV or JSON file into month rows and rejects duplicate months; planImport
 * sorts them against the stored rates into added, changed and unchanged; applyImport writes the
 * added months, and optionally the changed ones, in one transaction. Codes are matched
 * case-insensitively and written upper-cased.
 */
#include "adjustments/PriceIndex.h"

#include "common/Money.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/SharedSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace zorva::PriceIndex {

namespace {

// code is the canonical key; the two names are for display. series is what bcSeries returns, and 0
// for IVAR is the same answer bcSeries gives for an unknown code.
struct IndexInfo {
    const char* code;
    const char* shortName;
    const char* displayName;
    int series;
};

// The order here is the order of codes() and leaseChoices(). Codes must stay upper-case and free
// of '-', '_' and spaces, because codeOf strips and upper-cases typed text before the lookup.
const IndexInfo kIndexes[] = {
    {"IGPM", "IGP-M", "IGP-M (FGV)", 189},
    {"IPCA", "IPCA", "IPCA (IBGE)", 433},
    {"INPC", "INPC", "INPC (IBGE)", 188},
    {"IGPDI", "IGP-DI", "IGP-DI (FGV)", 190},
    {"IVAR", "IVAR", "IVAR (FGV)", 0},
};

// A linear, case-insensitive search. It returns nullptr for unknown codes and for kNenhum, which
// is not in the table.
const IndexInfo* info(const QString& code)
{
    for (const IndexInfo& i : kIndexes)
        if (code.compare(QLatin1String(i.code), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

} // namespace

QStringList codes()
{
    QStringList out;
    for (const IndexInfo& i : kIndexes)
        out << QString::fromLatin1(i.code);
    return out;
}

// kNenhum is appended only here, so it is offered for a lease but is never one of the importable
// codes().
QStringList leaseChoices() { return codes() << kNenhum; }

QString displayName(const QString& code)
{
    if (const IndexInfo* i = info(code))
        return QString::fromUtf8(i->displayName);
    // An unknown code comes back unchanged as its own name.
    return code.compare(kNenhum, Qt::CaseInsensitive) == 0 ? QStringLiteral("nenhum") : code;
}

QString shortName(const QString& code)
{
    if (const IndexInfo* i = info(code))
        return QString::fromUtf8(i->shortName);
    return code.compare(kNenhum, Qt::CaseInsensitive) == 0 ? QStringLiteral("nenhum") : code;
}

QString codeOf(const QString& typed)
{
    // Example: " igp-m" becomes "IGPM" and "IGP_DI" becomes "IGPDI"; anything unknown after this
    // cleanup yields an empty string.
    QString t = typed.trimmed().toUpper();
    t.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (t == kNenhum)
        return kNenhum;
    return info(t) ? t : QString();
}

int bcSeries(const QString& code)
{
    const IndexInfo* i = info(code);
    return i ? i->series : 0;
}

QString defaultIndex(Database& db)
{
    // Falls back to IGPM when the setting is missing or unknown. A stored kNenhum survives codeOf
    // and becomes the default.
    const QString v = codeOf(SharedSettings::value(db, kDefaultKey));
    return v.isEmpty() ? QStringLiteral("IGPM") : v;
}

bool setDefaultIndex(Database& db, const QString& code, QString* error)
{
    // kNenhum passes this check as well, since codeOf accepts it.
    const QString c = codeOf(code);
    if (c.isEmpty()) {
        if (error)
            *error = QStringLiteral("Índice desconhecido: %1").arg(code);
        return false;
    }
    return SharedSettings::setValues(db, {{kDefaultKey, c}}, error);
}

// One unit is 0.0001 percent: 0.52 % becomes 5200, and llround rounds 0.123456 % to 1235.
Rate rateFromDouble(double percent) { return Rate(std::llround(percent * 10000.0)); }
double rateToDouble(Rate r) { return double(r) / 10000.0; }

QString rateText(Rate r)
{
    // Example: 5200 gives "0.5200"; zeros are chopped while more than two decimals remain, giving
    // "0.52", then "0,52". 10000 gives "1,00" and 12345 gives "1,2345".
    QString s = QString::number(rateToDouble(r), 'f', 4);
    // Two decimals at least, four at most, without trailing zeros past two.
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool parseRate(const QString& text, Rate* out)
{
    // Up to four integer and four decimal digits, with a dot or comma. A fifth decimal is
    // rejected, not rounded.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{1,4})(?:[.,](\\d{1,4}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const Rate whole = m.captured(2).toLongLong();
    // The decimals are padded on the right, so "-0,5" gives 0 * 10000 + 5000, which is negated to
    // -5000.
    const QString dec = m.captured(3).leftJustified(4, QLatin1Char('0'));
    Rate r = whole * 10000 + dec.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        r = -r;
    if (out)
        *out = r;
    return true;
}

QString monthText(const QDate& month) { return month.isValid() ? month.toString(QStringLiteral("MM/yyyy")) : QString(); }

// Accepts "MM/yyyy" or "yyyy-MM" and returns the first of the month. A month out of range such as
// "13/2024" makes QDate invalid, which callers test.
QDate parseMonth(const QString& text)
{
    static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = br.match(t);
    if (m.hasMatch())
        return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    return {};
}

// ok is false when the query fails; the map is then empty. Keys pass through monthOf, and the QMap
// keeps them in date order. The code is used as given, so callers upper-case it.
QMap<QDate, Rate> rates(Database& db, const QString& code, bool* ok)
{
    QMap<QDate, Rate> out;
    RecordSet rs = db.query(Sql("SELECT dt_Mes, tx_Mensal FROM INDICE_REAJUSTE WHERE cd_Indice = ? ORDER BY dt_Mes", {code}));
    if (ok)
        *ok = rs.isValid();
    for (; rs.hasCurrent(); rs.moveNext())
        out.insert(monthOf(rs.date(QStringLiteral("dt_Mes"))), rs.money(QStringLiteral("tx_Mensal")).units());
    return out;
}

// Both bounds pass through monthOf, so the months containing from and to are included. Rates are
// grouped per upper-cased index code.
QMap<QString, QMap<QDate, Rate>> ratesBetween(Database& db, const QDate& from, const QDate& to, bool* ok)
{
    QMap<QString, QMap<QDate, Rate>> out;
    RecordSet rs = db.query(Sql("SELECT cd_Indice, dt_Mes, tx_Mensal FROM INDICE_REAJUSTE WHERE dt_Mes >= ? AND dt_Mes <= ?",
                                {monthOf(from), monthOf(to)}));
    if (ok)
        *ok = rs.isValid();
    for (; rs.hasCurrent(); rs.moveNext())
        out[rs.text(QStringLiteral("cd_Indice")).toUpper()].insert(monthOf(rs.date(QStringLiteral("dt_Mes"))),
                                                                 rs.money(QStringLiteral("tx_Mensal")).units());
    return out;
}

namespace {

// Tries an update first and inserts only when no row matched, so one (code, month) pair is not
// added twice through here. It opens no transaction of its own; setRate and applyImport wrap it.
bool writeRate(Database& db, const QString& code, const QDate& month, Rate rate)
{
    const QVariant v = Money::fromUnits(rate).toVariant();
    int rows = 0;
    if (!db.exec(Sql("UPDATE INDICE_REAJUSTE SET tx_Mensal = ? WHERE cd_Indice = ? AND dt_Mes = ?", {v, code, month}), &rows))
        return false;
    return rows > 0
        || db.exec(Sql("INSERT INTO INDICE_REAJUSTE (cd_Indice, dt_Mes, tx_Mensal) VALUES (?, ?, ?)", {code, month, v}));
}

// kNenhum fails here too, because info() does not know it.
bool checkCode(const QString& code, QString* error)
{
    if (info(code))
        return true;
    if (error)
        *error = QStringLiteral("Índice desconhecido: %1").arg(code);
    return false;
}

} // namespace

bool setRate(Database& db, const QString& code, const QDate& month, Rate rate, QString* error)
{
    if (!checkCode(code, error))
        return false;
    // The transaction keeps the update-or-insert pair together. The error text is db.lastError()
    // whether the start, the write or the commit failed.
    Transaction tx(db);
    const bool ok = tx.started() && writeRate(db, code.toUpper(), monthOf(month), rate) && tx.commit();
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

bool removeRate(Database& db, const QString& code, const QDate& month, QString* error)
{
    // Deleting a month that is not stored still counts as success.
    const bool ok = db.exec(Sql("DELETE FROM INDICE_REAJUSTE WHERE cd_Indice = ? AND dt_Mes = ?", {code.toUpper(), monthOf(month)}));
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

namespace {

// Strips surrounding whitespace and one pair of enclosing double quotes, then trims again: '
// "data" ' becomes data.
QString unquote(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// One "data" and "valor" pair; empty when fine, else why not.
QString readPair(const QString& dateText, const QString& valueText, FileRate* r)
{
    // Any day is accepted and reduced to its month, so 15/03/2024 and 01/03/2024 in one file are
    // reported as a duplicate month.
    const QDate d = QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return QStringLiteral("data inválida \"%1\" (use dd/mm/aaaa)").arg(dateText);
    if (!parseRate(valueText, &r->rate))
        return QStringLiteral("valor inválido \"%1\"").arg(valueText);
    r->month = monthOf(d);
    return {};
}

// Always returns false so callers can return it directly. A line of 0 drops the "Linha" prefix for
// whole-file problems.
bool fail(QString* error, int line, const QString& why)
{
    if (error)
        *error = line > 0 ? QStringLiteral("Linha %1: %2. Nada foi importado.").arg(line).arg(why)
                          : QStringLiteral("%1. Nada foi importado.").arg(why);
    return false;
}

} // namespace

bool parseFile(const QByteArray& content, QVector<FileRate>* out, QString* error)
{
    QVector<FileRate> rows;
    QByteArray bytes = content;
    // The UTF-8 byte order mark is removed before both the bracket test and the JSON parse.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    const QString trimmed = text.trimmed();
    QMap<QDate, int> seen;
    // A repeated month fails the whole file and names the line where it first appeared.
    auto add = [&](const FileRate& r) {
        if (seen.contains(r.month))
            return fail(error, r.line,
                        QStringLiteral("o mês %1 já apareceu na linha %2").arg(monthText(r.month)).arg(seen.value(r.month)));
        seen.insert(r.month, r.line);
        rows << r;
        return true;
    };
    // Content starting with '[' after trimming is read as JSON; anything else is read as
    // semicolon-separated text.
    if (trimmed.startsWith(QLatin1Char('['))) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
            // The error's line is the number of newlines before the parser's offset, plus one.
            const int line = int(bytes.left(pe.offset).count('\n')) + 1;
            return fail(error, line, QStringLiteral("o arquivo JSON está malformado (%1)").arg(pe.errorString()));
        }
        // A JSON file gives no line per entry when it is written on one
        // line; the entry's number then stands for it.
        const QJsonArray a = doc.array();
        const bool oneLine = !trimmed.contains(QLatin1Char('\n'));
        for (int i = 0; i < a.size(); ++i) {
            FileRate r;
            r.line = oneLine ? i + 1 : i + 2;
            const QJsonObject o = a.at(i).toObject();
            // A non-object element converts to an empty object, so isObject is checked separately.
            if (!a.at(i).isObject() || !o.contains(QStringLiteral("data")) || !o.contains(QStringLiteral("valor")))
                return fail(error, r.line, QStringLiteral("registro sem \"data\" e \"valor\""));
            const QJsonValue v = o.value(QStringLiteral("valor"));
            // A numeric valor is formatted with four decimals so parseRate accepts it: 0.52
            // becomes "0.5200". Strings are passed on as written.
            const QString valueText = v.isDouble() ? QString::number(v.toDouble(), 'f', 4) : v.toString();
            const QString why = readPair(o.value(QStringLiteral("data")).toString(), valueText, &r);
            if (!why.isEmpty())
                return fail(error, r.line, oneLine ? QStringLiteral("registro %1: %2").arg(i + 1).arg(why) : why);
            if (!add(r))
                return false;
        }
    } else {
        // Splitting on '\n' and dropping a trailing '\r' handles both line endings. Blank lines
        // are skipped anywhere, and the first non-blank line must be the header.
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool header = false;
        for (int i = 0; i < lines.size(); ++i) {
            QString l = lines.at(i);
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            if (l.trimmed().isEmpty())
                continue;
            const QStringList parts = l.split(QLatin1Char(';'));
            if (!header) {
                if (parts.size() != 2 || unquote(parts.at(0)).compare(QLatin1String("data"), Qt::CaseInsensitive) != 0
                    || unquote(parts.at(1)).compare(QLatin1String("valor"), Qt::CaseInsensitive) != 0)
                    return fail(error, i + 1, QStringLiteral("o cabeçalho deve ser \"data;valor\""));
                header = true;
                continue;
            }
            FileRate r;
            r.line = i + 1;
            if (parts.size() != 2)
                return fail(error, r.line, QStringLiteral("esperados dois campos separados por \";\""));
            const QString why = readPair(unquote(parts.at(0)), unquote(parts.at(1)), &r);
            if (!why.isEmpty())
                return fail(error, r.line, why);
            if (!add(r))
                return false;
        }
        // No header means the file had no non-blank line.
        if (!header)
            return fail(error, 0, QStringLiteral("O arquivo está vazio"));
    }
    // A header-only CSV file or an empty JSON array ends here.
    if (rows.isEmpty())
        return fail(error, 0, QStringLiteral("O arquivo não traz nenhum mês"));
    if (out)
        *out = rows;
    return true;
}

QString ImportPlan::summary() const
{
    return QStringLiteral("%1 mês(es) novo(s), %2 alterado(s), %3 igual(is) ao já gravado")
        .arg(added.size())
        .arg(changed.size())
        .arg(unchanged.size());
}

QString ImportPlan::changesText() const
{
    QStringList lines;
    for (const Change& c : changed)
        lines << QStringLiteral("%1: gravado %2 %, no arquivo %3 %").arg(monthText(c.month), rateText(c.stored), rateText(c.file));
    return lines.join(QLatin1Char('\n'));
}

// Reads the stored rates once under the upper-cased code and compares exact units. It writes
// nothing, and plan is assigned only on success.
bool planImport(Database& db, const QString& code, const QVector<FileRate>& rows, ImportPlan* plan, QString* error)
{
    if (!checkCode(code, error))
        return false;
    bool ok = false;
    const QMap<QDate, Rate> stored = rates(db, code.toUpper(), &ok);
    if (!ok) {
        if (error)
            *error = db.lastError();
        return false;
    }
    ImportPlan p;
    for (const FileRate& r : rows) {
        const auto it = stored.constFind(r.month);
        if (it == stored.cend())
            p.added << r;
        else if (it.value() == r.rate)
            p.unchanged << r;
        else
            p.changed << ImportPlan::Change{r.month, it.value(), r.rate};
    }
    *plan = p;
    return true;
}

// Unchanged months are never written. The ok chain short-circuits, so no statement runs after the
// first failure, and the commit is reached only when every write succeeded.
bool applyImport(Database& db, const QString& code, const ImportPlan& plan, bool applyChanges, QString* error)
{
    if (!checkCode(code, error))
        return false;
    const QString c = code.toUpper();
    Transaction tx(db);
    bool ok = tx.started();
    for (const FileRate& r : plan.added)
        ok = ok && writeRate(db, c, r.month, r.rate);
    if (applyChanges)
        for (const ImportPlan::Change& ch : plan.changed)
            ok = ok && writeRate(db, c, ch.month, ch.file);
    ok = ok && tx.commit();
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

} // namespace zorva::PriceIndex
