#pragma once
// The report preview window: the finished document on screen, from which the
// user prints it.
#include "common/ReportEngine.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace zorva {

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const QString& html, QWidget* parent = nullptr,
                                 const ReportRequest& request = ReportRequest());
    const QTextDocument& document() const { return m_doc; }

private:
    // The printer exists before the dialog that paints on it.
    ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const QString& html, QWidget* parent,
                        const ReportRequest& request);
    // Prints on the printer the user chose in the preview: first whether it
    // takes jobs, afterwards what the print system said.
    void printForReal(QPrinter* printer);
    std::unique_ptr<QPrinter> m_printer;
    ReportRequest m_request;
    QTextDocument m_doc;
};

// Shows a finished report in the preview window (modal) and returns when the
// user closes it.
bool showReportPreview(const QString& html, const ReportRequest& request);

// Makes Preview requests open the preview window; Printer requests keep going
// to the default output. Called once by the shell at start-up.
void installReportPreview();

} // namespace zorva
