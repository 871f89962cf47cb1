// SPDX-License-Identifier: MIT
#pragma once
// How a waiting box takes the player's keys: only its buttons answer it,
// and a steering key or a key still down from before it does nothing.
class QMessageBox;

namespace host::qt {

// A question the program asks has to be answered, not waved away: on a box
// that wears this, Escape does nothing and a close request from the desktop
// is refused, so only its buttons (a click, Enter, Space or a button's
// underlined letter) give an answer. The box can still be taken down from
// the program's side (reject()), as when the field behind it is closed.
void AnswerOnlyByButton(QMessageBox& box);

// The game's boxes come just after the player has been steering or
// pausing: the box after a landing comes while an arrow key, or a Return
// held through the fall, may still be down. In Qt's own message box the
// arrow keys move the focus between the buttons, and the focused button is
// the one Enter presses, so a steering key would turn the next Enter into
// No and end the game; and a held Return's repeats would close an OK box
// the moment it shows, before the player has seen it. On a box that wears
// this the arrow keys (and their repeats) do nothing, and neither does a
// key that was already down when the box came up: the default button stays
// focused, and the box waits for a fresh press. Tab still moves the focus,
// as the player means it to.
// A button's letter (N for No, with or without Alt) answers at once: Qt's
// box would draw the button pressed and click it only 100 ms later, and a
// Return meanwhile would click the default button first. Once the box is
// answered it takes no more keys, so the first answer the player gives is
// the answer.
// For as long as `box` lives.
void TakeOnlyFreshKeys(QMessageBox& box);

}  // namespace host::qt
