/*
 * Gives the program's message, file and print-dialog services real Qt dialogs and plugs them into
 * the seams. Each service runs a modal dialog parented to the active window and turns its outcome
 * into the service's own result type. installInteractiveSeams keeps the services as function
 * statics, so the pointers it stores stay valid until the program ends. The report preview is
 * installed only when its header exists at build time.
 */
#include "shell/QtSeams.h"

#include "common/PagePrinter.h"
#include "common/PrintJob.h"
#if __has_include("common/ReportPreviewDialog.h")
#include "common/ReportPreviewDialog.h"
// Defined only when the preview header is found, and it gates the installReportPreview call below.
#define ZORVA_HAS_PREVIEW 1
#endif
#include "common/Seams.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace zorva {

namespace {

class BoxMessages : public MessageService {
public:
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override
    {
        // With no active window the main window becomes the parent, so the box still opens over
        // the program.
        QMessageBox box(QApplication::activeWindow() ? QApplication::activeWindow() : Shell::mainWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        }
        // Qt's standard buttons, in Portuguese through Qt's own translations.
        switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // With No as the escape button, Escape in a yes/no box answers No and never leaves the
            // box without a clicked button.
            box.setEscapeButton(QMessageBox::No);
            break;
        }
        box.exec();
        // clickedButton is null when the box is dismissed without any button, for example by the
        // title bar's close. That case falls to the default branch.
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        default: break;
        }
        // Fallback answers for a box closed without a button. An Ok box answers Ok, a yes/no box
        // answers No, and the rest answer Cancel, so closing a YesNoCancel box from its title bar
        // gives Cancel.
        if (buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
};

class DialogFiles : public FileChooser {
public:
    QString openFile(const QString& caption, const QString& initialName, const QString& filter) override
    {
        // An empty caption gets a default title. QFileDialog returns an empty string when the user
        // cancels.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                            caption.isEmpty() ? QStringLiteral("Abrir") : caption, initialName,
                                            filter);
    }
    QString saveFile(const QString& caption, const QString& initialName, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                            caption.isEmpty() ? QStringLiteral("Salvar") : caption, initialName,
                                            filter);
    }
};

// The system's print dialog (in Portuguese through Qt's translations), with
// what the job proposes: the default printer, A4, one copy.
class SystemPrintDialog : public PrintDialogService {
public:
    bool choose(QPrinter& printer) override
    {
        // The dialog edits the given printer in place. The result is true only on acceptance, so a
        // cancelled dialog tells the caller not to print.
        QPrintDialog dialog(&printer, QApplication::activeWindow() ? QApplication::activeWindow() : Shell::mainWindow());
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

void installInteractiveSeams()
{
    // Statics outlive every caller, so the stored pointers never dangle.
    static BoxMessages messages;
    static DialogFiles files;
    static SystemPrintDialog printDialog;
    printDialogService() = &printDialog;
    seams().messages = &messages;
    seams().files = &files;
#ifdef ZORVA_HAS_PREVIEW
    installReportPreview();
#endif
}

} // namespace zorva
