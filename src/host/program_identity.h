// SPDX-License-Identifier: MIT
#pragma once
// Who a program is to the desktop it runs on: the names it goes by, its
// version, the line that says what it is, and how much screen its window
// takes. The program fills it in from its build and its design; the host
// uses it for the command line, the names the desktop sees, every line it
// says on stderr and the largest scale the window can be drawn at.
#include <string>

#include "host/design.h"
#include "host/picture.h"

namespace host {

// A window's size in pixels when drawn at a scale of 1.
struct WindowSize {
    int innerWidth = 0, innerHeight = 0;  // the client area
    int outerWidth = 0, outerHeight = 0;  // with its frame and caption bar
};

// The size a window design takes on a screen.
inline WindowSize WindowSizeOf(const WindowDesign& window) {
    return {window.scaleWidth / kTwipsPerPixel, window.scaleHeight / kTwipsPerPixel, window.outerWidth / kTwipsPerPixel,
            window.outerHeight / kTwipsPerPixel};
}

struct ProgramIdentity {
    // The command's name: the start of every line the program says, the
    // class the window reports (WM_CLASS) and the name in --version.
    std::string name;
    std::string version;
    // The desktop entry's name without ".desktop"; on Wayland it ties the
    // window to its entry, and with it the entry's icon.
    std::string desktopFileName;
    // One line saying what the program is, as --help gives it.
    std::string summary;
    // What --help says after that line, if anything; whole lines.
    std::string helpDetails;
    WindowSize window;
};

}  // namespace host
