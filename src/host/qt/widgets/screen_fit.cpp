// SPDX-License-Identifier: MIT
#include "host/qt/widgets/screen_fit.h"

#include <algorithm>

namespace host::qt {

// Clamps a window's corner to the screen's left and top edges only, so (-40, 10) on a screen at
// (0, 0) becomes (0, 10) and any overhang falls right or below.
QPoint KeptOnScreen(QPoint wanted, QRect screen) {
    return {std::max(wanted.x(), screen.left()), std::max(wanted.y(), screen.top())};
}

// A window exactly the screen's size still fits.
bool FitsOn(QSize outer, QRect screen) { return outer.width() <= screen.width() && outer.height() <= screen.height(); }

QString TooSmallLine(QSize outer, QRect screen) {
    return QStringLiteral("the screen (%1x%2) is smaller than the window (%3x%4); part of it is off the screen")
        .arg(screen.width())
        .arg(screen.height())
        .arg(outer.width())
        .arg(outer.height());
}

}  // namespace host::qt
