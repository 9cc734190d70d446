/*
 * Puts a list's texts into a GridWidget in one of two ways: all rows at once from a ListGrid, or
 * through a row source the grid reads as it needs them. Both ways apply the same column widths and
 * alignments and select row 1 when there are rows. For paged lists, readFirstPage decides from the
 * first page whether the total is known yet, and countAfterFirstScreen registers a deferred count
 * that enlarges the grid once it runs.
 */
#include "reports/ListGridUi.h"

#include "common/GridWidget.h"
#include "common/Seams.h"
#include "data/PagedQuery.h"
#include "shell/Shell.h"

namespace zorva {

void showListGrid(GridWidget* grid, const ListGrid& list)
{
    grid->setData(list.titles(), list.columns(), list.minRows());
    for (int c = 0; c < list.cols(); ++c) {
        grid->setColWidthTwips(c, list.widthTwips(c));
        // A default-constructed alignment means none was given, so the grid's own alignment is
        // kept for that column.
        if (list.alignment(c) != Qt::Alignment())
            grid->setColAlignment(c, list.alignment(c));
    }
    if (list.records() > 0)
        grid->setCurrentRow(1);
}

int showListRows(GridWidget* grid, const ListGrid& layout, std::shared_ptr<GridRowSource> rows)
{
    const int n = grid->setSource(layout.titles(), std::move(rows), layout.minRows());
    for (int c = 0; c < layout.cols(); ++c) {
        grid->setColWidthTwips(c, layout.widthTwips(c));
        if (layout.alignment(c) != Qt::Alignment())
            grid->setColAlignment(c, layout.alignment(c));
    }
    if (n > 0)
        grid->setCurrentRow(1);
    return n;
}

void countAfterFirstScreen(GridWidget* grid, std::shared_ptr<PagedRows> rows, const QString& failure,
                           std::function<void(int)> counted)
{
    grid->setPendingCount([grid, rows, failure, counted]() {
        Shell::WaitCursor wait;
        // The count is cleared to a negative value before count() is asked again; a negative
        // answer means counting failed, so the grid is left at its first-page size.
        rows->setCount(-2);
        const int n = rows->count();
        if (n < 0) {
            msgBox(failure, MsgIcon::Critical);
            return;
        }
        if (counted)
            counted(n);
        // The callback learns the count before the grid grows, so the screen can show the total
        // first.
        grid->growSource(n);
    });
}

int readFirstPage(PagedRows& rows, int currentRow, int knownCount)
{
    const int first = rows.readFirst(GridModel::kPageRows);
    if (first < 0)
        return kUnreadable;
    // A first page shorter than kPageRows holds the whole list, so its length is the count.
    if (first < GridModel::kPageRows)
        return first;
    if (knownCount >= 0) {
        rows.setCount(knownCount);
        return knownCount;
    }
    // A current row past the first page must be reachable now, so the rows are counted at once
    // instead of later.
    if (currentRow > first) {
        const int n = rows.count();
        return n < 0 ? kUnreadable : n;
    }
    // The first page's length stands as a provisional count until countAfterFirstScreen replaces
    // it.
    rows.setCount(first);
    return kCountLater;
}

} // namespace zorva
