// The column descriptions of a grid fill. They live in the core library so
// that the plain list classes beside the screens can describe their columns
// without linking the widget library.
#include "common/Formats.h"
#include "common/GridWidget.h"
#include "data/RecordSet.h"

namespace zorva {

GridColumn GridColumn::key(const QString& field, const QString& title)
{
    GridColumn c;
    c.title = title;
    c.field = field;
    c.widthTwips = 1;
    return c;
}

GridColumn GridColumn::text(const QString& title, const QString& field, int widthTwips, Qt::Alignment alignment)
{
    GridColumn c;
    c.title = title;
    c.field = field;
    c.widthTwips = widthTwips;
    c.alignment = alignment;
    return c;
}

GridColumn GridColumn::number(const QString& title, const QString& field, const QString& pattern, int widthTwips,
                              Qt::Alignment alignment)
{
    GridColumn c;
    c.title = title;
    c.widthTwips = widthTwips;
    c.alignment = alignment;
    c.format = [field, pattern](const RecordSet& rs) {
        return rs.isNull(field) ? QString() : formatNumber(rs.money(field), pattern);
    };
    return c;
}

GridColumn GridColumn::formatted(const QString& title, std::function<QString(const RecordSet&)> format,
                                 int widthTwips, Qt::Alignment alignment)
{
    GridColumn c;
    c.title = title;
    c.format = std::move(format);
    c.widthTwips = widthTwips;
    c.alignment = alignment;
    return c;
}

} // namespace zorva
