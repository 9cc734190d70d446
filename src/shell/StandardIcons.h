#pragma once
// The style's standard icons of the record screens' buttons (first, previous,
// next, last record), made once: the style reads each icon from its image
// files every time it is asked, at every opening of a screen.
#include <QIcon>
#include <QStyle>

namespace zorva {

QIcon standardIcon(QStyle::StandardPixmap which);

} // namespace zorva
