/*
 * Turns a report template and database rows into HTML and prints it. A selection formula made of
 * {TABLE.column} = value terms joined by "and" is parsed into a SELECT with bound values; without
 * one, a TABELA directive names the main table. An ORDEM directive, or else the main table's key,
 * sets the row order. Renderer reads the main rows, then expands each section: SE blocks are kept
 * only when their table has a row, then formula, agency and field tokens are replaced. Fields of
 * other tables are reached through the shortest chain of relations, and each lookup is cached. One
 * DETALHE section repeats per row, the text around it uses the first row, and printReport hands
 * the HTML to the replaceable reportOutput.
 */
#include "common/ReportEngine.h"

#include "common/AgencyHeader.h"
#include "common/PrintJob.h"
#include "data/SharedSettings.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextDocument>
#include <cmath>

namespace zorva {

namespace {

// ---------------------------------------------------------------------------
// Selection formula

class SelectionParser {
public:
    // pos only moves forward over the copied text; nothing backtracks.
    explicit SelectionParser(const QString& text) : s(text) {}

    // Reads term ("and" term)*. For example, "{IMOVEL.cd_Imovel} = 5 and {IMOVEL.tp_Imovel} = 2"
    // gives one table with two terms, provided the schema knows those names.
    std::optional<Selection> parse(QString* error)
    {
        Selection sel;
        skipBlanks();
        // An empty or all-blank formula is an error, not a selection of every row.
        if (atEnd())
            return fail(error, QStringLiteral("Fórmula de seleção vazia"));
        for (;;) {
            QString table, column;
            QVariant value;
            if (!parseTerm(&table, &column, &value, error))
                return std::nullopt;
            // The first term fixes the table, and later terms are compared as the schema spells
            // the name, since parseTerm returns def->name.
            if (sel.table.isEmpty())
                sel.table = table;
            else if (sel.table != table)
                return fail(error, QStringLiteral("Fórmula de seleção com mais de uma tabela: %1").arg(s));
            sel.terms.push_back({column, value});
            skipBlanks();
            if (atEnd())
                break;
            // A trailing "and" fails here, because takeWord needs a blank after the word; "and "
            // followed by nothing then fails in parseTerm.
            if (!takeWord(QStringLiteral("and")))
                return fail(error, QStringLiteral("Fórmula de seleção inválida: %1").arg(s));
            skipBlanks();
        }
        return sel;
    }

private:
    // fail and failB differ only in return type, so both parse and parseTerm can report and return
    // in one statement.
    std::optional<Selection> fail(QString* error, const QString& msg)
    {
        if (error)
            *error = msg;
        return std::nullopt;
    }
    bool failB(QString* error, const QString& msg)
    {
        if (error)
            *error = msg;
        return false;
    }
    bool atEnd() const { return pos >= s.size(); }
    // At the end this returns a null QChar, so every comparison with an expected character fails
    // instead of reading past the text.
    QChar peek() const { return atEnd() ? QChar() : s.at(pos); }
    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++pos;
    }
    // Unicode letters and digits count, so accented names are taken whole.
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    QString takeName()
    {
        const qsizetype start = pos;
        while (!atEnd() && isNameChar(peek()))
            ++pos;
        // Empty when the current character cannot start a name; callers treat that as invalid.
        return s.mid(start, pos - start);
    }
    // A whole word, any case, followed by a blank.
    bool takeWord(const QString& word)
    {
        // Case-insensitive, so "AND" and "And" also join terms.
        if (s.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = pos + word.size();
        // A word at the very end of the text fails, since another term must follow it.
        if (after >= s.size() || !s.at(after).isSpace())
            return false;
        pos = after;
        return true;
    }

    // Accepts no blanks inside the braces. The table and column are checked against the schema
    // before the value, so the value is converted by the column's type.
    bool parseTerm(QString* table, QString* column, QVariant* value, QString* error)
    {
        const QString invalid = QStringLiteral("Fórmula de seleção inválida: %1").arg(s);
        if (peek() != QLatin1Char('{'))
            return failB(error, invalid);
        ++pos;
        const QString t = takeName();
        if (t.isEmpty() || peek() != QLatin1Char('.'))
            return failB(error, invalid);
        ++pos;
        const QString c = takeName();
        if (c.isEmpty() || peek() != QLatin1Char('}'))
            return failB(error, invalid);
        ++pos;
        const TableDef* def = Schema::table(t);
        if (!def)
            return failB(error, QStringLiteral("Tabela desconhecida na fórmula de seleção: %1").arg(t));
        const ColumnDef* col = def->column(c);
        if (!col)
            return failB(error, QStringLiteral("Campo desconhecido na fórmula de seleção: %1.%2").arg(t, c));
        skipBlanks();
        if (peek() != QLatin1Char('='))
            return failB(error, invalid);
        ++pos;
        skipBlanks();
        // Built in advance with the schema's spellings, for every value error below.
        const QString badValue =
            QStringLiteral("Valor inválido para %1.%2 na fórmula de seleção: %3").arg(def->name, col->name, s);
        QVariant v;
        const QChar q = peek();
        // Quoted values are allowed only for Text and Date columns; a quoted number for an Int
        // column gets badValue.
        if (q == QLatin1Char('\'') || q == QLatin1Char('"')) {
            QString text;
            if (!takeQuoted(&text))
                return failB(error, invalid);
            if (col->type == ColType::Text) {
                v = text;
            } else if (col->type == ColType::Date) {
                // Tries day/month/year with four-digit year first, then the ISO year-month-day
                // form; anything else gets badValue.
                QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
                if (!d.isValid())
                    d = QDate::fromString(text.trimmed(), Qt::ISODate);
                if (!d.isValid())
                    return failB(error, badValue);
                v = d;
            } else {
                return failB(error, badValue);
            }
        } else if (q.isDigit() || q == QLatin1Char('-')) {
            const qsizetype start = pos;
            if (q == QLatin1Char('-'))
                ++pos;
            while (!atEnd() && peek().isDigit())
                ++pos;
            bool decimal = false;
            if (peek() == QLatin1Char('.')) {
                decimal = true;
                ++pos;
                while (!atEnd() && peek().isDigit())
                    ++pos;
            }
            const QString number = s.mid(start, pos - start);
            // The number must end at a blank or the end of the text, so "12abc" is invalid rather
            // than 12.
            if (!atEnd() && !peek().isSpace())
                return failB(error, invalid);
            bool ok = false;
            switch (col->type) {
            case ColType::Int:
            case ColType::Bool:
                // Int and Bool reject a decimal point: "1.5" leaves v null and ok false. For Bool,
                // any non-zero integer becomes true and "0" becomes false.
                v = decimal ? QVariant() : QVariant(number.toLongLong(&ok));
                if (col->type == ColType::Bool && ok)
                    v = QVariant(v.toLongLong() != 0);
                break;
            case ColType::Money:
            case ColType::Double:
                v = number.toDouble(&ok);
                break;
            // Text and Date columns leave ok false, so unquoted numbers for them get badValue.
            default: break;
            }
            if (!ok)
                return failB(error, badValue);
        } else {
            // A bare word is only true or false (any case) for a Bool column; a stray symbol gives
            // an empty word and reads as invalid.
            const QString word = takeName().toLower();
            if (col->type != ColType::Bool || (word != QLatin1String("true") && word != QLatin1String("false")))
                return failB(error, word.isEmpty() ? invalid : badValue);
            if (!atEnd() && !peek().isSpace())
                return failB(error, invalid);
            v = word == QLatin1String("true");
        }
        *table = def->name;
        *column = col->name;
        *value = v;
        return true;
    }

    // Either quote character opens; the same one doubled inside is a literal, so 'd''agua' yields
    // d'agua. The closing quote must be followed by a blank or the end.
    bool takeQuoted(QString* out)
    {
        const QChar quote = peek();
        ++pos;
        QString text;
        while (!atEnd()) {
            const QChar c = s.at(pos++);
            if (c == quote) {
                if (peek() == quote) { // doubled quote: one quote
                    text += quote;
                    ++pos;
                    continue;
                }
                *out = text;
                return atEnd() || peek().isSpace();
            }
            text += c;
        }
        // Text without its closing quote makes the whole term invalid.
        return false; // unterminated
    }

    const QString s;
    qsizetype pos = 0;
};

// ---------------------------------------------------------------------------
// Relations between tables, as the data model links them. A field of another
// table than the main one is read from the first row of that table whose
// column matches the linking value.

struct Relation {
    const char* fromTable;
    const char* fromColumn;
    const char* toTable;
    const char* toColumn;
};

// Links run one way, so both directions are listed where both are needed. The search visits
// entries in this order, so among chains of equal length the earlier entry wins.
const Relation kRelations[] = {
    {"IMOVEL", "tp_Imovel", "TIPO_IMOVEL", "cd_TipoImovel"},
    {"IMOVEL", "tp_Finalidade", "FIM_IMOVEL", "cd_FimImovel"},
    {"IMOVEL", "cd_Imovel", "IMOVEL_VENDA", "cd_imovel"},
    {"IMOVEL", "cd_Imovel", "ITEM_TEMPORADA", "cd_Imovel"},
    {"IMOVEL", "cd_Imovel", "PROPRIETARIO_IMOVEL", "cd_Imovel"},
    {"PROPRIETARIO_IMOVEL", "cd_Cliente", "CLIENTE", "cd_Cliente"},
    {"IMOVEL_VENDA", "cd_imovel", "IMOVEL", "cd_Imovel"},
    {"ITEM_TEMPORADA", "cd_Imovel", "IMOVEL", "cd_Imovel"},
    {"RPT_RECIBOINQUILINO", "cd_Imovel", "IMOVEL", "cd_Imovel"},
    {"VENDAS", "cd_imovel", "IMOVEL", "cd_Imovel"},
    {"INTERESSE_COMPRA", "cd_interessado", "CLIENTE", "cd_Cliente"},
    {"INTERESSE_COMPRA", "tp_imovel", "TIPO_IMOVEL", "cd_TipoImovel"},
    {"RES_TEMPORADA", "cd_Imovel", "IMOVEL", "cd_Imovel"},
    {"FOTO", "cd_imovel", "IMOVEL", "cd_Imovel"},
};

// The shortest chain of relations from one table to another (empty when the
// tables are the same or none links them; `found` tells the two apart).
QVector<const Relation*> relationPath(const QString& from, const QString& to, bool* found)
{
    *found = from.compare(to, Qt::CaseInsensitive) == 0;
    // The same table, in any case, counts as found with an empty chain.
    if (*found)
        return {};
    // Keys are lower case, so table names match whatever their case.
    QHash<QString, QVector<const Relation*>> paths; // table (lower) -> path
    QVector<QString> queue{from.toLower()};
    paths.insert(from.toLower(), {});
    // Breadth-first: the queue grows while i walks it, so the first chain to reach a table is a
    // shortest one. From VENDAS to CLIENTE this gives VENDAS→IMOVEL, IMOVEL→PROPRIETARIO_IMOVEL,
    // PROPRIETARIO_IMOVEL→CLIENTE.
    for (int i = 0; i < queue.size(); ++i) {
        const QString at = queue[i];
        for (const Relation& r : kRelations) {
            if (QString::fromLatin1(r.fromTable).toLower() != at)
                continue;
            const QString next = QString::fromLatin1(r.toTable).toLower();
            // A table already reached is never entered again, so loops such as IMOVEL↔IMOVEL_VENDA
            // end.
            if (paths.contains(next))
                continue;
            QVector<const Relation*> p = paths.value(at);
            p << &r;
            // The target is checked when it is first reached, not when it is taken from the queue.
            if (next == to.toLower()) {
                *found = true;
                return p;
            }
            paths.insert(next, p);
            queue << next;
        }
    }
    // Unreachable tables leave found false, which callers report as a missing link.
    return {};
}

// ---------------------------------------------------------------------------
// Rendering

using Row = QHash<QString, QVariant>; // lower-case column -> value

// Column names are lower-cased so lookups ignore case; when two names differ only in case, the
// later column's value is kept.
Row rowAt(const RecordSet& rs, int r)
{
    Row row;
    for (int c = 0; c < rs.fieldCount(); ++c)
        row.insert(rs.fieldName(c).toLower(), rs.valueAt(r, c));
    return row;
}

// Trims trailing zeros only after a dot and writes a decimal comma. For example, 3.10 gives "3,1",
// 2.00 gives "2", 100 stays "100", and -0.001 gives "-0" and then "0".
QString decimalText(double v, int maxDecimals)
{
    QString t = QString::number(v, 'f', maxDecimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QDate dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Strings are read from their first ten characters in ISO form, so a date followed by a time
    // still parses; anything else gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The strings "true", "t", "1" and "-1" (trimmed, any case) are true; other variant types go
// through QVariant::toBool.
bool flagOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1")
            || s == QLatin1String("-1");
    }
    return v.toBool();
}

// The only names allowed after "|" in a field token; field() rejects the rest before formatting.
const QStringList kFormats = {QStringLiteral("money"), QStringLiteral("date"), QStringLiteral("int"),
                              QStringLiteral("num"), QStringLiteral("simnao"), QStringLiteral("estadocivil"),
                              QStringLiteral("uso"), QStringLiteral("texto")};

// The text of one value. `rowExists` false: the related row is missing and
// every field of it is empty.
QString formatValue(const QVariant& v, ColType type, const QString& format, bool rowExists)
{
    if (!rowExists)
        return {};
    QString fmt = format;
    if (fmt.isEmpty()) {
        switch (type) {
        case ColType::Money: fmt = QStringLiteral("money"); break;
        case ColType::Date: fmt = QStringLiteral("date"); break;
        case ColType::Bool: fmt = QStringLiteral("simnao"); break;
        case ColType::Int: fmt = QStringLiteral("int"); break;
        case ColType::Double: fmt = QStringLiteral("num"); break;
        case ColType::Text: fmt = QStringLiteral("texto"); break;
        }
    }
    // Tested before the null check, so a null yes/no field prints "Não".
    if (fmt == QLatin1String("simnao")) // an unset yes/no reads as no
        return flagOf(v) ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (v.isNull())
        return {};
    if (fmt == QLatin1String("texto")) {
        if (type == ColType::Date)
            return formatDate(dateOf(v));
        return v.toString();
    }
    if (fmt == QLatin1String("money")) {
        // A blank string in a money column prints nothing rather than a zero.
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        return formatNumber(Money::fromVariant(v), QStringLiteral("##,##0.00"));
    }
    if (fmt == QLatin1String("date"))
        return formatDate(dateOf(v));
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. Text that is not a number reads
    // as 0.
    if (fmt == QLatin1String("int"))
        return QString::number(std::llround(v.toDouble()));
    if (fmt == QLatin1String("num"))
        return decimalText(v.toDouble(), 2);
    if (fmt == QLatin1String("estadocivil")) {
        static const QStringList states = {QStringLiteral("Casado"), QStringLiteral("Solteiro"),
                                           QStringLiteral("Viúvo"), QStringLiteral("Separado"),
                                           QStringLiteral("Outros")};
        // Codes 1 to 5 pick a label in list order; 0, 6 or a non-number give empty text.
        const int code = int(std::llround(v.toDouble()));
        return code >= 1 && code <= states.size() ? states[code - 1] : QString();
    }
    if (fmt == QLatin1String("uso")) {
        static const QStringList uses = {QStringLiteral("Residencial"), QStringLiteral("Comercial"),
                                         QStringLiteral("Com / Res")};
        const int code = int(std::llround(v.toDouble()));
        return code >= 1 && code <= uses.size() ? uses[code - 1] : QString();
    }
    // Not reached for the listed formats; anything else prints nothing.
    return {};
}

QString htmlText(const QString& s)
{
    // Escaped first, so the <br> tags added below are the only markup. CRLF is handled before lone
    // CR so that it becomes one break, not two.
    QString out = s.toHtmlEscaped();
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

class Renderer {
public:
    // Keeps references only, so db and req must outlive the Renderer; renderReportText uses it
    // within a single call.
    Renderer(Database& db, const ReportRequest& req) : m_db(db), m_req(req) {}

    ReportResult run(const QString& templateText)
    {
        ReportResult res;
        QString text = templateText;

        // Named formulas.
        for (const QString& f : m_req.formulas) {
            QString name, value, err;
            // The first invalid formula stops the report. Names are stored lower case, and a later
            // formula with the same name replaces an earlier one.
            if (!parseFormula(f, &name, &value, &err))
                return failed(err);
            m_formulas.insert(name.toLower(), value);
        }

        // Directives.
        QString declaredTable;
        QString order;
        static const QRegularExpression tableRe(QStringLiteral("<!--\\s*TABELA\\s+(\\w+)\\s*-->"),
                                                QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression orderRe(QStringLiteral("<!--\\s*ORDEM\\s+([^>]*?)\\s*-->"),
                                                QRegularExpression::UseUnicodePropertiesOption);
        // Only the first TABELA and ORDEM directives are read, but every occurrence is removed
        // from the output.
        if (auto m = tableRe.match(text); m.hasMatch())
            declaredTable = m.captured(1);
        if (auto m = orderRe.match(text); m.hasMatch())
            order = m.captured(1);
        text.remove(tableRe);
        text.remove(orderRe);

        // Main table and its rows.
        Sql sql;
        // A selection formula takes priority over a TABELA directive.
        if (!m_req.selection.trimmed().isEmpty()) {
            QString err;
            const auto sel = parseSelection(m_req.selection, &err);
            if (!sel)
                return failed(err);
            // The parser has already checked the table against the schema, so m_main is set.
            m_main = Schema::table(sel->table);
            sql = sel->toSql();
        } else if (!declaredTable.isEmpty()) {
            m_main = Schema::table(declaredTable);
            if (!m_main)
                return failed(QStringLiteral("Tabela desconhecida no modelo %1: %2").arg(m_req.templateName, declaredTable));
            sql = Sql(QStringLiteral("SELECT * FROM ") + m_main->name);
        } else {
            return failed(QStringLiteral("O modelo %1 precisa de uma fórmula de seleção").arg(m_req.templateName));
        }
        QString orderBy;
        if (!order.isEmpty()) {
            QStringList parts;
            // "a desc, b" becomes "a DESC, b" in the schema's spellings; only main-table columns
            // are allowed, and a third word or another direction is rejected.
            for (const QString& part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList words = part.simplified().split(QLatin1Char(' '));
                const ColumnDef* col = m_main->column(words.value(0));
                const QString dir = words.value(1).toLower();
                if (!col || words.size() > 2 || (!dir.isEmpty() && dir != QLatin1String("asc") && dir != QLatin1String("desc")))
                    return failed(QStringLiteral("Ordem inválida no modelo %1: %2").arg(m_req.templateName, part.trimmed()));
                parts << col->name + (dir == QLatin1String("desc") ? QStringLiteral(" DESC") : QString());
            }
            orderBy = parts.join(QStringLiteral(", "));
        } else if (!m_main->key.isEmpty()) {
            // Without ORDEM, rows follow the main table's key when it has one.
            orderBy = m_main->key.join(QStringLiteral(", "));
        }
        if (!orderBy.isEmpty())
            sql.text += QStringLiteral(" ORDER BY ") + orderBy;
        const RecordSet rs = m_db.query(sql);
        if (!rs.isValid())
            return failed(QStringLiteral("Problema ao ler os dados do relatório: %1").arg(rs.error().isEmpty() ? m_db.lastError() : rs.error()));
        for (int r = 0; r < rs.recordCount(); ++r)
            m_rows << rowAt(rs, r);

        // The one detail section.
        static const QString open = QStringLiteral("<!--DETALHE-->");
        static const QString close = QStringLiteral("<!--/DETALHE-->");
        const qsizetype a = text.indexOf(open);
        const qsizetype b = a < 0 ? -1 : text.indexOf(close, a);
        // The opening and closing markers must both appear or both be missing, and the close must
        // come after the open.
        if ((a < 0) != (text.indexOf(close) < 0) || (a >= 0 && b < 0))
            return failed(QStringLiteral("Seção de detalhe incompleta no modelo %1").arg(m_req.templateName));
        if (a >= 0 && text.indexOf(open, a + open.size()) >= 0)
            return failed(QStringLiteral("O modelo %1 tem mais de uma seção de detalhe").arg(m_req.templateName));

        // -1 stands for no row: main-table fields print empty and SE blocks are dropped.
        const int first = m_rows.isEmpty() ? -1 : 0;
        QString out;
        if (a < 0) {
            // Without a detail section, the whole template is one section filled from the first
            // row.
            out = section(text, first);
        } else {
            out = section(text.left(a), first);
            const QString detail = text.mid(a + open.size(), b - a - open.size());
            // Stops repeating at the first error; the error then discards the whole output below.
            for (int r = 0; r < m_rows.size() && m_error.isEmpty(); ++r)
                out += section(detail, r);
            out += section(text.mid(b + close.size()), first);
        }
        if (!m_error.isEmpty())
            return failed(m_error);
        res.ok = true;
        res.html = out;
        res.rows = int(m_rows.size());
        return res;
    }

private:
    ReportResult failed(const QString& msg)
    {
        ReportResult r;
        r.error = msg;
        return r;
    }

    // The row of `table` that goes with main row `r` (none when missing).
    std::optional<Row> rowFor(const QString& table, int r, bool* linked)
    {
        // With no row, there is nothing to look up, and reporting the table as linked keeps an
        // empty report from failing.
        if (r < 0) {
            *linked = true;
            return std::nullopt;
        }
        bool found = false;
        const QVector<const Relation*> path = relationPath(m_main->name, table, &found);
        *linked = found;
        if (!found)
            return std::nullopt;
        // Starts from the main row, and each step of the chain replaces it with the linked row; a
        // null linking value means no row.
        Row row = m_rows[r];
        for (const Relation* rel : path) {
            const QVariant key = row.value(QString::fromLatin1(rel->fromColumn).toLower());
            if (key.isNull())
                return std::nullopt;
            // Keyed by target table, column and value, so rows sharing a linking value query once.
            // Misses and failed queries are cached as well.
            const QString cacheKey = QString::fromLatin1(rel->toTable) + QLatin1Char('|')
                + QString::fromLatin1(rel->toColumn) + QLatin1Char('|') + key.toString();
            auto it = m_related.find(cacheKey);
            if (it == m_related.end()) {
                const TableDef* def = Schema::table(QString::fromLatin1(rel->toTable));
                Sql sql(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(def->name, QString::fromLatin1(rel->toColumn)),
                        {key});
                if (!def->key.isEmpty())
                    sql.text += QStringLiteral(" ORDER BY ") + def->key.join(QStringLiteral(", "));
                const RecordSet rs = m_db.query(sql);
                // Only the first query error is kept; the lookup still yields no row.
                if (!rs.isValid() && m_error.isEmpty())
                    m_error = QStringLiteral("Problema ao ler os dados do relatório: %1").arg(m_db.lastError());
                std::optional<Row> value;
                if (rs.isValid() && rs.recordCount() > 0)
                    value = rowAt(rs, 0);
                it = m_related.insert(cacheKey, value);
            }
            if (!it.value())
                return std::nullopt;
            row = *it.value();
        }
        return row;
    }

    QString section(const QString& text, int r)
    {
        // Conditional parts first, so that their fields are not looked up.
        static const QRegularExpression ifRe(QStringLiteral("<!--\\s*SE\\s+(\\w+)\\s*-->(.*?)<!--\\s*/SE\\s*-->"),
                                             QRegularExpression::DotMatchesEverythingOption
                                                 | QRegularExpression::UseUnicodePropertiesOption);
        QString kept;
        qsizetype last = 0;
        for (auto it = ifRe.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            kept += text.mid(last, m.capturedStart() - last);
            const QString table = m.captured(1);
            const TableDef* def = Schema::table(table);
            if (!def) {
                fail(QStringLiteral("Tabela desconhecida no modelo %1: %2").arg(m_req.templateName, table));
                return {};
            }
            bool linked = false;
            // A main-table block is kept whenever there is a row; another table's block only when
            // its linked row exists.
            const bool has = r >= 0
                && (def == m_main ? true : rowFor(def->name, r, &linked).has_value());
            // An unlinked table is an error only when there is a row to link from.
            if (def != m_main && r >= 0 && !linked) {
                fail(QStringLiteral("Tabela %1 sem ligação com %2 no modelo %3").arg(def->name, m_main->name, m_req.templateName));
                return {};
            }
            if (has)
                kept += m.captured(2);
            last = m.capturedEnd();
        }
        kept += text.mid(last);

        static const QRegularExpression tokenRe(
            QStringLiteral("\\{(?:@(\\w+)|=(\\w+)|(\\w+)\\.(\\w+)(?:\\|(\\w+))?)\\}"),
            QRegularExpression::UseUnicodePropertiesOption);
        QString out;
        last = 0;
        for (auto it = tokenRe.globalMatch(kept); it.hasNext();) {
            const auto m = it.next();
            out += kept.mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            if (m.capturedLength(1) > 0) {
                // An unknown formula name prints nothing and is not an error.
                out += htmlText(m_formulas.value(m.captured(1).toLower()));
            } else if (m.capturedLength(2) > 0) {
                const QString name = m.captured(2).toLower();
                if (name == QLatin1String("titulo"))
                    out += htmlText(AgencyHeader::name(agency()));
                else if (name == QLatin1String("cabecalho"))
                    out += agencyLines();
                else if (name == QLatin1String("hoje"))
                    out += htmlText(formatDate(today()));
                else
                    fail(QStringLiteral("Valor desconhecido no modelo %1: %2").arg(m_req.templateName, m.captured(0)));
            } else {
                out += field(m.captured(3), m.captured(4), m.captured(5).toLower(), r, m.captured(0));
            }
        }
        out += kept.mid(last);
        return out;
    }

    QString field(const QString& table, const QString& column, const QString& format, int r, const QString& token)
    {
        const TableDef* def = Schema::table(table);
        const ColumnDef* col = def ? def->column(column) : nullptr;
        if (!col) {
            fail(QStringLiteral("Campo desconhecido no modelo %1: %2").arg(m_req.templateName, token));
            return {};
        }
        if (!format.isEmpty() && !kFormats.contains(format)) {
            fail(QStringLiteral("Formato desconhecido no modelo %1: %2").arg(m_req.templateName, token));
            return {};
        }
        std::optional<Row> row;
        if (def == m_main) {
            // Main-table fields with no row print empty, including yes/no fields, since
            // formatValue sees rowExists false.
            if (r >= 0)
                row = m_rows[r];
        } else {
            bool linked = false;
            row = rowFor(def->name, r, &linked);
            if (!linked) {
                fail(QStringLiteral("Tabela %1 sem ligação com %2 no modelo %3").arg(def->name, m_main->name, m_req.templateName));
                return {};
            }
        }
        // Values are looked up by lower-case name, matching how rowAt stores them.
        const QVariant v = row ? row->value(col->name.toLower()) : QVariant();
        return htmlText(formatValue(v, col->type, format, row.has_value()));
    }

    // The agency's data, read once per document.
    const AgencyData& agency()
    {
        // Loaded once per Renderer; a failed load leaves an empty AgencyData, so the name and
        // header print with no data.
        if (!m_agency) {
            bool ok = false;
            m_agency = AgencyData::load(m_db, &ok);
            if (!ok)
                m_agency = AgencyData{};
        }
        return *m_agency;
    }

    // The agency's address and particulars under its name, one paragraph
    // each; nothing until the agency has typed its data.
    QString agencyLines()
    {
        QString out;
        for (const QString& line : {AgencyHeader::address(agency()), AgencyHeader::particulars(agency())})
            if (!line.isEmpty())
                out += QStringLiteral("<p class=\"dados\">") + htmlText(line) + QStringLiteral("</p>");
        return out;
    }

    // Keeps the first message only, so later failures in the same run do not hide the cause.
    void fail(const QString& msg)
    {
        if (m_error.isEmpty())
            m_error = msg;
    }

    Database& m_db;
    const ReportRequest& m_req;
    const TableDef* m_main = nullptr;
    QVector<Row> m_rows;
    // A cached nullopt means the lookup was already made and found no row.
    QHash<QString, std::optional<Row>> m_related;
    QHash<QString, QString> m_formulas;
    QString m_error;
    std::optional<AgencyData> m_agency;
};

} // namespace

// Each term becomes "column = ?" with its value bound in the same order, and the terms are joined
// by AND; with no terms there is no WHERE.
Sql Selection::toSql() const
{
    Sql sql(QStringLiteral("SELECT * FROM ") + table);
    QStringList where;
    for (const SelectionTerm& t : terms) {
        where << t.column + QStringLiteral(" = ?");
        sql.binds << t.value;
    }
    if (!where.isEmpty())
        sql.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

std::optional<Selection> parseSelection(const QString& text, QString* error)
{
    return SelectionParser(text).parse(error);
}

bool parseFormula(const QString& text, QString* name, QString* value, QString* error)
{
    // The whole text must be name = 'value', with single quotes only and quotes doubled inside;
    // the value may span lines. "x = 'd''agua'" gives name x and value d'agua.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_]\\w*)\\s*=\\s*'((?:[^']|'')*)'\\s*$"),
                                       QRegularExpression::UseUnicodePropertiesOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("Fórmula inválida: %1").arg(text);
        return false;
    }
    *name = m.captured(1);
    *value = m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return true;
}

QString formulaText(const QString& name, const QString& value)
{
    // The reverse of parseFormula: doubling the quotes lets the result parse back to the same name
    // and value.
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return name + QStringLiteral("='") + v + QLatin1Char('\'');
}

QString findReportTemplate(const QString& name)
{
    QString n = name.trimmed();
    // Leading separators are stripped, and any separator left inside rejects the name, so only a
    // bare file name in the known folders can be found.
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QLatin1String("..")
        || n == QLatin1String("."))
        return {};
    QStringList folders;
    // The application folder comes first, so a template placed there takes the place of the one in
    // the resources folder named at build time.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(ZORVA_SOURCE_DIR "/resources/reports");
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(n);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

ReportResult renderReportText(Database& db, const QString& templateText, const ReportRequest& request)
{
    return Renderer(db, request).run(templateText);
}

ReportResult renderReport(Database& db, const ReportRequest& request)
{
    const QString path = findReportTemplate(request.templateName);
    QFile f(path);
    // A name that cannot be found and a file that cannot be read give the same message.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        ReportResult r;
        r.error = QStringLiteral("Modelo de relatório não encontrado: %1").arg(request.templateName);
        return r;
    }
    return renderReportText(db, QString::fromUtf8(f.readAll()), request);
}

QString ReportRequest::printJobName() const
{
    // completeBaseName drops only the last suffix: "recibo.html" gives "recibo" and "a.b.html"
    // gives "a.b".
    return jobName.isEmpty() ? QFileInfo(templateName).completeBaseName() : jobName;
}

bool defaultReportOutput(const QString& html, const ReportRequest& request)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(resolveFontFamily(QStringLiteral("Times New Roman")), 11));
    doc.setHtml(html);

    QString pdfFolder;
    // A preview on a workstation that has a printer becomes a PDF in the documents folder, or in
    // the home folder when there is no documents folder.
    if (request.destination == ReportRequest::Preview && !choosePrintTarget().pdf) {
        // Without the preview window a PDF opened in the viewer serves as one.
        pdfFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (pdfFolder.isEmpty())
            pdfFolder = QDir::homePath();
    }
    PrinterJob job(request.printJobName(), pdfFolder);
    if (job.isPdf())
        job.printer().setPageSize(QPageSize(QPageSize::A4));
    PrintResult r;
    if (!job.prepare()) {
        r = job.result();
    } else {
        // The document paints itself; the printer's state and the print
        // system's answer tell whether it went out.
        doc.print(&job.printer());
        // QTextDocument::print reports nothing, so the painter counts as successful, and the
        // printer state and print system decide the outcome.
        r = job.finish(true);
    }
    // Stored so that printReport can name the printer and reason in its error text.
    lastReportPrint() = r;
    // Only a written PDF is announced here; failures reach the caller through printReport's error
    // text.
    if (r.status == PrintResult::SavedPdf)
        tellPrintResult(r);
    // A cancelled dialog counts as success, so no failure message follows it.
    return r.status != PrintResult::Failed;
}

ReportOutput& reportOutput()
{
    // A replaceable function, starting as defaultReportOutput; it can be swapped for another
    // output or set to null.
    static ReportOutput output = defaultReportOutput;
    return output;
}

bool printReport(Database& db, const ReportRequest& request, QString* error)
{
    const ReportResult r = renderReport(db, request);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // Cleared first, so an output that never sets it leaves no stale printer name in the failure
    // text.
    lastReportPrint() = PrintResult{};
    // A null output falls back to the default printer output.
    const bool ok = reportOutput() ? reportOutput()(r.html, request) : defaultReportOutput(r.html, request);
    if (!ok && error)
        *error = printFailureText(lastReportPrint(),
                                  request.failureMessage.isEmpty()
                                      ? QStringLiteral("Não foi possível imprimir o relatório %1").arg(request.templateName)
                                      : request.failureMessage);
    return ok;
}

} // namespace zorva
