// SPDX-License-Identifier: MIT
#include "host/qt/boxes/title_room.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace host::qt {

void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The window manager's title font is its own; window managers commonly
    // write titles bold in the desktop's sans font, about the size the box
    // writes its text in, so that is the stand-in.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Beside the title a bar holds up to five buttons (window menu, shade,
    // minimise, maximise, close), each about a line and a half of that font
    // square.
    const int buttons = 5 * metrics.height() * 3 / 2;
    const int wanted = metrics.horizontalAdvance(box.windowTitle()) + buttons;
    const QMargins margins = grid->contentsMargins();
    // Laid over the first row, the spacer widens the box without adding a
    // row to it.
    grid->addItem(
        new QSpacerItem(wanted - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0,
        1, grid->columnCount());
}

}  // namespace host::qt
