#pragma once
// The sale screen: records the sale of the property chosen in a list (the
// buyer becomes its owner and it leaves the market), browses the recorded
// sales and produces the sale contract from a chosen template.
#include "data/RecordSet.h"
#include "sales/VendaStore.h"
#include "shell/Screen.h"

#include <memory>

class QComboBox;

namespace Ui {
class frmVendas;
}

namespace zorva {

class ClientChoices;
class PeopleModel;

class frmVendas : public Screen {
    Q_OBJECT
public:
    explicit frmVendas(QWidget* parent = nullptr);
    ~frmVendas() override;

    // Folder of the contract templates (the program's folder unless a test
    // sets another one; empty text restores the default).
    static QString templateFolder();
    static void setTemplateFolder(const QString& folder);

    // A recorded sale is shown ("&Altera") rather than a new one ("&Grava").
    bool showingSale() const { return m_showingSale; }
    int salesCount() const { return m_sales.recordCount(); }
    int salePosition() const { return m_sales.absolutePosition(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadProperty();
    void loadLists();
    void showSale();
    void onGrava();
    void onImprime();
    void reopenSales(int keepRow);
    void writeContract(const QString& header, const QStringList& values, const QString& modelo);
    VendaStore::Venda gathered() const;
    void problem(const VendaStore::Problem& p);
    static int chosenCode(const QComboBox* box);
    void chooseCode(QComboBox* box, int code);
    // The buyer and guarantor shown, read alone while the list of every
    // client has not been read.
    void showClients(int buyer, int guarantor);
    // Every client, once the user turns to the buyer or guarantor list.
    void ensureClients();

    std::unique_ptr<Ui::frmVendas> ui;
    ClientChoices* m_clients = nullptr;
    PeopleModel* m_brokers = nullptr;
    RecordSet m_sales;
    int m_cdImovel = 0;
    int m_seller = 0;
    bool m_venda = false;
    bool m_showingSale = false;
    bool m_closed = false;
};

} // namespace zorva
