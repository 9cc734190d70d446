#include "reports/ListGridUi.h"

#include "common/GridWidget.h"

namespace zorva {

void showListGrid(GridWidget* grid, const ListGrid& list)
{
    grid->setData(list.titles(), list.columns(), list.minRows());
    for (int c = 0; c < list.cols(); ++c) {
        grid->setColWidthTwips(c, list.widthTwips(c));
        if (list.alignment(c) != Qt::Alignment())
            grid->setColAlignment(c, list.alignment(c));
    }
    if (list.records() > 0)
        grid->setCurrentRow(1);
}

} // namespace zorva
