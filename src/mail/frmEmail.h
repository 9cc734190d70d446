#pragma once
// The e-mail settings: the mail server, the sender and the texts of the
// messages (shared by the workstations; only the system administrator
// changes them), the password (kept in the desktop's secret store, or in an
// owner-only file named for this workstation) and this workstation's CA file.
#include "mail/MailSettings.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmEmail;
}

namespace zorva {

class frmEmail : public Screen {
    Q_OBJECT
public:
    explicit frmEmail(QWidget* parent = nullptr);
    ~frmEmail() override;

private:
    void load();
    bool save();
    void test();
    void showTemplate();
    void keepTemplate();
    std::optional<Mail::Settings> typed();

    std::unique_ptr<Ui::frmEmail> ui;
    QMap<Mail::DocKind, Mail::Template> m_templates;
    int m_shownKind = -1;
};

} // namespace zorva
