// SPDX-License-Identifier: MIT
#pragma once
// A waiting box keeps the keyboard and stays in front of the field.
class QWidget;

namespace host::qt {

// While a message box waits, the window behind it is held (by Qt or by the
// host, box_modality.h) and every key that window receives is dropped. Some
// desktops still hand the keyboard to the blocked window when it is clicked
// (mutter and kwin on Wayland do), and
// then Enter, Y and N go nowhere until the box itself is clicked. The box
// asks for the keyboard back whenever one of the program's other windows
// gets it, and the keys that window gets meanwhile go to the box. Where the
// program cannot raise its windows (on Wayland, or an X server that is a
// Wayland compositor's XWayland) the window clicked may come up over the
// box, as sway's does: there the box is shown anew, which brings it back in
// front.
// For as long as `box` lives and is shown.
void KeepKeyboardOnBox(QWidget& box);

}  // namespace host::qt
