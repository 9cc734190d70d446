#pragma once
// Seasonal details of the property chosen on the property screen (capacity,
// minimum stay, furniture, distance to the beach), with its photos.
#include "data/RecordSet.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmDados;
}

namespace zorva {

class PhotoPanelUi;

class frmDados : public Screen {
    Q_OBJECT
public:
    explicit frmDados(QWidget* parent = nullptr);
    ~frmDados() override;
    PhotoPanelUi* photos() const { return m_photos; }

protected:

private:
    void showRow();
    void onAlterar();

    std::unique_ptr<Ui::frmDados> ui;
    RecordSet m_rs;
    int m_cdImovel = 0;
    PhotoPanelUi* m_photos = nullptr;
};

} // namespace zorva
