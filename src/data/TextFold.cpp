#include "data/TextFold.h"

#include <QVector>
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

const QVector<std::pair<QChar, QChar>>& replacements()
{
    static const QVector<std::pair<QChar, QChar>> all = [] {
        QVector<std::pair<QChar, QChar>> t = accents();
        for (char c = 'A'; c <= 'Z'; ++c)
            t.append({QLatin1Char(c), QLatin1Char(char(c + 32))});
        return t;
    }();
    return all;
}

QString postgresExpr(const QString& value)
{
    QString from, to;
    for (const auto& [f, t] : accents()) {
        from += f;
        to += t;
    }
    return QStringLiteral("LOWER(TRANSLATE(%1, '%2', '%3'))").arg(value, from, to);
}

Sql startsWith(const QString& copyColumn, const QString& text)
{
    const QString prefix = fold(text);
    if (prefix.isEmpty())
        return Sql();
    // The first text after every text that starts with the prefix: the last
    // character moved one code point up (UTF-16 order equals code point order
    // outside the surrogates, which names do not carry).
    QString upper = prefix;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return Sql(QStringLiteral("%1 >= ? AND %1 < ?").arg(copyColumn), {prefix, upper});
}

} // namespace zorva::TextFold
