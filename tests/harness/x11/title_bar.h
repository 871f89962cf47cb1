// SPDX-License-Identifier: MIT
#pragma once
// Reading a window manager's title bar off the screen: what is drawn on it
// (the title's writing, the icon, each button) as stretches of columns.
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

#include "harness/x11/x11_desk.h"

namespace harness {

// Columns of the title bar, in screen x, that hold something drawn over
// its background, with gaps narrower than a few pixels bridged: a word of
// the title is one stretch, each button another.
struct InkRun {
    int left = 0, width = 0;
    int right() const { return left + width - 1; }
};

struct TitleBar {
    QList<InkRun> runs;  // left to right
    int innerRight = 0;  // the client's last column; the frame's edge lies right of it
    QString problem;     // why the bar could not be read, if it could not

    // The widest stretch: the title's writing (no button is that wide).
    std::optional<InkRun> Title() const;
    // Stretches right of the title at least minWidth wide: buttons, not
    // the frame's edge. Buttons drawn touching (icewm 3.7's) are one.
    int ButtonsRightOfTitle(int minWidth = 6) const;
    // The columns the buttons right of the title take, from the first one's
    // left to the last one's right but not past the client's last column
    // (a button drawn against the frame's edge reads as one with it): as
    // wide as the buttons shown, however a theme spaces them. 0 for none.
    int ButtonAreaWidth(int minWidth = 6) const;
    QString describe() const;
};

TitleBar ReadTitleBar(const QImage& screen, const DeskWindow& window);

}  // namespace harness
