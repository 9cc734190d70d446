#pragma once
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmConsCliente;
}

namespace zorva {

class ClientListModel;

// The client lookup: the sorted names of one kind of client, found while the
// user types, opened in the client screen, printed as a list; opened for a
// property without owner it associates a client (or a new one) with it.
class frmConsCliente : public Screen {
    Q_OBJECT
public:
    explicit frmConsCliente(QWidget* parent = nullptr);
    ~frmConsCliente() override;

    bool associationMode() const { return m_association; }
    int kind() const { return m_kind; }
    ClientListModel* listModel() const { return m_model; }
    // Row of the selected entry of List1, -1 when nothing is selected.
    int selectedRow() const;
    // Selects a row (and shows it); -1 leaves nothing selected.
    void selectRow(int row);

    // The client screen opened on the selected entry keeps the list current:
    // after a change the entry is replaced (and lands at its sorted place),
    // after a deletion it goes.
    void replaceSelected(const QString& name, int code);
    void removeSelected();

protected:

private:
    void load();
    void search(const QString& typed);
    void onCommand();
    void onAcessar();
    void onAssociar();
    void onNovo();
    void onImprime();

    std::unique_ptr<Ui::frmConsCliente> ui;
    ClientListModel* m_model = nullptr;
    int m_kind = 0;
    int m_imovel = 0;
    bool m_association = false;
};

} // namespace zorva
