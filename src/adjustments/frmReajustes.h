#pragma once
// "Reajustes do mês": the leases whose anniversary falls in a month, with
// the index, the twelve months, the accumulated rate and the new rent, or
// why one cannot be adjusted; applying one, the marked or all of them, the
// letter to the tenant and the printed list.
#include "adjustments/ReajusteList.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmReajustes;
}

namespace zorva {

class GridWidget;

class frmReajustes : public Screen {
    Q_OBJECT
public:
    explicit frmReajustes(QWidget* parent = nullptr);
    ~frmReajustes() override;
    GridWidget* grid() const;
    const ReajusteList& list() const { return m_list; }

private:
    void onListar();
    void showRows(int keepRow = -1);
    int currentIndex() const; // row of the list under the grid's current row, -1 when none
    void onMarca();
    void onReajusta();
    void onReajustaMarcadas();
    void onReajustaTodos();
    void applyRows(const QList<int>& rows);
    void onCarta();
    void onImprime();

    std::unique_ptr<Ui::frmReajustes> ui;
    ReajusteList m_list;
};

} // namespace zorva
