// SPDX-License-Identifier: MIT
#pragma once
// The game asks its questions just after the player has been steering: the
// box after a landing comes while an arrow key may still be down. In Qt's
// own message box the arrow keys move the focus between the buttons, and
// the focused button is the one Enter presses, so a steering key would turn
// the next Enter into No and end the game. On a box that wears this the
// arrow keys (and their repeats) do nothing, and neither does a key that
// was already down when the box came up: Yes stays focused and the
// default. Tab still moves the focus, as the player means it to.
class QMessageBox;

namespace host::qt {

// For as long as `box` lives.
void KeepFocusOnDefault(QMessageBox& box);

}  // namespace host::qt
