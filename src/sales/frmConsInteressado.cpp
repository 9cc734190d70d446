#include "sales/frmConsInteressado.h"

#include "ui_frmConsInteressado.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "sales/InteressadoList.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>

namespace zorva {

frmConsInteressado::frmConsInteressado(QWidget* parent) : Screen(parent), ui(new Ui::frmConsInteressado)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsInteressado"));
    setWindowTitle(InteressadoList::kCaption);
    setPlacedTopLeft(true);

    Inputs::hint(ui->Command3D2, QStringLiteral("Procura imóveis que correspondam aos critérios de interesse."));
    Inputs::hint(ui->Command3D1, QStringLiteral("Altera os critérios de interesse em compra do cliente."));
    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pelo número de quartos"));
    Inputs::hint(ui->Command3D3, []() {
        return ctx().gVenda ? QStringLiteral("Classifica os imóveis pelo valor de venda")
                            : QStringLiteral("Classifica os imóveis pelo valor do aluguel");
    });
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());

    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsInteressado::onProcurar);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsInteressado::onAlterar);
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onAlterar(); });
    connect(ui->Command3D5, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("bairro")); });
    connect(ui->Command3D4, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("quartos")); });
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { sortBy(QStringLiteral("valor")); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsInteressado::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Interessados em compra"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() {
        ScreenContext& c = ctx();
        c.gVenda = false;
        c.gIntCompra = false;
        c.gDeConsInteressado = false;
        Shell::setHint(QStringLiteral(" "));
        closeScreen();
    });

    Shell::WaitCursor wait;
    if (Database* db = ctx().gBase) {
        m_rs = InteressadoList::open(*db);
        if (!m_rs.isValid())
            msgBox(InteressadoList::kMsgLeitura, MsgIcon::Critical);
    }
    fill();
}

frmConsInteressado::~frmConsInteressado() = default;

void frmConsInteressado::closeEvent(QCloseEvent* e) { Screen::closeEvent(e); }

GridWidget* frmConsInteressado::grid() const { return ui->grdImovel; }

void frmConsInteressado::fill()
{
    GridWidget* g = ui->grdImovel;
    g->setData(InteressadoList::titles(), InteressadoList::columns(m_rs));
    const QVector<int> widths = InteressadoList::widthsTwips();
    const QVector<Qt::Alignment> aligns = InteressadoList::alignments();
    for (int c = 0; c < widths.size(); ++c) {
        g->setColWidthTwips(c, widths[c]);
        g->setColAlignment(c, aligns[c]);
    }
    g->setCurrentRow(1);
}

int frmConsInteressado::currentClient() const
{
    const GridWidget* g = ui->grdImovel;
    return g->text(g->currentRow(), InteressadoList::ColCliente).toInt();
}

int frmConsInteressado::currentInterest() const
{
    const GridWidget* g = ui->grdImovel;
    return g->text(g->currentRow(), InteressadoList::ColIntCompra).toInt();
}

QString frmConsInteressado::currentName() const
{
    const GridWidget* g = ui->grdImovel;
    return g->text(g->currentRow(), InteressadoList::ColNome);
}

void frmConsInteressado::sortBy(const QString& key)
{
    if (m_rs.isEmpty())
        return;
    Shell::WaitCursor wait;
    m_rs.sort(m_sort.sortSpec(key, InteressadoList::sortColumn(key)));
    fill();
}

void frmConsInteressado::onAlterar()
{
    const GridWidget* g = ui->grdImovel;
    if (g->text(g->currentRow(), InteressadoList::ColCliente).isEmpty())
        return;
    ctx().gDeConsInteressado = true;
    // The interest screen brings this list back, queried afresh, when it closes.
    Shell::openModal(QStringLiteral("frmInt_Compra"), this);
}

void frmConsInteressado::onProcurar()
{
    const GridWidget* g = ui->grdImovel;
    if (g->text(g->currentRow(), InteressadoList::ColCliente).isEmpty())
        return;
    ScreenContext& c = ctx();
    c.gVenda = true;
    c.gIntCompra = true;
    c.gDeConsInteressado = true;
    if (Shell::screenExists(QStringLiteral("frmConsImovel")))
        Shell::reopen(QStringLiteral("frmConsImovel"));
}

void frmConsInteressado::onImprime()
{
    if (m_rs.isEmpty())
        return;
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::InterestedBuyers);
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

ZORVA_REGISTER_SCREEN(frmConsInteressado)

} // namespace zorva
