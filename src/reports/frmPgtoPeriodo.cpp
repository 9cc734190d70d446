/*
 * Lists the payments received between two typed dates, with their total. Three radio buttons
 * choose rent, other charges or both. The screen starts on today to today. The query button and
 * each radio button go through consulta(), which checks the dates before query() reopens the
 * store. query() fills the grid and the total label, and onImprime() prints the grid with a line
 * for the period.
 */
#include "reports/frmPgtoPeriodo.h"

#include "ui_frmPgtoPeriodo.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

namespace zorva {

frmPgtoPeriodo::frmPgtoPeriodo(QWidget* parent) : Screen(parent), ui(new Ui::frmPgtoPeriodo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPgtoPeriodo"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->cmdNewQuery, QStringLiteral("refaz a consulta conforme opções"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    Inputs::selectOnFocus(ui->txtDt1);
    Inputs::selectOnFocus(ui->txtDt2);
    connect(ui->cmdNewQuery, &QPushButton::clicked, this, [this]() { consulta(); });
    for (QRadioButton* o : {ui->optAlug_0, ui->optAlug_1, ui->optAlug_2})
        connect(o, &QRadioButton::clicked, this, [this]() { consulta(); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmPgtoPeriodo::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Pagamentos recebidos"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // The first query uses today for both ends and skips checkPeriod(), since both boxes were just
    // set from the same date.
    Shell::WaitCursor wait;
    const QDate day = today();
    ui->txtDt1->setText(formatDate(day));
    ui->txtDt2->setText(formatDate(day));
    // The grid gets its columns before the first query, so it has its layout even when query()
    // returns early without a database.
    showListGrid(ui->grdImovel, m_store.grid());
    query(day, day);
}

frmPgtoPeriodo::~frmPgtoPeriodo() = default;

GridWidget* frmPgtoPeriodo::grid() const { return ui->grdImovel; }
QString frmPgtoPeriodo::totalText() const { return ui->lblTotal->text(); }

int frmPgtoPeriodo::kind() const
{
    if (ui->optAlug_0->isChecked())
        return PgtoPeriodoStore::Aluguel;
    if (ui->optAlug_1->isChecked())
        return PgtoPeriodoStore::Diversos;
    return PgtoPeriodoStore::Todos;
}

bool frmPgtoPeriodo::consulta()
{
    const PgtoPeriodoStore::Period p = PgtoPeriodoStore::checkPeriod(ui->txtDt1->text(), ui->txtDt2->text());
    if (!p.ok) {
        // The previous list stays on the screen.
        msgBox(p.message);
        // focusBox 1 puts the cursor in the start box and any other value in the end box, with its
        // text selected so it can be typed over.
        QLineEdit* box = p.focusBox == 1 ? ui->txtDt1 : ui->txtDt2;
        box->setFocus();
        box->selectAll();
        return false;
    }
    query(p.start, p.end);
    return true;
}

void frmPgtoPeriodo::query(const QDate& start, const QDate& end)
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    // Without a database the grid and the label keep what they showed.
    if (!db)
        return;
    // A failed open gives the problem message and an empty result gives the no-rows message, never
    // both.
    if (!m_store.open(*db, start, end, kind()))
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
    else if (m_store.count() == 0)
        msgBox(PgtoPeriodoStore::kMsgNenhum);
    // The grid and the label are refreshed after either message, from what the store now holds.
    if (m_store.count() > 0)
        showListRows(ui->grdImovel, m_store.grid(), m_store.pagedRows(*db));
    else
        showListGrid(ui->grdImovel, m_store.grid());
    ui->lblTotal->setText(m_store.totalText());
}

void frmPgtoPeriodo::onImprime()
{
    Shell::WaitCursor wait;
    ListParams params = listParams(ListKind::PaymentsReceived);
    // The period line is built from the two boxes' text at print time.
    params.introLine = PgtoPeriodoStore::periodLine(ui->txtDt1->text(), ui->txtDt2->text());
    printDocument(params.title,
                  [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel, ui->lblTotal->text()); });
}

ZORVA_REGISTER_SCREEN(frmPgtoPeriodo)

} // namespace zorva
