/*
 * Adds an "Exportar" button beside an existing widget of a list screen and, when it is clicked,
 * turns a grid or an item model into a ListExport::Sheet and writes it. placeButton finds the
 * layout holding the neighbour, searching nested layouts, and puts the button just after it.
 * gridSheet chooses the visible grid columns and their kinds, while ModelSource shows column 0 of
 * a model as a ListSource with a title row in front. exportSheet refuses an empty list, asks for a
 * path through seams().files, writes under a wait cursor and reports the outcome in a message box
 * or the shell hint.
 */
#include "common/ListExportUi.h"

#include "common/GridWidget.h"
#include "common/Seams.h"
#include "shell/Inputs.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QDir>
#include <QLayout>
#include <QPushButton>
#include <memory>

namespace zorva {

const QString kExportarCaption = QStringLiteral("E&xportar");

namespace {

const QString kCaption = QStringLiteral("Exportar a lista");
const QString kFilter = QStringLiteral("Pasta de trabalho do Excel (*.xlsx);;"
                                       "Texto separado por ponto e vírgula (*.csv)");

// The layout (anywhere under `layout`) holding `w`, with its index there.
QLayout* layoutHolding(QLayout* layout, QWidget* w, int* index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // The search is depth first through nested layouts, and `*index` is written only on a
        // match, so the caller's -1 stays when no layout holds the widget.
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = layoutHolding(inner, w, index))
                return found;
    }
    return nullptr;
}

QPushButton* placeButton(QWidget* after)
{
    QWidget* parent = after->parentWidget();
    auto* b = new QPushButton(kExportarCaption, parent);
    b->setObjectName(QStringLiteral("cmdExportar"));
    b->setAutoDefault(false);
    if (auto* other = qobject_cast<QPushButton*>(after)) {
        b->setMinimumSize(other->minimumSize());
        b->setMaximumSize(other->maximumSize());
        b->setSizePolicy(other->sizePolicy());
        b->setFont(other->font());
    }
    int index = -1;
    QLayout* l = layoutHolding(parent ? parent->layout() : nullptr, after, &index);
    // Only a box layout can take the button at a position, here right after the neighbour (index +
    // 1); any other layout just gets the button added to it.
    if (auto* box = qobject_cast<QBoxLayout*>(l)) {
        box->insertWidget(index + 1, b);
    } else if (l) {
        l->addWidget(b);
    } else {
        // A screen placed by coordinates: the button goes just under the other.
        b->setGeometry(after->x(), after->y() + after->height() + 4, after->width(), after->height());
    }
    // The new button is reached by Tab straight after its neighbour, whatever its place on screen.
    QWidget::setTabOrder(after, b);
    Inputs::hint(b, QStringLiteral("Grava esta lista numa planilha (Excel ou CSV)"));
    return b;
}

// The title given, or else the caption the screen shows when the button is
// pressed (screens whose caption follows what they list).
QString titleFor(const QString& title, QWidget* inside)
{
    if (!title.isEmpty())
        return title;
    // The caption is read at click time, from the nearest enclosing Screen, so screens that
    // retitle themselves by what they list name the file accordingly; with no Screen above, the
    // top-level window's title is used.
    for (QWidget* w = inside; w; w = w->parentWidget())
        if (qobject_cast<Screen*>(w))
            return w->windowTitle();
    return inside ? inside->window()->windowTitle() : QString();
}

QString fileNameFor(const QString& title)
{
    QString n;
    // Any character other than a letter, digit, space or hyphen becomes "_", and simplified()
    // trims and collapses the spaces; for example "Aluguéis/Atraso " gives "Aluguéis_Atraso.xlsx",
    // and a blank title gives "Lista.xlsx".
    for (QChar ch : title)
        n += (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('-')) ? ch : QLatin1Char('_');
    n = n.simplified();
    return (n.isEmpty() ? QStringLiteral("Lista") : n) + QStringLiteral(".xlsx");
}

// Column 0 of a model read through item data roles, with a title row.
class ModelSource : public ListSource {
public:
    ModelSource(const QAbstractItemModel* m, QList<ModelColumn> cols) : m_model(m), m_cols(std::move(cols)) {}
    // One row more than the model has, because row 0 carries the column titles and model row r is
    // source row r + 1.
    int rows() const override { return m_model->rowCount() + 1; }
    QString cell(int row, int col) const override
    {
        if (col < 0 || col >= m_cols.size())
            return {};
        if (row == 0)
            return m_cols.at(col).title;
        // `col` indexes the exported columns, not the model's: every column reads model column 0
        // through its own data role.
        return m_model->index(row - 1, 0).data(m_cols.at(col).role).toString();
    }

private:
    const QAbstractItemModel* m_model;
    QList<ModelColumn> m_cols;
};

} // namespace

ListExport::Sheet gridSheet(const GridWidget* grid, const QString& title, const QHash<int, ListExport::Kind>& kinds)
{
    ListExport::Sheet s;
    s.title = title;
    s.source = grid;
    // Rows above fixedRows are grid titles; sourceColumns counts hidden columns too, so a row with
    // text only in a hidden column is not taken for filler.
    s.firstRow = grid->fixedRows();
    s.sourceColumns = grid->cols();
    for (int c = 0; c < grid->cols(); ++c) {
        if (grid->isColHidden(c))
            continue;
        ListExport::Column col;
        col.source = c;
        col.title = grid->fixedRows() > 0 ? grid->text(0, c).trimmed() : QString();
        // An explicit kind wins; otherwise a right-aligned column is declared Number and any other
        // stays Auto.
        if (kinds.contains(c))
            col.kind = kinds.value(c);
        else if (grid->colAlignment(c) & Qt::AlignRight)
            col.kind = ListExport::Kind::Number;
        s.columns << col;
    }
    return s;
}

bool exportSheet(const ListExport::Sheet& sheet)
{
    bool any = false;
    // Stops at the first filled cell; std::max keeps column 0 in the check when sourceColumns is
    // 0.
    for (int r = sheet.firstRow; r < sheet.source->rows() && !any; ++r)
        for (int c = 0; c < std::max(sheet.sourceColumns, 1) && !any; ++c)
            any = !sheet.source->cell(r, c).isEmpty();
    if (!any || sheet.columns.isEmpty()) {
        msgBox(ListExport::kMsgVazia, MsgIcon::Information);
        return false;
    }
    FileChooser* files = seams().files;
    // No file chooser, or a cancelled dialog, both give an empty name and return false without a
    // message.
    const QString chosen = files ? files->saveFile(kCaption, fileNameFor(sheet.title), kFilter) : QString();
    if (chosen.isEmpty())
        return false;
    // The suffix is added before writing, so the path in the messages is the one actually written.
    const QString path = ListExport::withSuffix(chosen);
    QString why;
    bool ok;
    {
        Shell::WaitCursor wait;
        ok = ListExport::write(sheet, path, &why);
    }
    if (!ok) {
        msgBox(ListExport::kMsgFalhou + QDir::toNativeSeparators(path) + QStringLiteral("\n") + why,
               MsgIcon::Critical);
        return false;
    }
    Shell::setHint(QStringLiteral(" ") + ListExport::kMsgGravado + QDir::toNativeSeparators(path));
    return true;
}

QPushButton* addExportButton(QWidget* after, GridWidget* grid, const QString& title,
                             const QHash<int, ListExport::Kind>& kinds)
{
    QPushButton* b = placeButton(after);
    // With the grid as context, the connection goes away with the grid, so the lambda never
    // reaches a destroyed grid.
    QObject::connect(b, &QPushButton::clicked, grid,
                     [grid, title, kinds]() {
                         // Every row goes out: a count still to come is read first.
                         grid->finishCount();
                         exportSheet(gridSheet(grid, titleFor(title, grid), kinds));
                     });
    return b;
}

QPushButton* addExportButton(QWidget* after, QAbstractItemModel* model, const QString& title,
                             const QList<ModelColumn>& columns)
{
    QPushButton* b = placeButton(after);
    // The model is the context object; `b` is captured so that the title comes from the button's
    // screen.
    QObject::connect(b, &QPushButton::clicked, model, [b, model, title, columns]() {
        // `source` lives only during this call, and `s.source` points at it, which holds because
        // exportSheet finishes before the lambda returns.
        const ModelSource source(model, columns);
        ListExport::Sheet s;
        s.title = titleFor(title, b);
        s.source = &source;
        s.firstRow = 1;
        s.sourceColumns = int(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            s.columns << ListExport::Column{c, columns.at(c).title, columns.at(c).kind};
        exportSheet(s);
    });
    return b;
}

} // namespace zorva
