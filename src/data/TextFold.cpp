#include "data/TextFold.h"

#include <QVector>
#include <sqlite3.h>
#include <utility>

namespace zorva::TextFold {

namespace {

// Accented letter -> plain letter. The SQL expression and fold() are both
// built from this one table so that they can never disagree.
const QVector<std::pair<QChar, QChar>>& accents()
{
    static const QVector<std::pair<QChar, QChar>> table = [] {
        QVector<std::pair<QChar, QChar>> t;
        const QString from = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
        const QString to = QStringLiteral("aaaaaeeeeiiiiooooouuuucnaaaaaeeeeiiiiooooouuuucn");
        for (int i = 0; i < from.size(); ++i)
            t.append({from[i], to[i]});
        return t;
    }();
    return table;
}

QChar lowerAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

} // namespace

QString fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        for (const auto& [from, to] : accents()) {
            if (c == from) {
                c = to;
                break;
            }
        }
        out.append(lowerAscii(c));
    }
    return out;
}

QString foldExpr(const QString& column, bool postgres)
{
    if (!postgres)
        return QStringLiteral("zorva_fold(%1)").arg(column);
    QString from, to;
    for (const auto& [f, t] : accents()) {
        from += f;
        to += t;
    }
    return QStringLiteral("(LOWER(TRANSLATE(%1, '%2', '%3'))) COLLATE \"C\"").arg(column, from, to);
}

namespace {
void foldFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int len = sqlite3_value_bytes(argv[0]);
    const QByteArray out = fold(QString::fromUtf8(text, len)).toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}
} // namespace

bool registerSqlite(sqlite3* handle)
{
    return handle
        && sqlite3_create_function_v2(handle, "zorva_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, foldFunction, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

Sql startsWith(const QString& column, const QString& text, bool postgres)
{
    const QString prefix = fold(text);
    if (prefix.isEmpty())
        return Sql();
    // The first text after every text that starts with the prefix: the last
    // character moved one code point up (UTF-16 order equals code point order
    // outside the surrogates, which names do not carry).
    QString upper = prefix;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    const QString e = foldExpr(column, postgres);
    return Sql(QStringLiteral("%1 >= ? AND %1 < ?").arg(e), {prefix, upper});
}

} // namespace zorva::TextFold
