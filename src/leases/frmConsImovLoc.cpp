/*
 * Lists leased properties through LeasedListStore. The grid takes the store's paged rows when the
 * store counts any, and otherwise an empty grid with titles only. Sort buttons pass a key and a
 * column to the store and refill the grid. Selecting a row writes the property code (column 0) and
 * lease number (column 4) into the shared context. gTpCliente is 1 for the payment screen and 2
 * for the lease screen. gDeConsImovLoc marks that the lease screen was opened from here, and it
 * stays set until this screen closes.
 */
#include "leases/frmConsImovLoc.h"

#include "ui_frmConsImovLoc.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>

namespace zorva {

namespace {
const QString kMsgLeitura = QStringLiteral("Problema na leitura das locações - tente de novo");
}

frmConsImovLoc::frmConsImovLoc(QWidget* parent) : Screen(parent), ui(new Ui::frmConsImovLoc)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsImovLoc"));
    setPlacedTopLeft(true);

    Inputs::hint(ui->Command3D1, QStringLiteral("Para registrar os dados do recibo do inquilino"));
    Inputs::hint(ui->Command3D2, QStringLiteral("Acessa aos dados do contrato de locação"));
    Inputs::hint(ui->Command3D3, QStringLiteral("Classifica os imóveis pelo nome do inquilino"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pelo nome do proprietário"));
    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->fraBotoes);

    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsImovLoc::onRecibos);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsImovLoc::onAcessa);
    connect(ui->Command3D3, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("inquilino"), LeasedListStore::tenantColumn()); });
    connect(ui->Command3D4, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("proprietario"), LeasedListStore::ownerColumn()); });
    connect(ui->Command3D5, &QPushButton::clicked, this,
            [this]() { onSort(QStringLiteral("endereco"), LeasedListStore::addressColumn()); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsImovLoc::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Imóveis locados"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    load();
}

frmConsImovLoc::~frmConsImovLoc() = default;

GridWidget* frmConsImovLoc::grid() const { return ui->grdImovel; }

void frmConsImovLoc::load()
{
    Shell::WaitCursor wait;
    // Without a database nothing is read, but fill() still lays out an empty grid.
    if (Database* db = ctx().gBase)
        if (!m_store.open(*db))
            msgBox(kMsgLeitura, MsgIcon::Critical);
    fill();
}

void frmConsImovLoc::fill()
{
    GridWidget* g = ui->grdImovel;
    Database* db = ctx().gBase;
    if (db && m_store.pagedCount() > 0)
        g->setSource(LeasedListStore::titles(), m_store.pagedRows(*db));
    else
        g->setData(LeasedListStore::titles(), {});
    // Widths and the left alignment of column 1 are applied after every fill, both for the paged
    // source and for the empty grid.
    const QVector<int> widths = LeasedListStore::widths();
    for (int col = 0; col < LeasedListStore::kCols; ++col)
        g->setColWidthTwips(col, widths[col]);
    g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    g->setCurrentRow(1);
}

void frmConsImovLoc::onSort(const QString& key, const QString& column)
{
    // With no rows a sort does nothing, and no wait cursor is shown.
    if (m_store.pagedCount() == 0)
        return;
    Shell::WaitCursor wait;
    m_store.sortPaged(m_sort.sortSpec(key, column));
    fill();
}

bool frmConsImovLoc::selectCurrent(int tpCliente)
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // A row whose column 1 is empty leaves the context as it was.
    if (g->text(row, 1).isEmpty())
        return false;
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = tpCliente;
    c.gCdImovel = g->text(row, 0).toInt();
    c.gSqLocacao = g->text(row, 4).toInt();
    return true;
}

void frmConsImovLoc::onRecibos()
{
    // The payment screen is a module of its own; without it the button does nothing.
    const QString screen = QStringLiteral("frmpagamento");
    // The screen is checked before the row is selected, so a missing payment screen leaves the
    // context unchanged.
    if (!Shell::screenExists(screen) || !selectCurrent(1))
        return;
    Shell::WaitCursor wait;
    Shell::open(screen);
}

void frmConsImovLoc::onAcessa()
{
    const QString screen = QStringLiteral("frmLocacao");
    if (!Shell::screenExists(screen) || !selectCurrent(2))
        return;
    // Set before the modal opens, so the lease screen can tell it was opened from this list.
    ctx().gDeConsImovLoc = true;
    // A lease screen that ends the lease rebuilds this list once this handler is done.
    Shell::openModal(screen, this);
    // Cleared after the modal, so a state set by the lease screen does not carry over to the next
    // screen opened.
    ctx().gEstado = 0;
}

void frmConsImovLoc::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = LeasedListStore::printParams();
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

void frmConsImovLoc::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    // Only an accepted close clears the flag; a refused close leaves it set while this list stays
    // open.
    if (e->isAccepted())
        ctx().gDeConsImovLoc = false;
}

ZORVA_REGISTER_SCREEN(frmConsImovLoc)

} // namespace zorva
