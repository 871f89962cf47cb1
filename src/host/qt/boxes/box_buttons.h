// SPDX-License-Identifier: MIT
#pragma once
// A box's buttons as Qt's own standard buttons, with their words only.
#include <QMessageBox>

class QPushButton;

namespace host::qt {

// Adds one of Qt's standard buttons (Yes, No, OK) to `box` with its role,
// the words and mnemonic the desktop's theme gives it, and its shortcut, as
// QMessageBox::addButton does, but with no picture: on a desktop whose theme
// puts pictures on dialog buttons, addButton looks each one up in the
// installed icon themes (reading their folders and caches, the most of the
// first box's cost) only for the box to take it off again. The button stays
// a standard one to Qt: box.button(), standardButton() and the escape and
// default buttons know it, and screen readers read its words.
QPushButton* AddPlainButton(QMessageBox& box, QMessageBox::StandardButton which);

}  // namespace host::qt
