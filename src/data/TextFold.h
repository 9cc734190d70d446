#pragma once
// Case- and accent-free prefix matching that both engines answer from an
// index. Each searched text has a folded copy in a column of its own (for
// example nm_ClienteBusca), kept by triggers that the database itself runs on
// every insert and change, whoever writes the row; the triggers use the
// engines' built-in functions only (SQLite REPLACE, PostgreSQL TRANSLATE and
// LOWER), so that any other tool can read, check and write the file. The
// typed text is folded the same way in C++, and the prefix becomes a range on
// the copy, so that "%", "_" and quotes in the text are plain characters.
#include "data/Sql.h"

#include <QChar>
#include <QString>
#include <QVector>
#include <utility>

namespace zorva::TextFold {

// Lower-case, with the accented letters of Portuguese (and a few more)
// replaced by their plain letter: "JOÃO" -> "joao".
QString fold(const QString& text);
// Every character fold() changes, with what it becomes (accented letters,
// then the ASCII capitals): the SQLite triggers apply them one REPLACE each.
const QVector<std::pair<QChar, QChar>>& replacements();
// The PostgreSQL expression that folds `value` as fold() does for the
// letters it knows (LOWER also lowers letters fold() keeps, as it always has
// on the server).
QString postgresExpr(const QString& value);
// "<copy> >= ? AND <copy> < ?": every row whose folded copy starts with the
// folded text. Empty for an empty text.
Sql startsWith(const QString& copyColumn, const QString& text);

} // namespace zorva::TextFold
