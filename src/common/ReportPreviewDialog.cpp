/*
 * Shows a finished report in a print preview on an A4 high-resolution printer the dialog owns, and
 * routes Preview requests there once installReportPreview replaces reportOutput(). The preview
 * draws the document into pictures; any other paint engine goes through printForReal, which checks
 * the chosen printer before printing and reports failures afterwards. PDF output skips both
 * checks.
 */
#include "common/ReportPreviewDialog.h"

#include "common/PagePrinter.h"
#include "common/PrintJob.h"
#include "common/Seams.h"

#include <QFont>
#include <QPageSize>
#include <QPaintEngine>

namespace zorva {

namespace {
std::unique_ptr<QPrinter> a4Printer()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}
} // namespace

ReportPreviewDialog::ReportPreviewDialog(const QString& html, QWidget* parent, const ReportRequest& request)
    : ReportPreviewDialog(a4Printer(), html, parent, request)
{
}

// The printer is created before the base dialog is built on it, and m_printer keeps it alive for
// the dialog's lifetime.
ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const QString& html, QWidget* parent,
                                         const ReportRequest& request)
    : QPrintPreviewDialog(printer.get(), parent), m_printer(std::move(printer)), m_request(request)
{
    m_printer->setDocName(request.printJobName());
    // Text without its own font in the HTML is set in this 11-point family.
    m_doc.setDefaultFont(QFont(resolveFontFamily(QStringLiteral("Times New Roman")), 11));
    m_doc.setHtml(html);
    setWindowTitle(kTitulo);
    // Placed at the top left, 798 by 600, as the statements' preview always was.
    setGeometry(0, 0, 798, 600);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        // The preview draws into pictures; anything else is the real job.
        if (printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture)
            printForReal(printer);
        else
            m_doc.print(printer);
    });
}

void ReportPreviewDialog::printForReal(QPrinter* printer)
{
    printer->setDocName(m_request.printJobName());
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
    QString why;
    // A printer that refuses jobs is reported with the request's failure message and nothing is
    // printed.
    if (!toFile && !PrintSystem::acceptsJobs(printer->printerName(), &why)) {
        tellPrintResult(PrintResult::failed(printer->printerName(), why), m_request.failureMessage);
        return;
    }
    m_doc.print(printer);
    if (toFile)
        return;
    // An Error or Aborted state is reported first; only otherwise is the print system asked about
    // the last job.
    if (printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted)
        tellPrintResult(PrintResult::failed(printer->printerName(), QStringLiteral("a impressora informou um erro")),
                        m_request.failureMessage);
    else if (!PrintSystem::lastJobAccepted(&why))
        tellPrintResult(PrintResult::failed(printer->printerName(), why), m_request.failureMessage);
}

bool showReportPreview(const QString& html, const ReportRequest& request)
{
    ReportPreviewDialog dialog(html, nullptr, request);
    dialog.exec();
    // Always true, even when the user closes without printing.
    return true;
}

void installReportPreview()
{
    // Printer requests still reach defaultReportOutput, so calling this again changes nothing.
    reportOutput() = [](const QString& html, const ReportRequest& request) {
        if (request.destination == ReportRequest::Preview)
            return showReportPreview(html, request);
        return defaultReportOutput(html, request);
    };
}

} // namespace zorva
