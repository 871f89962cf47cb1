// SPDX-License-Identifier: MIT
#include "host/qt/boxes/title_room.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

namespace host::qt {

namespace {
// How Qt's Wayland frame (its "bradient" decoration) is laid out: three
// buttons 18 pixels square, 5 apart and 8 from the right edge, the title cut
// 5 pixels before the first, a 3 pixel border each side, and the title
// written 14 pixels high.
constexpr int kQtFrameButtons = 3 * 18 + 2 * 5 + 8 + 5;
constexpr int kQtFrameBorders = 2 * 3;
constexpr int kQtFrameTitlePixels = 14;

// How wide a box written in `boxFont` must be for a title bar to hold `title`.
int TitleRoomWidth(const QFont& boxFont, const QString& title) {
    // The window manager's title font is its own; window managers commonly
    // write titles bold in the desktop's sans font, about the size the box
    // writes its text in, so that is the stand-in.
    QFont titleFont = boxFont;
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Beside the title a bar holds up to five buttons (window menu, shade,
    // minimise, maximise, close), each about a line and a half of that font
    // square.
    const int buttons = 5 * metrics.height() * 3 / 2;
    int wanted = metrics.horizontalAdvance(title) + buttons;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Where Qt draws the frame itself; a compositor that draws its own
        // gets a box a little wider than it needs.
        QFont qtTitle = boxFont;
        qtTitle.setPixelSize(kQtFrameTitlePixels);
        const int qtFrameTitle =
            std::max(QFontMetrics(qtTitle).horizontalAdvance(title), QFontMetrics(boxFont).horizontalAdvance(title));
        wanted = std::max(wanted, WidthForTitleInQtFrame(qtFrameTitle));
    }
    return wanted;
}
}  // namespace

int WidthForTitleInQtFrame(int titleWidth) { return titleWidth + 2 * kQtFrameButtons - kQtFrameBorders; }

void PrepareTitleFonts(const QString& title) {
    // A message box's font, as the desktop's theme gives it to boxes.
    TitleRoomWidth(QApplication::font("QMessageBox"), title);
}

void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int wanted = TitleRoomWidth(box.font(), box.windowTitle());
    const QMargins margins = grid->contentsMargins();
    // Laid over the first row, the spacer widens the box without adding a
    // row to it.
    grid->addItem(
        new QSpacerItem(wanted - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0,
        1, grid->columnCount());
}

}  // namespace host::qt
