#include "shell/StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace zorva {

QIcon standardIcon(QStyle::StandardPixmap which)
{
    static QPointer<QStyle> madeBy;
    static QHash<int, QIcon> made;
    QStyle* style = QApplication::style();
    // Icons of another style (the style changed) are made again.
    if (madeBy != style) {
        made.clear();
        madeBy = style;
    }
    auto it = made.find(int(which));
    if (it == made.end())
        it = made.insert(int(which), style->standardIcon(which));
    return it.value();
}

} // namespace zorva
