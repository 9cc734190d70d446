#pragma once
// One print job on a real printer or a PDF, as every document of the program
// goes out: the workstation's choice of printer (the system's print dialog
// when "Escolher a impressora ao imprimir" is on), whether the destination
// accepts jobs before the first page, the painter's and the print system's
// word afterwards, and what the user is told about it.
#include <QString>
#include <memory>

class QPrinter;

namespace zorva {

// How a job ended.
struct PrintResult {
    enum Status { Printed, SavedPdf, Cancelled, Failed };
    Status status = Printed;
    QString printer;        // the printer's name (printer jobs)
    QString pdfPath;        // the PDF written (SavedPdf)
    bool pdfOpened = false; // the PDF was handed to the desktop's viewer and it took it
    bool pdfToOpen = false; // the PDF was meant to be opened (not a file the user chose)
    QString reason;         // why it failed, in Portuguese
    bool ok() const { return status == Printed || status == SavedPdf || status == Cancelled; }
    static PrintResult failed(const QString& printer, const QString& reason)
    {
        PrintResult r;
        r.status = Failed;
        r.printer = printer;
        r.reason = reason;
        return r;
    }
};

// The workstation setting "Escolher a impressora ao imprimir" (off unless set).
namespace PrintSettings {
inline const QString kSection = QStringLiteral("Impressao");
inline const QString kKey = QStringLiteral("EscolherImpressora");
inline const QString kCaption = QStringLiteral("Escolher a impressora ao imprimir");
bool choosePrinter();
void setChoosePrinter(bool on);
} // namespace PrintSettings

// The print system's view of a destination (CUPS where it is installed; on
// a system without it every printer is taken to accept jobs).
namespace PrintSystem {
// False, with the reason, when the printer does not take jobs now (rejecting
// jobs, or unknown to the print system).
bool acceptsJobs(const QString& printer, QString* reason);
// False, with the reason, when the print system refused the job handed to
// it last by this thread.
bool lastJobAccepted(QString* reason);
} // namespace PrintSystem

// The system's print dialog, a seam of the shell: false when the user
// cancelled. The printer comes proposed (default printer, A4, one copy).
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    virtual bool choose(QPrinter& printer) = 0;
};
PrintDialogService*& printDialogService();

// One job on a QPrinter: the default printer, or a PDF when the workstation
// has none (in the user's documents folder, opened afterwards) or when a
// folder is forced (ZORVA_PDF_DIR, or `pdfFolder`).
class PrinterJob {
public:
    explicit PrinterJob(const QString& jobName, const QString& pdfFolder = QString());
    ~PrinterJob();
    QPrinter& printer();
    bool isPdf() const;
    // Names the job (before prepare): the queue's title and the PDF's name.
    void setJobName(const QString& name);
    QString jobName() const;
    // The PDF being written (empty for a printer, or before prepare).
    QString pdfPath() const;
    // Before the first page: the print dialog when the workstation asks for
    // it, then whether the destination takes jobs. False when cancelled or
    // refused (result() says which): nothing may be printed then.
    bool prepare();
    bool prepared() const;
    // After the painter has ended (`painterOk`: begin and end succeeded):
    // the printer's state and the print system's answer; a PDF is checked
    // and handed to the viewer.
    PrintResult finish(bool painterOk);
    PrintResult result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The message for a failed job: `failureMessage` (the document's own, or a
// general one) and the printer with the reason.
QString printFailureText(const PrintResult& r, const QString& failureMessage = QString());
// Tells the user how a job ended: nothing when printed or cancelled; a
// failure; a PDF written, by its path, and when it could not be opened.
void tellPrintResult(const PrintResult& r, const QString& failureMessage = QString());
// The outcome of the latest job of the default report output, so that a
// screen names the printer in its own failure message.
PrintResult& lastReportPrint();

} // namespace zorva
