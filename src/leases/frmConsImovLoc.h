#pragma once
#include "common/GridWidget.h"
#include "leases/LeasedListStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsImovLoc;
}

namespace zorva {

// The leased properties: every lease not vacated, sorted, printed, opened in
// the payment screen (receipts) or in the lease screen.
class frmConsImovLoc : public Screen {
    Q_OBJECT
public:
    explicit frmConsImovLoc(QWidget* parent = nullptr);
    ~frmConsImovLoc() override;

    GridWidget* grid() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void fill();
    void onSort(const QString& key, const QString& column);
    // Sets the context of the current row; false when the row is empty.
    bool selectCurrent(int tpCliente);
    void onRecibos();
    void onAcessa();
    void onImprime();

    std::unique_ptr<Ui::frmConsImovLoc> ui;
    LeasedListStore m_store;
    SortState m_sort;
};

} // namespace zorva
