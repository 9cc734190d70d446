#pragma once
// Shows a list's texts in a screen's grid.
#include "reports/ListGrid.h"

#include <QString>
#include <functional>
#include <memory>

namespace zorva {

class GridWidget;
class GridRowSource;
class PagedRows;

// Fills the grid with the titles, rows, widths and alignments of `list`, and
// selects the first data row when there is one.
void showListGrid(GridWidget* grid, const ListGrid& list);
// The same with the rows read by the grid as it needs them: `layout` gives
// the titles, widths, alignments and least rows (its rows are not used).
// Returns the number of rows, -1 when they could not be counted.
int showListRows(GridWidget* grid, const ListGrid& layout, std::shared_ptr<GridRowSource> rows);
// A list shown from its first page: its rows are counted once that page is
// on the screen, then the grid shows them all. A count that fails is told
// with `failure`; `counted`, when given, learns the count.
void countAfterFirstScreen(GridWidget* grid, std::shared_ptr<PagedRows> rows, const QString& failure,
                           std::function<void(int)> counted = {});
// Reads the first page of a list about to be shown with `currentRow`
// current, and returns its rows in all when they are known now: a list
// within its first page, `knownCount` (the count of the same rows before a
// sort; -1 when there is none), or the rows counted at once because the
// current row lies past the first page. kCountLater: the count is to come
// after the first screenful (see countAfterFirstScreen); kUnreadable: the
// rows could not be read or counted.
constexpr int kCountLater = -1;
constexpr int kUnreadable = -2;
int readFirstPage(PagedRows& rows, int currentRow, int knownCount);

} // namespace zorva
