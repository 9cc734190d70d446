/*
 * Edits the purchase interests of a client: all of that client's interests when opened from the
 * client screen, or only the interest chosen in the interested-buyers list when gDeConsInteressado
 * is set at construction. The record set m_rs holds the rows; showRow copies the current row into
 * the controls, form reads the controls back, and InteresseStore checks, inserts, updates and
 * deletes. m_loading marks filling done by code, so confere ignores it. m_entering marks the two
 * presses of adding: the first clears the fields and the second stores them. After a failed write,
 * reload reopens m_rs on the interest that was shown, and an accepted close reopens the list this
 * interest came from.
 */
#include "sales/frmInt_Compra.h"

#include "ui_frmInt_Compra.h"

#include "common/Context.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "sales/VendaStore.h"
#include "sales/frmConsInteressado.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QCloseEvent>
#include <QStyle>

namespace zorva {

namespace {
// The textChanged handler below cuts the remarks to this many characters.
constexpr int kObsMax = 200;
const QColor kDarkBlue(0, 0, 128);
const QColor kDarkRed(128, 0, 0);
} // namespace

frmInt_Compra::frmInt_Compra(QWidget* parent) : Screen(parent), ui(new Ui::frmInt_Compra)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmInt_Compra"));
    setWindowTitle(QString());
    setPlacedTopLeft(true);
    setFixedBorder(true);
    m_backgroundHint = QStringLiteral("  ");
    ui->cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    ui->cmdPrev->setIcon(standardIcon(QStyle::SP_MediaSeekBackward));
    ui->cmdNext->setIcon(standardIcon(QStyle::SP_MediaSeekForward));
    ui->cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    // Each purpose gets the data 1, 2, 3 and so on by position, and showRow maps a stored purpose
    // back by the same position. The order of usos() therefore decides which stored code each item
    // means.
    const QStringList usos = InteresseStore::usos();
    for (int i = 0; i < usos.size(); ++i)
        ui->CboFinalidade->addItem(usos[i], i + 1);

    Inputs::hint(ui->cmdFirst, QStringLiteral("  Posiciona no primeiro imóvel do cadastro"), Inputs::kHintNormal);
    Inputs::hint(ui->cmdPrev, QStringLiteral("  Posiciona no imóvel anterior "), Inputs::kHintNormal);
    Inputs::hint(ui->cmdLast, QStringLiteral("  Posiciona no ultimo imóvel"), Inputs::kHintNormal);
    Inputs::hint(ui->cmdProcura, QStringLiteral(" Acessa lista de imóveis desejados "), kDarkBlue);
    Inputs::hint(ui->cmdImprime, QStringLiteral("  Imprime os dados do Interresado"), Inputs::kHintNormal);
    Inputs::hint(ui->cmdExcluir, QStringLiteral("  Exclui dados do interessado em comprar"), kDarkRed);
    Inputs::hint(ui->cmdAlterar, QStringLiteral("  Alterar dados do interessado"), Inputs::kHintNormal);
    Inputs::hint(
        ui->cmdIncluir,
        [this]() {
            return m_entering ? QStringLiteral("  Confirma inclusão") : QStringLiteral("  Para incluir mais um imóvel");
        },
        []() { return Inputs::kHintNormal; });
    Inputs::hint(ui->cmdSair, QStringLiteral(" Retorna à tela anterior  "), Inputs::kHintNormal);
    Inputs::hintBackground(ui->SSFrame1, QStringLiteral("  "));

    for (QLineEdit* box : {ui->txtValor, ui->txtLocal, ui->txtQtQuartos})
        Inputs::selectOnFocus(box);
    // Any user change in these fields calls confere, which enables change, print and delete.
    for (QWidget* field : std::initializer_list<QWidget*>{ui->txtValor, ui->txtLocal, ui->txtQtQuartos, ui->CboFinalidade,
                                                          ui->CboTPImovel, ui->cbEscPubl, ui->txtObs})
        Inputs::onUserChange(field, [this]() { confere(); });
    // The remarks hold at most 200 characters, typed or pasted.
    connect(ui->txtObs, &QPlainTextEdit::textChanged, this, [this]() {
        const QString t = ui->txtObs->toPlainText();
        if (t.size() > kObsMax) {
            // setPlainText fires textChanged again, but the text is then within the limit, so the
            // handler stops there.
            ui->txtObs->setPlainText(t.left(kObsMax));
            // Moving the cursor to the end lets typing go on after the cut text.
            ui->txtObs->moveCursor(QTextCursor::End);
        }
    });

    const Inputs::NavButtons nav{ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast};
    auto move = [this, nav](Inputs::NavMove m) {
        // Moving is blocked during an entry, because showRow would overwrite the values being
        // typed.
        if (m_entering)
            return;
        if (Inputs::navigate(m_rs, m, Inputs::NavVariant::Plain, nav))
            showRow();
    };
    connect(ui->cmdFirst, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::First); });
    connect(ui->cmdPrev, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Previous); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Next); });
    connect(ui->cmdLast, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Last); });
    connect(ui->cmdIncluir, &QPushButton::clicked, this, &frmInt_Compra::onIncluir);
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmInt_Compra::onAlterar);
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmInt_Compra::onExcluir);
    connect(ui->cmdProcura, &QPushButton::clicked, this, &frmInt_Compra::onProcura);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmInt_Compra::onImprime);
    connect(ui->cmdSair, &QPushButton::clicked, this, &Screen::closeScreen);

    ScreenContext& c = ctx();
    // The list sets gDeConsInteressado before it opens this screen.
    m_listMode = c.gDeConsInteressado;
    int number = 0;
    if (m_listMode) {
        // The client code from the list's current row is written into gCdCliente, so m_cdCliente
        // below takes that client. When the list is not found, gCdCliente stays as it was and
        // number stays 0.
        if (auto* list = qobject_cast<frmConsInteressado*>(Shell::find(QStringLiteral("frmConsInteressado")))) {
            c.gCdCliente = list->currentClient();
            number = list->currentInterest();
            m_listName = list->currentName();
        }
    }
    m_cdCliente = c.gCdCliente;
    if (Database* db = c.gBase) {
        // In list mode only the chosen interest is opened; otherwise every interest of the client
        // is opened.
        m_rs = m_listMode ? InteresseStore::openOne(*db, m_cdCliente, number)
                          : InteresseStore::openClient(*db, m_cdCliente);
        // ok starts from the record set's state and is passed on to the type read. The test below
        // also checks the record set itself, so one message covers either failure.
        bool ok = m_rs.isValid();
        const QVector<InteresseStore::Tipo> tipos = InteresseStore::tipos(*db, &ok);
        for (const InteresseStore::Tipo& t : tipos)
            ui->CboTPImovel->addItem(t.name, t.code);
        if (!ok || !m_rs.isValid())
            msgBox(InteresseStore::kMsgLeitura, MsgIcon::Critical);
    }
    ui->CboTPImovel->setCurrentIndex(ui->CboTPImovel->count() > 0 ? 0 : -1);
    // The fields stay disabled for a client with no interests until the first press of the add
    // button enables them.
    ui->SSFrame1->setEnabled(!m_rs.isEmpty());
    m_rs.moveFirst();
    showRow();
    // The change button stays off until the user edits a field.
    ui->cmdAlterar->setEnabled(false);
    setWritingControls({ui->cmdIncluir, ui->cmdAlterar, ui->cmdExcluir});
}

frmInt_Compra::~frmInt_Compra() = default;

void frmInt_Compra::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    // Only an accepted close acts, and m_closed makes sure it acts once even if the close event
    // comes again.
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    Shell::setHint(QStringLiteral("  "));
    ctx().gIntCompra = true;
    // The list this interest came from shows it as it now stands.
    if (m_listMode && Shell::screenExists(QStringLiteral("frmConsInteressado")))
        Shell::reopen(QStringLiteral("frmConsInteressado"));
}

int frmInt_Compra::currentNumber() const
{
    // 0 when there is no current row; reload then falls back to the first row.
    return m_rs.hasCurrent() ? m_rs.intValue(QStringLiteral("cd_intcompra")) : 0;
}

InteresseStore::Form frmInt_Compra::form() const
{
    InteresseStore::Form f;
    // An empty combo gives 0 for "none chosen"; the same holds for the purpose below.
    f.tipo = ui->CboTPImovel->currentIndex() < 0 ? 0 : ui->CboTPImovel->currentData().toInt();
    f.finalidade = ui->CboFinalidade->currentIndex() < 0 ? 0 : ui->CboFinalidade->currentData().toInt();
    f.valor = ui->txtValor->text();
    f.local = ui->txtLocal->text();
    f.quartos = ui->txtQtQuartos->text();
    f.escPublica = ui->cbEscPubl->isChecked();
    f.obs = ui->txtObs->toPlainText();
    return f;
}

void frmInt_Compra::showRow()
{
    // While m_loading is set, confere ignores the changes these calls make.
    m_loading = true;
    if (!m_rs.hasCurrent()) {
        ui->txtValor->clear();
        ui->txtLocal->clear();
        ui->txtQtQuartos->clear();
        ui->txtObs->clear();
        ui->cbEscPubl->setChecked(false);
        ui->CboTPImovel->setCurrentIndex(-1);
        ui->CboFinalidade->setCurrentIndex(-1);
        m_loading = false;
        return;
    }
    const InteresseStore::Form f = InteresseStore::fromRow(m_rs);
    // The stored code names the type, whatever its place in the list.
    ui->CboTPImovel->setCurrentIndex(f.tipo == 0 ? -1 : ui->CboTPImovel->findData(f.tipo));
    ui->txtValor->setText(f.valor);
    ui->txtLocal->setText(f.local);
    ui->cbEscPubl->setChecked(f.escPublica);
    ui->txtQtQuartos->setText(f.quartos);
    // Stored purposes 1 to 3 select the items at indexes 0 to 2; for example, purpose 2 selects
    // index 1. Any other value clears the selection.
    ui->CboFinalidade->setCurrentIndex(f.finalidade >= 1 && f.finalidade <= 3 ? f.finalidade - 1 : -1);
    ui->txtObs->setPlainText(f.obs);
    m_loading = false;
}

void frmInt_Compra::confere()
{
    // Nothing is enabled while fields are filled by code, during an entry (the change would hit
    // the old row), or without the right to write.
    if (m_loading || m_entering || !mayWrite())
        return;
    ui->cmdAlterar->setEnabled(true);
    ui->cmdImprime->setEnabled(true);
    ui->cmdExcluir->setEnabled(true);
}

bool frmInt_Compra::problem(const InteresseStore::Form& f)
{
    const auto p = InteresseStore::check(f);
    if (!p)
        return false;
    msgBox(p->message, MsgIcon::Exclamation);
    // The check names the control by object name, and the focus goes to it when it is found.
    if (QWidget* w = findChild<QWidget*>(p->field))
        w->setFocus();
    return true;
}

void frmInt_Compra::reload(int number)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    m_rs = m_listMode ? InteresseStore::openOne(*db, m_cdCliente, number)
                      : InteresseStore::openClient(*db, m_cdCliente);
    // If the number is not among the rows read, for example after a delete, the first row is shown
    // instead.
    if (!m_rs.findFirst(QStringLiteral("cd_intcompra"), number))
        m_rs.moveFirst();
}

void frmInt_Compra::onIncluir()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // First press: entry starts and the button becomes the confirmation. The type and purpose
    // combos keep their current values; only the text fields and the check box are cleared.
    if (!m_entering) {
        m_entering = true;
        ui->cmdIncluir->setText(QStringLiteral("&Incluir"));
        m_loading = true;
        ui->txtValor->clear();
        ui->txtLocal->clear();
        ui->txtQtQuartos->clear();
        ui->txtObs->clear();
        ui->cbEscPubl->setChecked(false);
        m_loading = false;
        ui->cmdAlterar->setEnabled(false);
        ui->cmdImprime->setEnabled(false);
        ui->cmdExcluir->setEnabled(false);
        // The fields are enabled even for a client who had no interests.
        ui->SSFrame1->setEnabled(true);
        ui->txtValor->setFocus();
        return;
    }
    const InteresseStore::Form f = form();
    // Bad values keep the entry open, with what was typed.
    if (problem(f))
        return;
    // include gives the new interest's number, or 0 on failure. On failure m_rs is reopened on the
    // interest that was current, the entry stays open and the typed values remain, because showRow
    // is not called.
    const int number = InteresseStore::include(*db, m_rs, m_cdCliente, f, today());
    if (number == 0) {
        reload(currentNumber());
        msgBox(InteresseStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    m_entering = false;
    ui->cmdIncluir->setText(QStringLiteral("&Novo"));
    ui->cmdAlterar->setEnabled(false);
    ui->cmdImprime->setEnabled(true);
    ui->cmdExcluir->setEnabled(true);
    // showRow shows whichever row include left current in m_rs.
    showRow();
    msgBox(InteresseStore::kMsgAlteracaoOk);
}

void frmInt_Compra::onAlterar()
{
    if (!mayWrite() || m_entering || !m_rs.hasCurrent())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    const InteresseStore::Form f = form();
    if (problem(f))
        return;
    // The number is taken before the write so that reload can come back to this interest if the
    // write fails.
    const int number = currentNumber();
    if (!InteresseStore::alter(*db, m_rs, m_cdCliente, f, today())) {
        reload(number);
        showRow();
        msgBox(InteresseStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    showRow();
    ui->cmdAlterar->setEnabled(false);
    msgBox(InteresseStore::kMsgAlteracaoOk);
}

void frmInt_Compra::onExcluir()
{
    if (!mayWrite() || m_entering || !m_rs.hasCurrent())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Nothing is deleted unless the user answers Yes.
    if (msgBox(InteresseStore::kMsgConfirmaExclusao, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int number = currentNumber();
    if (!InteresseStore::remove(*db, m_rs)) {
        reload(number);
        showRow();
        msgBox(InteresseStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    msgBox(InteresseStore::kMsgExclusaoOk);
    // After a delete the first remaining interest is shown, and the fields are disabled when none
    // is left.
    m_rs.moveFirst();
    ui->SSFrame1->setEnabled(!m_rs.isEmpty());
    showRow();
    ui->cmdAlterar->setEnabled(false);
}

void frmInt_Compra::onProcura()
{
    // Unlike the list's search, this one does not set gDeConsInteressado.
    ScreenContext& c = ctx();
    c.gVenda = true;
    c.gIntCompra = true;
    if (Shell::screenExists(QStringLiteral("frmConsImovel")))
        Shell::reopen(QStringLiteral("frmConsImovel"));
}

QString frmInt_Compra::clientName() const
{
    // In list mode the name comes from the list's row, with no read. Otherwise it is read, and it
    // is empty when there is no such client or no database.
    if (m_listMode)
        return m_listName;
    Database* db = ctx().gBase;
    return db ? VendaStore::pessoa(*db, m_cdCliente).nome : QString();
}

void frmInt_Compra::onImprime()
{
    // Nothing is printed without a row or during an entry.
    if (!m_rs.hasCurrent() || m_entering)
        return;
    Shell::WaitCursor wait;
    // The sheet is built from the controls as shown, edits not yet stored included; an empty combo
    // prints as empty text.
    InteresseStore::SheetData d;
    d.cliente = clientName();
    d.valor = ui->txtValor->text();
    d.bairro = ui->txtLocal->text();
    d.finalidade = ui->CboFinalidade->currentText();
    d.quartos = ui->txtQtQuartos->text();
    d.tipo = ui->CboTPImovel->currentText();
    d.escPublica = ui->cbEscPubl->isChecked();
    d.obs = ui->txtObs->toPlainText();
    printDocument(InteresseStore::kSheetTitle + QStringLiteral(" - ") + d.cliente.trimmed(), [&](PagePrinter& p) {
        printRecordSheet(p, InteresseStore::kSheetTitle, InteresseStore::sheetLines(d));
    });
}

ZORVA_REGISTER_SCREEN(frmInt_Compra)

} // namespace zorva
