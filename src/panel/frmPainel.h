#pragma once
// The panel of the agency's month: counters that open their list on a click
// and four charts, each block filled by its own statement (panel/PanelData.h);
// a block that fails shows its error in its place. It only reads, so every
// user sees it; it is refreshed by its button and whenever a payment, lease
// or sale screen closes.
#include "panel/PanelData.h"
#include "shell/Screen.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QGridLayout;

class QChartView;

namespace zorva {

class PanelReader;

class frmPainel : public Screen {
    Q_OBJECT
public:
    explicit frmPainel(QWidget* parent = nullptr);
    ~frmPainel() override;

    // Reads every block again, in another thread; filled() when shown.
    void refresh();
    bool reading() const { return m_outstanding > 0; }
    int refreshes() const { return m_refreshes; }
    // The tile of a counter (by its key), for tests and the screenshot.
    QPushButton* tile(const QString& key) const { return m_tiles.value(key).button; }
    QString figure(const QString& key) const;
    QString detail(const QString& key) const;
    // The error shown by a chart block ("chtRecebido", "chtAtraso",
    // "chtOcupacao", "chtComissao"); empty when it shows its chart.
    QString chartError(const QString& key) const;

    // Screens whose closing refreshes the panel.
    static const QStringList& refreshingScreens();

    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    void filled();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Tile {
        QPushButton* button = nullptr;
        QLabel* figure = nullptr;
        QLabel* detail = nullptr;
    };
    struct ChartBlock {
        QStackedWidget* stack = nullptr;
        QChartView* view = nullptr;
        QLabel* error = nullptr;
    };
    void buildTiles(QGridLayout* grid);
    ChartBlock makeChart(const QString& key, const QString& title);
    void showChartError(ChartBlock& b, const QString& error);
    void showFigures(const Panel::Figures& f);
    void fillCounters(const Panel::Figures& f);
    void fillReceived(const Panel::ReceivedVsDue& r);
    void fillArrears(const Panel::ArrearsByAge& r);
    void fillOccupancy(const Panel::Occupancy& r);
    void fillCommission(const Panel::Commission& r);
    void openList(const QString& menuEntry);
    void scheduleRefresh();

    QLabel* m_title = nullptr;
    QPushButton* m_atualizar = nullptr;
    QCheckBox* m_aoEntrar = nullptr;
    QHash<QString, Tile> m_tiles;
    QHash<QString, ChartBlock> m_charts;
    int m_refreshes = 0;
    bool m_filledOnce = false;
    bool m_pending = false;
    bool m_again = false;
    int m_outstanding = 0; // halves of the reading under way
    // The reading connections, kept while the screen is open.
    std::unique_ptr<PanelReader> m_readers[2];
};

// Opens the panel after a login when the user chose so.
void openPanelAtLogin();

} // namespace zorva
