#pragma once
// "Índices de reajuste": the monthly rates of each price index, typed month
// by month or imported from the Banco Central's CSV or JSON file (a changed
// month asks for confirmation, a broken line refuses the whole file), and the
// index that new leases take.
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmIndices;
}

namespace zorva {

class GridWidget;

class frmIndices : public Screen {
    Q_OBJECT
public:
    explicit frmIndices(QWidget* parent = nullptr);
    ~frmIndices() override;
    GridWidget* grid() const;

private:
    QString code() const;
    void showRates();
    void onRowSelected(int row);
    void onGrava();
    void onExclui();
    void onImporta();
    void onPadrao();

    std::unique_ptr<Ui::frmIndices> ui;
};

} // namespace zorva
