#pragma once
#include "common/GridWidget.h"
#include "reports/RenewListStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmContrVenc;
}

namespace zorva {

// The contracts to renew: active leases ending within three months or past
// their end, earliest first; printed, and opened in the lease screen.
class frmContrVenc : public Screen {
    Q_OBJECT
public:
    explicit frmContrVenc(QWidget* parent = nullptr);
    ~frmContrVenc() override;

    GridWidget* grid() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void onAcessa();
    void onImprime();

    std::unique_ptr<Ui::frmContrVenc> ui;
    RenewListStore m_store;
};

} // namespace zorva
