#pragma once
#include "agency/AgencyStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmImobiliaria;
}

namespace zorva {

// The agency's own data and its table of the Receita's municipality codes,
// typed once by the system administrator and shared by every workstation.
class frmImobiliaria : public Screen {
    Q_OBJECT
public:
    explicit frmImobiliaria(QWidget* parent = nullptr);
    ~frmImobiliaria() override;

    bool editable() const { return m_editable; }

private:
    void load();
    AgencyData typed() const;
    QVector<AgencyStore::Municipality> typedMunicipalities() const;
    void addMunicipality(const AgencyStore::Municipality& m);
    void onCellChanged(int row, int column);
    void onIncluirMunicipio();
    void onExcluirMunicipio();
    void onGrava();

    std::unique_ptr<Ui::frmImobiliaria> ui;
    bool m_editable = false;
    bool m_filling = false;
};

} // namespace zorva
