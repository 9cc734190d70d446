#pragma once
#include "common/GridWidget.h"
#include "data/PagedQuery.h"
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
    // The properties listed: all of them once counted (the count comes after
    // the first screenful), until then those read so far.
    int listCount() const { return m_count; }
    // Code of the property in the grid's current row, 0 for an empty row.
    int currentCode() const;

protected:
    bool event(QEvent* e) override;

private:
    void load();
    // Shows the list from its first page, `currentRow` current; `sameRows`:
    // the rows are those counted before, in another order.
    void fillGrid(int currentRow = 1, bool sameRows = false);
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
    Sql m_statement;  // the list's statement, as the menu or a search gave it
    PagedQuery m_query;
    int m_count = 0;
    bool m_counted = false;
    QSet<int> m_removed; // properties deleted from the property record meanwhile
    QVector<CalendarMonths::Stay> m_stays;
    CalendarMonths::Months m_months;
    SortState m_sort;
};

} // namespace zorva
