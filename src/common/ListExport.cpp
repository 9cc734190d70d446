/*
 * Writes the rows of a list to a CSV or XLSX file. makePlan reads every source row once. It skips
 * filler rows, settles each column's kind from what its texts parse as, and measures decimals and
 * widths. writeCsv and writeXlsx then walk the kept rows with that plan. write picks the format
 * from the path's suffix: "csv" in any case gives CSV, any other suffix XLSX. Amounts are texts
 * with dots between groups of three digits and a comma before the decimals; dates are dd/MM/yyyy
 * texts.
 */
#include "common/ListExport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace zorva::ListExport {

const QString kMsgVazia = QStringLiteral("Não há linhas nesta lista para exportar.");
const QString kMsgFalhou = QStringLiteral("Não foi possível gravar o arquivo: ");
const QString kMsgGravado = QStringLiteral("Lista exportada para ");

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QDate parseDate(const QString& t)
{
    // Only the exact shape dd/MM/yyyy reaches fromString, so "1/2/2024" is refused here;
    // fromString still returns an invalid date for a day that does not exist, such as 31/02/2024.
    if (t.size() != 10 || t.at(2) != QLatin1Char('/') || t.at(5) != QLatin1Char('/'))
        return {};
    return QDate::fromString(t, kDateFormat);
}

// Decimals after the comma of a text parseNumber accepted.
int decimalsOf(const QString& t)
{
    // For "1.234,50" the comma is at index 5 of 8 characters, so 8 - 5 - 1 = 2 decimals; a text
    // without a comma has 0.
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : int(t.size() - comma - 1);
}

// What one pass over the rows finds: the settled kinds, the decimals of the
// numeric columns, the width of each column in characters, the rows to write.
struct Plan {
    QVector<Kind> kinds;
    QVector<int> decimals;
    QVector<int> widths;
    QVector<int> rows;
};

bool isFiller(const Sheet& s, int row)
{
    // A row is filler when source columns 0..sourceColumns-1 are all empty, such as the blank rows
    // a grid adds to reach its minimum row count; with sourceColumns 0 or less only column 0 is
    // checked.
    const int n = std::max(s.sourceColumns, 1);
    for (int c = 0; c < n; ++c)
        if (!s.source->cell(row, c).isEmpty())
            return false;
    return true;
}

Plan makePlan(const Sheet& s)
{
    Plan p;
    const int nc = int(s.columns.size());
    // Each column starts out taken as all numbers and all dates; one text that fails to parse
    // turns that off for the rest of the pass.
    QVector<bool> allNumbers(nc, true), allDates(nc, true), filled(nc, false);
    p.decimals.fill(0, nc);
    p.widths.resize(nc);
    for (int c = 0; c < nc; ++c)
        p.widths[c] = int(s.columns[c].title.size());
    // Rows before firstRow are never read or written; without a source there are no rows at all.
    const int total = s.source ? s.source->rows() : 0;
    for (int r = s.firstRow; r < total; ++r) {
        if (isFiller(s, r))
            continue;
        p.rows << r;
        for (int c = 0; c < nc; ++c) {
            // A plan column reads the source column named by its `source` field, which need not
            // equal c.
            const QString t = s.source->cell(r, s.columns[c].source).trimmed();
            if (t.isEmpty())
                continue;
            filled[c] = true;
            // Widths count characters: they start at the title's length, and one text adds at most
            // 80.
            p.widths[c] = std::max(p.widths[c], int(std::min<qsizetype>(t.size(), 80)));
            const Kind k = s.columns[c].kind;
            // Once a column has failed as numbers, its later texts are not parsed again.
            if (k == Kind::Number && allNumbers[c]) {
                if (parseNumber(t))
                    p.decimals[c] = std::max(p.decimals[c], decimalsOf(t));
                else
                    allNumbers[c] = false;
            }
            // Auto columns are only tested as dates; they never settle as numbers.
            if ((k == Kind::Date || k == Kind::Auto) && allDates[c] && !parseDate(t).isValid())
                allDates[c] = false;
        }
    }
    p.kinds.resize(nc);
    for (int c = 0; c < nc; ++c) {
        switch (s.columns[c].kind) {
        case Kind::Number: p.kinds[c] = allNumbers[c] ? Kind::Number : Kind::Text; break;
        case Kind::Date: p.kinds[c] = allDates[c] ? Kind::Date : Kind::Text; break;
        // Auto becomes Date only when it held at least one text and every text was a date, so an
        // all-empty Auto column stays Text; Number and Date columns without texts keep their kind.
        case Kind::Auto: p.kinds[c] = filled[c] && allDates[c] ? Kind::Date : Kind::Text; break;
        case Kind::Text: p.kinds[c] = Kind::Text; break;
        }
        // Two characters of margin, then kept within 8..60: a 3-letter title with short texts gets
        // 8, an 80-character text gets 60.
        p.widths[c] = std::clamp(p.widths[c] + 2, 8, 60);
    }
    return p;
}

void setError(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// A CSV field: quoted when it holds the separator, a quote or a line break,
// with quotes doubled inside.
void appendField(QString& out, const QString& t)
{
    // The semicolon is the field separator writeCsv uses.
    static const QString special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (QChar ch : t)
        if (special.contains(ch)) {
            quote = true;
            break;
        }
    if (!quote) {
        out += t;
        return;
    }
    out += QLatin1Char('"');
    for (QChar ch : t) {
        if (ch == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
}

// A worksheet name: at most 31 characters, none of []:*?/\.
QString sheetName(const QString& title)
{
    QString n;
    for (QChar ch : title)
        if (!QStringLiteral("[]:*?/\\").contains(ch))
            n += ch;
    n = n.trimmed().left(31);
    // A title made only of removed characters or spaces gets the name "Lista".
    return n.isEmpty() ? QStringLiteral("Lista") : n;
}

} // namespace

Format formatFor(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? Format::Csv
                                                                                             : Format::Xlsx;
}

QString withSuffix(const QString& path)
{
    // A path ending in .csv or .xlsx (any case) is kept as it is; "lista" becomes "lista.xlsx" and
    // "lista.txt" becomes "lista.txt.xlsx".
    if (formatFor(path) == Format::Csv
        || QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".xlsx");
}

std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    // Whole part: digits, with "." only between groups of three.
    QString digits;
    int group = 0;
    bool sawDot = false;
    // The whole part runs up to the first comma; `group` counts the digits since the last dot.
    for (; i < t.size() && t.at(i) != QLatin1Char(','); ++i) {
        const QChar ch = t.at(i);
        if (ch.isDigit() && ch.unicode() < 128) {
            digits += ch;
            ++group;
        } else if (ch == QLatin1Char('.')) {
            // A dot is refused at the start, after a group other than three once a dot was seen,
            // or after more than three digits before the first dot: "1.234.567" passes, "1234.567"
            // and "1.23.456" fail.
            if (group == 0 || (sawDot && group != 3) || (!sawDot && group > 3))
                return std::nullopt;
            sawDot = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // The group after the last dot must hold three digits too, so "1.23" fails; "-" or "" alone
    // fail for want of digits.
    if (digits.isEmpty() || (sawDot && group != 3))
        return std::nullopt;
    // A leading zero before more digits marks a code ("007"), not an amount.
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        return std::nullopt;
    QString fraction;
    // A comma must be followed by one or more ASCII digits and nothing else: "12," and "1,2,3"
    // fail.
    if (i < t.size()) {
        for (++i; i < t.size(); ++i) {
            const QChar ch = t.at(i);
            if (!ch.isDigit() || ch.unicode() >= 128)
                return std::nullopt;
            fraction += ch;
        }
        if (fraction.isEmpty())
            return std::nullopt;
    }
    bool ok = false;
    const double v = (digits + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

QString guardFormula(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar f = text.front();
    // Such texts get a leading apostrophe, which spreadsheet programs take as a mark of text
    // rather than a formula: "-5" becomes "'-5".
    if (f == QLatin1Char('=') || f == QLatin1Char('+') || f == QLatin1Char('-') || f == QLatin1Char('@')
        || f == QLatin1Char('\t') || f == QLatin1Char('\r'))
        return QLatin1Char('\'') + text;
    return text;
}

// Runs the whole pass of makePlan, reading every row, for the kinds alone.
QVector<Kind> settleKinds(const Sheet& sheet) { return makePlan(sheet).kinds; }

bool writeCsv(const Sheet& sheet, const QString& path, QString* error)
{
    const Plan p = makePlan(sheet);
    const int nc = int(sheet.columns.size());
    QString out;
    // Room for about 16 characters a cell, a guess to spare most reallocations.
    out.reserve(qsizetype(p.rows.size() + 1) * nc * 16);
    // A byte order mark before the UTF-8 text, so spreadsheet programs recognise the encoding.
    out += QChar(0xFEFF);
    for (int c = 0; c < nc; ++c) {
        if (c)
            out += QLatin1Char(';');
        appendField(out, guardFormula(sheet.columns[c].title));
    }
    out += QLatin1String("\r\n");
    for (int r : p.rows) {
        for (int c = 0; c < nc; ++c) {
            if (c)
                out += QLatin1Char(';');
            QString t = sheet.source->cell(r, sheet.columns[c].source);
            switch (p.kinds[c]) {
            // Number cells drop the thousand dots and keep the comma, so "1.234,50" is written as
            // 1234,50; neither numbers nor dates are guarded or quoted, since the plan proved they
            // parse and hold no separator.
            case Kind::Number: out += t.trimmed().remove(QLatin1Char('.')); break;
            case Kind::Date: out += t.trimmed(); break;
            default: appendField(out, guardFormula(t)); break;
            }
        }
        out += QLatin1String("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, f.errorString());
        return false;
    }
    const QByteArray bytes = out.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        setError(error, f.errorString());
        return false;
    }
    return true;
}

bool writeXlsx(const Sheet& sheet, const QString& path, QString* error)
{
    const Plan p = makePlan(sheet);
    const int nc = int(sheet.columns.size());
    // Written beside the target under another name and moved over it at the
    // end, so that a failure leaves the previous file as it was.
    const QString part = path + QStringLiteral(".part");
    // A .part file left from an earlier export is removed before the workbook is created over it.
    QFile::remove(part);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row out as the next begins, so cells must
    // come in increasing row order, as the loop below writes them; `tmp` is handed over by pointer
    // and stays alive until the workbook is closed.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(part).constData(), &options);
    if (!wb) {
        setError(error, QStringLiteral("a planilha não pôde ser criada"));
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(sheet.title).toUtf8().constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    QVector<lxw_format*> formats(nc, nullptr);
    for (int c = 0; c < nc; ++c) {
        if (p.kinds[c] == Kind::Number) {
            // Decimals capped at 6: a column whose texts have 2 decimals gets "#,##0.00", one with
            // none gets "0", without grouping.
            const int d = std::min(p.decimals[c], 6);
            const QByteArray fmt = d == 0 ? QByteArray("0") : "#,##0." + QByteArray(d, '0');
            formats[c] = workbook_add_format(wb);
            format_set_num_format(formats[c], fmt.constData());
        } else if (p.kinds[c] == Kind::Date) {
            formats[c] = date;
        }
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), p.widths[c], nullptr);
    }
    // Freezes the title row so it stays in view while scrolling.
    worksheet_freeze_panes(ws, 1, 0);
    for (int c = 0; c < nc; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.columns[c].title.toUtf8().constData(), bold);
    lxw_row_t row = 1;
    for (int r : p.rows) {
        for (int c = 0; c < nc; ++c) {
            const QString t = sheet.source->cell(r, sheet.columns[c].source);
            const QString tt = t.trimmed();
            if (tt.isEmpty())
                continue;
            const auto col = lxw_col_t(c);
            switch (p.kinds[c]) {
            case Kind::Number:
                // Every nonempty trimmed text of a Number column parsed in makePlan, so the
                // optional holds a value here.
                worksheet_write_number(ws, row, col, *parseNumber(tt), formats[c]);
                break;
            case Kind::Date: {
                const QDate d = parseDate(tt);
                // Dates carry no time of day.
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                worksheet_write_datetime(ws, row, col, &dt, formats[c]);
                break;
            }
            default:
                // A string cell is never run as a formula: the text goes as it is.
                worksheet_write_string(ws, row, col, t.toUtf8().constData(), nullptr);
                break;
            }
        }
        // Sheet rows follow the kept rows one to one, with no gap where filler rows were skipped.
        ++row;
    }
    // The workbook is written out and freed by workbook_close; a failure discards the .part file
    // and reports libxlsxwriter's own message.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(part);
        setError(error, QString::fromUtf8(lxw_strerror(e)));
        return false;
    }
    // The existing target is removed before the rename; when it cannot be removed the new sheet is
    // discarded and the target stays.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        setError(error, QStringLiteral("o arquivo existente não pôde ser substituído"));
        return false;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        setError(error, QStringLiteral("o arquivo não pôde ser gravado"));
        return false;
    }
    return true;
}

bool write(const Sheet& sheet, const QString& path, QString* error)
{
    return formatFor(path) == Format::Csv ? writeCsv(sheet, path, error) : writeXlsx(sheet, path, error);
}

} // namespace zorva::ListExport
