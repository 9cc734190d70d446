#pragma once
// The lease history list: every ended lease, sorted, printed, opened in its
// history record, or in the payment screen to print its receipts again.
#include "common/GridWidget.h"
#include "leases/HistLocStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsHistLoc;
}

namespace zorva {

class frmConsHistLoc : public Screen {
    Q_OBJECT
public:
    explicit frmConsHistLoc(QWidget* parent = nullptr);
    ~frmConsHistLoc() override;
    GridWidget* grid() const;
    int count() const { return m_count; }

private:
    void load();
    void showRows();
    void sortBy(const QString& button);
    // Puts the current row's lease into the screen context; false on an empty row.
    bool selectLease();
    void onAcessa();
    void onRecibos();
    void onImprime();

    std::unique_ptr<Ui::frmConsHistLoc> ui;
    HistLocStore m_store; // the grid's layout
    PagedQuery m_query;
    int m_count = 0;
    SortState m_sort;
};

} // namespace zorva
