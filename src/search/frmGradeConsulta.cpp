/*
 * Lists the results of the statement the search screen left in gSQL, read in pages through
 * SearchResults. Sale mode is read once from gVenda at construction; it picks the hints and which
 * screen the go button opens, and closing clears the flag. Sorting re-sorts the results and
 * refills from row 1. Accessing or leasing sets the property code through prepareRow, opens a
 * modal screen, and on return acts on gEstado: 9 removes the row from the grid, and 5 after the
 * property screen reopens the list as every available property.
 */
#include "search/frmGradeConsulta.h"

#include "ui_frmGradeConsulta.h"

#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/ListLayout.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "search/SearchResults.h"
#include "search/SearchStatement.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace zorva {

frmGradeConsulta::frmGradeConsulta(QWidget* parent)
    : Screen(parent), ui(new Ui::frmGradeConsulta), m_results(new SearchResults)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmGradeConsulta"));
    setPlacedTopLeft(true);
    // Read once, so a later change of gVenda does not switch this list.
    m_saleMode = ctx().gVenda;

    Inputs::hint(ui->Command3D5, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->Command3D4, QStringLiteral("Classifica os imóveis pelo número de quartos"));
    Inputs::hint(ui->Command3D3, m_saleMode ? QStringLiteral("Classifica os imóveis pelo valor de venda")
                                            : QStringLiteral("Classifica os imóveis pelo valor do aluguel"));
    Inputs::hint(ui->Command3D2, QStringLiteral("Acessa aos dados do imóvel"));
    Inputs::hint(ui->Command3D1, m_saleMode ? QStringLiteral("Para registrar os dados da venda")
                                            : QStringLiteral("Para registrar os dados da locação"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdImovel->viewport());

    connect(ui->Command3D5, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("endereco"), QStringLiteral("de_Logradouro")); });
    connect(ui->Command3D4, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("quartos"), QStringLiteral("qt_Quarto")); });
    connect(ui->Command3D3, &QPushButton::clicked, this,
            [this]() { sortBy(QStringLiteral("valor"), QStringLiteral("vl_Imovel")); });
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmGradeConsulta::onAcessa);
    connect(ui->Command3D1, &QPushButton::clicked, this, &frmGradeConsulta::onLocar);
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmGradeConsulta::onImprime);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Imóveis consultados"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    connect(ui->grdImovel, &GridWidget::rowDoubleClicked, this, [this](int) { onAcessa(); });

    Database* db = ctx().gBase;
    if (ctx().gSQL.isEmpty() || !db) {
        msgBox(QString::fromUtf8(kMsgErroConsulta), MsgIcon::Critical);
        // Closed once the opening has finished, so that the opener sees a window to close.
        QTimer::singleShot(0, this, [this]() { closeScreen(); });
        return;
    }
    Shell::WaitCursor wait;
    if (!m_results->open(*db, ctx().gSQL))
        msgBox(QString::fromUtf8(kMsgErroConsulta), MsgIcon::Critical);
    fill();
}

frmGradeConsulta::~frmGradeConsulta() = default;

GridWidget* frmGradeConsulta::grid() const { return ui->grdImovel; }

void frmGradeConsulta::fill()
{
    Database* db = ctx().gBase;
    // Paged rows only when there are rows and a database; otherwise the titles over an empty body.
    if (db && m_results->pagedCount() > 0)
        ui->grdImovel->setSource(SearchResults::titles(), m_results->pagedRows(*db));
    else
        ui->grdImovel->setData(SearchResults::titles(), {});
    layoutColumns();
    // Row 0 holds the titles, so row 1 is the first property.
    if (m_results->pagedCount() > 0)
        ui->grdImovel->setCurrentRow(1);
}

void frmGradeConsulta::layoutColumns()
{
    GridWidget* g = ui->grdImovel;
    const QVector<int>& widths = SearchResults::widthsTwips();
    for (int col = 0; col < widths.size(); ++col)
        g->setColWidthTwips(col, widths[col]);
    g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    g->setColAlignment(3, Qt::AlignCenter);
    g->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    g->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    // Rents in full, up to tens of thousands.
    g->setColMinText(4, GridWidget::kRentSample);
    g->setColMinText(5, GridWidget::kRentSample);
}

// Rebuilds the grid from its own cells, leaving out the given row and any row with an empty column
// 0, and sets them as plain row data. Removing row 5 of 5 leaves 4 rows and makes row 4 current;
// removing row 2 of 5 keeps row 2 current, now the row that followed.
void frmGradeConsulta::removeRow(int row)
{
    GridWidget* g = ui->grdImovel;
    std::vector<QStringList> rows;
    // Starts at 1 to skip the title row.
    for (int r = 1; r < g->rows(); ++r) {
        if (r == row || g->text(r, 0).isEmpty())
            continue;
        QStringList cells;
        for (int col = 0; col < g->cols(); ++col)
            cells << g->text(r, col);
        rows.push_back(cells);
    }
    g->setRowData(SearchResults::titles(), rows);
    layoutColumns();
    if (!rows.empty())
        g->setCurrentRow(qMin(row, int(rows.size())));
}

void frmGradeConsulta::sortBy(const QString& key, const QString& column)
{
    Shell::WaitCursor wait;
    m_results->sortPaged(m_sort.sortSpec(key, column));
    fill();
}

// Returns 0 for the title row or a row with no property; otherwise sets no client, client type 1
// and the property code from column 0, then returns the row.
int frmGradeConsulta::prepareRow()
{
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    if (row < 1 || g->text(row, 1).isEmpty())
        return 0;
    ScreenContext& c = ctx();
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = g->text(row, 0).toInt();
    return row;
}

void frmGradeConsulta::onAcessa()
{
    const int row = prepareRow();
    if (row == 0)
        return;
    // Checked once the modal returns, since this screen may be gone by then; nothing is touched if
    // so.
    QPointer<frmGradeConsulta> self(this);
    ctx().gEstado = 3;
    Shell::openModal(QStringLiteral("frmImovel"), this);
    if (!self)
        return;
    ScreenContext& c = ctx();
    if (c.gEstado == 9) {
        // State 9: the property is gone, so only its row is taken off.
        removeRow(row); // the property was deleted
    } else if (c.gEstado == 5 && c.gBase) {
        // The property was changed: the list becomes every available property.
        c.gSQL = SearchResults::availableSql();
        Shell::WaitCursor wait;
        if (!m_results->open(*c.gBase, c.gSQL))
            msgBox(QString::fromUtf8(kMsgErroConsulta), MsgIcon::Critical);
        fill();
    }
    // Reset after handling, so the state read here does not reach a later screen.
    c.gEstado = 0;
}

void frmGradeConsulta::onLocar()
{
    const int row = prepareRow();
    if (row == 0)
        return;
    QPointer<frmGradeConsulta> self(this);
    // Cleared before opening, so a 9 read afterwards can only come from the sale or lease screen.
    ctx().gEstado = 0;
    Shell::openModal(m_saleMode ? QStringLiteral("frmVendas") : QStringLiteral("frmLocacao"), this);
    // A lease made (or a sale) takes the property off the offer.
    if (self && ctx().gEstado == 9)
        removeRow(row);
}

void frmGradeConsulta::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = listParams(ListKind::SearchResults);
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, *ui->grdImovel); });
}

void frmGradeConsulta::closeEvent(QCloseEvent* e)
{
    // The flag and the hint are cleared before the base handler runs, whether or not the close is
    // then accepted.
    ctx().gVenda = false;
    Shell::setHint(QString());
    Screen::closeEvent(e);
}

ZORVA_REGISTER_SCREEN(frmGradeConsulta)

} // namespace zorva
