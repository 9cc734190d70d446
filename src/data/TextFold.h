#pragma once
// Case- and accent-free prefix matching that both engines answer from an
// index: the column is folded in SQL by one fixed expression (which the
// expression indexes of the schema repeat word for word), the typed text is
// folded the same way in C++, and the prefix becomes a range on the folded
// value, so that "%", "_" and quotes in the text are plain characters.
// PostgreSQL folds with TRANSLATE; SQLite, which has no such function, calls
// zorva_fold, registered on every connection the program opens.
#include "data/Sql.h"

#include <QString>

struct sqlite3;

namespace zorva::TextFold {

// Lower-case, with the accented letters of Portuguese (and a few more)
// replaced by their plain letter: "JOÃO" -> "joao".
QString fold(const QString& text);
// The SQL expression that folds `column` exactly as fold() does for the
// letters it knows. On PostgreSQL it carries the byte-order collation that
// the range comparison and its index need.
QString foldExpr(const QString& column, bool postgres);
// "<folded column> >= ? AND <folded column> < ?": every value of the column
// whose folded form starts with the folded text. Empty for an empty text.
Sql startsWith(const QString& column, const QString& text, bool postgres);
// Makes zorva_fold known to a SQLite connection (the indexes of the folded
// columns need it for every write).
bool registerSqlite(sqlite3* handle);

} // namespace zorva::TextFold
