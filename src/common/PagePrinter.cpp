/*
 * The base class keeps position, font, page number and orientation, and applies the layout rules:
 * page advance at the bottom, tabulation and orientation requests. It passes measuring, drawing,
 * page ejection and document end to backend hooks. The recording backend logs every text and event
 * into a shared PrintLog using fixed metrics. The QPrinter backend paints through a PrinterJob,
 * converting twips to device units. Orientation must be asked for before output: once beginOutput
 * marks the document started, changeOrientation refuses until endDoc resets it. printDocument
 * takes a printer from the factory in force, runs the layout and reports the result.
 */
#include "common/PagePrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>

namespace zorva {

namespace {
// Positions are doubles; a column start computed from a fractional width
// must not count as "past" because of rounding noise.
constexpr double kEpsilon = 0.001;
const QString kDefaultFont = QStringLiteral("Times New Roman");
} // namespace

// ---------------------------------------------------------------------------
// PagePrinter

QByteArray PagePrinter::orientationBlock(int value)
{
    // Twenty zero bytes, the first four then overwritten with the value in little-endian order;
    // the other sixteen stay zero.
    QByteArray block(kOrientationBlockSize, '\0');
    qToLittleEndian<qint32>(qint32(value), block.data());
    return block;
}

PagePrinter::PagePrinter() : m_fontName(kDefaultFont) {}

PagePrinter::~PagePrinter() = default;

void PagePrinter::setFontName(const QString& name)
{
    m_fontName = name;
    fontChanged();
}

void PagePrinter::setFontSize(double points)
{
    // A size of zero or less is ignored, but fontChanged still runs, so the backend rebuilds the
    // same font.
    if (points > 0)
        m_fontSize = points;
    fontChanged();
}

void PagePrinter::setFontBold(bool bold)
{
    m_bold = bold;
    fontChanged();
}

// This is the only place m_started turns true, and endDoc is the only place it turns false.
void PagePrinter::beginOutput() { m_started = true; }

void PagePrinter::print(const QString& text, bool endOfLine)
{
    // The height of the current font decides the break. Recording example at 10 points: lh is 230,
    // so a line at y 15700 would end at 15930, past 15840, and moves to a new page.
    const double lh = lineHeight();
    // A line that would cross the bottom goes to the top of a new page; a
    // line at the very top always stays, so a huge font cannot loop.
    if (m_y > kEpsilon && m_y + lh > pageHeight() + kEpsilon) {
        beginOutput();
        // An automatic break leaves x alone, so text that began mid-line carries on at the same x
        // at the top of the new page.
        ejectPage(true);
        ++m_page;
        m_y = 0;
    }
    // An empty text draws nothing and does not start output, so blank lines before the first text
    // still allow an orientation change.
    if (!text.isEmpty()) {
        beginOutput();
        drawText(m_x, m_y, text);
        m_x += textWidth(text);
    }
    if (endOfLine) {
        m_y += lh;
        m_x = 0;
    }
}

void PagePrinter::tab(int column)
{
    // Columns 1 and below map to x 0. Recording example at 12 points: tab(10) gives 9 × 120 =
    // 1080. From x 1200 it drops one line first; the bottom check waits for the next print.
    const double colX = std::max(0, column - 1) * averageCharWidth();
    if (m_x > colX + kEpsilon)
        m_y += lineHeight();
    m_x = colX;
}

void PagePrinter::newPage()
{
    beginOutput();
    ejectPage(false);
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void PagePrinter::endDoc()
{
    // finishDocument runs before the resets, so backends still read the page number of the
    // document being ended.
    finishDocument();
    m_page = 1;
    m_x = 0;
    m_y = 0;
    m_started = false;
}

double PagePrinter::pageWidth() const { return printableSize(m_orientation).width(); }
double PagePrinter::pageHeight() const { return printableSize(m_orientation).height(); }
double PagePrinter::textWidth(const QString& text) const { return text.isEmpty() ? 0 : metricTextWidth(text); }
double PagePrinter::lineHeight() const { return metricLineHeight(); }
double PagePrinter::averageCharWidth() const { return metricAverageCharWidth(); }

bool PagePrinter::escape(int code, const QByteArray& input)
{
    // Any other code, or a block of the wrong size, is reported as value 0 and refused, and the
    // orientation stays unchanged.
    if (code != kEscapeGetSetOrientation || input.size() != kOrientationBlockSize) {
        orientationRequested(true, 0, input, false);
        return false;
    }
    // Only the first four bytes count; the reserved sixteen are not checked.
    const int value = qFromLittleEndian<qint32>(input.constData());
    return changeOrientation(true, value, input);
}

bool PagePrinter::escapeOrientation(int value) { return escape(kEscapeGetSetOrientation, orientationBlock(value)); }

bool PagePrinter::setOrientation(int value) { return changeOrientation(false, value, QByteArray()); }

bool PagePrinter::changeOrientation(bool byEscape, int value, const QByteArray& block)
{
    // Only 1 or 2, and only before output. Asking again for the orientation already in force
    // succeeds without calling applyOrientation; every request is reported afterwards.
    const bool ok = (value == kPortrait || value == kLandscape) && !m_started;
    if (ok && value != m_orientation) {
        m_orientation = value;
        applyOrientation(value);
    }
    orientationRequested(byEscape, value, block, ok);
    return ok;
}

void PagePrinter::orientationRequested(bool, int, const QByteArray&, bool) {}

// ---------------------------------------------------------------------------
// PrintLog and the recording backend

QList<PrintedText> PrintLog::textsOnPage(int page, int document) const
{
    QList<PrintedText> out;
    for (const PrintedText& t : m_texts)
        if (t.page == page && t.document == document)
            out << t;
    return out;
}

QStringList PrintLog::strings() const
{
    QStringList out;
    for (const PrintedText& t : m_texts)
        out << t.text;
    return out;
}

QStringList PrintLog::stringsOnPage(int page, int document) const
{
    QStringList out;
    for (const PrintedText& t : textsOnPage(page, document))
        out << t.text;
    return out;
}

QList<PrinterEvent> PrintLog::events(PrinterEvent::Kind kind) const
{
    QList<PrinterEvent> out;
    for (const PrinterEvent& e : m_events)
        if (e.kind == kind)
            out << e;
    return out;
}

// Counts are stored per document from index 0; a document not yet reached answers 0.
int PrintLog::pages(int document) const { return m_pagesPerDoc.value(document - 1, 0); }

const PrintedText* PrintLog::find(const QString& text) const
{
    for (const PrintedText& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

RecordingPagePrinter::RecordingPagePrinter() : RecordingPagePrinter(std::make_shared<PrintLog>()) {}

RecordingPagePrinter::RecordingPagePrinter(std::shared_ptr<PrintLog> log) : m_log(std::move(log)) {}

int RecordingPagePrinter::latestDocument() const
{
    // Right after endDoc the last event is that document's EndDoc, so this still names the ended
    // document, although m_doc has already moved on.
    return m_log->m_events.isEmpty() ? 1 : m_log->m_events.last().document;
}

// At 12 points: 120 twips per character and a line of 276; the text "ABC" is 360 wide.
double RecordingPagePrinter::metricAverageCharWidth() const { return 10.0 * fontSize(); }
double RecordingPagePrinter::metricLineHeight() const { return 23.0 * fontSize(); }
double RecordingPagePrinter::metricTextWidth(const QString& text) const { return text.size() * metricAverageCharWidth(); }

QSizeF RecordingPagePrinter::printableSize(int orientation) const
{
    return orientation == kLandscape ? QSizeF(kPortraitHeight, kPortraitWidth) : QSizeF(kPortraitWidth, kPortraitHeight);
}

void RecordingPagePrinter::drawText(double x, double y, const QString& text)
{
    // The log's job name is taken from the first text only when the printer has none;
    // finishDocument later replaces it with the printer's job name when one is set.
    if (m_log->m_jobName.isEmpty())
        m_log->m_jobName = jobName().isEmpty() ? text : jobName();
    m_log->m_texts << PrintedText{m_doc, page(), x, y, text, fontName(), fontSize(), fontBold()};
    PrinterEvent e;
    e.kind = PrinterEvent::Text;
    e.document = m_doc;
    e.page = page();
    e.text = text;
    m_log->m_events << e;
}

void RecordingPagePrinter::ejectPage(bool automatic)
{
    PrinterEvent e;
    e.kind = automatic ? PrinterEvent::AutoPage : PrinterEvent::NewPage;
    e.document = m_doc;
    e.page = page();
    m_log->m_events << e;
    // The base class raises the page number only after ejectPage returns, so the new count is
    // page() + 1.
    m_log->m_pagesPerDoc[m_doc - 1] = page() + 1;
}

void RecordingPagePrinter::finishDocument()
{
    if (!jobName().isEmpty())
        m_log->m_jobName = jobName();
    PrinterEvent e;
    e.kind = PrinterEvent::EndDoc;
    e.document = m_doc;
    e.page = page();
    m_log->m_events << e;
    // The next document gets its own entry of one page before anything is printed on it.
    ++m_doc;
    m_log->m_pagesPerDoc << 1;
}

void RecordingPagePrinter::applyOrientation(int orientation) { m_log->m_orientation = orientation; }

void RecordingPagePrinter::orientationRequested(bool byEscape, int value, const QByteArray& block, bool accepted)
{
    PrinterEvent e;
    e.kind = byEscape ? PrinterEvent::Escape : PrinterEvent::SetOrientation;
    e.document = m_doc;
    e.page = page();
    e.value = value;
    e.accepted = accepted;
    e.block = block;
    m_log->m_events << e;
}

std::unique_ptr<PagePrinter> RecordingPrinterFactory::create()
{
    // Each printer gets a new log that the factory keeps. The outcome is copied at creation, so a
    // later setOutcome leaves earlier logs unchanged.
    auto log = std::make_shared<PrintLog>();
    log->outcome = m_outcome;
    m_history << log;
    return std::make_unique<RecordingPagePrinter>(log);
}

// ---------------------------------------------------------------------------
// Output targets

PrintTarget choosePrintTarget(const QString& pdfFolder)
{
    // Order of precedence: an explicit folder (PDF, opened), then ZORVA_PDF_DIR (PDF, not opened),
    // then the default printer when one exists, and last a PDF in the documents folder or the home
    // folder.
    PrintTarget t;
    if (!pdfFolder.isEmpty()) {
        t.pdf = true;
        t.folder = pdfFolder;
        t.openAfter = true;
        return t;
    }
    const QString forced = qEnvironmentVariable("ZORVA_PDF_DIR");
    if (!forced.isEmpty()) {
        t.pdf = true;
        t.folder = forced;
        t.openAfter = false;
        return t;
    }
    if (!QPrinterInfo::defaultPrinter().isNull())
        return t;
    t.pdf = true;
    t.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (t.folder.isEmpty())
        t.folder = QDir::homePath();
    t.openAfter = true;
    return t;
}

QString uniquePdfPath(const QString& folder, const QString& baseName)
{
    // Plain ASCII: accents dropped, anything else a dash.
    QString name;
    // Form D splits accented letters into a base letter and a non-spacing mark, and the mark is
    // skipped: "Imóveis Locados" becomes "imoveis-locados". Each run of other characters becomes a
    // single dash.
    const QString decomposed = baseName.normalized(QString::NormalizationForm_D);
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            name += c;
        else if (u >= 'A' && u <= 'Z')
            name += c.toLower();
        else if (!name.endsWith(QLatin1Char('-')))
            name += QLatin1Char('-');
    }
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    // Leading dashes go before the cut to 40 characters and trailing ones after it, so a cut that
    // lands on a dash leaves none.
    name.truncate(40);
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("documento");

    QDir().mkpath(folder);
    const QDir dir(folder);
    // The time stamp has one-second resolution. The loop only sees files already on disk, and that
    // is how "-2", "-3" get added.
    const QString stem = name + QLatin1Char('-') + seams().clock->now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral("-%1.pdf").arg(n));
    return path;
}

void configurePrinter(QPrinter& printer, PrintTarget& target, const QString& baseName)
{
    // For the default printer the QPrinter keeps its own destination and pdfPath stays empty.
    if (!target.pdf)
        return;
    target.pdfPath = uniquePdfPath(target.folder, baseName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target.pdfPath);
}

QString resolveFontFamily(const QString& name)
{
    // Each name's answer is kept for the rest of the process, including names that resolve to
    // themselves.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(name);
    if (it != cache.cend())
        return it.value();
    static const QHash<QString, QString> compatible = {
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    QString family = name;
    const QStringList installed = QFontDatabase::families();
    // An installed font wins. Otherwise the Liberation equivalent is used, but only if it is
    // installed; failing that the name goes on unchanged.
    if (!installed.contains(name, Qt::CaseInsensitive)) {
        const QString alt = compatible.value(name.toLower());
        if (!alt.isEmpty() && installed.contains(alt, Qt::CaseInsensitive))
            family = alt;
        // Otherwise the font system picks its own substitute.
    }
    cache.insert(name, family);
    return family;
}

// ---------------------------------------------------------------------------
// QPrinter backend

struct QPrinterPagePrinter::Impl {
    QString pdfFolder;
    std::unique_ptr<PrinterJob> job;
    QPainter painter;
    QFont font;
    double resolution = 1200;
    bool begun = false;   // output was attempted in this document
    bool painting = false; // the painter is on the printer
    bool fault = false;    // the painter or the printer failed on the way
    PrintResult result;
    QString lastFile;

    QPrinter& printer() const { return job->printer(); }
    // Example at 1200 dpi: 1440 twips (one inch) is 1200 device units, and 720 twips is 600.
    double toDevice(double twips) const { return twips * resolution / 1440.0; }
    double toTwips(double device) const { return device * 1440.0 / resolution; }
    QFontMetricsF metrics() const { return QFontMetricsF(font, &job->printer()); }

    void newJob(const QString& jobName)
    {
        job = std::make_unique<PrinterJob>(jobName, pdfFolder);
        // The resolution is read from each new job's printer, so that the twip conversions follow
        // the device in use.
        resolution = job->printer().resolution();
    }

    // Before the first page: the job is prepared (dialog, destination) and
    // the painter begins. False when nothing may be drawn.
    bool begin(const QString& firstText)
    {
        // Only the first call prepares the job; later calls just answer whether the painter is
        // active. A failed prepare draws nothing but, unlike a painter failure, sets no fault.
        if (begun)
            return painting;
        begun = true;
        if (job->jobName().isEmpty())
            job->setJobName(firstText);
        if (!job->prepare())
            return false;
        painting = painter.begin(&job->printer());
        if (!painting) {
            fault = true;
            return false;
        }
        painter.setFont(font);
        painter.setPen(Qt::black);
        return true;
    }
};

QPrinterPagePrinter::QPrinterPagePrinter(const QString& pdfFolder) : d(std::make_unique<Impl>())
{
    d->pdfFolder = pdfFolder;
    // The job starts unnamed and drawText or ejectPage fill in the name later. fontChanged runs
    // here so that d->font matches the base class's initial font before any metric is asked.
    d->newJob(QString());
    fontChanged();
}

QPrinterPagePrinter::~QPrinterPagePrinter()
{
    // A document left open is still delivered rather than lost.
    if (d->painting)
        d->painter.end();
}

// lastFile holds a path only when the last finished document was saved as a PDF; otherwise the
// current job's path is given.
QString QPrinterPagePrinter::outputFile() const { return d->lastFile.isEmpty() ? d->job->pdfPath() : d->lastFile; }

PrintResult QPrinterPagePrinter::result() const { return d->result; }

double QPrinterPagePrinter::metricAverageCharWidth() const { return d->toTwips(d->metrics().averageCharWidth()); }
double QPrinterPagePrinter::metricLineHeight() const { return d->toTwips(d->metrics().lineSpacing()); }
double QPrinterPagePrinter::metricTextWidth(const QString& text) const
{
    return d->toTwips(d->metrics().horizontalAdvance(text));
}

QSizeF QPrinterPagePrinter::printableSize(int orientation) const
{
    // A copy of the layout is changed, so the printer's own orientation stays untouched. The paint
    // rectangle in inches × 1440 gives twips.
    QPageLayout layout = d->printer().pageLayout();
    layout.setOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF r = layout.paintRect(QPageLayout::Inch);
    return QSizeF(r.width() * 1440.0, r.height() * 1440.0);
}

void QPrinterPagePrinter::drawText(double x, double y, const QString& text)
{
    if (d->job->jobName().isEmpty() && !jobName().isEmpty())
        d->job->setJobName(jobName());
    // When the job cannot begin, the text is dropped without a trace.
    if (!d->begin(text))
        return;
    d->painter.setFont(d->font);
    const QFontMetricsF fm(d->font, d->painter.device());
    // QPainter places text by its baseline, so adding the ascent puts the top of the text at y.
    d->painter.drawText(QPointF(d->toDevice(x), d->toDevice(y) + fm.ascent()), text);
}

void QPrinterPagePrinter::ejectPage(bool)
{
    if (d->job->jobName().isEmpty() && !jobName().isEmpty())
        d->job->setJobName(jobName());
    if (!d->begin(QString()))
        return;
    // A failed page advance is only recorded here; it turns the document's result into a failure
    // at finishDocument.
    if (!d->printer().newPage())
        d->fault = true;
}

void QPrinterPagePrinter::finishDocument()
{
    // With no output, both the previous result and the current job are kept.
    if (!d->begun)
        return; // nothing was printed: no job
    bool ok = !d->fault;
    if (d->painting)
        ok = d->painter.end() && ok;
    // The job is finished only if it was prepared and painting either began or failed; it counts
    // as successful only with no fault and a cleanly ended painter. Otherwise the job gives its
    // own result.
    d->result = d->job->prepared() && (d->painting || d->fault) ? d->job->finish(ok && d->painting) : d->job->result();
    d->lastFile = d->result.status == PrintResult::SavedPdf ? d->result.pdfPath : QString();
    // The next document is a job of its own, in the orientation in force.
    const int o = orientation();
    d->newJob(jobName());
    d->begun = d->painting = d->fault = false;
    applyOrientation(o);
}

void QPrinterPagePrinter::applyOrientation(int orientation)
{
    d->printer().setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QPrinterPagePrinter::fontChanged()
{
    // The size is set in points, so the metrics and the painter scale it to the printer's
    // resolution.
    QFont f(resolveFontFamily(fontName()));
    f.setPointSizeF(fontSize());
    f.setBold(fontBold());
    d->font = f;
}

PrintResult printDocument(const QString& jobName, const std::function<void(PagePrinter&)>& layout,
                          const QString& failureMessage)
{
    std::unique_ptr<PagePrinter> printer = printerFactory().create();
    // Without a printer the layout never runs, and nothing is passed to tellPrintResult.
    if (!printer)
        return PrintResult::failed(QString(), QString());
    printer->setJobName(jobName);
    // The layout is expected to call endDoc, since result() describes the latest ended document.
    layout(*printer);
    const PrintResult r = printer->result();
    tellPrintResult(r, failureMessage.isEmpty() ? QStringLiteral("Não foi possível imprimir \"%1\".").arg(jobName)
                                                : failureMessage);
    return r;
}

std::unique_ptr<PagePrinter> DefaultPrinterFactory::create() { return std::make_unique<QPrinterPagePrinter>(); }

PrinterFactory& printerFactory()
{
    static DefaultPrinterFactory fallback;
    // The seam's factory is used when one is installed; otherwise a static default factory that
    // lasts for the whole process.
    return seams().printers ? *seams().printers : fallback;
}

} // namespace zorva
