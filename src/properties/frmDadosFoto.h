#pragma once
// The photos of a property for annual rent.
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmDadosFoto;
}

namespace zorva {

class PhotoPanelUi;

class frmDadosFoto : public Screen {
    Q_OBJECT
public:
    explicit frmDadosFoto(QWidget* parent = nullptr);
    ~frmDadosFoto() override;
    PhotoPanelUi* photos() const { return m_photos; }

protected:

private:
    std::unique_ptr<Ui::frmDadosFoto> ui;
    PhotoPanelUi* m_photos = nullptr;
};

} // namespace zorva
