#pragma once
// The interested-buyers list: every purchase interest of every client, sorted
// and printed, opened for editing, and searched for matching properties.
#include "common/GridWidget.h"
#include "data/RecordSet.h"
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
    int recordCount() const { return m_rs.recordCount(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fill();
    void sortBy(const QString& key);
    void onAlterar();
    void onProcurar();
    void onImprime();

    std::unique_ptr<Ui::frmConsInteressado> ui;
    RecordSet m_rs;
    SortState m_sort;
};

} // namespace zorva
