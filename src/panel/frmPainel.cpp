/*
 * Builds the panel screen and keeps it filled. The constructor lays out a title bar, a grid of
 * counter tiles and four chart blocks, each chart in a stacked widget that shows either the chart
 * or an error label. refresh() reads the blocks in two halves on two PanelReader threads into one
 * shared Figures; each half reports back through a done callback, and only when both have reported
 * are the widgets filled, each block from its own result. An application-wide event filter
 * schedules a new reading when a payment, lease or sale screen closes, and openPanelAtLogin()
 * opens the screen after login when the user chose so.
 */
#include "panel/frmPainel.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "panel/PanelReader.h"
#include "shell/Inputs.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPointer>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTimer>
#include <memory>
#include <QValueAxis>
#include <QVBoxLayout>

namespace zorva {

namespace {

// The chart locale, with localized numbers on, so that axis labels use the Brazilian thousands and
// decimal marks.
const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

QString monthTitle(const QDate& d)
{
    // Indexed by d.month() - 1, so a valid date in month 3 gives names[2], "março", then " de "
    // and the year.
    static const char* const names[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    return QString::fromUtf8(names[d.month() - 1]) + QStringLiteral(" de ") + QString::number(d.year());
}

// The month axis: three letters a month, the period in the axis title, so
// that twelve labels fit under a chart of half the panel.
QBarCategoryAxis* monthAxis(const QVector<QDate>& months)
{
    auto* axis = new QBarCategoryAxis;
    // Each label keeps only its first three characters, dropping the year; the period, with years,
    // goes into the axis title.
    QStringList l;
    for (const QDate& m : months)
        l << Panel::monthLabel(m).left(3);
    axis->append(l);
    // With no months the axis gets no title, since first() and last() need at least one entry.
    if (!months.isEmpty())
        axis->setTitleText(Panel::monthLabel(months.first()) + QStringLiteral(" a ") + Panel::monthLabel(months.last()));
    return axis;
}

// A value axis in reais: labels with the thousands dot and no decimals.
QValueAxis* moneyAxis(double max)
{
    auto* axis = new QValueAxis;
    // The top is 10% above the largest value. A zero or negative max gives 0..1, so the axis never
    // has an empty range. applyNiceNumbers may then widen it to round ticks: max 1000 gives 1100
    // and then a rounder top.
    axis->setRange(0, max > 0 ? max * 1.1 : 1.0);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    axis->setTitleText(QStringLiteral("R$"));
    return axis;
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setLocale(kPtBr);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    // Animation is off, so each refresh redraws the bars at once.
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

} // namespace

const QStringList& frmPainel::refreshingScreens()
{
    // Matched exactly, case included, against the objectName of a closing widget in eventFilter().
    static const QStringList names = {QStringLiteral("frmpagamento"), QStringLiteral("frmLocacao"),
                                      QStringLiteral("frmVendas")};
    return names;
}

frmPainel::frmPainel(QWidget* parent) : Screen(parent)
{
    setObjectName(QStringLiteral("frmPainel"));
    setWindowTitle(QStringLiteral("Painel"));
    setPlacedTopLeft(true);
    auto* main = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    m_title->setFont(f);
    top->addWidget(m_title, 1);
    m_aoEntrar = new QCheckBox(QStringLiteral("Abrir ao &entrar"), this);
    m_aoEntrar->setObjectName(QStringLiteral("chkAoEntrar"));
    top->addWidget(m_aoEntrar);
    m_atualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    m_atualizar->setObjectName(QStringLiteral("cmdAtualizar"));
    m_atualizar->setAutoDefault(false);
    top->addWidget(m_atualizar);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("cmdSair"));
    sair->setAutoDefault(false);
    top->addWidget(sair);
    main->addLayout(top);

    auto* tiles = new QGridLayout;
    buildTiles(tiles);
    main->addLayout(tiles);

    auto* charts = new QGridLayout;
    // The keys are also the stacks' object names and the keys that chartError() and the fill
    // methods look up.
    m_charts.insert(QStringLiteral("chtRecebido"),
                    makeChart(QStringLiteral("chtRecebido"), QStringLiteral("Recebido x devido por mês")));
    m_charts.insert(QStringLiteral("chtAtraso"),
                    makeChart(QStringLiteral("chtAtraso"), QStringLiteral("Atrasos por idade")));
    m_charts.insert(QStringLiteral("chtOcupacao"),
                    makeChart(QStringLiteral("chtOcupacao"), QStringLiteral("Ocupação da carteira de locação")));
    m_charts.insert(QStringLiteral("chtComissao"),
                    makeChart(QStringLiteral("chtComissao"), QStringLiteral("Comissão por mês")));
    charts->addWidget(m_charts.value(QStringLiteral("chtRecebido")).stack, 0, 0);
    charts->addWidget(m_charts.value(QStringLiteral("chtAtraso")).stack, 0, 1);
    charts->addWidget(m_charts.value(QStringLiteral("chtOcupacao")).stack, 1, 0);
    charts->addWidget(m_charts.value(QStringLiteral("chtComissao")).stack, 1, 1);
    main->addLayout(charts, 1);

    Inputs::hint(m_atualizar, QStringLiteral("Lê de novo todos os números do painel"));
    Inputs::hint(m_aoEntrar, QStringLiteral("Abre este painel sempre que você entrar no sistema"));
    Inputs::hint(sair, QStringLiteral("Retorna à tela anterior"));
    connect(m_atualizar, &QPushButton::clicked, this, &frmPainel::refresh);
    connect(sair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // The checkbox is set before toggled is connected, so loading the stored choice does not write
    // it straight back.
    if (Database* db = ctx().gBase)
        m_aoEntrar->setChecked(Panel::openAtLogin(*db, ctx().gCdUsuario));
    connect(m_aoEntrar, &QCheckBox::toggled, this, [this](bool on) {
        Database* db = ctx().gBase;
        QString why;
        if (db && !Panel::setOpenAtLogin(*db, ctx().gCdUsuario, on, &why))
            msgBox(QStringLiteral("Não foi possível gravar a escolha: ") + why, MsgIcon::Exclamation);
    });

    resize(1100, 760);
    // Filters every object in the application, so the close events of other screens reach
    // eventFilter().
    qApp->installEventFilter(this);
}

frmPainel::~frmPainel()
{
    // The filter goes first, so screens closing during teardown can no longer schedule a reading
    // on this object.
    qApp->removeEventFilter(this);
    // A reading under way ends before its connections and results go.
    m_readers[0].reset();
    m_readers[1].reset();
}

void frmPainel::buildTiles(QGridLayout* grid)
{
    const QVector<Panel::CounterDef>& defs = Panel::counters();
    // Tile i goes to row i / 4 and column i % 4, so the sixth counter (i = 5) lands in row 1,
    // column 1.
    const int perRow = 4;
    for (int i = 0; i < defs.size(); ++i) {
        const Panel::CounterDef& d = defs[i];
        Tile t;
        t.button = new QPushButton(this);
        t.button->setObjectName(d.key);
        t.button->setAutoDefault(false);
        t.button->setMinimumSize(250, 90);
        t.button->setAccessibleName(d.caption);
        auto* lay = new QVBoxLayout(t.button);
        lay->setContentsMargins(8, 4, 8, 4);
        lay->setSpacing(0);
        auto* caption = new QLabel(d.caption, t.button);
        // "…" stays until the first reading fills the tile.
        t.figure = new QLabel(QStringLiteral("…"), t.button);
        t.figure->setObjectName(d.key + QStringLiteral("_valor"));
        QFont big = t.figure->font();
        big.setPointSizeF(big.pointSizeF() * 2.0);
        big.setBold(true);
        t.figure->setFont(big);
        t.detail = new QLabel(t.button);
        t.detail->setObjectName(d.key + QStringLiteral("_detalhe"));
        t.detail->setWordWrap(true);
        for (QLabel* l : {caption, t.figure, t.detail}) {
            // The labels let mouse events through, so a click anywhere on the tile reaches the
            // button.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            lay->addWidget(l);
        }
        lay->addStretch(1);
        // The entry is copied into the lambda, so the click does not depend on the definition
        // staying alive.
        const QString entry = d.menuEntry;
        connect(t.button, &QPushButton::clicked, this, [this, entry]() { openList(entry); });
        Inputs::hint(t.button, QStringLiteral("Abre a lista destes números"));
        grid->addWidget(t.button, i / perRow, i % perRow);
        m_tiles.insert(d.key, t);
    }
}

frmPainel::ChartBlock frmPainel::makeChart(const QString& key, const QString& title)
{
    ChartBlock b;
    b.stack = new QStackedWidget(this);
    b.stack->setObjectName(key);
    b.view = new QChartView(newChart(title), b.stack);
    b.view->setRenderHint(QPainter::Antialiasing);
    b.view->setMinimumSize(520, 250);
    b.error = new QLabel(b.stack);
    b.error->setObjectName(key + QStringLiteral("_erro"));
    b.error->setWordWrap(true);
    b.error->setAlignment(Qt::AlignCenter);
    b.error->setStyleSheet(QStringLiteral("color: #a00000"));
    // The view is added first, so it is the current page until a failure switches to the label.
    b.stack->addWidget(b.view);
    b.stack->addWidget(b.error);
    return b;
}

void frmPainel::showChartError(ChartBlock& b, const QString& error)
{
    // The chart's title is repeated above the error because the label hides the chart and its
    // title.
    b.error->setText(b.view->chart()->title() + QStringLiteral("\n\n") + error);
    b.stack->setCurrentWidget(b.error);
}

QString frmPainel::figure(const QString& key) const
{
    // value() gives an empty Tile for an unknown key, so its null labels yield an empty string.
    const Tile t = m_tiles.value(key);
    return t.figure ? t.figure->text() : QString();
}

QString frmPainel::detail(const QString& key) const
{
    const Tile t = m_tiles.value(key);
    return t.detail ? t.detail->text() : QString();
}

QString frmPainel::chartError(const QString& key) const
{
    const ChartBlock b = m_charts.value(key);
    // An unknown key gives a default block with a null stack, which also yields an empty string.
    return b.stack && b.stack->currentWidget() == b.error ? b.error->text() : QString();
}

void frmPainel::showEvent(QShowEvent* e)
{
    Screen::showEvent(e);
    // Filled once the window is up, so that opening it paints at once.
    if (!m_filledOnce) {
        m_filledOnce = true;
        scheduleRefresh();
    }
}

void frmPainel::scheduleRefresh()
{
    // Several requests in one pass of the event loop, such as two screens closing together,
    // collapse into a single refresh.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this]() {
        m_pending = false;
        refresh();
    });
}

void frmPainel::refresh()
{
    // Cleared here too, so a refresh from the button also covers a scheduled one that has not run
    // yet.
    m_pending = false;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Only one reading runs at a time. A request during it sets m_again, and the done callback
    // starts a new reading once the current figures are shown.
    if (m_outstanding > 0) {
        // Read again once the reading under way is shown.
        m_again = true;
        return;
    }
    m_again = false;
    // The day is taken once, so the title and both halves use the same month.
    const QDate day = today();
    m_title->setText(QStringLiteral("Painel de ") + monthTitle(day));
    m_atualizar->setEnabled(false);
    // The statements run on connections of their own in other threads, so
    // that typing in the other screens goes on while a large register is
    // read; the two halves of the blocks are read at once, on two cores.
    const QString path = db->path();
    // Shared by both jobs and both done callbacks, and kept alive until the last of them goes. The
    // two jobs write disjoint members, the month charts or the counters and arrears, so the
    // threads never write the same field.
    auto figures = std::make_shared<Panel::Figures>();
    // Both readers are created on the first refresh and kept, so later refreshes reuse their open
    // connections.
    if (!m_readers[0]) {
        m_readers[0] = std::make_unique<PanelReader>();
        m_readers[1] = std::make_unique<PanelReader>();
    }
    // Set before either job is posted, since each done callback counts it down. The second one to
    // run shows the figures.
    m_outstanding = 2;
    auto done = [this, figures]() {
        if (--m_outstanding > 0)
            return;
        showFigures(*figures);
        m_atualizar->setEnabled(true);
        ++m_refreshes;
        emit filled();
        // m_again was cleared when this reading started, so it is set only by a request made while
        // the reading ran.
        if (m_again)
            refresh();
    };
    m_readers[0]->run(
        path,
        [day, figures](Database* db, const QString& why) {
            if (!db) {
                // Only this half's blocks take the failure; the other half's fields belong to the
                // other thread.
                const Panel::Figures failed = Panel::failedAll(why);
                figures->receivedVsDue = failed.receivedVsDue;
                figures->occupancy = failed.occupancy;
                figures->commission = failed.commission;
                return false;
            }
            Panel::loadMonthCharts(*db, day, *figures);
            // False when any of its blocks failed, so the reader drops the connection and the next
            // reading opens a new one.
            return figures->receivedVsDue.ok && figures->occupancy.ok && figures->commission.ok;
        },
        done);
    m_readers[1]->run(
        path,
        [day, figures](Database* db, const QString& why) {
            if (!db) {
                const Panel::Figures failed = Panel::failedAll(why);
                figures->counters = failed.counters;
                figures->arrearsByAge = failed.arrearsByAge;
                return false;
            }
            Panel::loadCountersAndArrears(*db, day, *figures);
            // The same rule for this half: the arrears block and every counter must have
            // succeeded.
            bool ok = figures->arrearsByAge.ok;
            for (const Panel::CounterResult& c : figures->counters)
                ok = ok && c.ok;
            return ok;
        },
        done);
}

void frmPainel::showFigures(const Panel::Figures& f)
{
    // Every block is filled from its own result, so one failure does not stop the others from
    // showing.
    fillCounters(f);
    fillReceived(f.receivedVsDue);
    fillArrears(f.arrearsByAge);
    fillOccupancy(f.occupancy);
    fillCommission(f.commission);
}

void frmPainel::fillCounters(const Panel::Figures& f)
{
    const QVector<Panel::CounterDef>& defs = Panel::counters();
    // Bounded by both sizes, so a shorter result list leaves the remaining tiles as they were.
    for (int i = 0; i < defs.size() && i < f.counters.size(); ++i) {
        const Panel::CounterDef& d = defs[i];
        Tile& t = m_tiles[d.key];
        const Panel::CounterResult& r = f.counters[i];
        if (r.ok) {
            t.figure->setText(r.value.figure);
            t.detail->setText(r.value.detail);
            // Clears the red set by an earlier failed reading.
            t.detail->setStyleSheet(QString());
        } else {
            t.figure->setText(QStringLiteral("—"));
            t.detail->setText(r.error);
            t.detail->setStyleSheet(QStringLiteral("color: #a00000"));
        }
    }
}

void frmPainel::fillReceived(const Panel::ReceivedVsDue& r)
{
    ChartBlock& b = m_charts[QStringLiteral("chtRecebido")];
    if (!r.ok)
        return showChartError(b, r.error);
    QChart* chart = b.view->chart();
    // The old series and axes are removed first, so each refresh draws one set of bars on one pair
    // of axes.
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    auto* due = new QBarSet(QStringLiteral("Devido"));
    auto* received = new QBarSet(QStringLiteral("Recebido"));
    double max = 0;
    for (int i = 0; i < r.months.size(); ++i) {
        *due << r.due[i].toDouble();
        *received << r.received[i].toDouble();
        // The axis is sized to the higher of the two sets in any month: due 5000 and received 4200
        // give a top of 5500 before nice numbers.
        max = std::max({max, r.due[i].toDouble(), r.received[i].toDouble()});
    }
    auto* series = new QBarSeries;
    series->append(due);
    series->append(received);
    chart->addSeries(series);
    QBarCategoryAxis* x = monthAxis(r.months);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = moneyAxis(max);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    b.stack->setCurrentWidget(b.view);
}

void frmPainel::fillArrears(const Panel::ArrearsByAge& r)
{
    ChartBlock& b = m_charts[QStringLiteral("chtAtraso")];
    if (!r.ok)
        return showChartError(b, r.error);
    QChart* chart = b.view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    auto* set = new QBarSet(QStringLiteral("Valor em atraso, sem encargos"));
    QStringList labels;
    double max = 0;
    const QStringList bands = Panel::ageBandLabels();
    for (int i = 0; i < Panel::ArrearsByAge::kBands; ++i) {
        *set << r.amount[i].toDouble();
        max = std::max(max, r.amount[i].toDouble());
        // The band name followed by its count of instalments, as "<band> (3)".
        labels << QStringLiteral("%1 (%2)").arg(bands[i]).arg(r.count[i]);
    }
    set->setColor(QColor(0xc0, 0x39, 0x2b));
    set->setLabelColor(Qt::black);
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Allows up to 12 significant digits in the bar labels.
    series->setLabelsPrecision(12);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTitleText(QStringLiteral("dias de atraso (parcelas)"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // Room above the tallest bar for its amount, which is drawn inside the
    // bar when the bar reaches the top.
    QValueAxis* y = moneyAxis(max * 1.2);
    // moneyAxis adds its own 10%, so the top is 1.32 times the tallest bar before nice numbers:
    // 1000 gives 1320.
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    b.stack->setCurrentWidget(b.view);
}

void frmPainel::fillOccupancy(const Panel::Occupancy& r)
{
    ChartBlock& b = m_charts[QStringLiteral("chtOcupacao")];
    if (!r.ok)
        return showChartError(b, r.error);
    QChart* chart = b.view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    auto* line = new QLineSeries;
    // The legend carries the portfolio size; with a portfolio of 0, percent() gives 0 for every
    // month.
    line->setName(QStringLiteral("Imóveis locados (%) de %1 para locar").arg(r.portfolio));
    // The dots mark each month on the line, and their legend marker is hidden below so that the
    // legend names only the line.
    auto* dots = new QScatterSeries;
    dots->setMarkerSize(7);
    for (int i = 0; i < r.months.size(); ++i) {
        // x is the month's index, which lines up with the category positions 0 to n - 1 of the
        // month axis.
        line->append(i, r.percent(i));
        dots->append(i, r.percent(i));
    }
    chart->addSeries(line);
    chart->addSeries(dots);
    chart->legend()->markers(dots).first()->setVisible(false);
    QBarCategoryAxis* x = monthAxis(r.months);
    chart->addAxis(x, Qt::AlignBottom);
    line->attachAxis(x);
    dots->attachAxis(x);
    auto* y = new QValueAxis;
    // A fixed 0 to 100 range, since the values are percentages.
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("%"));
    chart->addAxis(y, Qt::AlignLeft);
    line->attachAxis(y);
    dots->attachAxis(y);
    b.stack->setCurrentWidget(b.view);
}

void frmPainel::fillCommission(const Panel::Commission& r)
{
    ChartBlock& b = m_charts[QStringLiteral("chtComissao")];
    if (!r.ok)
        return showChartError(b, r.error);
    QChart* chart = b.view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    auto* rents = new QBarSet(QStringLiteral("Administração de aluguéis"));
    auto* sales = new QBarSet(QStringLiteral("Vendas"));
    double max = 0;
    for (int i = 0; i < r.months.size(); ++i) {
        *rents << r.rents[i].toDouble();
        *sales << r.sales[i].toDouble();
        // The bars are stacked, so the axis follows the sum per month: rents 800 plus sales 3000
        // give 3800.
        max = std::max(max, r.rents[i].toDouble() + r.sales[i].toDouble());
    }
    auto* series = new QStackedBarSeries;
    series->append(rents);
    series->append(sales);
    chart->addSeries(series);
    QBarCategoryAxis* x = monthAxis(r.months);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = moneyAxis(max);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    b.stack->setCurrentWidget(b.view);
}

void frmPainel::openList(const QString& menuEntry)
{
    // The list opens as its menu entry opens it, with the same settings.
    MainWindow* w = Shell::mainWindow();
    // Without a main window, or with the entry missing or disabled, nothing opens, just as the
    // menu would not open it.
    QAction* a = w ? w->action(menuEntry) : nullptr;
    if (a && a->isEnabled())
        a->trigger();
}

bool frmPainel::eventFilter(QObject* watched, QEvent* e)
{
    // Only widgets named in refreshingScreens() count.
    if (e->type() == QEvent::Close && watched->isWidgetType()
        && refreshingScreens().contains(watched->objectName())) {
        // Read again once the screen has gone (a refused closing changes nothing).
        QPointer<QObject> screen(watched);
        // Checked on a later turn of the event loop because a close can be refused. The QPointer
        // becomes null when the screen is deleted, and a deleted or hidden screen schedules a
        // reading.
        QTimer::singleShot(0, this, [this, screen]() {
            auto* w = qobject_cast<QWidget*>(screen.data());
            if (!w || !w->isVisible())
                scheduleRefresh();
        });
    }
    // The event is passed on unchanged, so the watched screen still receives its close.
    return Screen::eventFilter(watched, e);
}

void openPanelAtLogin()
{
    Database* db = ctx().gBase;
    // The panel opens only with a database, with the screen registered and with the user's stored
    // choice on.
    if (!db || !Shell::screenExists(QStringLiteral("frmPainel")) || !Panel::openAtLogin(*db, ctx().gCdUsuario))
        return;
    // Posted to the event loop, so the screen opens after the caller has returned.
    QTimer::singleShot(0, []() { Shell::open(QStringLiteral("frmPainel")); });
}

ZORVA_REGISTER_SCREEN(frmPainel)

} // namespace zorva
