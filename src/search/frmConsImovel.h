#pragma once
#include "common/GridWidget.h"
#include "search/PropertyListStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsImovel;
}

namespace zorva {

// The properties to rent, to sell, or matching a purchase interest: sorted,
// printed, opened in the property screen, leased or sold. The lease, sale and
// property screens rebuild it (Shell::reopen) when they close.
class frmConsImovel : public Screen {
    Q_OBJECT
public:
    explicit frmConsImovel(QWidget* parent = nullptr);
    ~frmConsImovel() override;

    PropertyListStore::Mode mode() const { return m_store.mode(); }
    GridWidget* grid() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    // The purchase interest the matching mode looks for: the interested-buyers
    // list's current row, or the interest screen's boxes.
    bool readCriteria(InterestMatch::Criteria* out);
    // Shows the list from its first page; `sameRows`: only its order changed.
    void fill(int currentRow = 1, bool sameRows = false);
    void onSort(const QString& key, const QString& column);
    void onGo();
    void onAcessa();
    void onImprime();

    std::unique_ptr<Ui::frmConsImovel> ui;
    PropertyListStore m_store;
    SortState m_sort;
    int m_shown = 0;    // rows of the list known so far
    int m_counted = -1; // rows of the list once counted
};

} // namespace zorva
