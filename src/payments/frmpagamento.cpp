/*
 * Records the payments of one lease, read from the screen context, in two modes: index 0 for rent
 * instalments and 1 for "Diversos" entries. load reads the lease and refresh reads both row sets.
 * fillList fills the list, clickEntry rereads the chosen row and showRow copies it into the boxes.
 * Focus leaving an amount or date box runs recalc, which computes late charges first and then the
 * totals. onAlterar saves the row shown, onGrava inserts a Diversos entry, onExcluir deletes, and
 * onImprime, onEnviar and onAviso print or mail from the values displayed. m_loading is raised
 * while code changes widgets, so the signal handlers ignore those changes.
 */
#include "payments/frmpagamento.h"

#include "ui_frmpagamento.h"

#include "charges/ChargeNotice.h"
#include "common/AgencyHeader.h"
#include "common/Context.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/SharedSettings.h"
#include "mail/MailSendUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace zorva {

using namespace Pagamento;

namespace {

// cmdAlterar doubles as the cancel button; onAlterar and its hint compare its text with kCancelar
// to decide what it does.
const QString kAlterar = QStringLiteral("&Alterar");
const QString kCancelar = QStringLiteral("&Cancelar");
const QString kMsgDataPgto = QStringLiteral("Data pagamento inválida");
const QString kMsgEspelho = QStringLiteral("Não é possível gravar ESPELHO");
const QString kMsgFimInvalida = QStringLiteral("Data final do período inválida");
const QString kMsgFimMenor = QStringLiteral("Data final do período menor que a inicial, verifique");
const QString kMsgValor = QStringLiteral("Valor inválido - use apenas algarismos, vírgula e o sinal de menos");
const QString kMsgEncargoNegativo = QStringLiteral("Multa e juros não podem ser negativos");
// Background of the owner's total while the owner's payment date box holds no date (ownerCaption).
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);
// Enforced by the textChanged handler below, which cuts anything longer back to this many
// characters.
constexpr int kMaxMensagem = 200;

// An unreadable date becomes an invalid QDate, so callers test isValid; an unreadable amount
// becomes a default-constructed Money.
QDate dateOf(const QString& text) { return parseTypedDate(text).value_or(QDate()); }
Money amountOf(const QString& text) { return parseDisplayMoney(text).value_or(Money{}); }
// A box holds a usable amount when it is empty or reads as one.
bool amountOk(const QString& text) { return text.trimmed().isEmpty() || parseDisplayMoney(text).has_value(); }

} // namespace

frmpagamento::frmpagamento(QWidget* parent) : Screen(parent), ui(new Ui::frmpagamento)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmpagamento"));
    setWindowTitle(QStringLiteral("Pagamentos"));
    // Index 0 of these arrays is the tenant side and index 1 the owner side, so loops over i
    // handle both sides alike.
    m_realPgto[0] = ui->txtRealPgto_0;
    m_realPgto[1] = ui->txtRealPgto_1;
    m_iptu[0] = ui->txtIptu_0;
    m_iptu[1] = ui->txtIptu_1;
    m_diversos[0] = ui->txtDiversos_0;
    m_diversos[1] = ui->txtDiversos_1;

    // Input conventions.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        Inputs::selectOnFocus(box);
    // The event filter turns focus leaving these boxes into a recalc (see eventFilter).
    for (int i = 0; i < 2; ++i) {
        Inputs::numericFilter(m_iptu[i]);
        Inputs::numericFilter(m_diversos[i]);
        m_iptu[i]->installEventFilter(this);
        m_diversos[i]->installEventFilter(this);
    }
    // Focus leaving the period end runs onFimLeave, and focus leaving the tenant's payment date
    // runs onPgtoLeave.
    ui->txtFimPeriodo->installEventFilter(this);
    ui->txtRealPgto_0->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText, so amounts filled in by
    // lateCharges do not set m_chargesTyped.
    for (QLineEdit* box : {ui->txtMulta, ui->txtJuros}) {
        Inputs::numericFilter(box);
        box->installEventFilter(this);
        // A typed amount stands until the payment date changes.
        connect(box, &QLineEdit::textEdited, this, [this]() { m_chargesTyped = true; });
    }
    // showStoredCharges and lateCharges check this box while m_loading is set, so only the user's
    // own toggle reaches onDispensa.
    connect(ui->chkDispensa, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            onDispensa(on);
    });
    Inputs::hint(ui->chkDispensa, QStringLiteral(" Dispensa o inquilino da multa e dos juros deste pagamento "));
    // The charges frame stays hidden until a stored charge or a computed lateness shows it.
    setChargesVisible(false);
    for (QPlainTextEdit* box : {ui->txtMensagem_0, ui->txtMensagem_1}) {
        box->installEventFilter(this);
        box->setTabChangesFocus(true);
        // The message is at most 200 characters, typed or pasted.
        connect(box, &QPlainTextEdit::textChanged, this, [box]() {
            const QString t = box->toPlainText();
            if (t.size() > kMaxMensagem) {
                // Blocks this handler from running again on its own setPlainText.
                const QSignalBlocker block(box);
                box->setPlainText(t.left(kMaxMensagem));
                box->moveCursor(QTextCursor::End);
            }
        });
    }
    // The editable due date appears only for a new rent entry (newEntryState); otherwise
    // lblVencimento_0 shows the due date.
    ui->txtprimpgto_0->hide();
    // Needed so that the Window colour set by ownerCaption is painted.
    for (QLabel* l : {ui->lblValorPago_0, ui->lblValorPago_1})
        l->setAutoFillBackground(true);

    // Hints of the status panel.
    for (QPushButton* b : {ui->cmdImprime_0, ui->cmdImprime_1})
        Inputs::hint(b, QStringLiteral(" Imprime recibo"));
    Inputs::hint(ui->cmdEnviar_0, QStringLiteral(" Envia o recibo desta parcela ao inquilino por e-mail "));
    Inputs::hint(ui->cmdEnviar_1, QStringLiteral(" Envia a prestação de contas desta parcela ao proprietário por e-mail "));
    Inputs::hint(ui->cmdNovo, QStringLiteral(" Inclui novo recibo "));
    Inputs::hint(ui->cmdOk, QStringLiteral(" Grava os dados deste recibo "));
    Inputs::hint(ui->cmdExcluir, QStringLiteral(" Exclui recibo "), Inputs::kHintDelete);
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hint(ui->cmdAviso, QStringLiteral(" Imprime o aviso de cobrança desta parcela, com o Pix "));
    // The hint is a function called when it is shown, so it follows the button's current text.
    Inputs::hint(ui->cmdAlterar, [this]() {
        return ui->cmdAlterar->text() == kCancelar ? QStringLiteral(" Cancela inclusão deste recibo ")
                                                   : QStringLiteral(" Altera os dados do recibo ");
    });
    Inputs::hintBackground(this);

    // toggled fires for the button turning off as well, so only the one turning on acts; m_loading
    // keeps the programmatic setChecked in load, modeSwitch and showRow from switching the mode
    // again.
    connect(ui->optAlug_0, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading)
            modeSwitch(0);
    });
    connect(ui->optAlug_1, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading)
            modeSwitch(1);
    });
    for (QRadioButton* o : {ui->optVal_0, ui->optVal_1, ui->optVal_2})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_loading)
                onOption();
        });
    // A click rereads the row even when it is already selected.
    connect(ui->pagos, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { clickEntry(ui->pagos->row(it)); });
    connect(ui->pagos, &QListWidget::currentRowChanged, this, [this](int row) {
        // Keys moving through the list select like a click.
        if (!m_loading && row >= 0 && row != m_listPos)
            clickEntry(row);
    });
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmpagamento::onAlterar);
    connect(ui->cmdNovo, &QPushButton::clicked, this, &frmpagamento::onNovo);
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmpagamento::onGrava);
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmpagamento::onExcluir);
    connect(ui->cmdImprime_0, &QPushButton::clicked, this, [this]() { onImprime(0); });
    connect(ui->cmdImprime_1, &QPushButton::clicked, this, [this]() { onImprime(1); });
    connect(ui->cmdEnviar_0, &QPushButton::clicked, this, [this]() { onEnviar(0); });
    connect(ui->cmdEnviar_1, &QPushButton::clicked, this, [this]() { onEnviar(1); });
    connect(ui->cmdSair, &QPushButton::clicked, this, &frmpagamento::onSair);
    connect(ui->cmdAviso, &QPushButton::clicked, this, &frmpagamento::onAviso);

    // setButton also hides these four buttons when mayWrite() is false.
    setWritingControls({ui->cmdExcluir, ui->cmdAlterar, ui->cmdNovo, ui->cmdOk});
    // Runs last, so every connection above is in place while the first row is shown.
    load();
}

frmpagamento::~frmpagamento() = default;

// Maximises the MDI subwindow on the first show only; m_maximised stops later shows from
// maximising it again.
void frmpagamento::showEvent(QShowEvent* e)
{
    Screen::showEvent(e);
    if (m_maximised)
        return;
    m_maximised = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMaximized();
}

// Returns 0 when no saved row is on screen: a new entry, no current row in this mode, or cmdOk
// visible while an entry is being prepared. onAviso and onEnviar treat 0 as "nothing chosen".
int frmpagamento::currentSqPagto() const
{
    if (m_newEntry || !m_current[m_mode] || !ui->cmdOk->isHidden())
        return 0;
    return m_current[m_mode]->sqPagto;
}

// The four writing buttons are shown and enabled through here, so the mayWrite check below applies
// to each of those calls.
void frmpagamento::setButton(QPushButton* b, bool visible, bool enabled)
{
    // A user who may only consult never gets a writing button back.
    const bool writing = b == ui->cmdExcluir || b == ui->cmdAlterar || b == ui->cmdNovo || b == ui->cmdOk;
    if (writing && !mayWrite()) {
        b->setVisible(false);
        b->setEnabled(false);
        return;
    }
    b->setVisible(visible);
    b->setEnabled(enabled);
}

// ---------------------------------------------------------------- loading

void frmpagamento::load()
{
    // The wait cursor lasts until load returns. gCdCliente is cleared first and gets the owner's
    // code only when the lease is read.
    Shell::WaitCursor wait;
    ScreenContext& c = ctx();
    m_mode = 0;
    m_side = 0;
    c.gCdCliente = 0;
    // Opened from one of the two lists: the opener's gSqPagto and gCdPagto preselect an entry in
    // openingIndex.
    m_fromList = c.gDeAtraso || c.gDeNaoRepas;
    m_sqPagto = c.gSqPagto;
    m_cdPagto = c.gCdPagto;

    std::optional<Locacao> lease;
    if (c.gBase)
        lease = Store::loadLease(*c.gBase, c.gCdImovel, c.gSqLocacao);
    // Without a lease, m_loaded stays false, so every handler that tests it does nothing. Excluir
    // and Alterar remain visible but disabled, and Ok and Novo are hidden.
    if (!lease) {
        msgBox(kMsgBase, MsgIcon::None, MsgButtons::Ok);
        for (QWidget* w : {static_cast<QWidget*>(ui->frmReferente), static_cast<QWidget*>(ui->fraAluguel),
                           static_cast<QWidget*>(ui->Frame2_0), static_cast<QWidget*>(ui->Frame2_1),
                           static_cast<QWidget*>(ui->pagos)})
            w->setEnabled(false);
        for (QPushButton* b : {ui->cmdExcluir, ui->cmdAlterar, ui->cmdNovo, ui->cmdOk})
            setButton(b, b != ui->cmdOk && b != ui->cmdNovo, false);
        return;
    }
    m_lease = *lease;
    m_loaded = true;
    // Read once here; each LateCharges::compute call on this screen uses them.
    m_rules = LateCharges::Settings::load(*c.gBase);
    m_calendar = Holidays::Calendar::load(*c.gBase);
    ui->lblpgtoimovel->setText(m_lease.endereco);
    ui->lblpgtoprop->setText(m_lease.proprietario);
    ui->lblpgtoinq->setText(m_lease.inquilino);
    c.gCdCliente = m_lease.cdProprietario;
    const QDate t = today();
    // This month's payment day, clamped to the month's length. A diaPagto of 31 in a 28-day month
    // gives day 28, and 0 gives day 1.
    m_nextDue = QDate(t.year(), t.month(), std::clamp(m_lease.diaPagto, 1, t.daysInMonth()));

    // Opened for a Diversos entry: the radio is checked silently, and modeSwitch(1) then lists the
    // other set and selects the preselected entry.
    if (m_fromList && m_cdPagto == Diversos) {
        m_loading = true;
        ui->optAlug_1->setChecked(true);
        m_loading = false;
        refresh();
        modeSwitch(1);
        return;
    }
    refresh();
    // openingIndex reads m_listRows, so it must hold the rent set before the call; fillList then
    // reassigns it.
    m_listRows = m_rentSet;
    fillList(0, openingIndex(0));
}

// The entry to select in the list of `mode`: the opener's preselection, or
// (rent) the last instalment of this month, or the first entry.
int frmpagamento::openingIndex(int mode) const
{
    // Builds parallel due-date and number vectors from m_listRows, which the caller must already
    // have set to this mode's rows.
    QVector<QDate> dues;
    QVector<int> numbers;
    for (const PagtoRow& r : m_listRows) {
        dues << r.vencimento;
        numbers << r.sqPagto;
    }
    std::optional<int> pre;
    // The preselection counts only when the opener's code matches the mode, mode 1 going with
    // Diversos. Example: opened for a rent instalment and switched to mode 1, nothing is
    // preselected.
    if (m_fromList && ((mode == 1) == (m_cdPagto == Diversos)))
        pre = m_sqPagto;
    // Diversos: the preselected number if it is in the list, otherwise the first entry, or -1 for
    // an empty list. Rent entries go through openingEntry.
    if (mode == 1) {
        if (pre) {
            const int i = numbers.indexOf(*pre);
            if (i >= 0)
                return i;
        }
        return dues.isEmpty() ? -1 : 0;
    }
    return openingEntry(dues, numbers, today(), pre);
}

// Puts today in both payment date boxes and rereads both row sets. If either read fails, both sets
// are cleared, so the code that follows sees empty lists rather than half-read ones.
void frmpagamento::refresh()
{
    Database& db = *ctx().gBase;
    const QString hoje = formatDate(today());
    m_realPgto[0]->setText(hoje);
    m_realPgto[1]->setText(hoje);
    if (!Store::listRows(db, m_lease, false, &m_rentSet) || !Store::listRows(db, m_lease, true, &m_otherSet)) {
        msgBox(kMsgBase, MsgIcon::None, MsgButtons::Ok);
        m_rentSet.clear();
        m_otherSet.clear();
    }
    const std::optional<PagtoRow> newest = Store::newestRent(m_rentSet);
    // The period ends come from the newest rent row's period, or from the lease start when there
    // is none.
    const PeriodEnds ends = periodEnds(newest ? std::optional<PeriodoRow>(PeriodoRow{newest->inicio, newest->fim})
                                              : std::nullopt,
                                       m_lease.dtLocacao);
    m_lastEnd = ends.last;
    m_nextEnd = ends.next;
    // Once an instalment has a recorded end, the read-only due label and the period start replace
    // the editable due box.
    if (newest && newest->fim.isValid()) {
        ui->lblVencimento_0->show();
        ui->txtprimpgto_0->hide();
        ui->lblInicioPeriodo->show();
    }
    // The current rows are the newest rent row and the last Diversos row; showCurrent shows them,
    // or the new-entry state when there is none.
    m_current[0] = newest;
    m_current[1] = m_otherSet.isEmpty() ? std::nullopt : std::optional<PagtoRow>(m_otherSet.last());
    showCurrent();
}

void frmpagamento::fillList(int mode, int select)
{
    // m_loading keeps the currentRowChanged signals raised by clear() and by new items from
    // calling clickEntry.
    m_loading = true;
    m_listRows = mode == 0 ? m_rentSet : m_otherSet;
    if (mode == 0) {
        QVector<PeriodoRow> p;
        p.reserve(m_listRows.size());
        for (const PagtoRow& r : m_listRows)
            p << PeriodoRow{r.inicio, r.fim};
        // Periods are rebuilt only for rent rows; in mode 1, m_periods keeps the rent periods.
        m_periods = buildPeriods(p, m_lease.dtLocacao, m_lease.dtTermino);
    }
    ui->pagos->clear();
    for (const PagtoRow& r : m_listRows) {
        auto* it = new QListWidgetItem(formatDate(r.vencimento), ui->pagos);
        // Each item carries its sqPagto and sqLocacao in UserRole and UserRole + 1.
        it->setData(Qt::UserRole, r.sqPagto);
        it->setData(Qt::UserRole + 1, r.sqLocacao);
    }
    // With -1, any row clicked or keyed next counts as a change of position.
    m_listPos = -1;
    m_loading = false;
    // An index out of range selects nothing and leaves m_current unchanged.
    if (select >= 0 && select < m_listRows.size())
        clickEntry(select);
}

// Rereads only the new mode's set. The commission labels show only for rent, and cmdNovo only for
// Diversos, since onGrava's insertOther is the only insert here. When openingIndex finds a row,
// fillList shows it and the method returns early.
void frmpagamento::modeSwitch(int k)
{
    if (!m_loaded)
        return;
    m_mode = k;
    m_newEntry = false;
    ui->cmdSair->setEnabled(true);
    Database& db = *ctx().gBase;
    QVector<PagtoRow>& set = k == 1 ? m_otherSet : m_rentSet;
    if (!Store::listRows(db, m_lease, k == 1, &set)) {
        msgBox(kMsgBase, MsgIcon::None, MsgButtons::Ok);
        set.clear();
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->lbladmin_2), static_cast<QWidget*>(ui->lbladmin_0),
                       static_cast<QWidget*>(ui->Label7), static_cast<QWidget*>(ui->lblcomissao)})
        w->setVisible(k == 0);
    setButton(ui->cmdNovo, k == 1, true);
    m_loading = true;
    (k == 1 ? ui->optAlug_1 : ui->optAlug_0)->setChecked(true);
    m_loading = false;
    m_listRows = set;
    const int select = openingIndex(k);
    fillList(k, select);
    if (select >= 0)
        return;
    // No entry to select: the mode's current row, or the new-entry state.
    if (k == 1)
        m_current[1] = std::nullopt;
    showCurrent();
    if (k == 1) {
        diversosWithoutRow();
    } else {
        ui->lblPeriodoDe->show();
        ui->lblPeriodoA->show();
        ui->lblInicioPeriodo->show();
        ui->txtFimPeriodo->show();
        ui->lblInicioPeriodo->setEnabled(true);
        ui->lblAluguel_0->show();
        ui->lblBonif_0->show();
        ui->fraAluguel->show();
        recalc();
    }
}

// "Diversos" with nothing to show: today's date as the payment date, the rent
// frame out of the way, "&Novo" to start an entry.
void frmpagamento::diversosWithoutRow()
{
    // Whichever due widget is showing gets disabled; both get today's date as text.
    QWidget* due = ui->txtprimpgto_0->isHidden() ? static_cast<QWidget*>(ui->lblVencimento_0)
                                                 : static_cast<QWidget*>(ui->txtprimpgto_0);
    ui->lblVencimento_0->setText(formatDate(today()));
    ui->txtprimpgto_0->setText(formatDate(today()));
    due->setEnabled(false);
    ui->lblInicioPeriodo->clear();
    ui->lblInicioPeriodo->setEnabled(false);
    ui->txtFimPeriodo->clear();
    ui->fraAluguel->hide();
    recalc();
    setButton(ui->cmdOk, false, false);
    setButton(ui->cmdNovo, true, true);
}

// Rereads the row from the store by sqPagto and due date. The list selection moves under m_loading
// so currentRowChanged does not call back in. If the read fails, the highlight moves but m_listPos
// and m_current do not, and the form keeps the previous row.
void frmpagamento::clickEntry(int index)
{
    if (index < 0 || index >= m_listRows.size() || !m_loaded)
        return;
    const PagtoRow& entry = m_listRows[index];
    const std::optional<PagtoRow> row =
        Store::readRow(*ctx().gBase, m_lease, entry.sqPagto, entry.vencimento, m_mode == 1);
    m_loading = true;
    ui->pagos->setCurrentRow(index);
    m_loading = false;
    if (!row)
        return;
    m_listPos = index;
    m_current[m_mode] = row;
    showRow(*row, index);
}

// Linear search; returns the first match, or -1 when the number is not listed.
int frmpagamento::listPosOf(int sqPagto) const
{
    for (int i = 0; i < m_listRows.size(); ++i)
        if (m_listRows[i].sqPagto == sqPagto)
            return i;
    return -1;
}

// ---------------------------------------------------------------- showing

void frmpagamento::showCurrent()
{
    if (m_current[m_mode]) {
        // A list position is used only in rent mode and when rows and periods pair one to one;
        // otherwise -1 makes showRow use the row's own stored period.
        const int pos = m_mode == 0 && m_listRows.size() == m_periods.size() ? listPosOf(m_current[m_mode]->sqPagto) : -1;
        showRow(*m_current[m_mode], pos);
    } else {
        newEntryState();
    }
}

void frmpagamento::showRow(const PagtoRow& row, int pos)
{
    // Held for the whole method, so the setChecked and setText calls below trigger neither mode
    // switches nor recalcs.
    m_loading = true;
    m_newEntry = false;
    m_monthFull = m_lease.aluguel;
    m_monthReduced = m_lease.aluguelBonif;
    setButton(ui->cmdOk, false, false);
    setButton(ui->cmdNovo, m_mode == 1, true);
    ui->cmdAlterar->setText(kAlterar);
    setButton(ui->cmdAlterar, true, true);
    ui->txtprimpgto_0->hide();
    ui->lblInicioPeriodo->show();
    ui->lblInicioPeriodo->setEnabled(true);
    setButton(ui->cmdExcluir, true, true);
    ui->cmdSair->setEnabled(true);
    ui->lblVencimento_0->setText(formatDate(row.vencimento));
    ui->lblVencimento_0->setEnabled(true);

    if (row.codigo == Diversos) {
        ui->lblVencimento_0->hide();
        ui->fraAluguel->hide();
    } else {
        ui->lblVencimento_0->show();
        ui->optAlug_0->setChecked(true);
        // A row with a valid dtMovto different from the lease's takes its monthly amounts from
        // Store::versionRents; if that call fails, the lease's amounts stay.
        if (row.dtMovto.isValid() && row.dtMovto != m_lease.dtMovto) {
            Money full, reduced;
            if (Store::versionRents(*ctx().gBase, m_lease, row.dtMovto, &full, &reduced)) {
                m_monthFull = full;
                m_monthReduced = reduced;
            }
        }
        // The row's own period, valid when it has a start, is replaced by the list's computed
        // period at pos.
        Periodo p{row.inicio, row.fim, row.inicio.isValid()};
        if (pos >= 0 && pos < m_periods.size())
            p = m_periods[pos];
        ui->lblInicioPeriodo->setText(formatDate(p.start));
        ui->txtFimPeriodo->setText(formatDate(p.end));
        // Only the newest instalment with a recorded period can go.
        setButton(ui->cmdExcluir, true, row.fim.isValid() && row.fim == m_lastEnd);
        for (QWidget* w : {static_cast<QWidget*>(ui->lblPeriodoDe), static_cast<QWidget*>(ui->lblPeriodoA),
                           static_cast<QWidget*>(ui->txtFimPeriodo), static_cast<QWidget*>(ui->lblAluguel_0),
                           static_cast<QWidget*>(ui->lblBonif_0)})
            w->show();
        ui->lblAluguel_0->setEnabled(true);
        ui->lblBonif_0->setEnabled(true);
        setPeriodRents(p.start, p.end);
        ui->fraAluguel->show();
        (row.codigo == SemBonif ? ui->optVal_1 : row.codigo == ComBonif ? ui->optVal_2 : ui->optVal_0)->setChecked(true);
    }

    for (int i = 0; i < 2; ++i) {
        m_iptu[i]->setText(formatNumber(row.iptu[i], kFmtTotal));
        m_diversos[i]->setText(formatNumber(row.outros[i], kFmtTotal));
    }
    ui->lblValorPago_0->setText(formatNumber(row.valorInq, kFmtTotal));
    ui->lblValorPago_1->setText(formatNumber(row.valorProp, kFmtTotal));
    ui->lblcomissao->setText(formatNumber(row.admin, kFmtTotal));
    // A null rate leaves the rate label empty.
    ui->lbladmin_0->setText(row.taxaNull ? QString() : taxaText(row.taxa));
    ui->txtMensagem_0->setPlainText(row.mensagem[0]);
    ui->txtMensagem_1->setPlainText(row.mensagem[1]);
    // These dates must be set before showStoredCharges, which records the tenant's date as
    // m_chargesDate.
    m_realPgto[0]->setText(formatDate(row.pgtoInq));
    m_realPgto[1]->setText(formatDate(row.pgtoProp));
    showStoredCharges(row);
    ownerCaption();
    ui->frmReferente->setEnabled(true);
    m_loading = false;
}

// The charges stored with a payment stand as they were saved until the
// payment date is changed.
void frmpagamento::showStoredCharges(const PagtoRow& row)
{
    // Only rent rows have stored charges: nonzero fine or interest, or a waiver code. The waiver
    // box is checked only for a waiver code with both amounts zero, and it locks the amount boxes.
    const bool rent = row.codigo != Diversos;
    const bool stored = rent && (!row.multa.isZero() || !row.juros.isZero() || row.cdDispensa != 0);
    ui->txtMulta->setText(formatNumber(row.multa, kFmtBox));
    ui->txtJuros->setText(formatNumber(row.juros, kFmtBox));
    ui->lblMultaProp->setText(formatNumber(row.multaProp, kFmtTotal));
    ui->lblJurosProp->setText(formatNumber(row.jurosProp, kFmtTotal));
    ui->chkDispensa->setChecked(stored && row.cdDispensa != 0 && row.multa.isZero() && row.juros.isZero());
    ui->txtMulta->setEnabled(!ui->chkDispensa->isChecked());
    ui->txtJuros->setEnabled(!ui->chkDispensa->isChecked());
    // With a recorded tenant payment the stored amounts count as typed, so lateCharges leaves them
    // until the payment date text changes from m_chargesDate.
    m_chargesTyped = row.pgtoInq.isValid();
    m_chargesDate = m_realPgto[0]->text().trimmed();
    m_late = {};
    if (rent && row.pgtoInq.isValid()) {
        LateCharges::Input in;
        in.vencimento = row.vencimento;
        in.pagamento = row.pgtoInq;
        // Computed for the interest caption and the lateness flag only; the boxes keep the stored
        // amounts.
        m_late = LateCharges::compute(m_rules, m_calendar, in);
    }
    ui->lblCapJuros->setText(LateCharges::jurosCaption(m_late.dias));
    setChargesVisible(stored || m_late.atrasado);
}

void frmpagamento::setChargesVisible(bool on)
{
    ui->fraEncargos->setVisible(on);
}

// An owner payment date that reads as a date means already paid, shown with the tenant total's
// palette. Otherwise the total is labelled as due and painted light green.
void frmpagamento::ownerCaption()
{
    if (isDate(m_realPgto[1]->text())) {
        ui->Label5_1->setText(QStringLiteral("Valor Pago:"));
        ui->lblValorPago_1->setPalette(ui->lblValorPago_0->palette());
    } else {
        ui->Label5_1->setText(QStringLiteral("VL. A PAGAR:"));
        QPalette p = ui->lblValorPago_1->palette();
        p.setColor(QPalette::Window, kVerdeClaro);
        ui->lblValorPago_1->setPalette(p);
    }
}

// In rent mode the new entry gets the editable due date m_nextDue and the period from m_lastEnd to
// m_nextEnd. prepareNew then clears the amounts and shows Ok, which the rent branch below hides
// again. Alterar is left as a disabled "Cancelar".
void frmpagamento::newEntryState()
{
    m_loading = true;
    m_monthFull = m_lease.aluguel;
    m_monthReduced = m_lease.aluguelBonif;
    if (m_mode == 0) {
        ui->optVal_0->setChecked(true);
        ui->lblInicioPeriodo->show();
        ui->lblInicioPeriodo->setText(formatDate(m_lastEnd));
        ui->lblVencimento_0->hide();
        ui->txtprimpgto_0->show();
        ui->txtprimpgto_0->setEnabled(true);
        ui->txtprimpgto_0->setText(formatDate(m_nextDue));
        ui->txtFimPeriodo->setText(formatDate(m_nextEnd));
        setPeriodRents(m_lastEnd, m_nextEnd);
    }
    m_loading = false;
    prepareNew();
    ui->cmdAlterar->setText(kCancelar);
    setButton(ui->cmdAlterar, true, false);
    ui->cmdSair->setEnabled(true);
    if (m_mode == 0) {
        // A lease without instalments: nothing to record in the rent frame.
        setButton(ui->cmdOk, false, false);
        setButton(ui->cmdExcluir, true, false);
    }
}

// Blanks the form for a new entry: tenant date today, owner date empty (so ownerCaption shows "VL.
// A PAGAR:"), amounts "0". Sair stays disabled until the entry is saved or cancelled.
void frmpagamento::prepareNew()
{
    m_loading = true;
    setButton(ui->cmdOk, true, true);
    setButton(ui->cmdNovo, false, false);
    ui->cmdAlterar->setText(kCancelar);
    setButton(ui->cmdAlterar, true, true);
    setButton(ui->cmdExcluir, true, false);
    ui->cmdSair->setEnabled(false);
    m_realPgto[0]->setText(formatDate(today()));
    m_realPgto[1]->clear();
    for (int i = 0; i < 2; ++i) {
        m_iptu[i]->setText(QStringLiteral("0"));
        m_diversos[i]->setText(QStringLiteral("0"));
    }
    ui->lblValorPago_0->setText(QStringLiteral("0"));
    ui->lblValorPago_1->setText(QStringLiteral("0"));
    ui->txtMensagem_0->clear();
    ui->txtMensagem_1->clear();
    ownerCaption();
    m_loading = false;
}

void frmpagamento::setPeriodRents(const QDate& start, const QDate& end)
{
    // Full and reduced rent for the period, each from its own monthly amount.
    ui->lblAluguel_0->setText(formatNumber(periodRent(start, end, m_monthFull), kFmtTotal));
    ui->lblBonif_0->setText(formatNumber(periodRent(start, end, m_monthReduced), kFmtTotal));
}

// ---------------------------------------------------------------- recalculation

void frmpagamento::lateCharges()
{
    // Charges apply only with the rent radio off its Diversos choice and the rent frame shown;
    // otherwise the frame is hidden.
    const bool rent = !ui->optAlug_1->isChecked() && !ui->fraAluguel->isHidden();
    if (!rent) {
        setChargesVisible(false);
        return;
    }
    const QString typed = m_realPgto[0]->text().trimmed();
    // A payment date text different from the one charges were last computed for clears the typed
    // flag and the waiver. The caller's m_loading is restored afterwards, not simply cleared.
    if (typed != m_chargesDate) {
        // A new payment date: the charges are computed afresh.
        m_chargesDate = typed;
        m_chargesTyped = false;
        const bool was = m_loading;
        m_loading = true;
        ui->chkDispensa->setChecked(false);
        ui->txtMulta->setEnabled(true);
        ui->txtJuros->setEnabled(true);
        m_loading = was;
    }
    LateCharges::Input in;
    // The due date comes from whichever due widget is showing. Charges are based on the rent plus
    // the tenant's IPTU and Diversos amounts, with unreadable boxes counted as a default Money.
    in.vencimento = dateOf(ui->txtprimpgto_0->isHidden() ? ui->lblVencimento_0->text() : ui->txtprimpgto_0->text());
    in.pagamento = dateOf(typed);
    in.aluguel = amountOf(ui->lblAluguel_0->text());
    in.encargos = (amountOk(m_iptu[0]->text()) ? amountOf(m_iptu[0]->text()) : Money{})
                + (amountOk(m_diversos[0]->text()) ? amountOf(m_diversos[0]->text()) : Money{});
    in.taxaMulta = m_lease.taxaMulta;
    in.taxaJurosLocacao = m_lease.taxaJuros;
    m_late = LateCharges::compute(m_rules, m_calendar, in);
    // Computed amounts are written only while the user has not typed over them or waived them.
    if (!m_chargesTyped) {
        ui->txtMulta->setText(formatNumber(m_late.multa, kFmtBox));
        ui->txtJuros->setText(formatNumber(m_late.juros, kFmtBox));
    }
    ui->lblCapJuros->setText(LateCharges::jurosCaption(m_late.dias));
    // The owner's share is taken from the amounts in the boxes, typed or computed.
    const Money multa = amountOf(ui->txtMulta->text()), juros = amountOf(ui->txtJuros->text());
    const LateCharges::Share prop = LateCharges::ownerShare(m_rules, multa, juros);
    ui->lblMultaProp->setText(formatNumber(prop.multa, kFmtTotal));
    ui->lblJurosProp->setText(formatNumber(prop.juros, kFmtTotal));
    // The frame shows when the payment is late or either amount is nonzero.
    setChargesVisible(m_late.atrasado || !multa.isZero() || !juros.isZero());
}

// Leaving the date box unchanged keeps typed charges; only a different date triggers a recalc.
void frmpagamento::onPgtoLeave()
{
    if (m_realPgto[0]->text().trimmed() != m_chargesDate)
        recalc();
}

// Checking the waiver zeroes and locks both boxes. m_chargesTyped follows the box, so lateCharges
// keeps the zeros, and after unchecking it writes the computed amounts again.
void frmpagamento::onDispensa(bool on)
{
    const bool was = m_loading;
    m_loading = true;
    if (on) {
        ui->txtMulta->setText(formatNumber(Money{}, kFmtBox));
        ui->txtJuros->setText(formatNumber(Money{}, kFmtBox));
    }
    ui->txtMulta->setEnabled(!on);
    ui->txtJuros->setEnabled(!on);
    m_loading = was;
    // Taking the waiver back restores the computed amounts.
    m_chargesTyped = on;
    recalc();
}

// lateCharges runs first, so the fine, interest and owner-share labels read below are current.
void frmpagamento::recalc()
{
    lateCharges();
    RecalcIn in;
    in.mode = ui->optAlug_1->isChecked() ? 1 : 0;
    in.option = ui->optVal_1->isChecked() ? SemBonif : ui->optVal_2->isChecked() ? ComBonif : Espelho;
    in.aluguel = amountOf(ui->lblAluguel_0->text());
    in.bonif = amountOf(ui->lblBonif_0->text());
    in.taxa = m_lease.taxaComissao;
    in.aluguelVisible = !ui->lblAluguel_0->isHidden() && !ui->fraAluguel->isHidden();
    in.lastComissao = m_c;
    in.lastComissaoBonif = m_cb;
    // Charges enter the totals only while their frame is visible.
    if (!ui->fraEncargos->isHidden()) {
        in.encargos = amountOf(ui->txtMulta->text()) + amountOf(ui->txtJuros->text());
        in.encargosProp = amountOf(ui->lblMultaProp->text()) + amountOf(ui->lblJurosProp->text());
    }
    for (int i = 0; i < 2; ++i) {
        // A box that does not read as an amount stays as typed; saving refuses it.
        for (QLineEdit* box : {m_iptu[i], m_diversos[i]}) {
            if (!amountOk(box->text()))
                continue;
            const Money v = amountOf(box->text());
            (box == m_iptu[i] ? in.iptu[i] : in.outros[i]) = v;
            box->setText(formatNumber(v, kFmtBox));
        }
    }
    // Totals come back as display text; the commission labels change only when comissaoSet.
    const RecalcOut out = Pagamento::recalc(in);
    ui->lblValorPago_0->setText(out.total[0]);
    ui->lblValorPago_1->setText(out.total[1]);
    if (out.comissaoSet) {
        ui->lbladmin_0->setText(out.taxaText);
        ui->lblcomissao->setText(out.comissaoText);
        m_c = out.comissao;
        m_cb = out.comissaoBonif;
        // The rent label the chosen option does not use is disabled: the reduced one for SemBonif,
        // the full one for ComBonif.
        if (in.option == SemBonif)
            ui->lblBonif_0->setEnabled(false);
        else if (in.option == ComBonif)
            ui->lblAluguel_0->setEnabled(false);
    }
}

// Both rent labels are re-enabled first, so recalc disables only the one unused by the new option.
void frmpagamento::onOption()
{
    m_side = 0;
    ui->lblAluguel_0->setEnabled(true);
    ui->lblBonif_0->setEnabled(true);
    recalc();
}

// An unreadable end date is ignored. Otherwise the period rents are recomputed from the displayed
// start, and focus moves on to the tenant's IPTU box.
void frmpagamento::onFimLeave()
{
    const QDate end = dateOf(ui->txtFimPeriodo->text());
    if (!end.isValid())
        return;
    setPeriodRents(dateOf(ui->lblInicioPeriodo->text()), end);
    recalc();
    ui->txtIptu_0->setFocus(Qt::OtherFocusReason);
}

bool frmpagamento::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == ui->txtMensagem_0 || o == ui->txtMensagem_1)) {
        // Enter is swallowed here and never reaches the message box.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // no line breaks in a printed message
    }
    if (e->type() == QEvent::FocusIn && (o == ui->txtMensagem_0 || o == ui->txtMensagem_1)) {
        auto* box = static_cast<QPlainTextEdit*>(o);
        // The select-all is deferred to the event loop, so it runs after the focus change has
        // finished.
        QTimer::singleShot(0, box, [box]() { box->selectAll(); });
    }
    // m_side records the side of the IPTU box entered or of any amount box left; onGrava uses it
    // to choose which date box to focus.
    for (int i = 0; i < 2; ++i) {
        if (o == m_iptu[i] && e->type() == QEvent::FocusIn)
            m_side = i;
        if ((o == m_iptu[i] || o == m_diversos[i]) && e->type() == QEvent::FocusOut && !m_loading) {
            m_side = i;
            recalc();
        }
    }
    if (o == ui->txtFimPeriodo && e->type() == QEvent::FocusOut && !m_loading)
        onFimLeave();
    if (o == ui->txtRealPgto_0 && e->type() == QEvent::FocusOut && !m_loading)
        onPgtoLeave();
    if ((o == ui->txtMulta || o == ui->txtJuros) && e->type() == QEvent::FocusOut && !m_loading)
        recalc();
    // Every event other than a swallowed Enter is passed on to Screen.
    return Screen::eventFilter(o, e);
}

// ---------------------------------------------------------------- writing

bool frmpagamento::checkAmounts()
{
    for (int i = 0; i < 2; ++i)
        for (QLineEdit* box : {m_iptu[i], m_diversos[i]})
            if (!amountOk(box->text())) {
                msgBox(kMsgValor, MsgIcon::Exclamation, MsgButtons::Ok);
                box->setFocus(Qt::OtherFocusReason);
                return false;
            }
    if (!ui->fraEncargos->isHidden())
        for (QLineEdit* box : {ui->txtMulta, ui->txtJuros}) {
            if (!amountOk(box->text())) {
                msgBox(kMsgValor, MsgIcon::Exclamation, MsgButtons::Ok);
                box->setFocus(Qt::OtherFocusReason);
                return false;
            }
            if (amountOf(box->text()) < Money{}) {
                msgBox(kMsgEncargoNegativo, MsgIcon::Exclamation, MsgButtons::Ok);
                box->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    return true;
}

PagtoWrite frmpagamento::readWrite() const
{
    PagtoWrite w;
    // Everything is read from the widgets as displayed, so callers run recalc first.
    w.taxa = parseDisplayNumber(ui->lbladmin_0->text()).value_or(0);
    w.admin = amountOf(ui->lblcomissao->text());
    w.valorInq = amountOf(ui->lblValorPago_0->text());
    w.pgto[0] = dateOf(m_realPgto[0]->text());
    w.pgto[1] = dateOf(m_realPgto[1]->text());
    // Without an owner payment date, the owner amount written is the tenant total; onGrava
    // overrides this with the owner total.
    w.valorProp = w.pgto[1].isValid() ? amountOf(ui->lblValorPago_1->text()) : w.valorInq;
    for (int i = 0; i < 2; ++i) {
        w.iptu[i] = amountOf(m_iptu[i]->text());
        w.outros[i] = amountOf(m_diversos[i]->text());
    }
    w.mensagem[0] = ui->txtMensagem_0->toPlainText();
    w.mensagem[1] = ui->txtMensagem_1->toPlainText();
    if (m_mode == 0) {
        // The due date comes from the label, or from the editable box when that is showing.
        w.vencimento = dateOf(ui->lblVencimento_0->text());
        if (!ui->txtprimpgto_0->isHidden())
            w.vencimento = dateOf(ui->txtprimpgto_0->text());
        w.periodo = true;
        w.inicio = dateOf(ui->lblInicioPeriodo->text());
        w.fim = dateOf(ui->txtFimPeriodo->text());
        // Anything but optVal_1 is written as ComBonif; onAlterar refuses optVal_0 before saving a
        // rent row.
        w.codigo = ui->optVal_1->isChecked() ? SemBonif : ComBonif;
        if (!ui->fraEncargos->isHidden()) {
            w.multa = amountOf(ui->txtMulta->text());
            w.juros = amountOf(ui->txtJuros->text());
            w.multaProp = amountOf(ui->lblMultaProp->text());
            w.jurosProp = amountOf(ui->lblJurosProp->text());
            // Amounts other than the computed ones (a waiver among them) keep
            // the code of the user who saved them.
            if (w.multa != m_late.multa || w.juros != m_late.juros || ui->chkDispensa->isChecked())
                w.cdDispensa = ctx().gCdUsuario;
        }
    } else {
        w.codigo = Diversos;
    }
    return w;
}

// Maps a store result to its message; Ok shows nothing.
void frmpagamento::reportResult(Result r)
{
    switch (r) {
    case Result::Ok: break;
    case Result::Denied: msgBox(kMsgConsulta, MsgIcon::Exclamation, MsgButtons::Ok); break;
    case Result::Changed: msgBox(kMsgAlterado, MsgIcon::Exclamation, MsgButtons::Ok); break;
    case Result::NotNewest: msgBox(kMsgNaoUltima, MsgIcon::Exclamation, MsgButtons::Ok); break;
    case Result::Failed: msgBox(kMsgAtualizacao, MsgIcon::Critical, MsgButtons::Ok); break;
    }
}

// Checks in this order: tenant date required, owner date readable if typed, and in rent mode not
// optVal_0, plus a valid end no earlier than the start. The first failure shows a message and
// stops.
void frmpagamento::onAlterar()
{
    if (ui->cmdAlterar->text() == kCancelar) {
        onCancelar();
        return;
    }
    if (!m_loaded || !m_current[m_mode])
        return;
    if (!isDate(m_realPgto[0]->text())) {
        msgBox(kMsgDataPgto, MsgIcon::None, MsgButtons::Ok);
        m_realPgto[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_realPgto[1]->text().trimmed().isEmpty() && !isDate(m_realPgto[1]->text())) {
        msgBox(kMsgDataPgto, MsgIcon::None, MsgButtons::Ok);
        m_realPgto[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_mode == 0) {
        if (ui->optVal_0->isChecked()) {
            msgBox(kMsgEspelho, MsgIcon::None, MsgButtons::Ok);
            return;
        }
        const QDate fim = dateOf(ui->txtFimPeriodo->text());
        if (!fim.isValid()) {
            msgBox(kMsgFimInvalida, MsgIcon::None, MsgButtons::Ok);
            ui->txtFimPeriodo->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!ui->lblInicioPeriodo->isHidden() && fim < dateOf(ui->lblInicioPeriodo->text())) {
            msgBox(kMsgFimMenor, MsgIcon::None, MsgButtons::Ok);
            ui->txtFimPeriodo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!checkAmounts())
        return;
    // The totals written are always those of the boxes as they stand.
    recalc();
    const PagtoWrite w = readWrite();
    // The list position is kept before refresh so the same entry can be reselected afterwards.
    const int pos = m_listPos;
    const Result r = Store::saveRow(*ctx().gBase, m_lease, *m_current[m_mode], w);
    if (r == Result::Ok) {
        // On success the edited end replaces the period at that position.
        if (m_mode == 0 && pos >= 0 && pos < m_periods.size())
            m_periods[pos].end = w.fim;
        msgBox(QStringLiteral("alteração ok"), MsgIcon::None, MsgButtons::Ok);
    } else {
        reportResult(r);
        // On Changed the form still refreshes to show the stored data; other failures leave the
        // user's edits in place.
        if (r != Result::Changed)
            return;
    }
    // Show the row as it now stands, at the same list position.
    const QVector<Periodo> periods = m_periods;
    refresh();
    m_periods = periods;
    setButton(ui->cmdNovo, m_mode == 1, true);
    ui->cmdAlterar->setText(kAlterar);
    setButton(ui->cmdOk, false, false);
    ui->cmdSair->setEnabled(true);
    if (m_mode == 1) {
        m_listRows = m_otherSet;
    } else {
        // Keep the positions (their periods) while refreshing the rows behind them.
        for (int i = 0; i < m_listRows.size(); ++i)
            for (const PagtoRow& r2 : m_rentSet)
                if (r2.sqPagto == m_listRows[i].sqPagto)
                    m_listRows[i] = r2;
    }
    // Rereads and shows the row at the kept position; -1 shows nothing more.
    clickEntry(pos);
}

// Returns to the current row. In Diversos without a row it goes back to the "&Novo" state.
void frmpagamento::onCancelar()
{
    m_newEntry = false;
    setButton(ui->cmdNovo, m_mode == 1, true);
    setButton(ui->cmdOk, false, false);
    ui->cmdSair->setEnabled(true);
    ui->cmdAlterar->setText(kAlterar);
    showCurrent();
    if (m_mode == 1 && !m_current[1])
        diversosWithoutRow();
}

// m_newEntry is set after prepareNew, and currentSqPagto then returns 0 until a save or cancel.
void frmpagamento::onNovo()
{
    prepareNew();
    m_newEntry = true;
}

void frmpagamento::onGrava()
{
    if (!m_loaded)
        return;
    const QString t0 = m_realPgto[0]->text().trimmed(), t1 = m_realPgto[1]->text().trimmed();
    // At least one side must have a date. Both empty is refused, focusing the box of the last side
    // edited; tenant empty with an owner date passes.
    if (!isDate(t0) && !isDate(t1)) {
        msgBox(kMsgDataPgto, MsgIcon::None, MsgButtons::Ok);
        m_realPgto[m_side]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A date box that holds something other than a date is not taken as empty.
    for (int i = 0; i < 2; ++i)
        if (!m_realPgto[i]->text().trimmed().isEmpty() && !isDate(m_realPgto[i]->text())) {
            msgBox(kMsgDataPgto, MsgIcon::None, MsgButtons::Ok);
            m_realPgto[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (!checkAmounts())
        return;
    recalc();
    PagtoWrite w = readWrite();
    // For an insert, the owner amount is always the owner total, even without an owner date.
    w.valorProp = amountOf(ui->lblValorPago_1->text());
    const Result r = Store::insertOther(*ctx().gBase, m_lease, w);
    if (r != Result::Ok) {
        reportResult(r);
        return;
    }
    msgBox(QStringLiteral("inclusão ok"), MsgIcon::None, MsgButtons::Ok);
    m_newEntry = false;
    refresh();
    setButton(ui->cmdNovo, true, true);
    ui->cmdAlterar->setText(kAlterar);
    setButton(ui->cmdAlterar, true, true);
    setButton(ui->cmdOk, false, false);
    ui->cmdSair->setEnabled(true);
    // After the insert the Diversos list is reread and openingIndex chooses the entry to show.
    modeSwitch(1);
}

// Asks for confirmation and deletes the current row of the mode. On success or Changed it
// refreshes and then switches to the Diversos list, whichever mode was showing.
void frmpagamento::onExcluir()
{
    if (!m_loaded || !m_current[m_mode])
        return;
    if (msgBox(QStringLiteral("Confirma exclusão ?"), MsgIcon::Critical, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const Result r = Store::deleteRow(*ctx().gBase, m_lease, *m_current[m_mode]);
    if (r != Result::Ok) {
        reportResult(r);
        if (r != Result::Changed)
            return;
    }
    refresh();
    modeSwitch(1);
}

void frmpagamento::onAviso()
{
    const int sq = currentSqPagto();
    // Needs rent mode and a saved instalment on screen.
    if (!m_loaded || m_mode != 0 || sq == 0) {
        msgBox(QStringLiteral("Escolha na lista a parcela de aluguel do aviso."));
        return;
    }
    QString written, error;
    bool ok = false;
    {
        // The wait cursor covers only the print call, so the error message appears with the normal
        // cursor.
        Shell::WaitCursor wait;
        ok = ChargeNotices::printInstalment(*ctx().gBase, m_lease.cdImovel, m_lease.sqLocacao, sq, choosePrintTarget(),
                                            &written, &error);
    }
    if (!ok)
        msgBox(error, MsgIcon::Exclamation);
}

// Gathers the receipt of one side from the values displayed.
Pagamento::ReciboInput frmpagamento::reciboInput(int side)
{
    ReciboInput in;
    in.side = side;
    in.mode = ui->optAlug_1->isChecked() ? 1 : 0;
    in.option = ui->optVal_1->isChecked() ? SemBonif : ui->optVal_2->isChecked() ? ComBonif : Espelho;
    in.cdImovel = m_lease.cdImovel;
    in.vencimento = dateOf(ui->txtprimpgto_0->isHidden() ? ui->lblVencimento_0->text() : ui->txtprimpgto_0->text());
    in.endereco = ui->lblpgtoimovel->text();
    in.proprietario = m_lease.proprietario;
    in.cgcProprietario = m_lease.cgcProprietario;
    in.inquilino = m_lease.inquilino;
    in.rgInquilino = m_lease.rgInquilino;
    in.cgcInquilino = m_lease.cgcInquilino;
    in.periodoInicio = ui->lblInicioPeriodo->text();
    in.periodoFim = ui->txtFimPeriodo->text();
    in.aluguelText = ui->lblAluguel_0->text();
    in.bonifText = ui->lblBonif_0->text();
    in.taxa = parseDisplayNumber(ui->lbladmin_0->text()).value_or(0);
    in.comissaoText = ui->lblcomissao->text();
    in.iptu = amountOf(m_iptu[side]->text());
    in.outros = amountOf(m_diversos[side]->text());
    in.totalText = (side == 0 ? ui->lblValorPago_0 : ui->lblValorPago_1)->text();
    in.mensagem = (side == 0 ? ui->txtMensagem_0 : ui->txtMensagem_1)->toPlainText();
    // Charges go in only in rent mode with their frame showing: the tenant side gets the typed
    // fine and interest, the owner side the owner's shares. encargosProp is the owner's share sum
    // for either side.
    if (in.mode == 0 && !ui->fraEncargos->isHidden()) {
        const Money prop = amountOf(ui->lblMultaProp->text()) + amountOf(ui->lblJurosProp->text());
        in.multa = amountOf(side == 0 ? ui->txtMulta->text() : ui->lblMultaProp->text());
        in.juros = amountOf(side == 0 ? ui->txtJuros->text() : ui->lblJurosProp->text());
        in.diasJuros = m_late.dias;
        in.encargosProp = prop;
    }
    {
        bool ok = false;
        const AgencyData agency = AgencyData::load(*ctx().gBase, &ok);
        // The agency name and CNPJ are added only when the agency data loads and is not empty.
        if (ok && !agency.isEmpty()) {
            in.agencia = AgencyHeader::name(agency);
            in.cnpjAgencia = agency.cnpj;
        }
    }
    return in;
}

void frmpagamento::onImprime(int side)
{
    if (!m_loaded)
        return;
    Shell::WaitCursor wait;
    QPlainTextEdit* msg = side == 0 ? ui->txtMensagem_0 : ui->txtMensagem_1;
    const ReciboInput in = reciboInput(side);
    const ReciboRow row = buildRecibo(in);
    if (in.mode == 0) {
        // In rent mode the built receipt's commission values are kept; recalc passes them on as
        // lastComissao and lastComissaoBonif.
        m_c = row.comissao;
        m_cb = row.comissaoBonif;
    }
    // A message of kLinhaObs characters or more is replaced in the box by its storedMessage form,
    // with signals blocked so the 200-character handler does not run on it.
    if (in.mensagem.size() >= kLinhaObs) {
        const QSignalBlocker block(msg);
        msg->setPlainText(storedMessage(in.mensagem));
    }
    QString error;
    if (!Store::printRecibo(*ctx().gBase, row, &error))
        msgBox(error, MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmpagamento::onEnviar(int side)
{
    // The document of the row shown, as "Imprime" would print it, to the
    // tenant (receipt) or the owner (statement).
    const int sq = currentSqPagto();
    if (!m_loaded || sq == 0) {
        msgBox(QStringLiteral("Escolha na lista a parcela do documento a enviar."));
        return;
    }
    // Without mail settings there is nothing to queue, and the method ends.
    const auto settings = MailSendUi::settingsOrTell();
    if (!settings)
        return;
    Mail::QueueResult r;
    {
        Shell::WaitCursor wait;
        r = Mail::queueRecibo(*ctx().gBase, *settings, m_lease, reciboInput(side), sq, ctx().gCdUsuario);
    }
    // Nothing queued while the call succeeded and an address is missing: the message names the
    // tenant or owner from the first missing entry, and nothing is sent.
    if (r.ok() && r.queued == 0 && !r.missing.isEmpty()) {
        msgBox(QStringLiteral("%1 não tem endereço de e-mail válido no cadastro: o documento não foi enviado.")
                   .arg(side == 0 ? QStringLiteral("O inquilino ") + r.missing.first()
                                  : QStringLiteral("O proprietário ") + r.missing.first()),
               MsgIcon::Exclamation);
        return;
    }
    MailSendUi::finishAndSend(r);
}

// Reopens the list screen this one was opened from, if it still exists, then closes and blanks the
// status hint.
void frmpagamento::onSair()
{
    const ScreenContext& c = ctx();
    if (c.gDeAtraso) {
        if (Shell::screenExists(QStringLiteral("frmAtraso")))
            Shell::reopen(QStringLiteral("frmAtraso"));
    } else if (c.gDeNaoRepas) {
        if (Shell::screenExists(QStringLiteral("frmPgtoNaoRepas")))
            Shell::reopen(QStringLiteral("frmPgtoNaoRepas"));
    }
    closeScreen();
    Shell::setHint(QStringLiteral(" "));
}

ZORVA_REGISTER_SCREEN(frmpagamento)

} // namespace zorva
