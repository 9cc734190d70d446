#pragma once
// Shows a list's texts in a screen's grid.
#include "reports/ListGrid.h"

namespace zorva {

class GridWidget;

// Fills the grid with the titles, rows, widths and alignments of `list`, and
// selects the first data row when there is one.
void showListGrid(GridWidget* grid, const ListGrid& list);

} // namespace zorva
