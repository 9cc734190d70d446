#pragma once
// The interested-buyers list: every purchase interest of every client, sorted
// and printed, opened for editing, and searched for matching properties.
#include "common/GridWidget.h"
#include "data/PagedQuery.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsInteressado;
}

namespace zorva {

class frmConsInteressado : public Screen {
    Q_OBJECT
public:
    explicit frmConsInteressado(QWidget* parent = nullptr);
    ~frmConsInteressado() override;

    GridWidget* grid() const;
    // The current row's client code, interest number and client name (0 and
    // empty on an empty row).
    int currentClient() const;
    int currentInterest() const;
    QString currentName() const;
    // Interests listed; while the count is still to come after the first
    // screenful, the rows known so far.
    int recordCount() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showRows();
    void finishCount();
    void sortBy(const QString& key);
    void onAlterar();
    void onProcurar();
    void onImprime();

    std::unique_ptr<Ui::frmConsInteressado> ui;
    PagedQuery m_query;
    std::shared_ptr<PagedRows> m_rows;
    int m_count = -1; // -1: not counted yet
    SortState m_sort;
};

} // namespace zorva
