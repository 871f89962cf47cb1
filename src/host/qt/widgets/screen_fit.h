// SPDX-License-Identifier: MIT
#pragma once
// A window the program centres on a screen smaller than itself would, by
// the centring alone, start above and left of the screen, with its title
// bar and so its move and close out of reach. Its top-left corner stays on
// the screen instead, and the program says once that the screen is too
// small for the whole window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace host::qt {

// Where a framed window whose corner was asked for at `wanted` goes on
// `screen`: as asked, but never left of or above the screen's corner.
QPoint KeptOnScreen(QPoint wanted, QRect screen);

// Whether a framed window of `outer` size fits on `screen`.
bool FitsOn(QSize outer, QRect screen);

// The one line that says it does not, without the program's name.
QString TooSmallLine(QSize outer, QRect screen);

}  // namespace host::qt
