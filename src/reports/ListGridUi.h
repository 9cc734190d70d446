#pragma once
// Shows a list's texts in a screen's grid.
#include "reports/ListGrid.h"

#include <memory>

namespace zorva {

class GridWidget;
class GridRowSource;

// Fills the grid with the titles, rows, widths and alignments of `list`, and
// selects the first data row when there is one.
void showListGrid(GridWidget* grid, const ListGrid& list);
// The same with the rows read by the grid as it needs them: `layout` gives
// the titles, widths, alignments and least rows (its rows are not used).
// Returns the number of rows, -1 when they could not be counted.
int showListRows(GridWidget* grid, const ListGrid& layout, std::shared_ptr<GridRowSource> rows);

} // namespace zorva
