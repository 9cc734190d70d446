#pragma once
#include "data/RecordSet.h"
#include "shell/Screen.h"

#include <QList>
#include <QPair>
#include <memory>
#include <vector>

class QLineEdit;

namespace Ui {
class frmCliente;
}

namespace zorva {

class Database;
class frmConsCliente;

// The client record screen: one person of the register at a time, in every
// role (owner, tenant, guarantor, buyer, any client), browsed, added, changed
// under the edit lock, deleted under the ownership and lease rules, printed,
// and the way to the client's properties or purchase interests.
class frmCliente : public Screen {
    Q_OBJECT
public:
    explicit frmCliente(QWidget* parent = nullptr);
    ~frmCliente() override;

    // True while a new client is being entered ("&Ok" / "&Cancela").
    bool entryState() const { return m_entry; }
    // The code counter: the last code handed out.
    int counter() const { return m_counter; }
    int kind() const { return m_kind; }
    // Clients browsed, and the code of the one shown (0 when none).
    int recordCount() const { return int(m_codes.size()); }
    int currentCode() const { return hasCurrent() ? m_codes[size_t(m_pos)] : 0; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void load();
    void showRecord();
    void clearForm();
    void browseButtons();
    void enterEntryState();
    void navigate(int move);
    void startNewRecord();
    void writeColumns();
    bool checkBeforeSave();
    bool hasCurrent() const { return m_pos >= 0 && m_pos < int(m_codes.size()); }
    frmConsCliente* lookup() const;

    void onIncluir();
    void onNovo();
    void onOk();
    void onAlterar();
    void onCancela();
    void onExcluir();
    void onImprime();
    void onImoveis();
    void limitRemarks();

    std::unique_ptr<Ui::frmCliente> ui;
    QList<QPair<QString, QLineEdit*>> m_boxes; // column -> box
    // The clients browsed, in name order, and the position in them; the
    // record shown is read afresh each time (m_rec), or is a new one.
    std::vector<int> m_codes;
    int m_pos = -1;
    RecordSet m_rec;
    int m_counter = 0;
    // Modes fixed by the opener (the new-owner handshake updates them).
    int m_kind = 0;
    int m_estado = 0;
    int m_novoProp = 0;
    bool m_intCompra = false;
    int m_imovel = 0;
    int m_filterClient = 0;
    // Entry state and the record shown before "&Novo".
    bool m_entry = false;
    bool m_hadRecord = false;
    int m_savedPos = -1;
    // Remarks box limit.
    QString m_lastRemarks;
    bool m_settingRemarks = false;
};

} // namespace zorva
