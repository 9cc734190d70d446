#pragma once
// One month of the reservation calendar: the red weekday headers (Sunday
// first) over 6 week rows of 7 day cells, each cell coloured by its mark.
// Cells and lettering grow and shrink with the widget, so the three months
// read well at any window size. A click on a day cell reports its date.
#include "seasonal/CalendarMonths.h"

#include <QWidget>

namespace zorva {

class MonthGridWidget : public QWidget {
    Q_OBJECT
public:
    explicit MonthGridWidget(QWidget* parent = nullptr);

    void setMonth(const CalendarMonths::MonthCells& cells);
    void setMarks(const CalendarMonths::MonthMarks& marks);
    // Empties every cell (no day numbers) in the button-face colour.
    void clearCells();

    const CalendarMonths::MonthCells& month() const { return m_cells; }
    // Caption ("" for an empty cell) and colour of cell 0..41.
    QString cellText(int cell) const;
    QColor cellColor(int cell) const;
    CalendarMonths::DayMark cellMark(int cell) const;
    // Where a cell is drawn, in widget coordinates.
    QRect cellRect(int cell) const;
    int cellAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dayClicked(const QDate& date);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRect headerRect(int column) const;
    double cellWidth() const;
    double rowHeight() const;

    CalendarMonths::MonthCells m_cells;
    CalendarMonths::MonthMarks m_marks;
};

} // namespace zorva
