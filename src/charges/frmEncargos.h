#pragma once
// The agency's late-charge rules and its city holidays: interest rate, from
// when interest runs after a due date moved to a business day, grace days,
// what the charges are computed on and who gets them. Every workstation reads
// them from the database; only a system administrator changes them.
#include "charges/Holidays.h"
#include "charges/LateCharges.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmEncargos;
}

namespace zorva {

class frmEncargos : public Screen {
    Q_OBJECT
public:
    explicit frmEncargos(QWidget* parent = nullptr);
    ~frmEncargos() override;

private:
    void load();
    void showRules(const LateCharges::Settings& s);
    void fillHolidays();
    void onIncluirFeriado();
    void onExcluirFeriado();
    void onGrava();
    void onDestino();

    std::unique_ptr<Ui::frmEncargos> ui;
    QVector<Holidays::CityHoliday> m_city;
    bool m_admin = false;
};

} // namespace zorva
