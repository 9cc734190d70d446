#include "reports/frmAtraso.h"

#include "ui_frmAtraso.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace zorva {

frmAtraso::frmAtraso(QWidget* parent) : Screen(parent), ui(new Ui::frmAtraso)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAtraso"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->Command3D1, QStringLiteral(" Acessa ao último recibo"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmAtraso::onRecInq);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onRecInq(); });
    connect(ui->SSCommand1, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("data"), AtrasoStore::kSortData); });
    connect(ui->cmdSortInq, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("inquilino"), AtrasoStore::kSortInquilino); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmAtraso::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Aluguéis em atraso"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    load();
}

frmAtraso::~frmAtraso() = default;

GridWidget* frmAtraso::grid() const { return ui->grdImovel; }

void frmAtraso::load()
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    if (!db)
        return;
    if (!m_store.open(*db, today())) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
    } else if (m_store.pagedCount() == 0) {
        msgBox(AtrasoStore::kMsgNenhum);
    }
    showRows();
    ui->lblTotal->setText(formatNumber(m_store.total(), QStringLiteral("##,##0.00 ")));
}

void frmAtraso::showRows()
{
    Database* db = ctx().gBase;
    if (db && m_store.pagedCount() > 0)
        showListRows(ui->grdImovel, m_store.grid(), m_store.pagedRows(*db));
    else
        showListGrid(ui->grdImovel, m_store.grid());
}

void frmAtraso::sortBy(const QString& key, const QString& column)
{
    Shell::WaitCursor wait;
    m_store.sortPaged(column, m_sort.press(key));
    showRows();
}

void frmAtraso::onRecInq()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    if (row < 1 || g->text(row, 1).isEmpty() || !Shell::screenExists(ReportScreens::kPagamento))
        return;
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 5).toInt();
    c.gSqPagto = g->text(row, 6).toInt();
    c.gCdPagto = g->text(row, 7).toInt();
    c.gDeAtraso = true;
    // Not modal: the payment screen, when left, closes this list and opens
    // it again, so that it reads its rows anew.
    Shell::open(ReportScreens::kPagamento);
}

void frmAtraso::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::RentsInArrears);
    const QString total = formatNumber(m_store.total(), QStringLiteral("##,##0.00"));
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel, total); });
}

void frmAtraso::showEvent(QShowEvent* e)
{
    Screen::showEvent(e);
    // A fixed border without minimise and maximise buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
}

void frmAtraso::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    if (e->isAccepted())
        ctx().gDeAtraso = false;
}

ZORVA_REGISTER_SCREEN(frmAtraso)

} // namespace zorva
