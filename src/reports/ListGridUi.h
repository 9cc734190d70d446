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

} // namespace zorva
