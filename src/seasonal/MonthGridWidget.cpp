/*
 * Draws one month from the MonthCells and MonthMarks the calendar passes in, and turns clicks into
 * dates. The height is split into seven equal rows (weekday headers and six weeks) and the width
 * into seven columns. cellRect derives every rectangle from the current size, so painting and
 * hit-testing in cellAt always agree. setMonth resets the marks to Free, so marks for a new month
 * must be set after it.
 */
#include "seasonal/MonthGridWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zorva {

namespace {
constexpr int kRows = 7; // the weekday headers and 6 week rows
// Pixels left between neighbouring cells; each rectangle gives up half of it on the left and top.
constexpr int kGap = 2;
} // namespace

MonthGridWidget::MonthGridWidget(QWidget* parent) : QWidget(parent)
{
    // Every cell starts Free, so a widget shown before any marks arrive paints button-face cells.
    m_marks.fill(CalendarMonths::DayMark::Free);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
}

void MonthGridWidget::setMonth(const CalendarMonths::MonthCells& cells)
{
    m_cells = cells;
    // Marks of the previous month would colour the wrong days, so they are cleared; setMarks has
    // to follow setMonth.
    m_marks.fill(CalendarMonths::DayMark::Free);
    update();
}

void MonthGridWidget::setMarks(const CalendarMonths::MonthMarks& marks)
{
    m_marks = marks;
    update();
}

void MonthGridWidget::clearCells()
{
    m_cells = CalendarMonths::MonthCells{};
    m_marks.fill(CalendarMonths::DayMark::Free);
    update();
}

QString MonthGridWidget::cellText(int cell) const
{
    if (cell < 0 || cell >= CalendarMonths::kCells || m_cells.day[size_t(cell)] == 0)
        return {};
    return QString::number(m_cells.day[size_t(cell)]);
}

CalendarMonths::DayMark MonthGridWidget::cellMark(int cell) const
{
    if (cell < 0 || cell >= CalendarMonths::kCells)
        return CalendarMonths::DayMark::Free;
    return m_marks[size_t(cell)];
}

QColor MonthGridWidget::cellColor(int cell) const
{
    return CalendarMonths::markColor(cellMark(cell), palette().color(QPalette::Button));
}

double MonthGridWidget::cellWidth() const { return double(width()) / 7.0; }
double MonthGridWidget::rowHeight() const { return double(height()) / kRows; }

QRect MonthGridWidget::headerRect(int column) const
{
    const double w = cellWidth();
    // Example: at a width of 210 each column is 30 pixels wide, so header 2 starts at x 61 and is
    // 28 pixels wide.
    return QRect(int(column * w) + kGap / 2, 0, int(w) - kGap, int(rowHeight()) - kGap);
}

QRect MonthGridWidget::cellRect(int cell) const
{
    if (cell < 0 || cell >= CalendarMonths::kCells)
        return {};
    const double w = cellWidth();
    const double h = rowHeight();
    // Row 0 holds the headers, so cells 0 to 6 are drawn in row 1; cell 9 lands in row 2, column
    // 2.
    const int row = cell / 7 + 1;
    const int col = cell % 7;
    // std::max keeps every rectangle at least 1 pixel wide and high on very small widgets.
    return QRect(int(col * w) + kGap / 2, int(row * h) + kGap / 2, std::max(1, int(w) - kGap),
                 std::max(1, int(h) - kGap));
}

int MonthGridWidget::cellAt(const QPoint& pos) const
{
    // A linear search over the 42 rectangles; a point in a gap or on the header row gives -1.
    for (int c = 0; c < CalendarMonths::kCells; ++c)
        if (cellRect(c).contains(pos))
            return c;
    return -1;
}

QSize MonthGridWidget::sizeHint() const { return QSize(7 * 30, kRows * 24); }
QSize MonthGridWidget::minimumSizeHint() const { return QSize(7 * 18, kRows * 15); }

void MonthGridWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = font();
    // Lettering follows the cell size, within readable bounds.
    const double px = std::clamp(std::min(rowHeight() * 0.5, cellWidth() * 0.4), 7.0, 40.0);
    f.setPixelSize(int(px));
    p.setFont(f);
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);

    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::red);
    for (int c = 0; c < 7; ++c)
        p.drawText(headerRect(c), Qt::AlignCenter, CalendarMonths::weekdayHeader(c));

    p.setFont(f);
    for (int c = 0; c < CalendarMonths::kCells; ++c) {
        const QRect r = cellRect(c);
        // Every cell, empty ones included, is filled with its mark's colour and outlined in a
        // darker shade of that fill.
        const QColor fill = CalendarMonths::markColor(m_marks[size_t(c)], face);
        p.setPen(QPen(fill.darker(125), 1));
        p.setBrush(fill);
        // The half-pixel inset keeps the 1-pixel antialiased border inside the cell.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        const QString t = cellText(c);
        if (!t.isEmpty()) {
            p.setPen(text);
            p.drawText(r, Qt::AlignCenter, t);
        }
    }
}

void MonthGridWidget::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // A release outside every cell gives -1, and dateAt turns -1 or an empty cell into an invalid
    // date, so nothing is emitted.
    const QDate d = m_cells.dateAt(cellAt(e->position().toPoint()));
    if (d.isValid())
        emit dayClicked(d);
}

} // namespace zorva
