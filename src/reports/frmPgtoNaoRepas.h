#pragma once
// Payments not passed on to the owners: sorted, totalled, printed, and each
// row opened in the payment screen to record the owner's payment.
#include "common/GridWidget.h"
#include "reports/PgtoNaoRepasStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmPgtoNaoRepas;
}

namespace zorva {

class frmPgtoNaoRepas : public Screen {
    Q_OBJECT
public:
    explicit frmPgtoNaoRepas(QWidget* parent = nullptr);
    ~frmPgtoNaoRepas() override;
    GridWidget* grid() const;
    int count() const { return m_store.count(); }
    QString totalText() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void showRows();
    void sortBy(const QString& key, const QString& column);
    void onRecProp();
    void onImprime();

    std::unique_ptr<Ui::frmPgtoNaoRepas> ui;
    PgtoNaoRepasStore m_store;
    SortState m_sort;
};

} // namespace zorva
