#pragma once
// What a prospective buyer looks for: the purchase interests of one client
// (opened from the client screen) or the one interest chosen in the
// interested-buyers list; adding, changing, deleting and printing them, and
// the search for the properties for sale that match the interest shown.
#include "data/RecordSet.h"
#include "sales/InteresseStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmInt_Compra;
}

namespace zorva {

class frmInt_Compra : public Screen {
    Q_OBJECT
public:
    explicit frmInt_Compra(QWidget* parent = nullptr);
    ~frmInt_Compra() override;

    // The fields as they stand (the criteria of the matching list).
    InteresseStore::Form form() const;
    bool listMode() const { return m_listMode; }
    bool entering() const { return m_entering; }
    int recordCount() const { return m_rs.recordCount(); }
    int currentNumber() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showRow();
    void confere();
    void onIncluir();
    void onAlterar();
    void onExcluir();
    void onProcura();
    void onImprime();
    bool problem(const InteresseStore::Form& f);
    void reload(int number);
    QString clientName() const;

    std::unique_ptr<Ui::frmInt_Compra> ui;
    RecordSet m_rs;
    int m_cdCliente = 0;
    bool m_listMode = false;
    bool m_entering = false;
    bool m_loading = false;
    bool m_closed = false;
    QString m_listName; // the client's name in the list's row (list mode)
};

} // namespace zorva
