#pragma once
// The payment screen: the rent instalments and other-charges rows of one
// lease, what the tenant paid and what was passed on to the owner, new
// other-charges rows, deletions, and the tenant receipt and owner statement.
#include "charges/LateCharges.h"
#include "payments/PagamentoCalc.h"
#include "payments/PagamentoStore.h"
#include "shell/Screen.h"

#include <memory>
#include <optional>

namespace Ui {
class frmpagamento;
}

class QLineEdit;
class QPushButton;

namespace zorva {

class frmpagamento : public Screen {
    Q_OBJECT
public:
    explicit frmpagamento(QWidget* parent = nullptr);
    ~frmpagamento() override;

    // State a test or the benchmark may look at.
    bool loaded() const { return m_loaded; }
    int mode() const { return m_mode; }
    int side() const { return m_side; }
    // Row number (sq_Pagto) of the row shown, 0 in the new-entry state.
    int currentSqPagto() const;
    QDate lastPeriodEnd() const { return m_lastEnd; }
    QDate nextPeriodEnd() const { return m_nextEnd; }
    // Selects a list entry as a click does.
    void clickEntry(int index);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void refresh();
    void fillList(int mode, int select);
    void modeSwitch(int k);
    void showCurrent();
    void showRow(const Pagamento::PagtoRow& row, int pos);
    void newEntryState();
    void prepareNew();
    void diversosWithoutRow();
    void setPeriodRents(const QDate& start, const QDate& end);
    void recalc();
    // Fine and interest of the rent row shown for the tenant's payment date.
    void lateCharges();
    void showStoredCharges(const Pagamento::PagtoRow& row);
    void setChargesVisible(bool on);
    void onPgtoLeave();
    void onDispensa(bool on);
    void ownerCaption();
    void setButton(QPushButton* b, bool visible, bool enabled);
    int listPosOf(int sqPagto) const;
    int openingIndex(int mode) const;
    bool checkAmounts();
    Pagamento::PagtoWrite readWrite() const;
    void reportResult(Pagamento::Result r);

    void onOption();
    void onFimLeave();
    void onAlterar();
    void onCancelar();
    void onNovo();
    void onGrava();
    void onExcluir();
    void onImprime(int side);
    void onEnviar(int side);
    Pagamento::ReciboInput reciboInput(int side);
    void onAviso();
    void onSair();

    std::unique_ptr<Ui::frmpagamento> ui;
    QLineEdit* m_realPgto[2] = {};
    QLineEdit* m_iptu[2] = {};
    QLineEdit* m_diversos[2] = {};

    bool m_loaded = false;
    bool m_loading = false;
    Pagamento::Locacao m_lease;
    QVector<Pagamento::PagtoRow> m_rentSet;  // version in force, by due date
    QVector<Pagamento::PagtoRow> m_otherSet;
    QVector<Pagamento::PagtoRow> m_listRows; // rows behind the list entries
    QVector<Pagamento::Periodo> m_periods;   // per rent-list position
    std::optional<Pagamento::PagtoRow> m_current[2];
    int m_mode = 0;
    int m_side = 0;
    int m_listPos = -1;
    bool m_newEntry = false; // started with "&Novo"
    QDate m_nextDue, m_lastEnd, m_nextEnd;
    Money m_monthFull, m_monthReduced;       // monthly rents of the row shown
    Money m_c, m_cb;                         // commissions of the last recalculation
    // The opener's preselection, as set in the context.
    bool m_fromList = false;
    int m_sqPagto = 0;
    int m_cdPagto = 0;
    bool m_maximised = false;
    // Late charges: the agency's rules, the calendar, the last computation
    // and whether the amounts shown were typed (or read) rather than computed.
    LateCharges::Settings m_rules;
    Holidays::Calendar m_calendar;
    LateCharges::Result m_late;
    bool m_chargesTyped = false;
    QString m_chargesDate; // tenant payment date the charges were set for
};

} // namespace zorva
