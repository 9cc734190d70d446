/*
 * Login dialog: the user types a numeric code, and leaving that box looks the user up and shows
 * the user's name and type. The password is then checked by the Open button or by Enter in the
 * password box. While the dialog is up, the main window's business menus are off, and only a
 * successful login turns them back on. The lookup keeps the user in m_user and already sets
 * gTpUsuario and gCdUsuario in the context. A successful check then adds gCdPrivilegio, clears the
 * user's edit locks, accepts the dialog and opens the panel.
 */
#include "shell/frmSenha.h"

#include "ui_frmSenha.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/EditLock.h"
#include "panel/frmPainel.h"
#include "shell/Inputs.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zorva {

frmSenha::frmSenha(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::frmSenha)
{
    ui->setupUi(this);
    // Together with the window being created with new in StartUp, this makes closing the dialog
    // its only release.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitulo);
    setModal(true);
    ui->txtMatricula->clear();
    ui->txtSenha->clear();
    // Open stays disabled until checkCode finds the typed code.
    ui->cmdAbrir->setEnabled(false);
    if (MainWindow* m = Shell::mainWindow())
        m->setBusinessMenusEnabled(false);

    Inputs::numericFilter(ui->txtMatricula);
    ui->txtMatricula->installEventFilter(this);
    Inputs::enterClicks(ui->txtSenha, ui->cmdAbrir);
    connect(ui->cmdAbrir, &QPushButton::clicked, this, &frmSenha::tryLogin);
    // Cancel quits the whole program, not just this dialog.
    connect(ui->cmdCancelar, &QPushButton::clicked, this, []() {
        QCoreApplication::exit(0);
    });
    // Room for a full user name of 50 characters in the large bold label.
    ui->lblUsuario->setWordWrap(true);
    // The width is at least 32 average characters, and the height gets one extra line for a user
    // name that wraps.
    const int width = std::max(sizeHint().width(), ui->lblUsuario->fontMetrics().averageCharWidth() * 32);
    setFixedSize(width, sizeHint().height() + ui->lblUsuario->fontMetrics().height());
}

frmSenha::~frmSenha() = default;

void frmSenha::showCentred()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s) {
        const QRect g = s->availableGeometry();
        const int above = 1000 / 15; // twips to pixels at 96 dpi
        move(g.center().x() - width() / 2, g.center().y() - height() / 2 - above);
    }
    show();
    raise();
    activateWindow();
    ui->txtMatricula->setFocus();
}

bool frmSenha::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->txtMatricula) {
        if (e->type() == QEvent::FocusIn) {
            // Entering the code box drops the shown type and disables Open, so a new code must be
            // looked up before the next attempt.
            ui->lblAdm->clear();
            ui->cmdAbrir->setEnabled(false);
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Losing focus to another window or to a popup does not start a lookup.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                checkCode();
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmSenha::checkCode()
{
    if (ui->txtMatricula->text().isEmpty())
        return;
    Database* db = ctx().gBase;
    // Without a database, every code is treated as unknown.
    m_user = db ? Login::findUser(*db, ui->txtMatricula->text()) : std::nullopt;
    if (!m_user) {
        msgBox(Login::kMsgCodigo, MsgIcon::Information, MsgButtons::Ok, kTitulo);
        ui->txtMatricula->clear();
        ui->txtSenha->clear();
        ui->txtMatricula->setFocus();
        return;
    }
    ui->cmdAbrir->setEnabled(true);
    // The context gets the user's type and code before the password is checked.
    ctx().gTpUsuario = m_user->type;
    ctx().gCdUsuario = m_user->code;
    ui->lblAdm->setText(Login::typeName(m_user->type));
    ui->lblUsuario->setText(m_user->name);
}

void frmSenha::tryLogin()
{
    // Without a found user there is nothing to check against.
    if (!m_user)
        return;
    if (ui->txtSenha->text().isEmpty()) {
        msgBox(Login::kMsgInformeSenha, MsgIcon::Information, MsgButtons::Ok, kTitulo);
        ui->txtSenha->setFocus();
        return;
    }
    const bool ok = Login::passwordMatches(*m_user, ui->txtSenha->text());
    // The typed password is not kept past the check.
    ui->txtSenha->clear();
    if (!ok) {
        msgBox(Login::kMsgSenhaInvalida, MsgIcon::Information, MsgButtons::Ok, kTitulo);
        ui->txtSenha->setFocus();
        return;
    }
    ScreenContext& c = ctx();
    c.gCdPrivilegio = m_user->privilege;
    if (MainWindow* m = Shell::mainWindow())
        m->setBusinessMenusEnabled(true);
    if (c.gBase)
        EditLock::clearUser(*c.gBase, c.gCdUsuario); // a failure does not stop the login
    m_user->passwordHash.clear();
    m_loggedIn = true;
    // accept() closes the dialog before the panel is opened.
    accept();
    openPanelAtLogin();
}

} // namespace zorva
