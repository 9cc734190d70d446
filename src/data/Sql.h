#pragma once
// A statement with its bound values. Values from screens or the database are
// never pasted into the text: each travels as a bound value for a "?".
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QList>
#include <algorithm>
#include <initializer_list>

namespace zorva {

struct Sql {
    QString text;
    QVariantList binds;

    Sql() = default;
    Sql(const char* t) : text(QString::fromUtf8(t)) {}
    Sql(const QString& t) : text(t) {}
    Sql(const QString& t, QVariantList b) : text(t), binds(std::move(b)) {}
    Sql(const char* t, QVariantList b) : text(QString::fromUtf8(t)), binds(std::move(b)) {}

    // Appends text and, optionally, values for the placeholders it brings.
    Sql& add(const QString& t, QVariantList b = {})
    {
        text += t;
        binds += b;
        return *this;
    }
    Sql& bind(const QVariant& v)
    {
        binds << v;
        return *this;
    }
    bool isEmpty() const { return text.trimmed().isEmpty(); }
};

// "column NOT IN (?, ?, ...)" with the values bound in ascending order, so
// that the same values always give the same statement.
inline Sql notIn(const QString& column, QList<int> values)
{
    std::sort(values.begin(), values.end());
    Sql s(column + QStringLiteral(" NOT IN ("));
    for (qsizetype i = 0; i < values.size(); ++i)
        s.add(i ? QStringLiteral(", ?") : QStringLiteral("?"), {values[i]});
    s.add(QStringLiteral(")"));
    return s;
}

} // namespace zorva
