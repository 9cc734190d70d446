#pragma once
// Contract documents: the merge data file that the word processor's
// templates read, the template found beside the program, a filled copy of
// our own RTF templates, and the word processor started on it.
//
// The merge data file holds two lines, each ended by CR LF: the field names
// and then the values, joined by "|", written as they stand (no quoting) in
// Windows-1252. A value with line breaks carries them into the file as CR LF,
// so the record then runs on over further physical lines; the templates
// expect exactly that. The file lies at "c:\zecont.txt" on Windows and at
// "~/zecont.txt" elsewhere, because the templates name it.
//
// Templates are looked up in the program's folder by name without regard to
// case ("CONTRANO.doc" and "contrano.doc" reach the same file everywhere).
// A template that is an RTF document holding «field» placeholders is filled
// with the same record into a copy, and the copy is what the word processor
// opens, so that a finished contract comes out on any word processor; any
// other template is opened itself, to merge with the data file.
//
// Usage, from a screen's contract button:
//
//     ContractRecord rec;
//     rec.append({QStringLiteral("nm_locador"), lblProp->text()});
//     ...
//     ContractOptions opt;
//     opt.window = ContractWindow::Maximised;     // seasonal and sale screens
//     produceContract(rec, QStringLiteral("contrtem.doc"), opt);  // shows any failure
//
// An empty template name writes the merge data file and starts nothing.
#include <QList>
#include <QString>
#include <QStringList>

namespace zorva {

// One merge field: its header name and its value as shown.
struct ContractField {
    QString name;
    QString value;
};
// The fields in file order.
using ContractRecord = QList<ContractField>;

// The window the word processor should open in. Only a hint: programs
// started with an argument list take no window state, so it travels in the
// result for the caller and the tests.
enum class ContractWindow { Normal, Maximised };

struct ContractOptions {
    ContractWindow window = ContractWindow::Normal;
    // The word-processor program; empty means the stored `gCaminhoWord`.
    QString wordProcessor;
    // Folder to look for the template in; empty means the program's folder
    // (and, for a build that runs from its build tree, the shipped templates).
    QString templateFolder;
};

struct ContractResult {
    bool ok = false;               // file written and, when asked, the word processor started
    bool mergeFileWritten = false;
    QString mergeFilePath;
    QString templatePath;          // the template found; empty when none was asked or found
    QString documentPath;          // what the word processor was given (filled copy or template)
    bool filledCopy = false;       // documentPath is a filled copy
    bool started = false;          // the word processor was started
    QString program;               // the program and arguments it was started with
    QStringList arguments;
    ContractWindow window = ContractWindow::Normal;
    QString error;                 // Portuguese message for the user; empty when ok
};

// Where files go. The defaults are the ones above; tests and special set-ups
// may point them elsewhere (an empty text means the default).
struct ContractPaths {
    QString mergeFile;     // the merge data file
    QString outputFolder;  // filled copies; default: "Contratos" in the user's documents folder
};
ContractPaths& contractPathOverrides();

// The merge data file's path in force.
QString mergeFilePath();
// The folder that receives filled copies.
QString contractOutputFolder();

// The two lines of the merge data file, encoded (Windows-1252, CR LF).
QByteArray mergeFileBytes(const ContractRecord& record);
// Text in Windows-1252; characters it lacks become "?".
QByteArray toWindows1252(const QString& text);

// The full path of a template, matched without regard to case, in `folder`
// (empty: the program's folder, then the shipped templates). A leading "\"
// or "/" is ignored ("\contrano.doc"); names holding a path are refused.
// Empty when not found.
QString findContractTemplate(const QString& name, const QString& folder = QString());

// The file names of the contract templates ("*.doc", any case) in `folder`
// (empty: the program's folder, or the shipped templates when the program's
// folder has none), sorted by name without regard to case: the sale screen's
// list of models.
QStringList listContractTemplates(const QString& folder = QString());

// True when the file is an RTF document with at least one «field» placeholder.
bool isFillableTemplate(const QByteArray& content);
// The RTF document with every «field» placeholder naming a field of the
// record (without regard to case) replaced by its value, RTF-escaped; other
// placeholders stay as they are.
QByteArray fillRtfTemplate(const QByteArray& rtf, const ContractRecord& record);
// A value as RTF text: "\", "{", "}" escaped, accented letters as \'xx,
// other characters as \uN?, line breaks as \line, tabs as \tab.
QByteArray rtfEscape(const QString& value);

// Writes the merge data file, finds the template, fills a copy when it is
// one of ours and starts the word processor detached with the document as
// its one argument (through the launcher seam, never a shell). Shows nothing.
ContractResult writeContract(const ContractRecord& record, const QString& templateName,
                             const ContractOptions& options = ContractOptions());

// writeContract with the wait cursor, showing `error` once (warning icon)
// when something failed. Returns the result all the same.
ContractResult produceContract(const ContractRecord& record, const QString& templateName,
                               const ContractOptions& options = ContractOptions());

} // namespace zorva
