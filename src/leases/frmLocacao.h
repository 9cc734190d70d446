#pragma once
// The lease screen: makes a new lease on a property or changes the terms of
// its active lease, with the rent schedule, prints the lease contract, and
// cancels or ends the lease. The rules live in LocacaoStore; this class
// wires the controls to them.
#include "leases/LocacaoStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmLocacao;
}

class QComboBox;
class QLineEdit;

namespace zorva {

class frmLocacao : public Screen {
    Q_OBJECT
public:
    explicit frmLocacao(QWidget* parent = nullptr);
    ~frmLocacao() override;

    // State a test or the benchmark may look at.
    bool isNewLease() const { return m_novo; }
    int leaseNumber() const { return m_sq; }
    int clientChoices() const { return m_choices ? m_choices->count() : 0; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void load();
    // Reads every client into the lists (once).
    void ensureChoices();
    void leaveRentBoxes();
    // Runs `check` when the box is left; a message puts the focus back.
    void checkOnLeave(QLineEdit* box, std::function<QString()> check, MsgIcon icon);
    LeaseForm readForm() const;
    int chosen(const QComboBox* box) const;
    void select(QComboBox* box, int code);

    void onGrava();
    void onExclui();
    void onImprime();
    void onSair();

    std::unique_ptr<Ui::frmLocacao> ui;
    ClientChoices* m_choices = nullptr;
    bool m_novo = true;
    int m_cdImovel = 0;
    int m_owner = 0;
    int m_sq = 0;            // the lease shown or stored; 0 before a new lease is stored
    int m_tipo = 0;
    int m_finalidade = 0;
    bool m_closed = false;
};

} // namespace zorva
