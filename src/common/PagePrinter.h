#pragma once
// The page printer of the working lists: one document at a time, positions in
// twips (1440 to the inch) from the top-left corner of the printable area, a
// current font, tabulation by average character width, automatic page advance
// at the bottom, and portrait/landscape asked for before anything is printed.
//
// The layout rules (positions, tabulation, page advance, when orientation may
// change) live in this base class, so that every backend behaves alike; a
// backend only measures, draws and ejects pages.
#include "common/PrintJob.h"
#include "common/Seams.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace zorva {

class PagePrinter {
public:
    // Orientation values of the escape block and of the orientation setting.
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;
    // Printer escape "get or set the print orientation".
    static constexpr int kEscapeGetSetOrientation = 30;
    static constexpr int kOrientationBlockSize = 20;
    // The 20-byte input block of escape 30: a 32-bit little-endian orientation
    // value followed by 16 reserved zero bytes.
    static QByteArray orientationBlock(int value);

    virtual ~PagePrinter();

    // Current position, twips.
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // Current font.
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_bold; }
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    // Draws `text` at the current position and moves x to its end; with
    // `endOfLine`, y then moves down one line height of the current font and x
    // returns to 0. An empty text with end of line is a blank line. When the
    // line would run past the bottom of the printable area the page is ended
    // and the text goes to the top of a new one.
    void print(const QString& text, bool endOfLine);
    void printLine(const QString& text = QString()) { print(text, true); }
    // Moves x to the start of character column n (column 1 at x 0; a column is
    // the average character width of the current font). When x is already past
    // that column, the position goes to column n of the next line.
    void tab(int column);
    // Ends the current page; y starts again at 0 and the font stays.
    void newPage();
    // Sends the document's pages to the device. A later print starts a new
    // document.
    void endDoc();

    // Width and height of the printable area in the current orientation, twips.
    double pageWidth() const;
    double pageHeight() const;
    // Width of `text` in the current font, twips.
    double textWidth(const QString& text) const;
    // Line height and average character width of the current font, twips.
    double lineHeight() const;
    double averageCharWidth() const;

    // Printer escape. Only escape 30 (orientation) is understood: its block
    // carries the orientation value, 1 portrait or 2 landscape. Returns false
    // when the escape, the block or the value is not understood, or when
    // something has already been printed on the document.
    bool escape(int code, const QByteArray& input);
    // The escape 30 with the block built from `value`.
    bool escapeOrientation(int value);
    // The printer's orientation setting, 1 portrait or 2 landscape; false, and
    // nothing changes, for another value or once something has been printed.
    bool setOrientation(int value);
    int orientation() const { return m_orientation; }

    // The job's name in the print queue (the list's title, or the kind of
    // document and the client). Without one, the first text printed names it.
    void setJobName(const QString& name) { m_jobName = name; }
    QString jobName() const { return m_jobName; }
    // How the latest document went (after endDoc): printed, written as a
    // PDF, cancelled in the print dialog, or failed.
    virtual PrintResult result() const { return PrintResult{}; }

    // Page number within the current document (1 for the first page).
    int page() const { return m_page; }
    // True once something was drawn or a page ended in the current document.
    bool documentStarted() const { return m_started; }

protected:
    PagePrinter();

    // Backend hooks. Metrics are for the font in force (fontName(), fontSize(),
    // fontBold()) and are in twips.
    virtual double metricAverageCharWidth() const = 0;
    virtual double metricLineHeight() const = 0;
    virtual double metricTextWidth(const QString& text) const = 0;
    virtual QSizeF printableSize(int orientation) const = 0;
    // Draws text with its top-left corner at (x, y).
    virtual void drawText(double x, double y, const QString& text) = 0;
    // Ends the page in progress and begins the next one; `automatic` when the
    // page advance came from the bottom of the page.
    virtual void ejectPage(bool automatic) = 0;
    virtual void finishDocument() = 0;
    // Applies a new orientation before anything was printed.
    virtual void applyOrientation(int orientation) = 0;
    // Told of every orientation request, accepted or not.
    virtual void orientationRequested(bool byEscape, int value, const QByteArray& block, bool accepted);
    virtual void fontChanged() {}

private:
    bool changeOrientation(bool byEscape, int value, const QByteArray& block);
    void beginOutput();

    double m_x = 0;
    double m_y = 0;
    QString m_fontName;
    double m_fontSize = 12;
    bool m_bold = false;
    int m_orientation = kPortrait;
    int m_page = 1;
    bool m_started = false;
    QString m_jobName;
};

// ---------------------------------------------------------------------------
// Recording backend for tests: fixed metrics and a log of everything printed.

struct PrintedText {
    int document = 1;
    int page = 1;
    double x = 0;
    double y = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
};

struct PrinterEvent {
    enum Kind { Text, NewPage, AutoPage, EndDoc, Escape, SetOrientation };
    Kind kind = Text;
    int document = 1;
    int page = 1;       // page on which the event happened
    int value = 0;      // orientation value asked for
    bool accepted = false;
    QByteArray block;   // escape input block
    QString text;       // Text events
};

// Everything a recording printer saw. Shared, so that it outlives the printer.
class PrintLog {
public:
    QList<PrintedText> texts() const { return m_texts; }
    QList<PrintedText> textsOnPage(int page, int document = 1) const;
    // Texts only, in printing order, optionally of one page.
    QStringList strings() const;
    QStringList stringsOnPage(int page, int document = 1) const;
    QList<PrinterEvent> events() const { return m_events; }
    QList<PrinterEvent> events(PrinterEvent::Kind kind) const;
    // Pages of a document (1 for a document that printed nothing).
    int pages(int document = 1) const;
    // Documents ended with endDoc.
    int endedDocuments() const { return int(events(PrinterEvent::EndDoc).size()); }
    bool ended(int document = 1) const { return endedDocuments() >= document; }
    // The first text equal to `text` (null when there is none).
    const PrintedText* find(const QString& text) const;
    // Orientation in force when the document printed.
    int orientation() const { return m_orientation; }
    // The job name the printer was given.
    QString jobName() const { return m_jobName; }
    // What the printer answers after each document (tests make it fail).
    PrintResult outcome;

private:
    friend class RecordingPagePrinter;
    QString m_jobName;
    QList<PrintedText> m_texts;
    QList<PrinterEvent> m_events;
    QList<int> m_pagesPerDoc{1};
    int m_orientation = PagePrinter::kPortrait;
};

// Metrics: average character width 10 twips per point (120 at 12 points),
// every character that wide; line height 23 twips per point (size x 20 x
// 1.15); printable area 12240 x 15840 portrait, swapped in landscape.
class RecordingPagePrinter : public PagePrinter {
public:
    static constexpr double kPortraitWidth = 12240;
    static constexpr double kPortraitHeight = 15840;

    RecordingPagePrinter();
    explicit RecordingPagePrinter(std::shared_ptr<PrintLog> log);

    std::shared_ptr<PrintLog> log() const { return m_log; }
    QList<PrintedText> texts() const { return m_log->texts(); }
    // Pages and texts of the latest document (the one ended last, or the one
    // in progress).
    QList<PrintedText> textsOnPage(int page) const { return m_log->textsOnPage(page, latestDocument()); }
    QList<PrinterEvent> events() const { return m_log->events(); }
    int pages() const { return m_log->pages(latestDocument()); }
    int latestDocument() const;
    PrintResult result() const override { return m_log->outcome; }

protected:
    double metricAverageCharWidth() const override;
    double metricLineHeight() const override;
    double metricTextWidth(const QString& text) const override;
    QSizeF printableSize(int orientation) const override;
    void drawText(double x, double y, const QString& text) override;
    void ejectPage(bool automatic) override;
    void finishDocument() override;
    void applyOrientation(int orientation) override;
    void orientationRequested(bool byEscape, int value, const QByteArray& block, bool accepted) override;

private:
    std::shared_ptr<PrintLog> m_log;
    int m_doc = 1;
};

// Hands out recording printers and keeps the log of each, newest last, so
// that a test reads what a screen printed after the screen let go of its
// printer.
class RecordingPrinterFactory : public PrinterFactory {
public:
    std::unique_ptr<PagePrinter> create() override;
    QList<std::shared_ptr<PrintLog>> history() const { return m_history; }
    std::shared_ptr<PrintLog> last() const { return m_history.isEmpty() ? nullptr : m_history.last(); }
    int created() const { return int(m_history.size()); }
    void clear() { m_history.clear(); }
    // Every printer handed out from now on answers this after its documents
    // (a failing printer, a cancelled dialog, a PDF written).
    void setOutcome(const PrintResult& r) { m_outcome = r; }

private:
    QList<std::shared_ptr<PrintLog>> m_history;
    PrintResult m_outcome;
};

// ---------------------------------------------------------------------------
// Where a document goes: the default printer, or a PDF file when the machine
// has no printer (in the user's documents folder, opened afterwards) or when
// ZORVA_PDF_DIR names a folder (written there, not opened: for checks).

struct PrintTarget {
    bool pdf = false;       // false: the default printer
    QString folder;         // where the PDF goes
    bool openAfter = false; // open the PDF once written
    QString pdfPath;        // the file, fixed when output begins
};

// Decides between the default printer and a PDF. A non-empty `pdfFolder`
// forces a PDF in that folder, opened afterwards.
PrintTarget choosePrintTarget(const QString& pdfFolder = QString());
// A new file name in `folder`: `baseName` reduced to plain lower-case letters,
// digits and dashes, then "-yyyyMMdd-hhmmss.pdf" (from the clock seam). An
// existing file is never overwritten: "-2", "-3" ... are added.
QString uniquePdfPath(const QString& folder, const QString& baseName);
// Points a printer at the target; for a PDF, fixes target.pdfPath from
// `baseName`.
void configurePrinter(QPrinter& printer, PrintTarget& target, const QString& baseName);
// The installed family used for a font name ("Times New Roman" becomes its
// metric-compatible "Liberation Serif" where the former is missing).
QString resolveFontFamily(const QString& name);

// The real backend: QPrinter + QPainter on the default printer, or a PDF as
// choosePrintTarget says. The PDF is named after the first text printed (the
// list's title).
class QPrinterPagePrinter : public PagePrinter {
public:
    explicit QPrinterPagePrinter(const QString& pdfFolder = QString());
    ~QPrinterPagePrinter() override;
    // The PDF written (empty when printing to a printer or before output began).
    QString outputFile() const;

protected:
    double metricAverageCharWidth() const override;
    double metricLineHeight() const override;
    double metricTextWidth(const QString& text) const override;
    QSizeF printableSize(int orientation) const override;
    void drawText(double x, double y, const QString& text) override;
    void ejectPage(bool automatic) override;
    void finishDocument() override;
    void applyOrientation(int orientation) override;
    void fontChanged() override;

public:
    PrintResult result() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Prints one document with the printer in force: the job takes `jobName`,
// `layout` draws the document (and ends it), and the user is told how it
// went: `failureMessage` (or a general one) with the printer when it failed,
// the file when it became a PDF. Nothing is said when it printed or when the
// user cancelled the print dialog.
PrintResult printDocument(const QString& jobName, const std::function<void(PagePrinter&)>& layout,
                          const QString& failureMessage = QString());

class DefaultPrinterFactory : public PrinterFactory {
public:
    std::unique_ptr<PagePrinter> create() override;
};

// The printer factory in force: the seam when one is installed, else the
// default printer.
PrinterFactory& printerFactory();

} // namespace zorva
