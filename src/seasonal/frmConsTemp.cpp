/*
 * Lists the seasonal properties in a paged grid and shows the selected property's stays as
 * coloured marks on three month grids. Data flows from load, which builds the query from the
 * context's statement, through fillGrid, which reads the first page, sets the current row and
 * calls selectProperty; that re-reads the stays and redraws the months through nomeMes and
 * placeYears. The screen talks to other screens only through ScreenContext: gCdImovel and
 * gDtInicio go to frmLocTemp, and frmImovel returns its outcome in gEstado. Activation re-reads
 * the stays without moving the months. A printing panel (frame3) prints either the property list
 * or one property's occupation over a period.
 */
#include "seasonal/frmConsTemp.h"

#include "ui_frmConsTemp.h"

#include "common/Context.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "reports/ListGridUi.h"
#include "seasonal/ConsTempStore.h"
#include "seasonal/MonthGridWidget.h"
#include "shell/Inputs.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <algorithm>
#include <QMdiSubWindow>

namespace zorva {

namespace {
const QString kSortEndereco = QStringLiteral("endereco");
const QString kSortQuartos = QStringLiteral("quartos");
// The daily-rate and capacity buttons share one direction.
const QString kSortValor = QStringLiteral("valor");
// Grid columns: indexes 3 to 5 are narrow and 6 to 8 hold amounts, as the width loop below
// assumes.
constexpr int kCols = 9;
} // namespace

frmConsTemp::frmConsTemp(QWidget* parent) : Screen(parent), ui(new Ui::frmConsTemp)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsTemp"));
    setWindowTitle(QStringLiteral("Locação de Temporada"));
    resize(980, 680);
    Shell::WaitCursor wait;

    // Column titles, widths and alignments, set once.
    GridWidget* g = ui->grdImovel;
    const QVector<GridColumn> cols = ConsTempStore::gridColumns();
    g->setCols(kCols);
    // The narrow columns get at least the room their texts need in the
    // screen's font, so that amounts are never cut.
    const QFontMetrics fm(g->font());
    // Widths in twips: the pixel advance of the sample text plus 12 pixels of padding, times
    // kTwipsPerPixel. For example, a 70-pixel amount gives (70 + 12) * kTwipsPerPixel.
    const int amount = (fm.horizontalAdvance(QStringLiteral("00.000,00 ")) + 12) * GridWidget::kTwipsPerPixel;
    const int small = (fm.horizontalAdvance(QStringLiteral("Cap.")) + 12) * GridWidget::kTwipsPerPixel;
    for (int c = 0; c < kCols; ++c) {
        g->setText(0, c, cols[c].title);
        int twips = cols[c].widthTwips;
        // Columns 6 to 8 get at least the amount width, 3 to 5 at least the "Cap." width, and 0 to
        // 2 keep their stored width; std::max never narrows a stored width.
        if (c >= 6)
            twips = std::max(twips, amount);
        else if (c >= 3)
            twips = std::max(twips, small);
        g->setColWidthTwips(c, twips);
        g->setColAlignment(c, cols[c].alignment);
    }

    // One palette is recoloured for each legend swatch in turn; setPalette keeps its own copy, so
    // a later setColor does not change a swatch already set.
    QPalette legend = ui->shpLivre->palette();
    legend.setColor(QPalette::Window, CalendarMonths::kLivreLegenda);
    ui->shpLivre->setPalette(legend);
    legend.setColor(QPalette::Window, CalendarMonths::kReservado);
    ui->shpReservado->setPalette(legend);
    legend.setColor(QPalette::Window, CalendarMonths::kConfirmado);
    ui->shpConfirmado->setPalette(legend);
    for (QLabel* l : {ui->mes_0, ui->mes_1, ui->mes_2, ui->ano1, ui->ano2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    for (MonthGridWidget* m : {ui->d1, ui->d2, ui->d3}) {
        Inputs::hint(m, QStringLiteral("clique na data desejada para acessar locação"));
        // A click on a day of any month grid opens the reservation screen on that day.
        connect(m, &MonthGridWidget::dayClicked, this, &frmConsTemp::openReservation);
    }
    Inputs::hint(ui->Command3D2, QStringLiteral("Acessa os dados do imóvel"));
    Inputs::hint(ui->Command1, QStringLiteral("Classifica os imóveis pelo endereço"));
    Inputs::hint(ui->Command2, QStringLiteral("Classifica os imóveis pelo número de quartos"));
    Inputs::hint(ui->Command3, QStringLiteral("Classifica os imóveis pelo valor da Diária"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hintBackground(ui->grdImovel->viewport());
    Inputs::hintBackground(ui->grdImovel);
    Inputs::hintBackground(ui->fraPrincipal);
    Inputs::hintBackground(ui->fraMeses);

    connect(g, &GridWidget::rowSelected, this, [this](int) { selectProperty(); });
    connect(ui->Command1, &QPushButton::clicked, this, [this]() { sortBy(kSortEndereco, ConsTempStore::kSortEndereco); });
    connect(ui->Command2, &QPushButton::clicked, this, [this]() { sortBy(kSortQuartos, ConsTempStore::kSortQuartos); });
    connect(ui->Command3, &QPushButton::clicked, this, [this]() { sortBy(kSortValor, ConsTempStore::kSortDiaria); });
    // The capacity button shares kSortValor with the rate button, so both toggle the same
    // direction state.
    connect(ui->Command4, &QPushButton::clicked, this, [this]() { sortBy(kSortValor, ConsTempStore::kSortCapacidade); });
    connect(ui->sub3mes, &QPushButton::clicked, this, [this]() { shiftMonths(-3); });
    connect(ui->sub1mes, &QPushButton::clicked, this, [this]() { shiftMonths(-1); });
    connect(ui->add1mes, &QPushButton::clicked, this, [this]() { shiftMonths(1); });
    connect(ui->add3mes, &QPushButton::clicked, this, [this]() { shiftMonths(3); });
    // Recentres on today's months and redraws the stays already loaded, without reading them
    // again.
    connect(ui->cmdMesAtual, &QPushButton::clicked, this, [this]() {
        m_months = CalendarMonths::Months::around(today());
        nomeMes();
    });
    // A null date opens the reservation screen with no day chosen.
    connect(ui->cmdLocar, &QPushButton::clicked, this, [this]() { openReservation(QDate()); });
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsTemp::onAcessa);
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsTemp::showPrinting);
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Imóveis de temporada"));
    connect(ui->optImprime_1, &QRadioButton::toggled, this, &frmConsTemp::onPeriodOption);
    connect(ui->Command6, &QPushButton::clicked, this, &frmConsTemp::onImprime);
    connect(ui->Command5, &QPushButton::clicked, this, &frmConsTemp::hidePrinting);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    for (QLineEdit* box : {ui->txInicio, ui->txFim})
        Inputs::selectOnFocus(box);

    ui->frame3->hide();
    // The period boxes stay disabled until optImprime_1 is chosen (see onPeriodOption).
    ui->fraPeriodo->setEnabled(false);

    // Coming back from the reservation screen redraws the property's stays.
    if (MainWindow* mw = Shell::mainWindow())
        connect(mw->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Only the activation of this screen's own subwindow counts; other subwindows are
            // ignored.
            if (sub && sub->widget() == this)
                becameActive();
        });

    m_months = CalendarMonths::Months::around(today());
    load();
}

frmConsTemp::~frmConsTemp() = default;

GridWidget* frmConsTemp::grid() const { return ui->grdImovel; }

MonthGridWidget* frmConsTemp::month(int i) const
{
    // Any index other than 0 to 2 gives nullptr; nomeMes asks only for 0 to kMonths - 1.
    return i == 0 ? ui->d1 : i == 1 ? ui->d2 : i == 2 ? ui->d3 : nullptr;
}

int frmConsTemp::currentCode() const
{
    const GridWidget* g = ui->grdImovel;
    return int(valPrefix(g->text(g->currentRow(), 0)));
}

bool frmConsTemp::event(QEvent* e)
{
    // Shown as a window of its own (no main window), activation comes here.
    if (e->type() == QEvent::WindowActivate && isWindow())
        becameActive();
    return Screen::event(e);
}

void frmConsTemp::becameActive()
{
    ScreenContext& c = ctx();
    // The flag is set on every activation, even when no property has been chosen yet.
    c.gDeConsTemp = true;
    // With no property chosen there are no stays to redraw, and the months keep their current
    // position.
    if (c.gCdImovel == 0)
        return;
    loadStays();
    nomeMes();
}

void frmConsTemp::load()
{
    ScreenContext& c = ctx();
    // An empty statement falls back to the default seasonal list, which is also stored back in the
    // context for later loads.
    if (c.gSQL.isEmpty())
        c.gSQL = ConsTempStore::defaultStatement();
    m_statement = c.gSQL;
    // A new statement starts with no excluded properties.
    m_removed.clear();
    m_query = ConsTempStore::listQuery(m_statement);
    fillGrid();
}

void frmConsTemp::fillGrid(int currentRow, bool sameRows)
{
    GridWidget* g = ui->grdImovel;
    // The titles in row 0 are saved because setSource and setData replace the whole grid content.
    QStringList titles;
    for (int c = 0; c < kCols; ++c)
        titles << g->text(0, c);
    Database* db = ctx().gBase;
    std::shared_ptr<PagedRows> rows;
    // The known count is reused only when the same rows were already counted and are merely
    // resorted; otherwise -1 asks readFirstPage to count.
    const int known = sameRows && m_counted ? m_count : -1;
    m_counted = false;
    if (db) {
        // The first page is read now, the rest as the grid draws it; the
        // properties are counted once the first screenful is shown.
        rows = ConsTempStore::listRows(*db, m_query);
        const int n = readFirstPage(*rows, currentRow, known);
        // On an unreadable list the message is shown and the grid is left empty. With kCountLater,
        // m_count holds the rows read so far until the count arrives.
        if (n == kUnreadable) {
            msgBox(ConsTempStore::kMsgLeitura, MsgIcon::Exclamation);
            rows.reset();
        } else {
            m_counted = n != kCountLater;
            m_count = m_counted ? n : rows->count(); // until then, the rows read
        }
    }
    if (!rows)
        m_count = 0;
    if (rows && m_count > 0) {
        g->setSource(titles, rows);
        if (!m_counted)
            countAfterFirstScreen(g, rows, ConsTempStore::kMsgLeitura, [this](int n) {
                m_count = n;
                m_counted = true;
            });
    } else {
        // With no rows (failed read or empty list) the grid keeps only its titles over blank data,
        // so currentCode gives 0 and no stays are marked.
        g->setData(titles, std::vector<QStringList>(kCols));
    }
    g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    // Row 0 holds the titles, so the current row is clamped to the data rows. For example, a
    // requested row 40 in a grid of 12 rows becomes row 11.
    g->setCurrentRow(std::clamp(currentRow, 1, g->rows() - 1));
    // Each refill re-reads the stays of the new current row and recentres the months.
    selectProperty();
}

void frmConsTemp::selectProperty()
{
    loadStays();
    // Choosing a property always brings the months back around today.
    m_months = CalendarMonths::Months::around(today());
    nomeMes();
}

void frmConsTemp::loadStays()
{
    m_stays.clear();
    const int code = currentCode();
    // Errors while marking are not reported: the months show fewer marks.
    if (Database* db = ctx().gBase; db && code != 0)
        m_stays = ConsTempStore::staysOf(*db, code);
}

void frmConsTemp::nomeMes()
{
    // markStays returns one set of marks per shown month, indexed like the month grids.
    const auto marks = CalendarMonths::markStays(m_months, m_stays);
    QLabel* names[] = {ui->mes_0, ui->mes_1, ui->mes_2};
    for (int i = 0; i < CalendarMonths::kMonths; ++i) {
        MonthGridWidget* m = month(i);
        m->setMonth(CalendarMonths::layMonth(m_months.first(i)));
        m->setMarks(marks[size_t(i)]);
        names[i]->setText(CalendarMonths::monthName(m_months.first(i).month()));
    }
    placeYears();
}

void frmConsTemp::placeYears()
{
    const CalendarMonths::YearLabels y = CalendarMonths::yearLabels(m_months);
    QGridLayout* lay = ui->layMeses;
    // The year frames are taken out and put back so that their spans follow the months shown. For
    // example, with span1 equal to 2, ano1 covers columns 0 and 1 and ano2 covers column 2; when
    // showAno2 is false, ano1 alone is shown.
    lay->removeWidget(ui->fraAno1);
    lay->removeWidget(ui->fraAno2);
    ui->ano1->setText(QString::number(y.ano1));
    lay->addWidget(ui->fraAno1, 0, 0, 1, y.span1);
    if (y.showAno2) {
        ui->ano2->setText(QString::number(y.ano2));
        lay->addWidget(ui->fraAno2, 0, y.span1, 1, CalendarMonths::kMonths - y.span1);
        ui->fraAno2->show();
        ui->ano2->show();
    } else {
        ui->fraAno2->hide();
        ui->ano2->hide();
    }
}

void frmConsTemp::shiftMonths(int n)
{
    m_months.shift(n);
    nomeMes();
}

void frmConsTemp::sortBy(const QString& key, const QString& column)
{
    // An empty list is not sorted.
    if (m_count <= 0)
        return;
    Shell::WaitCursor wait;
    // m_sort turns the key and column into a sort spec, and sortTerm turns that into the query's
    // order; sameRows keeps the known count, and the list restarts at row 1.
    m_query.sortBy(ConsTempStore::sortTerm(m_sort.sortSpec(key, column)));
    fillGrid(1, true);
}

void frmConsTemp::openReservation(const QDate& day)
{
    ScreenContext& c = ctx();
    // The reservation screen reads the property and day from the context; an empty row passes
    // property code 0.
    c.gCdImovel = currentCode();
    c.gDtInicio = day;
    Shell::open(QStringLiteral("frmLocTemp"));
}

void frmConsTemp::onAcessa()
{
    Shell::WaitCursor wait;
    GridWidget* g = ui->grdImovel;
    const int row = g->currentRow();
    // An empty address column means the row holds no property, so the record is not opened.
    if (g->text(row, 1).isEmpty())
        return;
    ScreenContext& c = ctx();
    const int code = currentCode();
    // The context is filled before the modal record opens. After it closes, gEstado gives the
    // outcome: 9 removes the property from the list, and 5 reloads the default list.
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    c.gCdImovel = code;
    c.gEstado = 3;
    Shell::openModal(QStringLiteral("frmImovel"), this);
    ScreenContext& after = ctx();
    if (after.gEstado == 9) {
        m_removed.insert(code);
        // The deleted code is added to the exclusions, and the current order is kept.
        m_query = ConsTempStore::listQuery(m_statement, m_removed, m_query.order());
        // The row is kept where it was, bounded by the old count minus one once counted. For
        // example, row 12 with a count of 12 becomes 11, and fillGrid clamps it again.
        fillGrid(std::max(1, std::min(row, m_counted ? m_count - 1 : row)));
    } else if (after.gEstado == 5) {
        // The full seasonal list replaces a list that came from a search.
        after.gSQL = ConsTempStore::defaultStatement();
        load();
    }
    // gEstado is reset so that a later return does not apply the same outcome again.
    after.gEstado = 0;
}

void frmConsTemp::showPrinting()
{
    ui->fraPrincipal->setEnabled(false);
    ui->frame3->show();
    // The period boxes start with the span of the three months shown.
    ui->txInicio->setText(formatDate(m_months.periodStart()));
    ui->txFim->setText(formatDate(m_months.periodEnd()));
    ui->fraPeriodo->setEnabled(ui->optImprime_1->isChecked());
}

void frmConsTemp::onPeriodOption(bool selected)
{
    if (!selected) {
        ui->fraPeriodo->setEnabled(false);
        return;
    }
    if (currentCode() == 0) {
        msgBox(ConsTempStore::kMsgNenhumImovel);
        // Nothing to print for: back to the whole list.
        ui->optImprime_0->setChecked(true);
        return;
    }
    ui->fraPeriodo->setEnabled(true);
}

void frmConsTemp::onImprime()
{
    Shell::WaitCursor wait;
    if (ui->optImprime_1->isChecked()) {
        if (const auto problem = ConsTempStore::checkPeriod(ui->txInicio->text(), ui->txFim->text())) {
            msgBox(problem->message);
            (problem->field == QLatin1String("txFim") ? ui->txFim : ui->txInicio)->setFocus();
            return;
        }
        Database* db = ctx().gBase;
        const int code = currentCode();
        if (!db || code == 0)
            return;
        const QDate inicio = *parseTypedDate(ui->txInicio->text());
        const QDate fim = *parseTypedDate(ui->txFim->text());
        // The read result is set inside the print callback and reported only after the document is
        // done.
        bool read = true;
        printDocument(QStringLiteral("LOCAÇÃO DE TEMPORADA - imóvel %1").arg(code), [&](PagePrinter& p) {
            read = ConsTempStore::printOccupation(p, *db, code, inicio, fim);
        });
        if (!read)
            msgBox(ConsTempStore::kMsgLeitura, MsgIcon::Exclamation);
        return;
    }
    // The grid finishes counting its rows before the whole list is printed from it.
    ui->grdImovel->finishCount();
    printDocument(listParams(ListKind::SeasonalProperties).title,
                  [&](PagePrinter& p) { ConsTempStore::printPropertyList(p, *ui->grdImovel); });
}

void frmConsTemp::hidePrinting()
{
    ui->frame3->hide();
    ui->fraPrincipal->setEnabled(true);
}

ZORVA_REGISTER_SCREEN(frmConsTemp)

} // namespace zorva
