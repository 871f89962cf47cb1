// SPDX-License-Identifier: MIT
#pragma once
// While a message box waits, the window behind it is held (by Qt or by the
// host, box_modality.h) and every key that window receives is dropped. Some desktops still hand the keyboard to
// the blocked window when it is clicked (mutter and kwin on Wayland do), and
// then Enter, Y and N go nowhere until the box itself is clicked. The box
// asks for the keyboard back whenever one of the program's other windows
// gets it, and the keys that window gets meanwhile go to the box.
class QWidget;

namespace host::qt {

// For as long as `box` lives and is shown.
void KeepKeyboardOnBox(QWidget& box);

}  // namespace host::qt
