#pragma once
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsulta;
}

namespace zorva {

struct SearchCriteria;

// The property search: criteria typed as a client asks over the phone, the
// statement built from them, and the list that fits the first property
// found. It stays open, with its criteria, behind the list it opens.
class frmConsulta : public Screen {
    Q_OBJECT
public:
    explicit frmConsulta(QWidget* parent = nullptr);
    ~frmConsulta() override;

    SearchCriteria criteria() const;

private:
    void limpar();
    void onFinalidade();
    void onPeriodo();
    void pesquisar();

    std::unique_ptr<Ui::frmConsulta> ui;
};

} // namespace zorva
