#pragma once
// Payments received in a period: rent, other charges or both, with the
// total, printed with the period and the total line.
#include "common/GridWidget.h"
#include "reports/PgtoPeriodoStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmPgtoPeriodo;
}

namespace zorva {

class frmPgtoPeriodo : public Screen {
    Q_OBJECT
public:
    explicit frmPgtoPeriodo(QWidget* parent = nullptr);
    ~frmPgtoPeriodo() override;
    GridWidget* grid() const;
    int count() const { return m_store.count(); }
    QString totalText() const;

private:
    int kind() const;
    // Checks the period and runs the query; false when the dates are refused.
    bool consulta();
    void query(const QDate& start, const QDate& end);
    void onImprime();

    std::unique_ptr<Ui::frmPgtoPeriodo> ui;
    PgtoPeriodoStore m_store;
};

} // namespace zorva
