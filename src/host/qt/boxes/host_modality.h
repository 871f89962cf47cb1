// SPDX-License-Identifier: MIT
#pragma once
// A box kept modal by the host rather than by Qt (box_modality.h says
// where): while the box is shown, no other window of the program takes a
// click, a wheel turn, a touch, a pen or a key, as under Qt's modality; but
// the desktop's close of those windows still reaches them, which Qt's
// modality would drop. The keys another window gets still go on to the box
// (box_keeps_keyboard.h); this only sees that the window itself takes
// none of them.
class QWidget;

namespace host::qt {

// For as long as `box` lives and is shown.
void KeepModalByHost(QWidget& box);

}  // namespace host::qt
