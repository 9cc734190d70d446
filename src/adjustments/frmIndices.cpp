/*
 * The screen for the monthly rates of each price index and for the index that new leases take. The
 * constructor fills cboIndice with the index codes shown in the grid and cboPadrao with the lease
 * choices, wires the buttons and selects the stored default. showRates rebuilds the grid from
 * PriceIndex::rates for the code selected in cboIndice. It runs whenever that selection changes
 * and after each rate write, so code() always names the index the grid shows. Saving, deleting and
 * importing parse and confirm first, and stop with a message before anything is written.
 */
#include "adjustments/frmIndices.h"

#include "ui_frmIndices.h"

#include "adjustments/PriceIndex.h"
#include "adjustments/RentAdjustment.h"
#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/ListExportUi.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QFile>

namespace zorva {

namespace {

const QString kMsgMes = QStringLiteral("Mês inválido: use mm/aaaa");
const QString kMsgTaxa = QStringLiteral("Taxa inválida: informe o percentual do mês com até 4 casas decimais (ex.: 0,53 ou -1,84)");
const QString kMsgProblema = QStringLiteral("Problema na base de dados - tente de novo");

} // namespace

frmIndices::frmIndices(QWidget* parent) : Screen(parent), ui(new Ui::frmIndices)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmIndices"));
    setPlacedTopLeft(true);
    for (const QString& c : PriceIndex::codes())
        ui->cboIndice->addItem(PriceIndex::displayName(c), c);
    for (const QString& c : PriceIndex::leaseChoices())
        ui->cboPadrao->addItem(PriceIndex::displayName(c), c);
    Inputs::selectOnFocus(ui->txtMes);
    Inputs::selectOnFocus(ui->txtTaxa);
    Inputs::hint(ui->cmdImporta, QStringLiteral(" Importa as taxas do arquivo CSV ou JSON baixado do Banco Central "));
    Inputs::hint(ui->cmdGrava, QStringLiteral(" Grava a taxa do mês "));
    Inputs::hint(ui->cmdExclui, QStringLiteral(" Exclui a taxa do mês "));
    Inputs::hint(ui->cmdPadrao, QStringLiteral(" Grava o índice que as novas locações recebem "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    setWritingControls({ui->cmdImporta, ui->cmdGrava, ui->cmdExclui, ui->cmdPadrao});
    // The lambda ignores the new index: showRates reads the selection again through code(), so
    // switching indexes reloads the grid.
    connect(ui->cboIndice, &QComboBox::currentIndexChanged, this, [this](int) { showRates(); });
    connect(ui->grdIndice, &GridWidget::rowSelected, this, &frmIndices::onRowSelected);
    connect(ui->cmdGrava, &QPushButton::clicked, this, &frmIndices::onGrava);
    connect(ui->cmdExclui, &QPushButton::clicked, this, &frmIndices::onExclui);
    connect(ui->cmdImporta, &QPushButton::clicked, this, &frmIndices::onImporta);
    addExportButton(ui->cmdImporta, ui->grdIndice, QStringLiteral("Índices de reajuste"));
    connect(ui->cmdPadrao, &QPushButton::clicked, this, &frmIndices::onPadrao);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    // With no open database the default combo keeps its first entry. findData gives -1 when the
    // stored default is not among leaseChoices, and the combo then falls back to entry 0 instead
    // of showing nothing.
    if (Database* db = ctx().gBase) {
        const int i = ui->cboPadrao->findData(PriceIndex::defaultIndex(*db));
        ui->cboPadrao->setCurrentIndex(i < 0 ? 0 : i);
    }
    // addItem above emitted currentIndexChanged before the connection existed, so the first load
    // has to be called explicitly.
    showRates();
}

frmIndices::~frmIndices() = default;

GridWidget* frmIndices::grid() const { return ui->grdIndice; }

QString frmIndices::code() const { return ui->cboIndice->currentData().toString(); }

void frmIndices::showRates()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    bool ok = false;
    const auto rates = PriceIndex::rates(*db, code(), &ok);
    // A failed read shows the message, but the grid is still rebuilt from the map that was
    // returned.
    if (!ok)
        msgBox(kMsgProblema, MsgIcon::Critical);
    showListGrid(ui->grdIndice, RentAdjustment::ratesGrid(rates));
}

void frmIndices::onRowSelected(int row)
{
    const QString month = ui->grdIndice->text(row, 0);
    // Rows without a month text in column 0 leave the edit fields as they are. Otherwise the month
    // and the rate are copied so they can be changed or deleted.
    if (month.isEmpty())
        return;
    ui->txtMes->setText(month);
    ui->txtTaxa->setText(ui->grdIndice->text(row, 1));
}

void frmIndices::onGrava()
{
    // The month is checked before the rate, and each failure focuses its own field. The database
    // is read only once both fields parse.
    const QDate month = PriceIndex::parseMonth(ui->txtMes->text());
    if (!month.isValid()) {
        msgBox(kMsgMes, MsgIcon::Exclamation);
        ui->txtMes->setFocus();
        return;
    }
    PriceIndex::Rate rate = 0;
    if (!PriceIndex::parseRate(ui->txtTaxa->text(), &rate)) {
        msgBox(kMsgTaxa, MsgIcon::Exclamation);
        ui->txtTaxa->setFocus();
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    const auto stored = PriceIndex::rates(*db, code());
    // Confirmation is asked only when the month is already stored with a different rate. A new
    // month, or the same rate typed again, is written without asking. For example, 0,53 stored and
    // 0,53 typed is rewritten silently.
    if (stored.contains(month) && stored.value(month) != rate
        && msgBox(QStringLiteral("O %1 de %2 está gravado com %3 %. Substituir por %4 %?")
                      .arg(PriceIndex::shortName(code()), PriceIndex::monthText(month),
                           PriceIndex::rateText(stored.value(month)), PriceIndex::rateText(rate)),
                  MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    QString error;
    // The detailed error is collected but not shown; the user gets the generic database message.
    if (!PriceIndex::setRate(*db, code(), month, rate, &error)) {
        msgBox(kMsgProblema, MsgIcon::Exclamation);
        return;
    }
    showRates();
    // Focus goes back to the month so the next month can be typed straight away.
    ui->txtMes->setFocus();
}

void frmIndices::onExclui()
{
    const QDate month = PriceIndex::parseMonth(ui->txtMes->text());
    Database* db = ctx().gBase;
    if (!month.isValid() || !db) {
        msgBox(kMsgMes, MsgIcon::Exclamation);
        return;
    }
    if (msgBox(QStringLiteral("Excluir a taxa do %1 de %2?").arg(PriceIndex::shortName(code()), PriceIndex::monthText(month)),
               MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    // The grid is reloaded whether or not the removal succeeded.
    if (!PriceIndex::removeRate(*db, code(), month, nullptr))
        msgBox(kMsgProblema, MsgIcon::Exclamation);
    showRates();
}

void frmIndices::onImporta()
{
    Database* db = ctx().gBase;
    FileChooser* files = seams().files;
    if (!db || !files)
        return;
    const QString path = files->openFile(QStringLiteral("Importar as taxas do %1").arg(PriceIndex::shortName(code())), QString(),
                                         QStringLiteral("Séries do Banco Central (*.csv *.json);;Todos os arquivos (*)"));
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        msgBox(QStringLiteral("Não foi possível ler o arquivo: %1").arg(f.errorString()), MsgIcon::Exclamation);
        return;
    }
    QVector<PriceIndex::FileRate> rows;
    QString error;
    // The whole file is parsed before anything else, so a broken file shows its error and nothing
    // is planned or written.
    if (!PriceIndex::parseFile(f.readAll(), &rows, &error)) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    PriceIndex::ImportPlan plan;
    // The plan compares the file's rates with those stored for the selected index. The changed
    // months are those whose stored rate differs.
    if (!PriceIndex::planImport(*db, code(), rows, &plan, &error)) {
        msgBox(kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (plan.nothingToDo()) {
        msgBox(QStringLiteral("Nada a importar: %1.").arg(plan.summary()), MsgIcon::Information);
        return;
    }
    // Only changed months need confirmation; a file that brings just new months is imported
    // without asking. Declining cancels the whole import, new months included.
    if (!plan.changed.isEmpty()
        && msgBox(QStringLiteral("O arquivo traz taxas diferentes das já gravadas:\n%1\n\nSubstituir as taxas gravadas?")
                      .arg(plan.changesText()),
                  MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes) {
        msgBox(QStringLiteral("Importação cancelada: nada foi gravado."), MsgIcon::Information);
        return;
    }
    // The write happens only after every check and confirmation above, and the grid is reloaded
    // only when it succeeds.
    if (!PriceIndex::applyImport(*db, code(), plan, true, &error)) {
        msgBox(QStringLiteral("Problema na gravação - nada foi importado."), MsgIcon::Exclamation);
        return;
    }
    showRates();
    msgBox(QStringLiteral("Taxas do %1 importadas: %2.").arg(PriceIndex::shortName(code()), plan.summary()),
           MsgIcon::Information);
}

void frmIndices::onPadrao()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    QString error;
    // The default is saved from cboPadrao independently of the index shown, so the rates grid is
    // not reloaded.
    if (!PriceIndex::setDefaultIndex(*db, ui->cboPadrao->currentData().toString(), &error)) {
        msgBox(kMsgProblema, MsgIcon::Exclamation);
        return;
    }
    msgBox(QStringLiteral("As novas locações serão reajustadas pelo %1.").arg(ui->cboPadrao->currentText()),
           MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmIndices)

} // namespace zorva
