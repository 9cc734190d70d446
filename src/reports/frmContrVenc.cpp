#include "reports/frmContrVenc.h"

#include "ui_frmContrVenc.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "reports/ListGridUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>

namespace zorva {

namespace {
const QString kMsgLeitura = QStringLiteral("Problema na leitura dos contratos - tente de novo");
}

frmContrVenc::frmContrVenc(QWidget* parent) : Screen(parent), ui(new Ui::frmContrVenc)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmContrVenc"));
    setPlacedTopLeft(true);

    Inputs::hint(ui->Command3D2, QStringLiteral(" acessa aos dados do contrato"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraBotoes);

    connect(ui->Command3D2, &QPushButton::clicked, this, &frmContrVenc::onAcessa);
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmContrVenc::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Contratos a renovar"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    load();
}

frmContrVenc::~frmContrVenc() = default;

GridWidget* frmContrVenc::grid() const { return ui->grdImovel; }

void frmContrVenc::load()
{
    Shell::WaitCursor wait;
    GridWidget* g = ui->grdImovel;
    std::shared_ptr<PagedRows> rows;
    int first = 0;
    if (Database* db = ctx().gBase) {
        // The first page is read now, the rest as the grid draws it; the
        // leases listed are counted once the first screenful is shown.
        if (m_store.open(*db, today())) {
            rows = m_store.pagedRows(*db);
            first = rows->readFirst(GridModel::kPageRows);
        }
        if (first < 0 || !m_store.error().isEmpty()) {
            msgBox(kMsgLeitura, MsgIcon::Critical);
            first = 0;
        }
    }
    if (first == GridModel::kPageRows)
        rows->setCount(first);
    // Sized by the active leases, so empty rows may follow the listed ones.
    g->setSource(RenewListStore::titles(), first > 0 ? rows : nullptr, g->rowsFor(m_store.activeCount()));
    const QVector<int> widths = RenewListStore::widths();
    for (int col = 0; col < RenewListStore::kCols; ++col)
        g->setColWidthTwips(col, widths[col]);
    // The address is centred until the grid holds leases.
    const bool any = m_store.activeCount() > 0;
    g->setColAlignment(2, any ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
    g->setColAlignment(3, any ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    g->setCurrentRow(1);
    if (first == GridModel::kPageRows)
        countAfterFirstScreen(g, rows, kMsgLeitura);
}

void frmContrVenc::onAcessa()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    const QString screen = QStringLiteral("frmLocacao");
    if (g->text(row, 1).isEmpty() || !Shell::screenExists(screen))
        return;
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 2;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 4).toInt();
    c.gDeContrVenc = true;
    // A lease screen that ends the lease rebuilds this list once this handler is done.
    Shell::openModal(screen, this);
    ctx().gEstado = 0;
}

void frmContrVenc::onImprime()
{
    Shell::WaitCursor wait;
    // Every row is printed: the count, if still to come, first.
    ui->grdImovel->finishCount();
    const ListParams params = RenewListStore::printParams();
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

void frmContrVenc::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    if (e->isAccepted())
        ctx().gDeContrVenc = false;
}

ZORVA_REGISTER_SCREEN(frmContrVenc)

} // namespace zorva
