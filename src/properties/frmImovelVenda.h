#pragma once
// Sale details of the property chosen on the property screen, with its photos.
#include "data/RecordSet.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmImovelVenda;
}

namespace zorva {

class PhotoPanelUi;

class frmImovelVenda : public Screen {
    Q_OBJECT
public:
    explicit frmImovelVenda(QWidget* parent = nullptr);
    ~frmImovelVenda() override;
    PhotoPanelUi* photos() const { return m_photos; }

private:
    void showRow();
    void changed();
    void onAlterar();
    void onExcluir();

    std::unique_ptr<Ui::frmImovelVenda> ui;
    RecordSet m_rs;
    int m_cdImovel = 0;
    bool m_deleted = false; // the row was deleted while the screen is open
    PhotoPanelUi* m_photos = nullptr;
};

} // namespace zorva
