#pragma once
#include "shell/Screen.h"

#include <memory>

class QLineEdit;

namespace Ui {
class frmLocTemp;
}

namespace zorva {

class ClientListModel;

// The reservation screen: one seasonal stay of one property, shown when the
// clicked calendar day lies in it, otherwise a new one; saved after the
// overlap check, deleted, and printed as the seasonal contract.
class frmLocTemp : public Screen {
    Q_OBJECT
public:
    explicit frmLocTemp(QWidget* parent = nullptr);
    ~frmLocTemp() override;

    // Number of the reservation shown, 0 for a new one.
    int shownReservation() const { return m_sq; }
    bool hasProperty() const { return m_hasProperty; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void showNew(const QDate& firstDay);
    void chooseRate(int kind, bool copyRate);
    void clearRate();
    int rateKind() const;
    int tenantCode() const;
    void selectTenant(int code);
    bool leaveDate(bool inicio);
    void refuse(QLineEdit* box, const QString& message);
    void calcDias();
    void onAtualiza();
    void onExclui();
    void onImprime();

    std::unique_ptr<Ui::frmLocTemp> ui;
    ClientListModel* m_tenants = nullptr;
    int m_cdImovel = 0;
    int m_sq = 0;
    bool m_hasProperty = false;
    bool m_checking = false;
};

} // namespace zorva
