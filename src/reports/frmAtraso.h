#pragma once
// Rents in arrears: sorted by due date or tenant, printed, and each row
// opened in the payment screen with that row preselected.
#include "common/GridWidget.h"
#include "reports/AtrasoStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmAtraso;
}

namespace zorva {

class frmAtraso : public Screen {
    Q_OBJECT
public:
    explicit frmAtraso(QWidget* parent = nullptr);
    ~frmAtraso() override;
    GridWidget* grid() const;
    int count() const { return m_store.pagedCount(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void showRows();
    // The count and the total owed today, read after the first page is shown.
    void finishTotals();
    void showTotal();
    void sortBy(const QString& key, const QString& column);
    void onRecInq();
    void onImprime();

    std::unique_ptr<Ui::frmAtraso> ui;
    AtrasoStore m_store;
    std::shared_ptr<PagedRows> m_rows; // the rows shown, while their count is to come
    SortState m_sort;
};

} // namespace zorva
