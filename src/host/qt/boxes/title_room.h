// SPDX-License-Identifier: MIT
#pragma once
// A message box sizes itself by its text and buttons, which can leave the
// window manager too little title bar to write the box's title out whole
// ("Are you s... ure?").
class QMessageBox;

namespace host::qt {

// Makes the box at least as wide as a title bar that holds its title and a
// row of buttons. Call it last, once the box's icon, text and buttons are
// set: setting an icon again lays the box out anew.
void MakeRoomForTitle(QMessageBox& box);

// The narrowest window whose frame, as Qt 6's own Wayland frame draws it
// (where the compositor leaves frames to the client), writes a title of
// `titleWidth` pixels out whole: the title is centred over the whole width
// and cut at the first of three buttons on the right.
int WidthForTitleInQtFrame(int titleWidth);

}  // namespace host::qt
