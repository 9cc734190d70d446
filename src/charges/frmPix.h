#pragma once
// The agency's Pix settings (key, beneficiary name and city), shared by every
// workstation; only the system administrator changes them.
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmPix;
}

namespace zorva {

class frmPix : public Screen {
    Q_OBJECT
public:
    explicit frmPix(QWidget* parent = nullptr);
    ~frmPix() override;

private:
    void load();
    void save();
    void preview();

    std::unique_ptr<Ui::frmPix> ui;
};

} // namespace zorva
