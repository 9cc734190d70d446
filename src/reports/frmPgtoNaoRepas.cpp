/*
 * Lists the payments not yet passed on to the owners, with their total, in a grid read a page at a
 * time. load() opens the store, and showRows() fills the grid and the total label from it. The
 * three sort buttons re-sort the store and call showRows() again. Opening a row, by button or by
 * double-click, fills the shared screen context, sets gDeNaoRepas and opens the payment screen;
 * closeEvent() clears the flag once a close is accepted.
 */
#include "reports/frmPgtoNaoRepas.h"

#include "ui_frmPgtoNaoRepas.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>

namespace zorva {

frmPgtoNaoRepas::frmPgtoNaoRepas(QWidget* parent) : Screen(parent), ui(new Ui::frmPgtoNaoRepas)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPgtoNaoRepas"));
    setPlacedTopLeft(true);
    Inputs::hint(ui->Command3D6, QStringLiteral("Apresenta o histórico de recibos"));
    Inputs::hint(ui->Command3D1, QStringLiteral("Classifica por Data de Recebimento"));
    Inputs::hint(ui->cmdSortInq, QStringLiteral("Classifica por nome de Inquilino"));
    Inputs::hint(ui->cmdSortProp, QStringLiteral("Classifica por nome de Proprietário"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraGrade);
    connect(ui->Command3D6, &QPushButton::clicked, this, &frmPgtoNaoRepas::onRecProp);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onRecProp(); });
    connect(ui->Command3D1, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("data"), PgtoNaoRepasStore::kSortData); });
    connect(ui->cmdSortInq, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("inquilino"), PgtoNaoRepasStore::kSortInquilino); });
    connect(ui->cmdSortProp, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("proprietario"), PgtoNaoRepasStore::kSortProprietario); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmPgtoNaoRepas::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Pagamentos não repassados"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    // The list is read while the screen is being built.
    load();
}

frmPgtoNaoRepas::~frmPgtoNaoRepas() = default;

GridWidget* frmPgtoNaoRepas::grid() const { return ui->grdImovel; }
QString frmPgtoNaoRepas::totalText() const { return ui->lblTotal->text(); }

void frmPgtoNaoRepas::load()
{
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    // A missing database gives no message and a failed open does; either way showRows() still lays
    // out the grid and the total label.
    if (db && !m_store.open(*db))
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
    showRows();
}

void frmPgtoNaoRepas::showRows()
{
    Database* db = ctx().gBase;
    // Paged rows are asked of the store only when there is a database and at least one row;
    // otherwise the grid gets just its columns.
    if (db && m_store.count() > 0)
        showListRows(ui->grdImovel, m_store.grid(), m_store.pagedRows(*db));
    else
        showListGrid(ui->grdImovel, m_store.grid());
    // The label takes the store's text as it is, for an empty store too.
    ui->lblTotal->setText(m_store.totalText());
}

void frmPgtoNaoRepas::sortBy(const QString& key, const QString& column)
{
    Shell::WaitCursor wait;
    // m_sort.press(key) gives the order passed with the column, and the grid is then filled anew
    // from the re-sorted store.
    m_store.sortPaged(column, m_sort.press(key));
    showRows();
}

void frmPgtoNaoRepas::onRecProp()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // Row 0, a row with column 1 empty, or a missing payment screen opens nothing.
    if (row < 1 || g->text(row, 1).isEmpty() || !Shell::screenExists(ReportScreens::kPagamento))
        return;
    ScreenContext& c = ctx();
    // Columns 0, 5, 6 and 7 fill gCdImovel, gSqLocacao, gSqPagto and gCdPagto, with gCdCliente 0
    // and gTpCliente 1.
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 5).toInt();
    c.gSqPagto = g->text(row, 6).toInt();
    c.gCdPagto = g->text(row, 7).toInt();
    // gDeNaoRepas stays set until a close of this screen is accepted.
    c.gDeNaoRepas = true;
    // Not modal: the payment screen, when left, closes this list and opens
    // it again, so that it reads its rows anew.
    Shell::open(ReportScreens::kPagamento);
}

void frmPgtoNaoRepas::onImprime()
{
    Shell::WaitCursor wait;
    // The printed total is the label's text as showRows() last set it.
    const ListParams params = listParams(ListKind::PaymentsNotPassedOn);
    printDocument(params.title,
                  [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel, ui->lblTotal->text()); });
}

void frmPgtoNaoRepas::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    // A refused close leaves gDeNaoRepas set.
    if (e->isAccepted())
        ctx().gDeNaoRepas = false;
}

ZORVA_REGISTER_SCREEN(frmPgtoNaoRepas)

} // namespace zorva
