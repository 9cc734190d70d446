#include "common/ReportPreviewDialog.h"

#include "common/PagePrinter.h"
#include "common/Seams.h"

#include <QFont>
#include <QPageSize>

namespace zorva {

namespace {
std::unique_ptr<QPrinter> a4Printer()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}
} // namespace

ReportPreviewDialog::ReportPreviewDialog(const QString& html, QWidget* parent)
    : ReportPreviewDialog(a4Printer(), html, parent)
{
}

ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const QString& html, QWidget* parent)
    : QPrintPreviewDialog(printer.get(), parent), m_printer(std::move(printer))
{
    m_doc.setDefaultFont(QFont(resolveFontFamily(QStringLiteral("Times New Roman")), 11));
    m_doc.setHtml(html);
    setWindowTitle(kTitulo);
    // Placed at the top left, 798 by 600, as the statements' preview always was.
    setGeometry(0, 0, 798, 600);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { m_doc.print(printer); });
}

bool showReportPreview(const QString& html, const ReportRequest&)
{
    ReportPreviewDialog dialog(html);
    dialog.exec();
    return true;
}

void installReportPreview()
{
    reportOutput() = [](const QString& html, const ReportRequest& request) {
        if (request.destination == ReportRequest::Preview)
            return showReportPreview(html, request);
        return defaultReportOutput(html, request);
    };
}

} // namespace zorva
