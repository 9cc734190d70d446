/*
 * Keeps the workstation's "choose the printer" setting, asks the CUPS library whether a printer
 * takes jobs and whether the last job was refused, and carries one print job from construction
 * through prepare() to finish(). The library is looked up at run time; when it is absent, every
 * check passes. A PrinterJob starts on the default printer or on a PDF, as choosePrintTarget
 * decides. prepare() may show the dialog and switch between printer and PDF before checking the
 * destination, and finish() checks the written file or the printer and CUPS status. The resulting
 * PrintResult becomes the user's message in printFailureText and tellPrintResult.
 */
#include "common/PrintJob.h"

#include "common/PagePrinter.h"
#include "common/Seams.h"

#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>

namespace zorva {

// ---------------------------------------------------------------------------
// Setting

bool PrintSettings::choosePrinter()
{
    // Only the exact stored text "1" turns the setting on; a missing key reads as "0", so the
    // setting starts off.
    return readSetting(kSection, kKey, QStringLiteral("0")) == QLatin1String("1");
}

void PrintSettings::setChoosePrinter(bool on)
{
    writeSetting(kSection, kKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// The print system

namespace {

// The few calls of the CUPS library that Qt does not expose, looked up when
// the library is there (Qt's own printing uses the same library).
struct Cups {
    // Read through pointers the library hands back, so the field order and types of this and Dest
    // must stay as they are.
    struct Option {
        char* name;
        char* value;
    };
    struct Dest {
        char* name;
        char* instance;
        int isDefault;
        int numOptions;
        Option* options;
    };
    using GetNamedDest = Dest* (*)(void*, const char*, const char*);
    using GetOption = const char* (*)(const char*, int, Option*);
    using FreeDests = void (*)(int, Dest*);
    using LastError = int (*)();
    using LastErrorString = const char* (*)();

    GetNamedDest getNamedDest = nullptr;
    GetOption getOption = nullptr;
    FreeDests freeDests = nullptr;
    LastError lastError = nullptr;
    LastErrorString lastErrorString = nullptr;

    // All five functions must resolve; if any one is missing, acceptsJobs and lastJobAccepted let
    // every job through.
    bool ok() const { return getNamedDest && getOption && freeDests && lastError && lastErrorString; }

    static Cups& get()
    {
        // A function-local static, so the library is looked up once, on first use, and the
        // language makes that first initialisation thread-safe.
        static Cups c;
        return c;
    }

private:
    Cups()
    {
        // QLibrary does not unload on destruction, so the resolved pointers stay usable after lib
        // goes out of scope.
        QLibrary lib;
        // Asks for the library with major version 2 (on Linux the file libcups.so.2).
        lib.setFileNameAndVersion(QStringLiteral("cups"), 2);
        // On a failed load every pointer stays null, so ok() is false.
        if (!lib.load())
            return;
        getNamedDest = reinterpret_cast<GetNamedDest>(lib.resolve("cupsGetNamedDest"));
        getOption = reinterpret_cast<GetOption>(lib.resolve("cupsGetOption"));
        freeDests = reinterpret_cast<FreeDests>(lib.resolve("cupsFreeDests"));
        lastError = reinterpret_cast<LastError>(lib.resolve("cupsLastError"));
        lastErrorString = reinterpret_cast<LastErrorString>(lib.resolve("cupsLastErrorString"));
    }
};

// Any status at or above this value is treated as a refusal; lower statuses count as accepted.
constexpr int kIppErrorFirst = 0x0400;         // client-error-bad-request and up
constexpr int kIppNotAcceptingJobs = 0x0506;   // server-error-not-accepting-jobs
constexpr int kIppNotFound = 0x0406;           // client-error-not-found

// The same wording serves acceptsJobs and lastJobAccepted, so both checks tell the user the same
// thing.
const QString kNaoAceita = QStringLiteral("a impressora não está aceitando trabalhos");

} // namespace

bool PrintSystem::acceptsJobs(const QString& printer, QString* reason)
{
    Cups& cups = Cups::get();
    // With no library, or with no printer name (as for a PDF), there is nothing to ask, and the
    // job is allowed.
    if (!cups.ok() || printer.isEmpty())
        return true;
    // A null connection and a null instance ask the default server for the printer's plain queue.
    Cups::Dest* dest = cups.getNamedDest(nullptr, printer.toLocal8Bit().constData(), nullptr);
    // A name the print system does not know is a refusal with its own reason, not a pass.
    if (!dest) {
        if (reason)
            *reason = QStringLiteral("a impressora não foi encontrada no sistema de impressão");
        return false;
    }
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest->numOptions, dest->options);
    // Only the literal value "false" refuses; a missing option or any other value counts as
    // accepting.
    const bool ok = !accepting || std::strcmp(accepting, "false") != 0;
    // The destination is freed on both outcomes, before the reason is written.
    cups.freeDests(1, dest);
    if (!ok && reason)
        *reason = kNaoAceita;
    return ok;
}

bool PrintSystem::lastJobAccepted(QString* reason)
{
    Cups& cups = Cups::get();
    if (!cups.ok())
        return true;
    // The status belongs to the last request this thread made, so this must be read right after
    // the job has gone out.
    const int status = cups.lastError();
    // For example, 0x0000 passes here, while 0x0506 goes on to report kNaoAceita.
    if (status < kIppErrorFirst)
        return true;
    if (reason) {
        if (status == kIppNotAcceptingJobs)
            *reason = kNaoAceita;
        else if (status == kIppNotFound)
            *reason = QStringLiteral("a impressora não foi encontrada no sistema de impressão");
        else
            *reason = QStringLiteral("o sistema de impressão recusou o trabalho (%1)")
                          .arg(QString::fromLocal8Bit(cups.lastErrorString()));
    }
    return false;
}

// A process-wide slot that the shell fills with its dialog; while it is null, prepare() keeps the
// proposed printer without asking.
PrintDialogService*& printDialogService()
{
    static PrintDialogService* service = nullptr;
    return service;
}

// ---------------------------------------------------------------------------
// One job

struct PrinterJob::Impl {
    QString jobName;
    // True when a folder is passed in or ZORVA_PDF_DIR is set; prepare() then never shows the
    // dialog.
    bool forcedPdf = false;
    PrintTarget target;
    std::unique_ptr<QPrinter> printer;
    // prepared makes prepare() run its checks only once; ready is true only between a successful
    // prepare() and the following finish().
    bool prepared = false;
    bool ready = false;
    // Carries the printer name from the start, so that a failure in prepare() or finish() can name
    // it.
    PrintResult result;

    void makePdfPrinter()
    {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        // The unprintable edge of a common office printer, so that a
        // document laid out for paper fits the PDF the same way.
        printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    }
};

PrinterJob::PrinterJob(const QString& jobName, const QString& pdfFolder) : d(std::make_unique<Impl>())
{
    d->jobName = jobName;
    // Any non-empty pdfFolder or environment value counts; the folder itself is used by
    // choosePrintTarget.
    d->forcedPdf = !pdfFolder.isEmpty() || !qEnvironmentVariableIsEmpty("ZORVA_PDF_DIR");
    d->target = choosePrintTarget(pdfFolder);
    if (d->target.pdf)
        d->makePdfPrinter();
    else
        d->printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    d->printer->setDocName(jobName);
    d->printer->setPageOrientation(QPageLayout::Portrait);
    // For a PDF the printer name stays empty, so a failure message gives only the reason.
    if (!d->target.pdf)
        d->result.printer = d->printer->printerName();
}

PrinterJob::~PrinterJob() = default;

QPrinter& PrinterJob::printer() { return *d->printer; }
bool PrinterJob::isPdf() const { return d->target.pdf; }
bool PrinterJob::prepared() const { return d->prepared; }
QString PrinterJob::jobName() const { return d->jobName; }
QString PrinterJob::pdfPath() const { return d->target.pdf ? d->target.pdfPath : QString(); }

void PrinterJob::setJobName(const QString& name)
{
    d->jobName = name;
    // The QPrinter's document name follows, so the queue title or the PDF name change with it.
    d->printer->setDocName(name);
}
PrintResult PrinterJob::result() const { return d->result; }

bool PrinterJob::prepare()
{
    // A second call repeats the first answer without showing the dialog or querying the print
    // system again.
    if (d->prepared)
        return d->ready;
    d->prepared = true;
    QPrinter& p = *d->printer;
    if (PrintSettings::choosePrinter() && !d->forcedPdf) {
        if (d->target.pdf) {
            // No default printer: the dialog still offers the printers
            // there are, and a file.
            const QPageLayout::Orientation o = p.pageLayout().orientation();
            // The PDF-configured printer is replaced by a plain one, keeping only the name and
            // orientation.
            d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            d->printer->setDocName(d->jobName);
            d->printer->setPageOrientation(o);
        }
        QPrinter& chosen = *d->printer;
        chosen.setPageSize(QPageSize(QPageSize::A4));
        // The dialog receives A4 and one copy, whatever the printer held before.
        chosen.setCopyCount(1);
        PrintDialogService* dialog = printDialogService();
        // With no dialog installed, the proposed printer is used as is.
        if (dialog && !dialog->choose(chosen)) {
            // Starting from an empty result keeps an earlier printer name out of the cancelled
            // outcome.
            d->result = PrintResult{};
            d->result.status = PrintResult::Cancelled;
            return false;
        }
        // The output format the dialog leaves decides the destination from here on.
        if (chosen.outputFormat() == QPrinter::PdfFormat) {
            // A file the user named: written there, not opened.
            d->target.pdf = true;
            d->target.openAfter = false;
            d->target.pdfPath = chosen.outputFileName();
            d->result.printer.clear();
        } else {
            d->target.pdf = false;
            d->result.printer = chosen.printerName();
        }
    }
    if (d->target.pdf) {
        // configurePrinter runs only while no path is set, so a file named in the dialog is left
        // where the user put it.
        if (d->target.pdfPath.isEmpty())
            configurePrinter(*d->printer, d->target, d->jobName);
        d->ready = true;
        return true;
    }
    QString why;
    // The queue is asked before any page is painted, so a printer that rejects jobs fails before
    // any painting.
    if (!PrintSystem::acceptsJobs(d->result.printer, &why)) {
        d->result = PrintResult::failed(d->result.printer, why);
        return false;
    }
    d->ready = true;
    return true;
}

PrintResult PrinterJob::finish(bool painterOk)
{
    // Without a successful prepare(), the cancel or refusal stays the result; since ready is
    // cleared below, a second finish() also returns the stored result.
    if (!d->ready)
        return d->result;
    d->ready = false;
    // Copied because each branch below rebuilds the result from scratch.
    const QString printerName = d->result.printer;
    if (d->target.pdf) {
        const QFileInfo written(d->target.pdfPath);
        // A missing or zero-byte file counts as a failure even when the painter reported success.
        if (!painterOk || !written.exists() || written.size() == 0) {
            d->result = PrintResult::failed(QString(),
                                            QStringLiteral("o arquivo PDF não pôde ser gravado: %1").arg(d->target.pdfPath));
            return d->result;
        }
        d->result = PrintResult{};
        d->result.status = PrintResult::SavedPdf;
        d->result.pdfPath = d->target.pdfPath;
        d->result.pdfToOpen = d->target.openAfter;
        // The viewer is asked only when the target says to open and a launcher is installed;
        // otherwise pdfOpened stays false.
        if (d->target.openAfter && seams().launcher)
            d->result.pdfOpened = seams().launcher->openDocument(d->target.pdfPath);
        return d->result;
    }
    QString why;
    // The first check that fails wins: the painter, then the QPrinter's own state, then the print
    // system's status for the job.
    if (!painterOk)
        d->result = PrintResult::failed(printerName, QStringLiteral("o trabalho não pôde ser entregue à impressora"));
    else if (d->printer->printerState() == QPrinter::Error || d->printer->printerState() == QPrinter::Aborted)
        d->result = PrintResult::failed(printerName, QStringLiteral("a impressora informou um erro"));
    else if (!PrintSystem::lastJobAccepted(&why))
        d->result = PrintResult::failed(printerName, why);
    else {
        d->result = PrintResult{};
        d->result.printer = printerName;
    }
    return d->result;
}

// ---------------------------------------------------------------------------
// Telling the user

QString printFailureText(const PrintResult& r, const QString& failureMessage)
{
    QString text = failureMessage.isEmpty() ? QStringLiteral("Não foi possível imprimir o documento.") : failureMessage;
    // With a printer the text reads 'Impressora "X": reason.'; without one, the reason is
    // capitalised, so "a impressora..." becomes "A impressora...".
    if (!r.printer.isEmpty())
        text += QStringLiteral("\n\nImpressora \"%1\": %2.").arg(r.printer, r.reason);
    else if (!r.reason.isEmpty())
        text += QStringLiteral("\n\n") + r.reason.left(1).toUpper() + r.reason.mid(1) + QLatin1Char('.');
    return text;
}

void tellPrintResult(const PrintResult& r, const QString& failureMessage)
{
    // Printed and Cancelled show nothing; the user either saw the page or chose to stop.
    switch (r.status) {
    case PrintResult::Printed:
    case PrintResult::Cancelled:
        return;
    case PrintResult::Failed:
        msgBox(printFailureText(r, failureMessage), MsgIcon::Critical);
        return;
    case PrintResult::SavedPdf:
        // A PDF the user named in the dialog has pdfToOpen false and is not announced.
        if (!r.pdfToOpen)
            return;
        if (r.pdfOpened)
            msgBox(QStringLiteral("Nenhuma impressora disponível nesta estação: o documento foi gravado em PDF no arquivo\n%1")
                       .arg(r.pdfPath),
                   MsgIcon::Information);
        else
            msgBox(QStringLiteral("Nenhuma impressora disponível nesta estação: o documento foi gravado em PDF no arquivo\n%1\n\n"
                                  "O arquivo não pôde ser aberto nesta estação; abra-o pelo caminho acima.")
                       .arg(r.pdfPath),
                   MsgIcon::Exclamation);
        return;
    }
}

// One shared slot that printReport clears before each output and defaultReportOutput fills.
PrintResult& lastReportPrint()
{
    static PrintResult r;
    return r;
}

} // namespace zorva
