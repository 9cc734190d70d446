#pragma once
// The report engine of the record sheets, receipts and statements.
//
// A template is an HTML document kept beside the program under the name the
// screens use ("propriet.rpt", "imovel.rpt", ...), so that the agency can edit
// it. Inside it:
//   {TABLE.column}         a field, HTML-escaped; with an optional format
//   {TABLE.column|format}  money "1.234,50", date "dd/mm/yyyy", int, num
//                          "120,5", simnao "Sim"/"Não", estadocivil
//                          "Casado"..., uso "Residencial"..., texto as stored
//   {@name}                a named formula passed by the caller (name='...')
//   {=titulo} {=hoje}      the agency's name (the fixed title until it is
//                          typed), today's date
//   {=cabecalho}           the agency's address and particulars (phone,
//                          e-mail, CNPJ, CRECI) as paragraphs of class
//                          "dados"; nothing until they are typed
//   <!--DETALHE--> ... <!--/DETALHE-->   repeated once per row of the main table
//   <!--SE TABLE--> ... <!--/SE-->        kept only when TABLE has a row
//   <!--TABELA NAME-->     the main table when the caller gives no selection
//   <!--ORDEM col, col desc-->            order of the main table's rows
// The main table is the one the selection formula names ("{IMOVEL.cd_Imovel}
// = 12"); outside the detail section its fields come from the first row.
// Fields of other tables are reached through the fixed relations of the data
// model (a property's type, purpose, sale details, seasonal data, owner ...).
// Nothing from a formula is ever pasted into a statement: table and column
// names come from the schema registry and values travel as bound values.
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace zorva {

class Database;

struct ReportRequest {
    enum Destination { Printer, Preview };
    QString templateName;   // "propriet.rpt"
    QString selection;      // "{CLIENTE.cd_Cliente} = 12"; may be empty
    QStringList formulas;   // "nome='Fulano de Tal'"
    Destination destination = Printer;
    // The job's name in the print queue (the kind of document and the
    // client); empty: the template's name.
    QString jobName;
    // What the user is told when the printer fails (the printer is named
    // after it); empty: a general message naming the template.
    QString failureMessage;
    QString printJobName() const;
};

struct ReportResult {
    bool ok = false;
    QString html;  // the finished document
    QString error; // a Portuguese message when !ok
    int rows = 0;  // rows of the main table
};

// A parsed selection formula: terms on columns of one table, joined by "and".
struct SelectionTerm {
    QString column; // as the registry spells it
    QVariant value; // bound as is
};
struct Selection {
    QString table; // as the registry spells it
    QVector<SelectionTerm> terms;
    // "SELECT * FROM TABLE WHERE col = ? AND ..." with the values bound.
    Sql toSql() const;
};
// Parses "{TABLE.column} = value [and {TABLE.column} = value ...]"; a value is
// a number, a quoted text ('...' with '' for a quote, or "..."), or true/false.
// Unknown tables or columns, values of the wrong kind and anything else give
// no selection and an error text.
std::optional<Selection> parseSelection(const QString& text, QString* error = nullptr);

// Parses a named formula "name='value'" ('' inside the quotes is one quote).
bool parseFormula(const QString& text, QString* name, QString* value, QString* error = nullptr);
// Builds a named formula, doubling quotes in the value: nome='D''Ávila'.
QString formulaText(const QString& name, const QString& value);

// Full path of a template: the program's folder first, then the source
// tree's resources/reports; empty when neither has it or the name is not a
// plain file name.
QString findReportTemplate(const QString& name);

// Renders a template found by its name.
ReportResult renderReport(Database& db, const ReportRequest& request);
// Renders template text (the request's template name is used in messages).
ReportResult renderReportText(Database& db, const QString& templateText, const ReportRequest& request);

// Where finished documents go. The default prints to the default printer (or
// writes a PDF, as the page printer does); a Preview request without the
// preview window installed becomes a PDF opened afterwards. False when the
// document did not reach the printer (lastReportPrint() says why); a PDF
// written instead is told to the user there.
using ReportOutput = std::function<bool(const QString& html, const ReportRequest& request)>;
ReportOutput& reportOutput();
bool defaultReportOutput(const QString& html, const ReportRequest& request);

// Renders and hands the document to reportOutput(). On failure returns false
// with a message in `error`.
bool printReport(Database& db, const ReportRequest& request, QString* error = nullptr);

} // namespace zorva
