// SPDX-License-Identifier: MIT
#pragma once
// A question the program asks has to be answered, not waved away: on a box
// that wears this, Escape does nothing and a close request from the desktop
// is refused, so only its buttons (a click, Enter, Space or a button's
// underlined letter) give an answer. The box can still be taken down from
// the program's side (reject()), as when the field behind it is closed.
class QMessageBox;

namespace host::qt {

void AnswerOnlyByButton(QMessageBox& box);

}  // namespace host::qt
