// SPDX-License-Identifier: MIT
#pragma once
// A message box sizes itself by its text and buttons, which can leave the
// window manager too little title bar to write the box's title out whole
// ("Are you s... ure?").
class QFont;
class QMessageBox;
class QString;

namespace host::qt {

// Makes the box at least as wide as a title bar that holds its title and a
// row of buttons. Call it last, once the box's icon, text and buttons are
// set: setting an icon again lays the box out anew.
void MakeRoomForTitle(QMessageBox& box);

// Loads the fonts MakeRoomForTitle measures a title in (the box's text
// face in bold, and on Wayland the face of Qt's own frame), as a box of
// this program would have them, and lays `title` out in them. Called once
// the field is up, so the first box does not wait for a font file to be
// opened and read while the player waits for it.
void PrepareTitleFonts(const QString& title);

// The narrowest window whose frame, as Qt 6's own Wayland frame draws it
// (where the compositor leaves frames to the client), writes a title of
// `titleWidth` pixels out whole: the title is centred over the whole width
// and cut at the first of three buttons on the right.
int WidthForTitleInQtFrame(int titleWidth);

}  // namespace host::qt
