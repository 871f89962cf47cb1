// SPDX-License-Identifier: MIT
#pragma once
// Who keeps a waiting box modal, so that the field behind it takes no key
// or click until the box is answered.
//
// Qt's own modality is the better one where it can serve: on X11 the window
// manager reads the box's modal state from it. But Qt drops the desktop's
// close of any window a modal box blocks, and closing the field ends the
// game under any box. On X11 the program hears that close on its way in,
// before Qt drops it (blocked_close.h). Elsewhere nothing hears it: Qt 6.8
// on Wayland hands the compositor's close to the very check that drops it
// (Qt 6.4 let it past), so there Qt is told of no modal box at all and the
// host holds the other windows itself (host_modality.h).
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

}  // namespace host::qt
