#pragma once
// Every list of the program taken into a spreadsheet: the rows a screen shows,
// in its order, written as CSV the way Brazilian spreadsheets read it (UTF-8
// with a byte-order mark, ";" between fields, decimal comma, dd/mm/yyyy) or as
// an .xlsx workbook (numbers as numbers, dates as dates, a bold header row and
// column widths). The list screens hand over their columns; only this module
// writes files.
//
// The kind of a column is decided once for the whole column, never cell by
// cell: a column the screen declares numeric (in a grid, one it aligns to the
// right) is written as numbers only when every filled cell of it reads as a
// number in the program's display format, otherwise the whole column stays
// text; a column the screen declares as dates likewise. An undeclared column
// is text, unless every filled cell of it is a date dd/mm/yyyy. So a code
// like "1.234" in a text column is never turned into a number.
#include "common/ListLayout.h"

#include <QString>
#include <QVector>
#include <optional>

namespace zorva::ListExport {

enum class Kind {
    Auto,   // text, or dates when every filled cell is one
    Text,
    Number, // written as numbers when every filled cell is one
    Date,   // written as dates when every filled cell is one
};

struct Column {
    int source = 0; // column of the source
    QString title;
    Kind kind = Kind::Auto;
};

// One list to write: `columns` in their order, the rows of `source` from
// `firstRow` on (row 0 of a grid holds its titles). A row whose cells in
// columns 0..sourceColumns-1 are all empty is one of a grid's filler rows
// and is left out.
struct Sheet {
    QString title;
    const ListSource* source = nullptr;
    int firstRow = 1;
    int sourceColumns = 0;
    QVector<Column> columns;
};

enum class Format { Csv, Xlsx };

// The format of a chosen file name: ".csv" is CSV, anything else a workbook.
Format formatFor(const QString& path);
// The name to write: a workbook gets ".xlsx" when it has no such suffix.
QString withSuffix(const QString& path);

// The settled kinds of the sheet's columns (never Auto), in the order of
// `sheet.columns`, from one pass over its rows.
QVector<Kind> settleKinds(const Sheet& sheet);

// A number in the display format of the program: an optional minus, digits
// with "." between thousands, an optional decimal comma. Empty when the text
// is not one.
std::optional<double> parseNumber(const QString& text);

// A text a spreadsheet would run as a formula (it begins with "=", "+", "-",
// "@", a tab or a carriage return) is given a leading apostrophe. CSV texts
// go through it; a workbook keeps the text as it is in a string cell, which
// a spreadsheet never runs.
QString guardFormula(const QString& text);

// Writes the sheet; false with a message in `error` when it cannot. The file
// appears whole or not at all.
bool writeCsv(const Sheet& sheet, const QString& path, QString* error = nullptr);
bool writeXlsx(const Sheet& sheet, const QString& path, QString* error = nullptr);
bool write(const Sheet& sheet, const QString& path, QString* error = nullptr);

// Messages of the export.
extern const QString kMsgVazia;
extern const QString kMsgFalhou;
extern const QString kMsgGravado;

} // namespace zorva::ListExport
