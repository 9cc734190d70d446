/*
 * Checks two report destinations. A Preview request shows a modal ReportPreviewDialog with the
 * rendered rows and writes no PDF. A Printer request writes one PDF into the directory named by
 * ZORVA_PDF_DIR and opens no window. The variable and the report output are put back at the end.
 */
#include "TestSupport.h"

#include "common/ReportPreviewDialog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zorva;

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void previewOpensTheWindowAndPrinterDoesNot();
};

void TestReportPreview::previewOpensTheWindowAndPrinterDoesNot()
{
    test::SeamGuard guard;
    test::TempDb tdb;
    QVERIFY(tdb.ok);
    QVERIFY(tdb.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (3, 'Ana <Preview>')")));
    QTemporaryDir out;
    // The old value is kept so the variable can be restored afterwards; isNull tells an unset
    // variable apart from an empty one.
    const QByteArray oldEnv = qgetenv("ZORVA_PDF_DIR");
    qputenv("ZORVA_PDF_DIR", out.path().toLocal8Bit());
    const ReportOutput saved = reportOutput();
    installReportPreview();

    // The preview is modal: a timer looks at it and closes it.
    QString title;
    QString shownText;
    // A zero-delay timer fires only once an event loop runs, here the modal dialog's own loop
    // inside printReport, so the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        shownText = dialog->document().toPlainText();
        dialog->reject();
    });
    QString error;
    ReportRequest req{QStringLiteral("propriet.rpt"), QStringLiteral("{CLIENTE.cd_Cliente} = 3"), {},
                      ReportRequest::Preview};
    QVERIFY2(printReport(tdb.db, req, &error), qPrintable(error));
    QCOMPARE(title, kTitulo);
    QVERIFY(shownText.contains(QStringLiteral("Ana <Preview>")));
    QVERIFY(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

    // A Printer request goes to the default output (here a PDF), no window.
    req.destination = ReportRequest::Printer;
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            dialogSeen = true;
            w->close();
        }
    });
    QVERIFY2(printReport(tdb.db, req, &error), qPrintable(error));
    // With no modal loop, the timer is still pending; this lets it fire now, find no window and
    // leave dialogSeen false.
    QCoreApplication::processEvents();
    QVERIFY(!dialogSeen);
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);

    reportOutput() = saved;
    if (oldEnv.isNull())
        qunsetenv("ZORVA_PDF_DIR");
    else
        qputenv("ZORVA_PDF_DIR", oldEnv);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
