/*
 * Edits the late-charge rules and the city holiday list kept in the database. The constructor
 * wires the inputs and buttons, then calls load, which reads the settings and holidays, shows
 * them, and enables the editing frames and the save button only for users LateCharges::mayEdit
 * accepts. Adding and removing holidays changes only m_city in memory. onGrava validates the rate,
 * the grace days and the percentage, then writes the rules and the holiday list together through
 * LateCharges::saveRules. Nothing reaches the database before that button. fillHolidays re-sorts
 * m_city on every change, so list rows and m_city positions stay matched.
 */
#include "charges/frmEncargos.h"

#include "ui_frmEncargos.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <algorithm>
#include <tuple>

namespace zorva {

namespace {

// The rate and percentage boxes use this two-decimal pattern both when loaded and when focus
// leaves them.
const QString kFmtTaxa = QStringLiteral("##0.00");
// Each message below is shown when onIncluirFeriado or onGrava rejects a field, and focus then
// goes to that field.
const QString kMsgFeriado = QStringLiteral("Data do feriado inválida: use dd/mm para todo ano ou dd/mm/aaaa para um ano só");
const QString kMsgNomeFeriado = QStringLiteral("Informe o nome do feriado");
const QString kMsgTaxa = QStringLiteral("Taxa de juros inválida, verifique");
const QString kMsgCarencia = QStringLiteral("Dias de carência inválidos, verifique");
const QString kMsgPercentual = QStringLiteral("Percentual da imobiliária inválido, verifique");

} // namespace

// load runs after the connections, so toggles made while showing the stored rules already reach
// onDestino.
frmEncargos::frmEncargos(QWidget* parent) : Screen(parent), ui(new Ui::frmEncargos)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEncargos"));
    setPlacedTopLeft(true);
    for (QLineEdit* box : {ui->txtJuros, ui->txtCarencia, ui->txtPercentual, ui->txtFeriadoData, ui->txtFeriadoNome})
        Inputs::selectOnFocus(box);
    Inputs::numericFilter(ui->txtJuros);
    Inputs::numericFilter(ui->txtPercentual);
    Inputs::digitsOnly(ui->txtCarencia);
    Inputs::formatOnLeave(ui->txtJuros, kFmtTaxa);
    Inputs::formatOnLeave(ui->txtPercentual, kFmtTaxa);
    Inputs::hint(ui->cmdGrava, QStringLiteral(" Grava as regras de multa e juros e os feriados "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hint(ui->cmdIncluirFeriado, QStringLiteral(" Inclui o feriado na lista "));
    Inputs::hint(ui->cmdExcluirFeriado, QStringLiteral(" Retira da lista o feriado selecionado "));
    Inputs::hintBackground(this);
    connect(ui->optDestino_0, &QRadioButton::toggled, this, &frmEncargos::onDestino);
    connect(ui->optDestino_1, &QRadioButton::toggled, this, &frmEncargos::onDestino);
    connect(ui->optDestino_2, &QRadioButton::toggled, this, &frmEncargos::onDestino);
    connect(ui->cmdIncluirFeriado, &QPushButton::clicked, this, &frmEncargos::onIncluirFeriado);
    connect(ui->cmdExcluirFeriado, &QPushButton::clicked, this, &frmEncargos::onExcluirFeriado);
    connect(ui->cmdGrava, &QPushButton::clicked, this, &frmEncargos::onGrava);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
}

frmEncargos::~frmEncargos() = default;

void frmEncargos::load()
{
    const ScreenContext& c = ctx();
    // The flag only shapes the screen. onGrava asks mayEdit again from the current context before
    // writing.
    m_admin = LateCharges::mayEdit(c.gTpUsuario, c.gCdPrivilegio);
    Database* db = c.gBase;
    // Each read runs only if the one before succeeded. On any failure a message is shown, but the
    // screen still displays s and whatever m_city holds; s stays default-constructed when there is
    // no database.
    bool ok = db != nullptr;
    LateCharges::Settings s;
    if (ok)
        s = LateCharges::Settings::load(*db, &ok);
    if (ok)
        ok = Holidays::loadCity(*db, &m_city);
    if (!ok)
        msgBox(QStringLiteral("Problema na base de dados"), MsgIcon::Critical, MsgButtons::Ok);
    showRules(s);
    fillHolidays();
    // Everybody may read the rules that the payment screen applies; only the
    // system administrator changes them.
    ui->lblSomenteAdm->setVisible(!m_admin);
    // The casts give the initializer list one element type.
    for (QWidget* w : {static_cast<QWidget*>(ui->fraJuros), static_cast<QWidget*>(ui->fraContagem),
                       static_cast<QWidget*>(ui->fraBase), static_cast<QWidget*>(ui->fraDestino),
                       static_cast<QWidget*>(ui->fraFeriados)})
        w->setEnabled(m_admin);
    ui->cmdGrava->setVisible(m_admin);
    if (m_admin)
        setWritingControls({ui->cmdGrava});
}

void frmEncargos::showRules(const LateCharges::Settings& s)
{
    ui->txtJuros->setText(formatNumber(s.juros, kFmtTaxa));
    ui->txtCarencia->setText(QString::number(s.carencia));
    (s.contagem == LateCharges::Contagem::DiaUtil ? ui->optContagem_1 : ui->optContagem_0)->setChecked(true);
    (s.base == LateCharges::Base::AluguelEncargos ? ui->optBase_1 : ui->optBase_0)->setChecked(true);
    (s.destino == LateCharges::Destino::Imobiliaria  ? ui->optDestino_1
     : s.destino == LateCharges::Destino::Percentual ? ui->optDestino_2
                                                     : ui->optDestino_0)
        ->setChecked(true);
    // The box is emptied unless the destination is Percentual, so no value shows for the other
    // destinations.
    ui->txtPercentual->setText(s.destino == LateCharges::Destino::Percentual
                                   ? formatNumber(s.percentualImobiliaria, kFmtTaxa)
                                   : QString());
    // Called directly because setChecked on a button that is already checked emits no toggled
    // signal.
    onDestino();
}

void frmEncargos::onDestino()
{
    // Connected to all three destination buttons. Only the third one (Percentual) enables the
    // percentage box.
    ui->txtPercentual->setEnabled(ui->optDestino_2->isChecked());
}

void frmEncargos::fillHolidays()
{
    // Sorts by month, day, then year, so a yearly entry (ano 0) comes before the same day and
    // month with a year. The list rows follow this order, which lets onExcluirFeriado remove by
    // row.
    std::sort(m_city.begin(), m_city.end(), [](const Holidays::CityHoliday& a, const Holidays::CityHoliday& b) {
        return std::tie(a.mes, a.dia, a.ano) < std::tie(b.mes, b.dia, b.ano);
    });
    ui->lstFeriados->clear();
    for (const Holidays::CityHoliday& h : m_city)
        ui->lstFeriados->addItem(h.dateText() + QStringLiteral(" - ") + h.nome
                                 + (h.ano == 0 ? QStringLiteral(" (todo ano)") : QString()));
}

void frmEncargos::onIncluirFeriado()
{
    // The date and the name are checked separately, so each error puts focus on its own box.
    const auto h = Holidays::parseCityHoliday(ui->txtFeriadoData->text(), ui->txtFeriadoNome->text());
    if (!h) {
        msgBox(kMsgFeriado, MsgIcon::Exclamation, MsgButtons::Ok);
        ui->txtFeriadoData->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (h->nome.isEmpty()) {
        msgBox(kMsgNomeFeriado, MsgIcon::Exclamation, MsgButtons::Ok);
        ui->txtFeriadoNome->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The same day typed again replaces its name.
    auto same = std::find_if(m_city.begin(), m_city.end(), [&](const Holidays::CityHoliday& x) {
        // The year takes part in the match, so a yearly holiday and the same day in one year are
        // two entries.
        return x.dia == h->dia && x.mes == h->mes && x.ano == h->ano;
    });
    if (same != m_city.end())
        *same = *h;
    else
        m_city << *h;
    // Refilling re-sorts the new entry into place. The boxes are then cleared for the next
    // holiday.
    fillHolidays();
    ui->txtFeriadoData->clear();
    ui->txtFeriadoNome->clear();
    ui->txtFeriadoData->setFocus(Qt::OtherFocusReason);
}

void frmEncargos::onExcluirFeriado()
{
    const int row = ui->lstFeriados->currentRow();
    // currentRow is -1 when no row is selected.
    if (row < 0 || row >= m_city.size())
        return;
    // Removed only from memory; the database changes when the rules are saved.
    m_city.remove(row);
    fillHolidays();
}

void frmEncargos::onGrava()
{
    const ScreenContext& c = ctx();
    // Checked again at save time instead of relying on m_admin.
    if (!LateCharges::mayEdit(c.gTpUsuario, c.gCdPrivilegio)) {
        msgBox(LateCharges::kMsgSoAdministrador, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    LateCharges::Settings s;
    const auto juros = parseDisplayNumber(ui->txtJuros->text());
    // The rate may be anything from 0 to 100 inclusive. The parse yields nothing for text that is
    // not a number.
    if (!juros || *juros < 0 || *juros > 100) {
        msgBox(kMsgTaxa, MsgIcon::Exclamation, MsgButtons::Ok);
        ui->txtJuros->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool okCarencia = false;
    // An empty box counts as 0 grace days. Otherwise the text must be an integer from 0 to 60; for
    // example "61" or "3a" is rejected.
    const int carencia = ui->txtCarencia->text().trimmed().isEmpty() ? 0 : ui->txtCarencia->text().trimmed().toInt(&okCarencia);
    if ((!okCarencia && !ui->txtCarencia->text().trimmed().isEmpty()) || carencia < 0 || carencia > 60) {
        msgBox(kMsgCarencia, MsgIcon::Exclamation, MsgButtons::Ok);
        ui->txtCarencia->setFocus(Qt::OtherFocusReason);
        return;
    }
    s.juros = *juros;
    s.carencia = carencia;
    // If the second button of a pair is unchecked, the first option's value is used.
    s.contagem = ui->optContagem_1->isChecked() ? LateCharges::Contagem::DiaUtil : LateCharges::Contagem::Vencimento;
    s.base = ui->optBase_1->isChecked() ? LateCharges::Base::AluguelEncargos : LateCharges::Base::Aluguel;
    s.destino = ui->optDestino_1->isChecked()   ? LateCharges::Destino::Imobiliaria
              : ui->optDestino_2->isChecked() ? LateCharges::Destino::Percentual
                                              : LateCharges::Destino::Proprietario;
    if (s.destino == LateCharges::Destino::Percentual) {
        const auto p = parseDisplayNumber(ui->txtPercentual->text());
        // The percentage must lie strictly between 0 and 100, so 0 and 100 are both refused. It is
        // only read for Percentual; otherwise s keeps its default percentual.
        if (!p || *p <= 0 || *p >= 100) {
            msgBox(kMsgPercentual, MsgIcon::Exclamation, MsgButtons::Ok);
            ui->txtPercentual->setFocus(Qt::OtherFocusReason);
            return;
        }
        s.percentualImobiliaria = *p;
    }
    QString error;
    // A missing database counts as a failed save, with an empty error text.
    if (!c.gBase || !LateCharges::saveRules(*c.gBase, s, m_city, &error)) {
        msgBox(QStringLiteral("Problema na atualização - tente de novo\n") + error, MsgIcon::Critical, MsgButtons::Ok);
        return;
    }
    msgBox(QStringLiteral("alteração ok"), MsgIcon::None, MsgButtons::Ok);
}

ZORVA_REGISTER_SCREEN(frmEncargos)

} // namespace zorva
