// SPDX-License-Identifier: MIT
#pragma once
// Who keeps a waiting box modal, so that the field behind it takes no key
// or click until the box is answered.
//
// Qt's own modality is the better one where it can serve: on X11 the window
// manager reads the box's modal state from it. But Qt drops the desktop's
// close of any window a modal box blocks, and closing the field ends the
// game under any box. On X11 the program hears that close on its way in,
// before Qt drops it (backend/x11_watches.h). Elsewhere nothing hears it: Qt 6.8
// on Wayland hands the compositor's close to the very check that drops it
// (Qt 6.4 let it past), so there Qt is told of no modal box at all and the
// host holds the other windows itself (KeepModalByHost, below).
class QWidget;

namespace host::qt {

enum class BoxModality {
    KeptByQt,    // Qt's application modality: every other window blocked
    KeptByHost,  // the host's: every other window held, its close let through
};

// `blockedClosesHeard`: whether the program hears the desktop's close of a
// window Qt blocks.
constexpr BoxModality BoxModalityWhere(bool blockedClosesHeard) {
    return blockedClosesHeard ? BoxModality::KeptByQt : BoxModality::KeptByHost;
}

// A box kept modal by the host rather than by Qt (BoxModalityWhere says
// where): while the box is shown, no other window of the program takes a
// click, a wheel turn, a touch, a pen or a key, as under Qt's modality; but
// the desktop's close of those windows still reaches them, which Qt's
// modality would drop. The keys another window gets still go on to the box
// (keyboard_on_box.h); this only sees that the window itself takes
// none of them.
// For as long as `box` lives and is shown.
void KeepModalByHost(QWidget& box);

}  // namespace host::qt
