#pragma once
// Rents receivable: the leases due within 15 days, printed as a list, and
// the payment screen opened on a row; a row paid on its due date leaves the
// list when the payment screen closes.
#include "reports/VencLocStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmVencLoc;
}

namespace zorva {

class GridWidget;

class frmVencLoc : public Screen {
    Q_OBJECT
public:
    explicit frmVencLoc(QWidget* parent = nullptr);
    ~frmVencLoc() override;
    GridWidget* grid() const;
    const VencLocStore& store() const { return m_store; }

private:
    void load();
    int showRows(); // the rows shown
    void onRecInq();
    void onImprime();

    std::unique_ptr<Ui::frmVencLoc> ui;
    VencLocStore m_store;
};

} // namespace zorva
