/*
 * Edits one seasonal stay of the property whose code is in the shared context. load() reads the
 * property, its seasonal rates and the clients other than its owner. It then shows the stay that
 * covers the context's day, or prepares a new one. Dates are checked when their box loses focus,
 * through eventFilter, and any change of dates, days or daily rate recomputes the total. Saving
 * passes the typed values through ReservaStore::check and then ReservaStore::save, which may
 * refuse an overlapping stay. The stored stay can be deleted, or printed as a contract. m_sq holds
 * the stay shown (0 while it is new), and m_checking silences focus checks while a refusal message
 * is open.
 */
#include "seasonal/frmLocTemp.h"

#include "ui_frmLocTemp.h"

#include "clients/ClientListModel.h"
#include "common/Context.h"
#include "common/ContractWriter.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "seasonal/ReservaStore.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QFocusEvent>

namespace zorva {

namespace {
// A null database value gives an empty box rather than a formatted zero.
QString storedMoney(const QVariant& v)
{
    return v.isNull() ? QString() : ReservaStore::moneyText(Money::fromVariant(v));
}
} // namespace

frmLocTemp::frmLocTemp(QWidget* parent) : Screen(parent), ui(new Ui::frmLocTemp)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmLocTemp"));
    setWindowTitle(QStringLiteral("LOCAÇÃO TEMPORADA"));
    Shell::WaitCursor wait;

    // The model is parented to the screen, so Qt deletes it with the screen.
    m_tenants = new ClientListModel(this);
    ui->cboCliente->setModel(m_tenants);
    // A register of many clients: the box is not sized by its longest name.
    ui->cboCliente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->cboCliente->setMinimumContentsLength(30);

    Inputs::hint(ui->cmdExclui, QStringLiteral(" Cancela Locação"));
    Inputs::hint(ui->Command3D2, QStringLiteral("Imprime minuta de contrato"));
    Inputs::hint(ui->Command3D3, QStringLiteral("Retorna à tela anterior"));

    // Each of the four boxes selects its text on focus and sends its focus events to this screen's
    // eventFilter, which checks dates and recomputes the total.
    for (QLineEdit* box : {ui->txtDtInicio, ui->txtDtFim, ui->txtDias, ui->txtDiaria}) {
        Inputs::selectOnFocus(box);
        box->installEventFilter(this);
    }
    Inputs::numericFilter(ui->txtDias);
    Inputs::numericFilter(ui->txtDiaria);

    QRadioButton* opts[] = {ui->optDiaria_0, ui->optDiaria_1, ui->optDiaria_2};
    // The index is captured by value, so each option picks its own season's rate and copies it
    // into the daily rate box.
    for (int i = 0; i < 3; ++i)
        connect(opts[i], &QRadioButton::clicked, this, [this, i]() { chooseRate(i, true); });
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmLocTemp::onAtualiza);
    connect(ui->cmdExclui, &QPushButton::clicked, this, &frmLocTemp::onExclui);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmLocTemp::onImprime);
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // load runs last because it fills the model, the combo boxes and the labels set up above.
    load();
}

frmLocTemp::~frmLocTemp() = default;

void frmLocTemp::load()
{
    ScreenContext& c = ctx();
    // The property code is read once here; later saves and deletions use m_cdImovel even if the
    // context changes meanwhile.
    m_cdImovel = c.gCdImovel;
    Database* db = c.gBase;

    // ok gathers the result of both reads, and a failure in either shows the update problem and
    // disables the screen.
    bool ok = true;
    std::optional<ReservaStore::PropertyInfo> prop;
    if (db)
        prop = ReservaStore::propertyInfo(*db, m_cdImovel, &ok);
    m_hasProperty = prop.has_value();

    // Tenants: every client but the property's owner.
    RecordSet tenants;
    if (db) {
        // With no property found, owner code 0 is passed, so no client is left out of the list.
        tenants = db->query(ReservaStore::tenantStatement(prop ? prop->cdProprietario : 0));
        ok = ok && tenants.isValid();
    }
    m_tenants->setRows(tenants, 0, 1);
    // No client is preselected, so tenantCode gives 0 until one is chosen.
    ui->cboCliente->setCurrentIndex(-1);
    // Each status carries its ReservaStore code as item data, and onAtualiza reads that data
    // rather than the row.
    ui->cboSituacao->addItem(QStringLiteral("Livre"), ReservaStore::kLivre);
    ui->cboSituacao->addItem(QStringLiteral("Reservado"), ReservaStore::kReservado);
    ui->cboSituacao->addItem(QStringLiteral("Confirmado"), ReservaStore::kConfirmado);
    ui->cboSituacao->setCurrentIndex(-1);
    ui->cmdExclui->setEnabled(false);

    // A failed read wins over a found property: m_hasProperty is cleared even when prop holds a
    // value.
    if (!ok) {
        msgBox(ReservaStore::kMsgProblemaAtualizacao, MsgIcon::Exclamation);
        m_hasProperty = false;
    } else if (!prop) {
        msgBox(ReservaStore::kMsgSemTemporada);
    }
    // Both paths end in setWritingControls, but this early return leaves the property labels
    // empty.
    if (!m_hasProperty) {
        // Nothing can be saved or printed for such a property.
        ui->cmdOk->setEnabled(false);
        ui->Command3D2->setEnabled(false);
        setWritingControls({ui->cmdOk, ui->cmdExclui});
        return;
    }
    ui->lblEndereco->setText(prop->endereco);
    ui->lblProp->setText(prop->proprietario);
    ui->lblMinDias->setText(prop->diasMin);
    ui->lblAltaTemp->setText(ReservaStore::moneyText(prop->alta));
    ui->lblMediaTemp->setText(ReservaStore::moneyText(prop->media));
    ui->lblBaixaTemp->setText(ReservaStore::moneyText(prop->baixa));
    // The owner's code is left in the shared context.
    c.gCdCliente = prop->cdProprietario;

    const QDate day = c.gDtInicio;
    std::optional<ReservaStore::Reserva> shown;
    if (day.isValid()) {
        // If this read fails, the message is shown and, with nothing found, the screen goes on to
        // a new stay.
        shown = ReservaStore::stayForDay(*db, m_cdImovel, day, &ok);
        if (!ok)
            msgBox(ReservaStore::kMsgProblemaAtualizacao, MsgIcon::Exclamation);
    }
    if (shown) {
        const ReservaStore::Reserva& r = *shown;
        m_sq = r.sq;
        ui->cmdExclui->setEnabled(true);
        // A stored Reservado shows row 1, and any other stored status shows row 2 (Confirmado), so
        // row 0, Livre, is never shown for a stored stay.
        ui->cboSituacao->setCurrentIndex(r.st == ReservaStore::kReservado ? 1 : 2);
        selectTenant(r.cdCliente);
        ui->lblMovto->setText(formatDate(r.dtMovto));
        ui->txtDtInicio->setText(formatDate(r.inicio));
        ui->txtDtFim->setText(formatDate(r.fim));
        ui->txtDias->setText(r.qtDias.isNull() ? QString() : QString::number(r.qtDias.toLongLong()));
        ui->txtDiaria->setText(storedMoney(r.vlDiaria));
        ui->lblTotal->setText(storedMoney(r.vlTotal));
        // The stored rate kind is shown; the stored rate stays in the box.
        if (r.tpDiaria >= 0 && r.tpDiaria <= 2)
            chooseRate(r.tpDiaria, false);
    } else {
        showNew(day);
    }
    setWritingControls({ui->cmdOk, ui->cmdExclui});
}

void frmLocTemp::showNew(const QDate& firstDay)
{
    // m_sq 0 makes the next save store a new stay instead of updating one.
    m_sq = 0;
    ui->lblMovto->setText(formatDate(today()));
    if (firstDay.isValid())
        ui->txtDtInicio->setText(formatDate(firstDay));
    // A new stay starts on the high-season option with its rate copied in.
    chooseRate(0, true);
    ui->cmdExclui->setEnabled(false);
    ui->cboSituacao->setCurrentIndex(0);
}

void frmLocTemp::chooseRate(int kind, bool copyRate)
{
    QRadioButton* opts[] = {ui->optDiaria_0, ui->optDiaria_1, ui->optDiaria_2};
    QLabel* rates[] = {ui->lblAltaTemp, ui->lblMediaTemp, ui->lblBaixaTemp};
    // The range check comes before any array is indexed.
    if (kind < 0 || kind > 2)
        return;
    opts[kind]->setChecked(true);
    // When a stored stay is loaded, copyRate is false, so its saved rate is not replaced by the
    // current season's rate.
    if (!copyRate)
        return;
    ui->txtDiaria->setText(rates[kind]->text());
    calcDias();
}

int frmLocTemp::rateKind() const
{
    if (ui->optDiaria_0->isChecked())
        return 0;
    if (ui->optDiaria_1->isChecked())
        return 1;
    return 2; // low season also when no option is chosen
}

int frmLocTemp::tenantCode() const
{
    const int row = ui->cboCliente->currentIndex();
    // No selection (row -1) gives 0, which onImprime treats as no tenant.
    return row < 0 ? 0 : m_tenants->code(row);
}

void frmLocTemp::selectTenant(int code)
{
    // Code 0 never matches, so it clears the selection, as does a code absent from the list.
    for (int row = 0; row < m_tenants->count(); ++row)
        if (code != 0 && m_tenants->code(row) == code) {
            ui->cboCliente->setCurrentIndex(row);
            return;
        }
    ui->cboCliente->setCurrentIndex(-1);
}

bool frmLocTemp::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A message box or a menu taking the focus is not leaving the box.
        // While one box reports its date and takes the focus back, the
        // box it takes it from is not checked: two wrong dates would
        // otherwise hand the focus to each other for ever.
        if (!m_checking && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Date boxes are checked and then fill the days, while the days and rate boxes only
            // recompute the total.
            if (watched == ui->txtDtInicio)
                leaveDate(true);
            else if (watched == ui->txtDtFim)
                leaveDate(false);
            else if (watched == ui->txtDias || watched == ui->txtDiaria)
                calcDias();
        }
    }
    // The event is always passed on, so the focus still leaves normally.
    return Screen::eventFilter(watched, e);
}

// Returns false when the date is refused, after the message and with the focus back on the box.
bool frmLocTemp::leaveDate(bool inicio)
{
    QLineEdit* box = inicio ? ui->txtDtInicio : ui->txtDtFim;
    QLineEdit* other = inicio ? ui->txtDtFim : ui->txtDtInicio;
    // An empty box is accepted silently, so a date can be left blank for now.
    if (box->text().trimmed().isEmpty())
        return true;
    const std::optional<QDate> d = parseTypedDate(box->text());
    if (!d) {
        refuse(box, inicio ? ReservaStore::kMsgInicioInvalido : ReservaStore::kMsgFimInvalido);
        return false;
    }
    // The typed date is rewritten in the display format once it parses.
    box->setText(formatDate(*d));
    if (other->text().trimmed().isEmpty())
        return true;
    const std::optional<QDate> o = parseTypedDate(other->text());
    if (!o)
        return true; // the other box reports its own date
    const QDate first = inicio ? *d : *o;
    const QDate last = inicio ? *o : *d;
    // Equal dates are accepted; only an end before the start is refused.
    if (first > last) {
        refuse(box, inicio ? ReservaStore::kMsgInicioSuperior : ReservaStore::kMsgFimAnterior);
        return false;
    }
    // The days box is overwritten from the two dates, replacing what was typed in it.
    ui->txtDias->setText(QString::number(ReservaStore::daysBetween(first, last)));
    calcDias();
    return true;
}

void frmLocTemp::refuse(QLineEdit* box, const QString& message)
{
    // While the message is open and the focus is moved back, eventFilter ignores the focus changes
    // this causes.
    m_checking = true;
    msgBox(message);
    box->setFocus();
    m_checking = false;
}

void frmLocTemp::calcDias()
{
    // If any box is empty, the total label keeps its previous text.
    for (QLineEdit* box : {ui->txtDtInicio, ui->txtDtFim, ui->txtDiaria, ui->txtDias})
        if (box->text().isEmpty())
            return;
    // An unparsable days or rate value also leaves the label unchanged; otherwise the total is
    // rounded to 2 decimals.
    if (const std::optional<Money> t = ReservaStore::total(ui->txtDias->text(), ui->txtDiaria->text()))
        ui->lblTotal->setText(ReservaStore::moneyText(t->round2()));
}

void frmLocTemp::onAtualiza()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!m_hasProperty || !db) {
        msgBox(ReservaStore::kMsgSemTemporada);
        return;
    }
    ReservaStore::ReservaForm f;
    // No status chosen gives -1, for check to report.
    f.situacao = ui->cboSituacao->currentIndex() < 0 ? -1 : ui->cboSituacao->currentData().toInt();
    f.cdCliente = tenantCode();
    f.inicio = ui->txtDtInicio->text();
    f.fim = ui->txtDtFim->text();
    f.dias = ui->txtDias->text();
    f.diaria = ui->txtDiaria->text();
    ReservaStore::ReservaValues v;
    // check fills v only when it finds no problem. problem->field names the widget to focus, and
    // if no child has that name the focus stays where it is.
    if (const auto problem = ReservaStore::check(f, &v)) {
        msgBox(problem->message);
        if (QWidget* w = findChild<QWidget*>(problem->field))
            w->setFocus();
        return;
    }
    Shell::WaitCursor wait;
    // An unparsable movement date is passed as an invalid QDate.
    const QDate movto = parseTypedDate(ui->lblMovto->text()).value_or(QDate());
    // m_sq 0 stores a new stay, and any other value updates that stay; the rate kind comes from
    // the checked option.
    const ReservaStore::SaveResult r = ReservaStore::save(*db, m_cdImovel, m_sq, v, rateKind(), movto);
    switch (r.outcome) {
    case ReservaStore::SaveResult::Outcome::Overlap:
        // conflict holds the dates of the stay that overlaps.
        msgBox(ReservaStore::overlapMessage(r.conflict->inicio, r.conflict->fim));
        return;
    case ReservaStore::SaveResult::Outcome::Failed:
        msgBox(ReservaStore::kMsgProblemaAtualizacao, MsgIcon::Exclamation);
        return;
    case ReservaStore::SaveResult::Outcome::Saved:
        break;
    }
    // The screen goes on showing what was stored, now as the stored stay.
    m_sq = r.sq;
    ui->cmdExclui->setEnabled(true);
    ui->txtDtInicio->setText(formatDate(v.inicio));
    ui->txtDtFim->setText(formatDate(v.fim));
    ui->lblTotal->setText(ReservaStore::moneyText(v.total));
}

void frmLocTemp::onExclui()
{
    // A stay that was never stored has nothing to delete.
    if (!mayWrite() || m_sq == 0)
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Only an explicit Yes goes on to delete.
    if (msgBox(ReservaStore::kMsgConfirmaExclusao, MsgIcon::Critical, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!ReservaStore::remove(*db, m_sq)) {
        msgBox(ReservaStore::kMsgProblemaExclusao, MsgIcon::Exclamation);
        return;
    }
    msgBox(ReservaStore::kMsgExclusaoOk);
    closeScreen();
}

void frmLocTemp::onImprime()
{
    Database* db = ctx().gBase;
    if (!m_hasProperty || !db) {
        msgBox(ReservaStore::kMsgSemTemporada);
        return;
    }
    // The wait cursor lasts until the function returns, the early message returns included.
    Shell::WaitCursor wait;
    const int tenant = tenantCode();
    if (tenant == 0) {
        msgBox(ReservaStore::kMsgSemLocatario);
        return;
    }
    // The total must read as money, so a screen whose total was never computed cannot be printed.
    if (!parseDisplayMoney(ui->lblTotal->text())) {
        msgBox(ReservaStore::kMsgSemTotal);
        return;
    }
    ReservaStore::ContractScreen s;
    s.cdImovel = m_cdImovel;
    s.cdCliente = tenant;
    s.total = ui->lblTotal->text();
    s.proprietario = ui->lblProp->text();
    s.dias = ui->txtDias->text();
    s.inicio = ui->txtDtInicio->text();
    s.fim = ui->txtDtFim->text();
    bool ok = false;
    const std::optional<QStringList> values = ReservaStore::contractValues(*db, s, &ok);
    if (!values) {
        msgBox(ReservaStore::kMsgProblemaBase);
        return;
    }
    ContractRecord record;
    // Each field name is paired with the value at the same index, and a missing value becomes an
    // empty string.
    for (int i = 0; i < ReservaStore::kContractFields.size(); ++i)
        record.append({ReservaStore::kContractFields[i], values->value(i)});
    ContractOptions options;
    options.window = ContractWindow::Maximised;
    produceContract(record, QStringLiteral("CONTRTEM.doc"), options);
}

ZORVA_REGISTER_SCREEN(frmLocTemp)

} // namespace zorva
