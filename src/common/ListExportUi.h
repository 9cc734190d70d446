#pragma once
// The "Exportar" button of the list screens: one call in a screen's
// constructor puts the button after an existing one (in its layout and in the
// tab order) and wires it to the list, which then goes through the system's
// save dialog into a CSV file or an .xlsx workbook (common/ListExport.h).
//
//   addExportButton(ui->cmdImprime, ui->grdImovel, QStringLiteral("Aluguéis em atraso"));
//
// A grid's visible columns are exported with their titles, in the rows and
// order the grid shows; columns the grid aligns to the right are amounts.
// `kinds` overrides the kind of a grid column (by grid column number). An
// empty title takes the screen's caption when the button is pressed.
#include "common/ListExport.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <functional>

class QAbstractItemModel;
class QPushButton;
class QWidget;

namespace zorva {

class GridWidget;

QPushButton* addExportButton(QWidget* after, GridWidget* grid, const QString& title,
                             const QHash<int, ListExport::Kind>& kinds = {});

// A list held in a model (a list box): each exported column is a title and
// the item data role of column 0 that fills it.
struct ModelColumn {
    QString title;
    int role = 0; // Qt::DisplayRole
    ListExport::Kind kind = ListExport::Kind::Text;
};
QPushButton* addExportButton(QWidget* after, QAbstractItemModel* model, const QString& title,
                             const QList<ModelColumn>& columns);

// The sheet of a grid as addExportButton exports it; the grid must outlive it.
ListExport::Sheet gridSheet(const GridWidget* grid, const QString& title,
                            const QHash<int, ListExport::Kind>& kinds = {});

// Asks for a file and writes the sheet; false when nothing was written
// (empty list, cancelled, or a failure the user was told of).
bool exportSheet(const ListExport::Sheet& sheet);

// The caption of the button.
extern const QString kExportarCaption;

} // namespace zorva
