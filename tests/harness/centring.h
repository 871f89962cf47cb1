// SPDX-License-Identifier: MIT
#pragma once
// Whether a window stands centred, to within its frame, on any desk.
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

#include "harness/field.h"

namespace harness {

// The framed window centred on the screen (or on one monitor of it), to
// within a frame's size. The game centres itself by the outer size it was
// designed with (318 x 500 pixels, a 6 x 25 pixel frame) rather than by the
// frame it really gets.
inline bool CentredOn(const DeskWindow& w, QRect screen, QString* why, int scale = 1) {
    const QPoint off = w.outer().center() - (screen.topLeft() + QPoint(screen.width() / 2, screen.height() / 2));
    const int slackX = std::max(w.frame.left() + w.frame.right(), 6 * scale) + 1;
    const int slackY = std::max(w.frame.top() + w.frame.bottom(), 25 * scale) + 1;
    if (std::abs(off.x()) <= slackX && std::abs(off.y()) <= slackY) return true;
    if (why)
        *why = QStringLiteral("the framed window %1x%2+%3+%4 is %5,%6 off the centre of %7x%8+%9+%10")
                   .arg(w.outer().width())
                   .arg(w.outer().height())
                   .arg(w.outer().x())
                   .arg(w.outer().y())
                   .arg(off.x())
                   .arg(off.y())
                   .arg(screen.width())
                   .arg(screen.height())
                   .arg(screen.x())
                   .arg(screen.y());
    return false;
}

inline bool Centred(const DeskWindow& w, QSize screen, QString* why, int scale = 1) {
    return CentredOn(w, QRect(QPoint(), screen), why, scale);
}

}  // namespace harness
