// Printing through a real print system: Debian's CUPS, a private cupsd
// started here (its own configuration, spool and socket) with a cups-pdf
// queue "PDF" as the default printer. With the queue accepting, the list and
// the report arrive as PDFs with their pages and their job names; with the queue rejecting (cupsreject), the user is told,
// naming the printer, and nothing reaches the queue; the print dialog asked
// for by the workstation comes first and its Cancel prints nothing.
#include "TestSupport.h"

#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/PrintJob.h"
#include "common/ReportEngine.h"
#include "common/ReportPreviewDialog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zorva;
using namespace zorva::test;

namespace {

// Drives the application's printing code against a private cupsd that initTestCase starts from a
// temporary directory, with a cups-pdf queue as the default printer. Results are checked two ways:
// through the returned PrintResult and the user messages gathered by SeamGuard, and through the
// print system's own page log and the PDFs cups-pdf writes. Each test counts the page-log lines
// before it prints. waitForJob then looks only past that mark for its job name, and pdfOfJob turns
// the matched line's job id into a finished PDF. Tests that call cupsreject call cupsaccept again
// before their final checks, so the next test finds the queue accepting.
const QString kQueue = QStringLiteral("PDF");
// cups-pdf writes the jobs of a user unknown to the system here.
const QString kAnonymous = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");

// A list of `rows` rows under the leased-properties layout.
TableSource leasedRows(int rows)
{
    // The first row holds the column headings, with an empty first cell. Rows numbered 1 to `rows`
    // follow; they share the owner and tenant and differ only in the street number.
    TableSource t;
    t.append({QString(), QStringLiteral("ENDEREÇO"), QStringLiteral("PROPRIETÁRIO"), QStringLiteral("INQUILINO")});
    for (int r = 1; r <= rows; ++r)
        t.append({QString::number(r), QStringLiteral("Rua Bocaiúva, %1").arg(r), QStringLiteral("Ana Souza"),
                  QStringLiteral("Carla Dias")});
    return t;
}

// Takes the place of the interactive dialog through PrintDialogService. It counts how often it was
// asked and records the printer, page size and copy count the QPrinter held when offered. It then
// returns `answer`; false is what the caller turns into a cancelled print.
class ScriptedPrintDialog : public PrintDialogService {
public:
    bool answer = true;
    // Never reset, so dialogFirstWhenAsked checks a running total: 0, then 1, 2 and 3.
    int asked = 0;
    QString printer;
    QPageSize pageSize;
    int copies = 0;
    bool choose(QPrinter& p) override
    {
        ++asked;
        printer = p.printerName();
        pageSize = p.pageLayout().pageSize();
        copies = p.copyCount();
        return answer;
    }
};

} // namespace

// QtTest runs these private slots in declaration order between initTestCase and cleanupTestCase,
// and the members below are shared by all of them.
class TstPrintSystem : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptingQueueGetsTheList();
    void acceptingQueueGetsTheReport();
    void rejectingQueueIsTold();
    void refusedAfterTheFirstPageIsTold();
    void dialogFirstWhenAsked();
    void printFromThePreviewIsChecked();
    void cleanupTestCase();

private:
    bool lp(const QString& program, const QStringList& args);
    // The page-log line of the job named `name` printed after `since` lines.
    QString waitForJob(const QString& name, int since);
    QStringList pageLog() const;
    QString pdfOfJob(const QString& logLine);

    // Server root holding the configuration files, cups.sock, spool, cache, state and logs;
    // QTemporaryDir deletes it with the test object.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    // Only files found by pdfOfJob are listed, so cleanup leaves other files in the shared
    // anonymous folder alone.
    QStringList m_pdfs; // cups-pdf files of this run, removed at the end
    // Set when initTestCase begins. pdfOfJob ignores older files because the anonymous folder
    // outlives this server and may hold PDFs with the same job number from other runs.
    QDateTime m_started;
};

// Runs a command-line tool against the private server (CUPS_SERVER is inherited). It counts as
// success only on a normal exit with code 0 within 20 seconds; the tool's output is never read.
bool TstPrintSystem::lp(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList TstPrintSystem::pageLog() const
{
    // PageLog in cups-files.conf names this file. Before the first job it may not exist, which
    // gives an empty list and a mark of 0.
    QFile f(m_dir.filePath(QStringLiteral("log/page_log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, so size() is the number of
    // logged lines, which is what callers keep as `since`.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TstPrintSystem::waitForJob(const QString& name, int since)
{
    // Polls 300 times at 100 ms, about 30 seconds, rereading the whole log each time. Lines before
    // `since` are skipped, so jobs from earlier tests never match. The name must have a blank on
    // each side, which matches it as whole words within the line. An empty result means it never
    // appeared.
    for (int i = 0; i < 300; ++i) {
        const QStringList lines = pageLog();
        for (int l = since; l < lines.size(); ++l)
            if (lines[l].contains(QStringLiteral(" ") + name + QStringLiteral(" ")))
                return lines[l];
        QTest::qWait(100);
    }
    return {};
}

// "PDF zorvateste 3 [date] total 2 - localhost NAME - -": the file cups-pdf
// wrote for job 3, once it is complete.
QString TstPrintSystem::pdfOfJob(const QString& logLine)
{
    // With the sample line above, the third blank-separated field is "3", the job id.
    const QString id = logLine.section(QLatin1Char(' '), 2, 2);
    // For id 3 the pattern is job_3\.pdf at the end of the path, so job_13.pdf, whose text reads
    // job_1..., does not match.
    const QRegularExpression re(QStringLiteral("job_%1\\.pdf$").arg(id));
    for (int i = 0; i < 300; ++i) {
        QDirIterator it(kAnonymous, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            // The one-second margin keeps a file written in the same second the run began.
            if (re.match(f).hasMatch() && QFileInfo(f).lastModified() >= m_started.addSecs(-1)) {
                QProcess info;
                // A zero exit from pdfinfo is taken as the file being a whole PDF. While it is
                // not, the search waits 100 ms and retries, up to about 30 seconds.
                info.start(QStringLiteral("pdfinfo"), {f});
                if (info.waitForFinished(10000) && info.exitCode() == 0) {
                    // Recorded so cleanupTestCase deletes it.
                    m_pdfs << f;
                    return f;
                }
            }
        }
        QTest::qWait(100);
    }
    return {};
}

void TstPrintSystem::initTestCase()
{
    m_started = QDateTime::currentDateTime();
    // Any missing tool skips the test case instead of failing it; a QSKIP in initTestCase skips
    // every test.
    for (const char* program : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/sbin/cupsreject", "/usr/sbin/cupsaccept",
                                "/usr/lib/cups/backend/cups-pdf", "/usr/bin/pdfinfo"})
        if (!QFileInfo(QString::fromLatin1(program)).exists())
            QSKIP(qPrintable(QStringLiteral("%1 não está instalado").arg(QString::fromLatin1(program))));
    if (geteuid() != 0)
        QSKIP("a fila cups-pdf só funciona com um cupsd de administrador (root)");
    QVERIFY(m_dir.isValid());
    const QString d = m_dir.path();
    // Every folder named in cups-files.conf must exist before cupsd starts.
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        QVERIFY(QDir().mkpath(d + QLatin1Char('/') + QString::fromLatin1(sub)));
    // The print system's own user reads and writes the spool.
    QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
    // In Qt's permission flags 0x7777 grants read, write and execute to owner, user, group and
    // others.
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"})
        QFile::setPermissions(d + QLatin1Char('/') + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
    const auto write = [&](const QString& name, const QString& text) {
        QFile f(d + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    // The server listens only on a Unix socket inside the temporary folder, with no web interface,
    // browsing or authentication. The default policy's Limit All has no Deny, so requests such as
    // lpadmin, cupsreject and cupsaccept go through.
    write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\n"
                                                       "Browsing No\nDefaultAuthType None\n"
                                                       "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                       "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                                                       "</Policy>\n")
                                            .arg(d));
    // All writable paths point inside the temporary folder, so the system's own CUPS state is left
    // alone. ServerBin and DataDir still come from the installed CUPS, which supplies the cups-pdf
    // backend and filters. PageLog is the file pageLog reads.
    write(QStringLiteral("cups-files.conf"),
          QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                         "TempDir %1/spool/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                         "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
              .arg(d));
    // Everything this program (and the programs it starts) asks of CUPS goes
    // to this server, as a user the system does not know (cups-pdf then
    // writes to its anonymous folder).
    qputenv("CUPS_SERVER", (d + QStringLiteral("/cups.sock")).toLocal8Bit());
    qputenv("CUPS_USER", "zorvateste");
    // cupsd's output goes straight to the test's own stdout and stderr.
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // -f keeps cupsd in the foreground, so this QProcess owns it and cleanupTestCase can stop it.
    // -c and -s name the two files written above.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                   d + QStringLiteral("/cups-files.conf")});
    QVERIFY(m_cupsd.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(d + QStringLiteral("/cups.sock")), 10000);
    // The socket file can appear before the scheduler answers, so lpstat -r is retried for up to
    // 10 seconds until it exits with 0.
    QTRY_VERIFY_WITH_TIMEOUT(lp(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-r")}), 10000);
    QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    // -p creates the queue, -v binds it to the cups-pdf backend, -P gives it the cups-pdf PPD, and
    // -E enables it and makes it accept jobs.
    QVERIFY(lp(QStringLiteral("/usr/sbin/lpadmin"),
               {QStringLiteral("-p"), kQueue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd,
                QStringLiteral("-E")}));
    // Makes the queue the server default. Every test that passes no printer relies on this, and
    // several compare the result's printer to kQueue.
    QVERIFY(lp(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), kQueue}));
}

void TstPrintSystem::cleanupTestCase()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        // SIGTERM first; after 10 seconds without exit the process is killed.
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
    }
    for (const QString& f : m_pdfs)
        QFile::remove(f);
}

void TstPrintSystem::acceptingQueueGetsTheList()
{
    SeamGuard guard;
    // Mark taken before printing; waitForJob looks only past it.
    const int since = int(pageLog().size());
    const ListParams params = listParams(ListKind::LeasedProperties);
    const TableSource rows = leasedRows(40); // 34 on page 1, 6 on page 2
    // No printer is chosen here, so the job goes to the default queue and the result names it.
    const PrintResult r = printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, rows); });
    QCOMPARE(r.status, PrintResult::Printed);
    QCOMPARE(r.printer, kQueue);
    // On failure, the last message shown is printed as the diagnostic.
    QVERIFY2(guard.messages.shown.isEmpty(), qPrintable(guard.messages.last()));

    const QString line = waitForJob(QStringLiteral("IMÓVEIS LOCADOS"), since);
    // If the job never shows up, the whole page log is dumped to help diagnosis.
    QVERIFY2(!line.isEmpty(), qPrintable(pageLog().join(QLatin1Char('\n'))));
    const QString pdf = pdfOfJob(line);
    QVERIFY(!pdf.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(10000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(meta));
    // The print system took the job under the list's title, and cups-pdf
    // named the file after it.
    QVERIFY2(line.contains(QStringLiteral(" total 2 ")), qPrintable(line));
    // The check starts after the accented letter and needs only the underscore that stands for the
    // blank between the two words.
    QVERIFY2(QFileInfo(pdf).fileName().contains(QStringLiteral("VEIS_LOCADOS")), qPrintable(pdf));
}

void TstPrintSystem::acceptingQueueGetsTheReport()
{
    SeamGuard guard;
    const int since = int(pageLog().size());
    ReportRequest req;
    req.templateName = QStringLiteral("propriet.rpt");
    req.jobName = QStringLiteral("Ficha do Cliente - Ana Souza");
    QString html = QStringLiteral("<h1>Ficha do Cliente</h1><table><thead><tr><th>Data</th><th>Valor</th></tr></thead>");
    // 120 rows, day i % 28 + 1 padded to two digits: i = 0 gives 01/01/2025, i = 27 gives
    // 28/01/2025, and i = 28 starts at 01 again. That is long enough to need more than one page,
    // and the page check accepts 2 to 9.
    for (int i = 0; i < 120; ++i)
        html += QStringLiteral("<tr><td>%1/01/2025</td><td>1.000,00</td></tr>").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    html += QStringLiteral("</table>");
    // The destination is left at its default, the printer, so the HTML goes to the default queue;
    // lastReportPrint keeps the outcome.
    QVERIFY(defaultReportOutput(html, req));
    QCOMPARE(lastReportPrint().status, PrintResult::Printed);
    QVERIFY(guard.messages.shown.isEmpty());
    const QString line = waitForJob(req.jobName, since);
    QVERIFY2(!line.isEmpty(), qPrintable(pageLog().join(QLatin1Char('\n'))));
    const QString pdf = pdfOfJob(line);
    QVERIFY(!pdf.isEmpty());
    // The job name becomes the file name with its blanks turned into underscores.
    QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Ficha_do_Cliente_-_Ana_Souza")), qPrintable(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(10000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+[2-9]\\n"))), qPrintable(meta));
}

void TstPrintSystem::rejectingQueueIsTold()
{
    SeamGuard guard;
    // The queue is rejected before the mark is taken, so any line added afterwards would show that
    // a job got through.
    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsreject"), {kQueue}));
    const int since = int(pageLog().size());
    const ListParams params = listParams(ListKind::LeasedProperties);
    const TableSource rows = leasedRows(3);
    const PrintResult r = printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, rows); });
    QCOMPARE(r.status, PrintResult::Failed);
    // Exactly one critical message, naming the list title, the printer and the printer's state
    // text.
    QCOMPARE(guard.messages.shown.size(), 1);
    QCOMPARE(guard.messages.last(), QStringLiteral("Não foi possível imprimir \"IMÓVEIS LOCADOS\".\n\n"
                                                   "Impressora \"PDF\": a impressora não está aceitando trabalhos."));
    QCOMPARE(guard.messages.shown.last().icon, MsgIcon::Critical);

    // A report: its own message, then the printer.
    ReportRequest req;
    req.templateName = QStringLiteral("propriet.rpt");
    req.jobName = QStringLiteral("Ficha do Cliente - Ana Souza");
    QVERIFY(!defaultReportOutput(QStringLiteral("<p>Ana Souza</p>"), req));
    QCOMPARE(lastReportPrint().status, PrintResult::Failed);
    // printFailureText puts the caller's own sentence first, then a blank line, then the printer
    // line.
    QCOMPARE(printFailureText(lastReportPrint(), QStringLiteral("Não foi possível imprimir os dados do cliente")),
             QStringLiteral("Não foi possível imprimir os dados do cliente\n\n"
                            "Impressora \"PDF\": a impressora não está aceitando trabalhos."));
    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsaccept"), {kQueue}));
    // Even after the queue accepts again and a half-second wait, no line has been added, so the
    // refused jobs were never queued.
    QTest::qWait(500);
    QCOMPARE(int(pageLog().size()), since); // nothing reached the queue
}

// The queue stops taking jobs while the document is being drawn: the print
// system's answer to the finished job is what tells.
void TstPrintSystem::refusedAfterTheFirstPageIsTold()
{
    SeamGuard guard;
    // Drawn page by page, without printDocument, so the queue can be rejected between the first
    // page and the second.
    QPrinterPagePrinter p;
    p.setJobName(QStringLiteral("CONTRATOS ENCERRADOS"));
    p.print(QStringLiteral("CONTRATOS ENCERRADOS"), true);
    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsreject"), {kQueue}));
    p.newPage();
    p.print(QStringLiteral("página 2"), true);
    p.endDoc();
    // Accepting again before the checks leaves the queue accepting for later tests even if one of
    // the comparisons fails.
    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsaccept"), {kQueue}));
    QCOMPARE(p.result().status, PrintResult::Failed);
    QCOMPARE(p.result().printer, kQueue);
    // The reason holds only the printer's state text; the printer name is a separate field.
    QCOMPARE(p.result().reason, QStringLiteral("a impressora não está aceitando trabalhos"));
}

void TstPrintSystem::dialogFirstWhenAsked()
{
    SeamGuard guard;
    ScriptedPrintDialog dialog;
    PrintDialogService* saved = printDialogService();
    printDialogService() = &dialog;
    // The scope guard puts the saved service back on every exit, including a test that returns
    // early on a failed check.
    const auto restore = qScopeGuard([saved] { printDialogService() = saved; });
    const ListParams params = listParams(ListKind::LeaseHistory);
    const TableSource rows = leasedRows(2);

    // Off by default: straight to the default printer.
    QVERIFY(!PrintSettings::choosePrinter());
    int since = int(pageLog().size());
    QCOMPARE(printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, rows); }).status,
             PrintResult::Printed);
    QCOMPARE(dialog.asked, 0);
    QString line = waitForJob(params.title, since);
    QVERIFY(!line.isEmpty());
    QVERIFY(!pdfOfJob(line).isEmpty());

    // On: Cancel prints nothing and says nothing.
    PrintSettings::setChoosePrinter(true);
    dialog.answer = false;
    since = int(pageLog().size());
    QCOMPARE(printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, rows); }).status,
             PrintResult::Cancelled);
    QCOMPARE(dialog.asked, 1);
    QCOMPARE(dialog.printer, kQueue);
    // The QPrinter offered to the dialog is already set to the default queue, A4 and one copy.
    QCOMPARE(dialog.pageSize.id(), QPageSize::A4);
    QCOMPARE(dialog.copies, 1);
    ReportRequest req;
    req.templateName = QStringLiteral("recibo19.rpt");
    req.jobName = QStringLiteral("Recibo de Aluguel - Carla Dias");
    // A cancelled dialog makes the report output return true, because cancelling is not a failure;
    // the status says Cancelled.
    QVERIFY(defaultReportOutput(QStringLiteral("<p>Recibo</p>"), req));
    QCOMPARE(lastReportPrint().status, PrintResult::Cancelled);
    QCOMPARE(dialog.asked, 2);
    QVERIFY(guard.messages.shown.isEmpty());
    QTest::qWait(500);
    // Both cancelled attempts left the page log unchanged and showed no message.
    QCOMPARE(int(pageLog().size()), since);

    // On, and accepted: the job goes to the printer chosen.
    dialog.answer = true;
    QVERIFY(defaultReportOutput(QStringLiteral("<p>Recibo</p>"), req));
    QCOMPARE(lastReportPrint().status, PrintResult::Printed);
    QCOMPARE(dialog.asked, 3);
    // `since` still dates from before the cancelled attempts. Those added no line, so the first
    // match is this job.
    line = waitForJob(req.jobName, since);
    QVERIFY(!line.isEmpty());
    QVERIFY(!pdfOfJob(line).isEmpty());
    QVERIFY(guard.messages.shown.isEmpty());
}

// The income-tax statement is printed from its preview window, on the
// printer chosen in the preview's own print dialog: the same checks.
void TstPrintSystem::printFromThePreviewIsChecked()
{
    SeamGuard guard;
    ReportRequest req;
    req.templateName = QStringLiteral("irpfprop.rpt");
    req.destination = ReportRequest::Preview;
    req.jobName = QStringLiteral("Informe de Rendimentos 2025 - Ana Souza");
    req.failureMessage = QStringLiteral("Não foi possível imprimir o informe de rendimentos.");
    // The dialog is never shown. Emitting paintRequested with a QPrinter already set to the queue
    // runs its printing path as if a printer had been chosen.
    ReportPreviewDialog dialog(QStringLiteral("<p>Informe de Rendimentos</p>"), nullptr, req);
    QPrinter printer(QPrinterInfo::printerInfo(kQueue), QPrinter::HighResolution);
    // Also confirms the queue is found by its name.
    QCOMPARE(printer.printerName(), kQueue);

    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsreject"), {kQueue}));
    const int since = int(pageLog().size());
    emit dialog.paintRequested(&printer);
    QVERIFY(lp(QStringLiteral("/usr/sbin/cupsaccept"), {kQueue}));
    // The message begins with req.failureMessage, followed by the printer line.
    QCOMPARE(guard.messages.texts(), QStringList{QStringLiteral("Não foi possível imprimir o informe de rendimentos.\n\n"
                                                                "Impressora \"PDF\": a impressora não está aceitando trabalhos.")});

    // A fresh QPrinter is used for the second attempt, after the queue accepts again.
    QPrinter again(QPrinterInfo::printerInfo(kQueue), QPrinter::HighResolution);
    emit dialog.paintRequested(&again);
    // A successful print adds no message to the one from the refused attempt.
    QCOMPARE(guard.messages.shown.size(), 1);
    // The refused attempt left no line, so the mark taken before it still finds only this job.
    const QString line = waitForJob(req.jobName, since);
    QVERIFY2(!line.isEmpty(), qPrintable(pageLog().join(QLatin1Char('\n'))));
    QVERIFY(!pdfOfJob(line).isEmpty());
}

QTEST_MAIN(TstPrintSystem)
#include "tst_printsystem.moc"
