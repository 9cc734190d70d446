#pragma once
#include "common/GridWidget.h"
#include "data/RecordSet.h"
#include "seasonal/CalendarMonths.h"
#include "shell/Screen.h"

#include <QSet>
#include <memory>

namespace Ui {
class frmConsTemp;
}

namespace zorva {

class MonthGridWidget;

// The reservation calendar: the seasonal properties with their size and
// daily rates, three months of the selected property's stays in colour, the
// way into the reservation screen and the property record, and the printed
// property and occupation lists.
class frmConsTemp : public Screen {
    Q_OBJECT
public:
    explicit frmConsTemp(QWidget* parent = nullptr);
    ~frmConsTemp() override;

    GridWidget* grid() const;
    MonthGridWidget* month(int i) const; // d1, d2, d3
    const CalendarMonths::Months& months() const { return m_months; }
    int listCount() const { return m_list.recordCount(); }
    // Code of the property in the grid's current row, 0 for an empty row.
    int currentCode() const;

protected:
    bool event(QEvent* e) override;

private:
    void load();
    void fillGrid();
    void selectProperty();
    void loadStays();
    void nomeMes();
    void placeYears();
    void shiftMonths(int n);
    void sortBy(const QString& key, const QString& column);
    void openReservation(const QDate& day);
    void onAcessa();
    void showPrinting();
    void onPeriodOption(bool selected);
    void onImprime();
    void hidePrinting();
    void becameActive();

    std::unique_ptr<Ui::frmConsTemp> ui;
    RecordSet m_list;
    QSet<int> m_removed; // properties deleted from the property record meanwhile
    QVector<CalendarMonths::Stay> m_stays;
    CalendarMonths::Months m_months;
    SortState m_sort;
};

} // namespace zorva
