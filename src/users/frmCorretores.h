#pragma once
#include "data/RecordSet.h"
#include "shell/Screen.h"
#include "users/UsuarioStore.h"

#include <memory>

namespace Ui {
class frmCorretores;
}

namespace zorva {

// The user register: browse, add, change, delete and print the agency's users.
// Only a system administrator adds, changes and deletes; everybody browses.
class frmCorretores : public Screen {
    Q_OBJECT
public:
    explicit frmCorretores(QWidget* parent = nullptr);
    ~frmCorretores() override;

    // Code of the user shown (0 when none).
    int shownCode() const { return m_code; }
    bool inserting() const { return m_inserting; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void reload(int code);
    void showCurrent();
    void clearForm();
    void confere();
    UsuarioStore::Fields fields() const;
    bool checkDate();
    // The box holds only a new password; `beforeNovo`: the check of "&Novo".
    bool checkPassword(bool beforeNovo);
    bool checkNameAndType();
    void navigate(int move);

    void onIncluir();
    void onAlterar();
    void onExcluir();
    void onImprime();

    std::unique_ptr<Ui::frmCorretores> ui;
    RecordSet m_rs;
    bool m_admin = false;
    bool m_inserting = false;
    int m_code = 0;
    int m_newCode = 0;
};

} // namespace zorva
