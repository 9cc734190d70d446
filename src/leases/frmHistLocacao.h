#pragma once
// The history record of one lease: its latest terms, read only; its contract
// printed again with the vacating date as its end; its deletion for good by
// a system administrator.
#include "common/ContractWriter.h"
#include "leases/HistLocStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmHistLocacao;
}

namespace zorva {

class frmHistLocacao : public Screen {
    Q_OBJECT
public:
    explicit frmHistLocacao(QWidget* parent = nullptr);
    ~frmHistLocacao() override;
    bool loaded() const { return m_loaded; }
    const HistLocacao& lease() const { return m_lease; }
    // What the last "&Imprime" did.
    const ContractResult& lastContract() const { return m_contract; }

private:
    void load();
    void onExclui();
    void onSim();
    void onNao();
    void onImprime();
    void setButtons(bool on);

    std::unique_ptr<Ui::frmHistLocacao> ui;
    HistLocacao m_lease;
    bool m_loaded = false;
    ContractResult m_contract;
};

} // namespace zorva
