#include "shell/QtSeams.h"

#include "common/PagePrinter.h"
#if __has_include("common/ReportPreviewDialog.h")
#include "common/ReportPreviewDialog.h"
#define ZORVA_HAS_PREVIEW 1
#endif
#include "common/Seams.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zorva {

namespace {

class BoxMessages : public MessageService {
public:
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override
    {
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
        QAbstractButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr;
        switch (buttons) {
        case MsgButtons::Ok: ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
        case MsgButtons::OkCancel:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MsgButtons::YesNo:
            yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
        }
        box.exec();
        QAbstractButton* c = box.clickedButton();
        if (c && c == yes) return MsgAnswer::Yes;
        if (c && c == no) return MsgAnswer::No;
        if (c && c == cancel) return MsgAnswer::Cancel;
        if (ok) return MsgAnswer::Ok;
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
};

class DialogFiles : public FileChooser {
public:
    QString openFile(const QString& caption, const QString& initialName, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                            caption.isEmpty() ? QStringLiteral("Abrir") : caption, initialName,
                                            filter);
    }
};

} // namespace

void installInteractiveSeams()
{
    static BoxMessages messages;
    static DialogFiles files;
    seams().messages = &messages;
    seams().files = &files;
#ifdef ZORVA_HAS_PREVIEW
    installReportPreview();
#endif
}

} // namespace zorva
