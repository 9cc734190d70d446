/*
 * Register screen for properties. It walks a keyed set of property rows chosen by the caller kind
 * and client held in the context, shows the current row in the form, and writes new or changed
 * rows through ImovelStore. A new property is typed in an entry mode, where the three writing
 * buttons are relabelled Ok, Cancela and Limpa, and m_counter holds the code the new property will
 * take. Each shown row publishes its code to the context, so the details, owner and print actions
 * and the screens they open work on that property. A save validates the form, takes the property's
 * edit lock and settles availability before writing.
 */
#include "properties/frmImovel.h"

#include "ui_frmImovel.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/ReportEngine.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/EditLock.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QStyle>

namespace zorva {

namespace {

// Button captions. The hints and the entry-mode switching compare button text against these, so a
// caption is changed here only.
const QString kNovo = QStringLiteral("&Novo");
const QString kOk = QStringLiteral("&Ok");
const QString kAlterar = QStringLiteral("&Alterar");
const QString kCancela = QStringLiteral("&Cancela");
const QString kExclui = QStringLiteral("&Exclui");
const QString kLimpa = QStringLiteral("&Limpa");

// Checks the first button of a yes/no pair for true and the second for false.
void setYesNo(QRadioButton* sim, QRadioButton* nao, bool yes)
{
    (yes ? sim : nao)->setChecked(true);
}

// Maps a stored code to a list position as code minus one, so the items must be in code order
// starting at 1: code 3 selects position 2. A null code, 0, or a code past the last item clears
// the selection (index -1).
void selectCode(QComboBox* box, const QVariant& code)
{
    const int pos = code.isNull() ? -1 : code.toInt() - 1;
    box->setCurrentIndex(pos >= 0 && pos < box->count() ? pos : -1);
}

// Returns the selected item's data, or 0 when nothing is selected. Callers such as applyFrames and
// onDados treat 0 as no choice.
int itemCode(const QComboBox* box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

} // namespace

frmImovel::frmImovel(QWidget* parent) : Screen(parent), ui(new Ui::frmImovel)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmImovel"));
    setWindowTitle(QStringLiteral("Cadastro de Imóveis"));
    resize(9345 / 15, 5910 / 15);
    Shell::WaitCursor wait;

    const ScreenContext& c = ctx();
    // The client kind and client code decide which properties are listed and which writing buttons
    // are enabled. A context state of 3 marks an opening from a list, and then a deletion closes
    // the screen.
    m_kind = c.gTpCliente;
    m_cdCliente = c.gCdCliente;
    m_fromList = c.gEstado == 3;
    if (c.gVenda)
        ui->cmdPropriet->hide();

    ui->cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    ui->cmdPrev->setIcon(standardIcon(QStyle::SP_MediaSeekBackward));
    ui->cmdNext->setIcon(standardIcon(QStyle::SP_MediaSeekForward));
    ui->cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    ui->cboUso->addItem(QStringLiteral("Residencial"), 1);
    ui->cboUso->addItem(QStringLiteral("Comercial"), 2);
    ui->cboUso->addItem(QStringLiteral("Com / Res"), 3);
    ui->cboUso->setCurrentIndex(-1);

    // Input conventions.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        // Every line edit selects its text on focus, except the two commission boxes and the sale
        // value box.
        if (box != ui->txtComis && box != ui->txtComisTemp && box != ui->txtvlVenda)
            Inputs::selectOnFocus(box);
    }
    for (QLineEdit* box : {ui->txtComis, ui->txtComisTemp, ui->txtvalorimov, ui->txtBonific, ui->txtAreaUtil,
                           ui->txtAreaTotal, ui->txtAltaTemp, ui->txtMediaTemp, ui->txtBaixaTemp})
        Inputs::numericFilter(box);
    for (QLineEdit* box : {ui->txtQtSalas, ui->txtQtQuartos, ui->txtQtSuites, ui->txtQtBanheiros, ui->txtQtGaragens})
        Inputs::digitsOnly(box);
    Inputs::dateCheck(ui->txtCadastro, ImovelStore::kMsgDataInvalida);
    // When focus leaves the value or bonus box, eventFilter recalculates the contract rent label.
    ui->txtvalorimov->installEventFilter(this);
    ui->txtBonific->installEventFilter(this);

    // These hints keep whatever colour the panel has (a red delete hint stays
    // red when the pointer moves on to them).
    const auto keepColour = []() { return Shell::hintColor(); };
    // Fixed-text hints whose colour stays whatever the panel already shows.
    auto plainHint = [&](QWidget* b, const QString& text) { Inputs::hint(b, [text]() { return text; }, keepColour); };
    plainHint(ui->cmdFirst, QStringLiteral("  Posiciona no primeiro imóvel do cadastro"));
    plainHint(ui->cmdPrev, QStringLiteral("  Posiciona no imóvel anterior "));
    plainHint(ui->cmdNext, QStringLiteral("  Posiciona no próximo imóvel do cadastro"));
    plainHint(ui->cmdLast, QStringLiteral("  Posiciona no ultimo imóvel"));
    // The include and change hints follow the button captions, so in entry mode they describe
    // confirming and cancelling the new property.
    Inputs::hint(ui->cmdIncluir, [this]() {
        return ui->cmdIncluir->text() == kNovo ? QStringLiteral("  Para incluir mais um imóvel")
                                               : QStringLiteral("  Confirma inclusão");
    }, keepColour);
    Inputs::hint(ui->cmdAlterar, [this]() {
        return ui->cmdAlterar->text() == kAlterar ? QStringLiteral("  Alterar dados do imóvel")
                                                  : QStringLiteral("  Cancela inclusão");
    }, []() { return Inputs::kHintNormal; });
    Inputs::hint(ui->cmdExcluir, QStringLiteral("  Exclui dados do imóvel"), Inputs::kHintDelete);
    Inputs::hint(ui->cmdPropriet, QStringLiteral("  Acessa dados do proprietário deste imóvel"), Inputs::kHintBlue);
    plainHint(ui->cmdImprime, QStringLiteral(" Imprime os dados deste imóvel "));
    plainHint(ui->Command3D5, QStringLiteral("  Retorna à tela anterior"));
    Inputs::hintBackground(ui->fraPrincipal);

    // Changing the finality shows the matching frame at once.
    connect(ui->CboFinalidade, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { applyFrames(); });
    connect(ui->cmdFirst, &QPushButton::clicked, this, [this]() { navigate(Inputs::NavMove::First); });
    connect(ui->cmdPrev, &QPushButton::clicked, this, [this]() { navigate(Inputs::NavMove::Previous); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [this]() { navigate(Inputs::NavMove::Next); });
    connect(ui->cmdLast, &QPushButton::clicked, this, [this]() { navigate(Inputs::NavMove::Last); });
    connect(ui->cmdIncluir, &QPushButton::clicked, this, &frmImovel::onIncluir);
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmImovel::onAlterar);
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmImovel::onExcluir);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmImovel::onImprime);
    connect(ui->cmdPropriet, &QPushButton::clicked, this, &frmImovel::onPropriet);
    connect(ui->cmdDados, &QPushButton::clicked, this, &frmImovel::onDados);
    connect(ui->Command3D5, &QPushButton::clicked, this, &frmImovel::onSair);

    // Only these three buttons are subject to the access rights; their handlers also check
    // mayWrite.
    setWritingControls({ui->cmdIncluir, ui->cmdAlterar, ui->cmdExcluir});

    // The lists are filled before the set loads, because showRecord selects list items by
    // position. applyFrames runs once so that a form with no rows still shows a frame.
    fillLists();
    applyFrames();
    loadSet();
    Database* db = ctx().gBase;
    // The counter starts at the highest stored code, and onIncluir adds one before each new entry.
    // Without a database it starts at 0.
    m_counter = db ? ImovelStore::maxCode(*db) : 0;
}

frmImovel::~frmImovel() = default;

int frmImovel::currentCode() const
{
    // Code of the current row; 0 when nothing is current, as with an empty set or after reloadAt
    // finds no row.
    return m_rs.hasCurrent() ? m_rs.intValue(QStringLiteral("cd_Imovel")) : 0;
}


void frmImovel::fillLists()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Both lists are rebuilt from their tables, with the table codes as item data, and are left
    // with no selection. Item order follows the query result, which selectCode relies on to match
    // code order from 1.
    ui->CboTpImovel->clear();
    ui->CboFinalidade->clear();
    RecordSet tipos = db->query(Sql("SELECT * FROM TIPO_IMOVEL"));
    for (int i = 0; i < tipos.recordCount(); ++i, tipos.moveNext())
        ui->CboTpImovel->addItem(tipos.text(QStringLiteral("de_TipoImovel")), tipos.intValue(QStringLiteral("cd_TipoImovel")));
    RecordSet fins = db->query(Sql("SELECT * FROM FIM_IMOVEL"));
    for (int i = 0; i < fins.recordCount(); ++i, fins.moveNext())
        ui->CboFinalidade->addItem(fins.text(QStringLiteral("de_FimImovel")), fins.intValue(QStringLiteral("cd_FimImovel")));
    ui->CboTpImovel->setCurrentIndex(-1);
    ui->CboFinalidade->setCurrentIndex(-1);
}

void frmImovel::loadSet()
{
    Database* db = ctx().gBase;
    // Only the ordered codes are read at opening; each move reads its row.
    m_setSql = ImovelStore::propertyKeys(m_kind, m_cdCliente, ctx().gCdImovel);
    // Without a database the set is an empty RecordSet, which takes the empty path: the form is
    // cleared and the empty message is shown.
    m_rs = db ? db->openKeyed(QStringLiteral("IMOVEL"), m_setSql) : RecordSet();
    if (!m_rs.isValid() || m_rs.isEmpty()) {
        clearForm(true);
        return;
    }
    m_rs.moveFirst();
    showRecord();
}

// Reopens the set with the same query, because a failed write or removal may leave the in-memory
// set out of step with the database, and then makes the row with the given code current. Code 0,
// or a code that is no longer present, leaves no row current, so currentCode returns 0. Nothing is
// shown here, and the form keeps its content.
void frmImovel::reloadAt(int code)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    m_rs = db->openKeyed(QStringLiteral("IMOVEL"), m_setSql);
    if (!m_rs.isValid())
        return;
    if (code == 0 || !m_rs.findFirst(QStringLiteral("cd_Imovel"), code))
        m_rs.setAbsolutePosition(m_rs.recordCount()); // nothing current
}

// Finality code 4 shows the sale frame. Code 2 shows the daily-rates frame, with the seasonal
// commission box in place of the ordinary one. Any other code, including 0 for no selection, shows
// the rent frame. m_frame is also copied into the form that is stored.
void frmImovel::applyFrames()
{
    const int fim = itemCode(ui->CboFinalidade);
    m_frame = fim == 4 ? ImovelForm::Frame::Venda : fim == 2 ? ImovelForm::Frame::Diarias : ImovelForm::Frame::Aluguel;
    ui->fraVenda->setVisible(m_frame == ImovelForm::Frame::Venda);
    ui->fraDiarias->setVisible(m_frame == ImovelForm::Frame::Diarias);
    ui->fraAluguel->setVisible(m_frame == ImovelForm::Frame::Aluguel);
    ui->txtComisTemp->setVisible(m_frame == ImovelForm::Frame::Diarias);
    ui->txtComis->setVisible(m_frame != ImovelForm::Frame::Diarias);
}

void frmImovel::showRecord()
{
    // Without a current row the form keeps what it shows.
    if (!m_rs.hasCurrent())
        return;
    Database* db = ctx().gBase;
    const RecordSet& r = m_rs;
    const int code = r.intValue(QStringLiteral("cd_Imovel"));
    // The shown property becomes the context's current property for every screen that reads it.
    ctx().gCdImovel = code;

    // Seasonal rates are read only for finality 2; for other rows those four boxes are not touched
    // here.
    if (r.intValue(QStringLiteral("tp_Finalidade")) == 2 && db) {
        const ImovelStore::SeasonalRates s = ImovelStore::seasonalRates(*db, code);
        ui->txtComisTemp->setText(s.comis);
        ui->txtAltaTemp->setText(s.alta);
        ui->txtMediaTemp->setText(s.media);
        ui->txtBaixaTemp->setText(s.baixa);
    }
    ui->txtlogr->setText(r.text(QStringLiteral("de_Logradouro")));
    ui->txtNuLogr->setText(r.text(QStringLiteral("nu_Logradouro")));
    ui->txtbairro->setText(r.text(QStringLiteral("de_Bairro")));
    ui->txtcidade->setText(r.text(QStringLiteral("de_Cidade")));
    ui->TxtUf->setText(r.text(QStringLiteral("cd_Uf")));
    ui->txtcep->setText(r.text(QStringLiteral("cd_Cep")));
    ui->txtfone->setText(r.text(QStringLiteral("nu_Fone")));
    ui->txtObservacoes->setText(r.text(QStringLiteral("de_Observ")));
    ui->txtCadastro->setText(formatDate(r.date(QStringLiteral("dt_Cadastro"))));
    selectCode(ui->CboTpImovel, r.value(QStringLiteral("tp_Imovel")));
    selectCode(ui->CboFinalidade, r.value(QStringLiteral("tp_Finalidade")));
    selectCode(ui->cboUso, r.value(QStringLiteral("tp_uso")));
    // The frames follow the stored finality just selected, before the values are filled in.
    applyFrames();

    ui->txtAreaUtil->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_AreaUtil"))));
    ui->txtAreaTotal->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_AreaTotal"))));
    ui->txtQtSalas->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_Sala"))));
    ui->txtQtQuartos->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_Quarto"))));
    ui->txtQtSuites->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_Suite"))));
    ui->txtQtBanheiros->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_Banheiro"))));
    ui->txtQtGaragens->setText(ImovelStore::numberText(r.value(QStringLiteral("qt_Garagem"))));

    const Money valor = r.money(QStringLiteral("vl_Imovel"));
    // A zero or negative value leaves both value boxes empty. A positive value also fills the sale
    // value box, but only when the finality's text is Venda.
    if (valor > Money{}) {
        const QString shown = ImovelStore::moneyBox(valor);
        ui->txtvalorimov->setText(shown);
        ui->txtvlVenda->setText(ui->CboFinalidade->currentText() == QLatin1String("Venda") ? shown : QString());
    } else {
        ui->txtvalorimov->clear();
        ui->txtvlVenda->clear();
    }
    ui->txtBonific->setText(ImovelStore::rateText(r.value(QStringLiteral("tx_Bonific"))));
    ui->txtComis->setText(ImovelStore::rateText(r.value(QStringLiteral("tx_Comissao"))));

    setYesNo(ui->opFone_0, ui->opFone_1, r.flag(QStringLiteral("op_Fone")));
    setYesNo(ui->opVar_0, ui->opVar_1, r.flag(QStringLiteral("op_Sacada")));
    setYesNo(ui->opServ_0, ui->opServ_1, r.flag(QStringLiteral("op_AreaServ")));
    setYesNo(ui->opAr_0, ui->opAr_1, r.flag(QStringLiteral("op_ArCond")));
    setYesNo(ui->opChur_0, ui->opChur_1, r.flag(QStringLiteral("op_Churrasq")));
    setYesNo(ui->opPisc_0, ui->opPisc_1, r.flag(QStringLiteral("op_Piscina")));
    setYesNo(ui->opDisp_0, ui->opDisp_1, r.flag(QStringLiteral("cd_SitImovel")));

    // In entry mode the entry captions and button states are kept.
    if (!m_entry)
        buttonsByKind();
    // The contract rent is recomputed from the value and bonus boxes just filled.
    updateContractRent();

    // The rent of a leased property changes through its lease, not here.
    const bool leased = db && ImovelStore::hasRunningLease(*db, code);
    // Without a database the two boxes stay enabled.
    ui->txtvalorimov->setEnabled(!leased);
    ui->txtBonific->setEnabled(!leased);
}

// With the message, the empty-set notice is shown and only the include button stays usable,
// captioned Novo. In both cases the following happens: navigation and owner buttons are disabled,
// the boxes are emptied and the value boxes re-enabled, the address defaults and today's date are
// filled in, the yes/no options go to no, and the property is marked available. The street box is
// not cleared here.
void frmImovel::clearForm(bool withMessage)
{
    if (withMessage) {
        msgBox(ImovelStore::kMsgVazio);
        ui->cmdIncluir->setText(kNovo);
        ui->cmdExcluir->setEnabled(false);
        ui->cmdAlterar->setEnabled(false);
    }
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast, ui->cmdPropriet})
        b->setEnabled(false);
    setWindowTitle(QStringLiteral("IMOVEL"));
    for (QLineEdit* box : {ui->txtNuLogr, ui->txtcep, ui->txtfone, ui->txtAreaUtil, ui->txtAreaTotal, ui->txtQtSalas,
                           ui->txtQtQuartos, ui->txtQtSuites, ui->txtQtBanheiros, ui->txtQtGaragens,
                           ui->txtObservacoes, ui->txtComis, ui->txtvalorimov, ui->txtBonific, ui->txtvlVenda})
        box->clear();
    ui->lblVlContrato->clear();
    for (QLineEdit* box : {ui->txtComis, ui->txtvalorimov, ui->txtBonific})
        box->setEnabled(true);
    ui->txtbairro->setText(QStringLiteral("Lagoa da Conceição"));
    ui->txtcidade->setText(QStringLiteral("Florianópolis"));
    ui->TxtUf->setText(QStringLiteral("SC"));
    ui->txtCadastro->setText(formatDate(today()));
    for (QRadioButton* nao : {ui->opFone_1, ui->opVar_1, ui->opServ_1, ui->opAr_1, ui->opChur_1, ui->opPisc_1})
        nao->setChecked(true);
    ui->opDisp_0->setChecked(true);
}

// Restores the normal captions of the three writing buttons and enables them by kind. Owner and
// menu callers get all three, tenant callers only the change button, and any other kind none. The
// owner button is enabled for the menu kind or when no client is set. Navigation is enabled only
// when a row is current, and the details button is always enabled.
void frmImovel::buttonsByKind()
{
    ui->cmdPropriet->setEnabled(m_kind == ImovelStore::kKindMenu || m_cdCliente == 0);
    const bool current = m_rs.hasCurrent();
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast})
        b->setEnabled(current);
    ui->cmdDados->setEnabled(true);
    ui->cmdIncluir->setText(kNovo);
    ui->cmdAlterar->setText(kAlterar);
    ui->cmdExcluir->setText(kExclui);
    if (m_kind == ImovelStore::kKindOwner || m_kind == ImovelStore::kKindMenu) {
        ui->cmdIncluir->setEnabled(true);
        ui->cmdAlterar->setEnabled(true);
        ui->cmdExcluir->setEnabled(true);
    } else if (m_kind == ImovelStore::kKindTenant) {
        ui->cmdAlterar->setEnabled(true);
        ui->cmdIncluir->setEnabled(false);
        ui->cmdExcluir->setEnabled(false);
    } else {
        ui->cmdIncluir->setEnabled(false);
        ui->cmdAlterar->setEnabled(false);
        ui->cmdExcluir->setEnabled(false);
    }
}

void frmImovel::navigate(Inputs::NavMove move)
{
    const Inputs::NavButtons nav{ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast};
    // Inputs::navigate moves the set and sets the four navigation buttons for the new position. A
    // false result means no move, and the form is left as it was.
    if (!Inputs::navigate(m_rs, move, Inputs::NavVariant::WithStates, nav))
        return;
    // Showing sets the buttons by kind; the move's own button states win.
    const bool states[] = {ui->cmdFirst->isEnabled(), ui->cmdPrev->isEnabled(), ui->cmdNext->isEnabled(),
                           ui->cmdLast->isEnabled()};
    showRecord();
    ui->cmdFirst->setEnabled(states[0]);
    ui->cmdPrev->setEnabled(states[1]);
    ui->cmdNext->setEnabled(states[2]);
    ui->cmdLast->setEnabled(states[3]);
}

void frmImovel::updateContractRent()
{
    // The label shows the contract rent that ImovelStore derives from the value and bonus texts as
    // typed.
    ui->lblVlContrato->setText(ImovelStore::contractRent(ui->txtvalorimov->text(), ui->txtBonific->text()));
}

bool frmImovel::eventFilter(QObject* o, QEvent* e)
{
    // Only focus leaving the two boxes is acted on; every event still goes on to the base filter.
    if ((o == ui->txtvalorimov || o == ui->txtBonific) && e->type() == QEvent::FocusOut)
        updateContractRent();
    return Screen::eventFilter(o, e);
}

// Copies boxes as text, lists as item codes (0 when none), and yes/no pairs as whether the yes
// button is checked. The finality text is empty when nothing is selected, and the frame is the one
// applyFrames last set.
ImovelForm frmImovel::readForm() const
{
    ImovelForm f;
    f.logr = ui->txtlogr->text();
    f.nuLogr = ui->txtNuLogr->text();
    f.bairro = ui->txtbairro->text();
    f.cidade = ui->txtcidade->text();
    f.uf = ui->TxtUf->text();
    f.cep = ui->txtcep->text();
    f.fone = ui->txtfone->text();
    f.cadastro = ui->txtCadastro->text();
    f.observ = ui->txtObservacoes->text();
    f.tipo = itemCode(ui->CboTpImovel);
    f.finalidade = itemCode(ui->CboFinalidade);
    f.finalidadeText = ui->CboFinalidade->currentIndex() < 0 ? QString() : ui->CboFinalidade->currentText();
    f.uso = itemCode(ui->cboUso);
    f.areaUtil = ui->txtAreaUtil->text();
    f.areaTotal = ui->txtAreaTotal->text();
    f.qtSalas = ui->txtQtSalas->text();
    f.qtQuartos = ui->txtQtQuartos->text();
    f.qtSuites = ui->txtQtSuites->text();
    f.qtBanheiros = ui->txtQtBanheiros->text();
    f.qtGaragens = ui->txtQtGaragens->text();
    f.opFone = ui->opFone_0->isChecked();
    f.opVar = ui->opVar_0->isChecked();
    f.opServ = ui->opServ_0->isChecked();
    f.opAr = ui->opAr_0->isChecked();
    f.opChur = ui->opChur_0->isChecked();
    f.opPisc = ui->opPisc_0->isChecked();
    f.disponivel = ui->opDisp_0->isChecked();
    f.comis = ui->txtComis->text();
    f.valor = ui->txtvalorimov->text();
    f.bonific = ui->txtBonific->text();
    f.vlVenda = ui->txtvlVenda->text();
    f.alta = ui->txtAltaTemp->text();
    f.media = ui->txtMediaTemp->text();
    f.baixa = ui->txtBaixaTemp->text();
    f.comisTemp = ui->txtComisTemp->text();
    f.frame = m_frame;
    return f;
}

// Saves the form as a new property (isNew) or over the current row. Returns true only when the
// write succeeded.
bool frmImovel::store(bool isNew)
{
    Database* db = ctx().gBase;
    if (!db)
        return false;
    ImovelForm f = readForm();
    // A failed check shows its message and focuses the named field if it is visible, before any
    // lock is taken.
    if (const auto problem = ImovelStore::check(f, isNew)) {
        msgBox(problem->message, problem->icon);
        if (QWidget* box = findChild<QWidget*>(problem->field); box && box->isVisible())
            box->setFocus(Qt::OtherFocusReason);
        return false;
    }

    // A new property takes the counter's code, which onIncluir raised by one; a change uses the
    // current row's code.
    const int code = isNew ? m_counter : currentCode();
    // The edit lock is taken for the current user before writing. A refusal or a lock failure
    // stops with a message and nothing is written.
    switch (EditLock::takeProperty(*db, code, ctx().gCdUsuario)) {
    case EditLock::Result::Refused: msgBox(EditLock::kMsgImovel, MsgIcon::Critical); return false;
    case EditLock::Result::Failed: msgBox(ImovelStore::kMsgProblema, MsgIcon::Exclamation); return false;
    case EditLock::Result::Taken: break;
    }

    // ImovelStore may override the chosen availability for this property and client. Its warnings
    // are shown one by one, and the yes/no pair is set to the final value.
    const Availability a = ImovelStore::availability(*db, code, m_cdCliente, f.disponivel);
    for (const QString& w : a.warnings)
        msgBox(w, MsgIcon::Exclamation);
    f.disponivel = a.disponivel;
    setYesNo(ui->opDisp_0, ui->opDisp_1, f.disponivel);

    // A new property entered from an owner's screen gets that client as owner; otherwise the owner
    // is 0.
    const int owner = isNew && m_cdCliente != 0 && m_kind == ImovelStore::kKindOwner ? m_cdCliente : 0;
    const ImovelWriteResult r = ImovelStore::write(*db, m_rs, f, isNew, code, owner, today(), code);
    // On failure the lock is released, and the set is reloaded at the row shown before the entry
    // or at the changed row.
    if (!r.ok) {
        EditLock::releaseProperty(*db, code);
        msgBox(ImovelStore::kMsgProblema, MsgIcon::Exclamation);
        // The set may hold what the rolled-back write left in memory.
        reloadAt(isNew ? m_beforeCode.value_or(0) : code);
        return false;
    }

    ctx().gCdImovel = r.code;
    // The counter rises to the written code if the store assigned a higher one, so the next entry
    // starts above it. Entry mode then ends.
    if (isNew) {
        if (r.code > m_counter)
            m_counter = r.code;
        m_entry = false;
        m_beforeCode.reset();
    }
    buttonsByKind();
    msgBox(ImovelStore::kMsgGravado);
    return true;
}

// The first press starts entry mode; the second press, captioned Ok, stores the new property.
void frmImovel::onIncluir()
{
    if (!mayWrite())
        return;
    if (m_entry) {
        store(true);
        return;
    }
    // The row shown before the entry is remembered so that Cancela can return to it. No value
    // means there was no current row.
    m_beforeCode = m_rs.hasCurrent() ? std::optional<int>(currentCode()) : std::nullopt;
    ui->txtCadastro->setText(formatDate(today()));
    // The counter is raised now; it gives the code the new property will be written with.
    ++m_counter;
    // buttonsByKind runs before entry mode is set, and its captions are then overwritten with the
    // entry ones.
    buttonsByKind();
    m_entry = true;
    ui->cmdIncluir->setText(kOk);
    ui->cmdAlterar->setText(kCancela);
    ui->cmdExcluir->setText(kLimpa);
    for (QPushButton* b : {ui->cmdIncluir, ui->cmdAlterar, ui->cmdExcluir})
        b->setEnabled(true);
    for (QPushButton* b : {ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast, ui->cmdDados, ui->cmdPropriet})
        b->setEnabled(false);
    ui->txtvalorimov->setEnabled(true);
    ui->txtBonific->setEnabled(true);
    ui->txtlogr->setFocus(Qt::OtherFocusReason);
}

void frmImovel::onAlterar()
{
    if (!mayWrite())
        return;
    // Outside entry mode this saves the current row and, on success, sets the context state to 5.
    // In entry mode it acts as Cancela.
    if (!m_entry) {
        if (!m_rs.hasCurrent())
            return;
        if (store(false))
            ctx().gEstado = 5;
        return;
    }
    // "&Cancela": the code counted for the entry is given back.
    --m_counter;
    // Without a remembered row the form is only cleared, and entry mode stays on.
    if (!m_beforeCode) {
        clearForm(false);
        return; // still entering a new property
    }
    m_entry = false;
    // The remembered row is shown again if it is still in the set; the normal captions return
    // either way.
    if (m_rs.findFirst(QStringLiteral("cd_Imovel"), *m_beforeCode))
        showRecord();
    m_beforeCode.reset();
    buttonsByKind();
}

void frmImovel::onExcluir()
{
    if (!mayWrite())
        return;
    if (m_entry) {
        // "&Limpa"
        clearForm(false);
        // clearForm does not empty the street box, so Limpa clears it here.
        ui->txtlogr->clear();
        ui->txtlogr->setFocus(Qt::OtherFocusReason);
        return;
    }
    Database* db = ctx().gBase;
    if (!db || !m_rs.hasCurrent())
        return;
    const int code = currentCode();
    bool ok = false;
    // A failed lease lookup stops the deletion just as a running lease does. The user is asked for
    // confirmation only after both checks pass.
    const bool leased = ImovelStore::hasRunningLease(*db, code, &ok);
    if (!ok) {
        msgBox(ImovelStore::kMsgProblema, MsgIcon::Exclamation);
        return;
    }
    if (leased) {
        msgBox(ImovelStore::kMsgLocadoExclusao, MsgIcon::Exclamation);
        return;
    }
    if (msgBox(ImovelStore::kMsgConfirmaExclusao, MsgIcon::Critical, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!ImovelStore::remove(*db, m_rs, code)) {
        msgBox(ImovelStore::kMsgProblema, MsgIcon::Exclamation);
        // A failed removal reloads the set at the same code so that it matches the database again.
        reloadAt(code);
        return;
    }
    // When the screen was opened from a list, a deletion sets context state 9 and closes the
    // screen. Otherwise the next row is shown, the last row if the deletion left the set past its
    // end, or the empty form.
    if (m_fromList) {
        ctx().gEstado = 9;
        onSair();
        return;
    }
    if (m_rs.isEmpty()) {
        clearForm(true);
        return;
    }
    if (m_rs.eof())
        m_rs.moveLast();
    showRecord();
}

// Prints the current property's sheet. The sale template is used when the finality text is Venda;
// otherwise the general template gets the contract rent as a formula. With no database or no
// current row nothing is printed.
void frmImovel::onImprime()
{
    Database* db = ctx().gBase;
    const int code = currentCode();
    if (!db || code == 0)
        return;
    Shell::WaitCursor wait;
    ReportRequest req;
    const bool venda = ui->CboFinalidade->currentIndex() >= 0 && ui->CboFinalidade->currentText() == QLatin1String("Venda");
    req.templateName = venda ? QStringLiteral("imVenda.rpt") : QStringLiteral("imovel.rpt");
    req.selection = QStringLiteral("{IMOVEL.cd_Imovel} = %1").arg(code);
    req.formulas << formulaText(QStringLiteral("nome"), ImovelStore::firstOwnerName(*db, code));
    if (!venda) {
        // The contract rent of the stored property, as the sheet prints it.
        const Money valor = m_rs.money(QStringLiteral("vl_Imovel"));
        const QString rent = valor > Money{} ? ImovelStore::contractRent(
                                                   ImovelStore::moneyBox(valor),
                                                   ImovelStore::rateText(m_rs.value(QStringLiteral("tx_Bonific"))))
                                             : QString();
        req.formulas << formulaText(QStringLiteral("aluguel"), rent.trimmed());
    }
    req.destination = ReportRequest::Printer;
    req.jobName = QStringLiteral("Ficha do Imóvel - %1").arg(code);
    req.failureMessage = QStringLiteral("Não foi possível imprimir os dados do imóvel.");
    QString err;
    // The report engine's error text is shown as it is.
    if (!printReport(*db, req, &err))
        msgBox(err, MsgIcon::Exclamation);
}

void frmImovel::onPropriet()
{
    Database* db = ctx().gBase;
    const int code = currentCode();
    if (!db || code == 0)
        return;
    ScreenContext& c = ctx();
    c.gCdImovel = code;
    // Without an owner, the client search opens with kind 4 and no client, and afterwards the
    // context and this screen switch to the menu kind. With an owner, the client screen opens with
    // the new-owner flag set, and the flag is cleared on return.
    if (!ImovelStore::hasOwner(*db, code)) {
        c.gTpCliente = 4;
        c.gCdCliente = 0;
        Shell::openModal(QStringLiteral("frmConsCliente"), this);
        ctx().gTpCliente = ImovelStore::kKindMenu;
        m_kind = ImovelStore::kKindMenu;
    } else {
        c.gNovoProp = 1;
        c.gTpCliente = m_kind;
        Shell::openModal(QStringLiteral("frmCliente"), this);
        ctx().gNovoProp = 0;
    }
    // After either dialog the client code is cleared in both the context and the screen.
    ctx().gCdCliente = 0;
    m_cdCliente = 0;
    // The screens of the owner may have moved the current property.
    ctx().gCdImovel = currentCode();
}

// Opens the details screen for the selected finality: 4 opens the sale screen, 2 the seasonal one,
// and any other code the photo screen. No selection opens nothing. The list is read rather than
// the stored row, so an unsaved finality change decides which screen opens.
void frmImovel::onDados()
{
    if (!m_rs.hasCurrent())
        return;
    const int fim = itemCode(ui->CboFinalidade);
    if (fim == 0)
        return;
    ctx().gCdImovel = currentCode();
    Shell::open(fim == 4 ? QStringLiteral("frmImovelVenda")
                         : fim == 2 ? QStringLiteral("frmDados") : QStringLiteral("frmDadosFoto"));
}

void frmImovel::onSair()
{
    // When gDeConsTemp is set, the context's current property is cleared on leaving.
    if (ctx().gDeConsTemp)
        ctx().gCdImovel = 0;
    closeScreen();
}

void frmImovel::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    // The base handler decides whether the close goes ahead. A refused close does nothing more,
    // and m_closed stops a second accepted close from reopening the list again.
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    // The properties list that opened this screen shows fresh data.
    if (ctx().gDeConsImovel && Shell::screenExists(QStringLiteral("frmConsImovel")))
        Shell::reopen(QStringLiteral("frmConsImovel"));
}

ZORVA_REGISTER_SCREEN(frmImovel)

} // namespace zorva
