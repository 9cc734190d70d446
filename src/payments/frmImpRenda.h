#pragma once
// Income-tax statements: kind of client, client, year and properties chosen
// on the screen; the statement built and shown in the report preview.
#include "payments/ImpRendaStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmImpRenda;
}

namespace zorva {

class ClientListModel;
class GridWidget;

class frmImpRenda : public Screen {
    Q_OBJECT
public:
    explicit frmImpRenda(QWidget* parent = nullptr);
    ~frmImpRenda() override;
    ImpRendaStore::Kind kind() const;
    ClientListModel* clients() const { return m_clients; }
    int selectedClientRow() const;
    GridWidget* grid() const;
    // The statement of the last "&Imprime".
    const ImpRendaStore::Statement& lastStatement() const { return m_last; }

private:
    void chooseKind();
    void chooseClient();
    void chooseYear();
    void search(const QString& typed);
    void clearGrid();
    void mark(bool all, bool on);
    void onImprime();
    void onEmail();

    std::unique_ptr<Ui::frmImpRenda> ui;
    ClientListModel* m_clients = nullptr;
    bool m_filling = false;
    ImpRendaStore::Statement m_last;
};

} // namespace zorva
