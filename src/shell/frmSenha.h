#pragma once
#include "shell/Login.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmSenha;
}

namespace zorva {

// The login window, last step of start-up.
class frmSenha : public QDialog {
    Q_OBJECT
public:
    explicit frmSenha(QWidget* parent = nullptr);
    ~frmSenha() override;
    // Centred across, 1000 twips above the vertical centre of the screen.
    void showCentred();
    bool loggedIn() const { return m_loggedIn; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override {} // no close box and no Escape: only "&Cancelar" ends

private:
    void checkCode();
    void tryLogin();
    std::unique_ptr<Ui::frmSenha> ui;
    std::optional<Login::User> m_user;
    bool m_loggedIn = false;
};

} // namespace zorva
