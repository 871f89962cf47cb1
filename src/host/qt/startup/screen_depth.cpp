// SPDX-License-Identifier: MIT
#include "host/qt/startup/screen_depth.h"

#include <cstdio>

#include <QGuiApplication>
#include <QScreen>

namespace host::qt {

// Holds the primary screen's depth against the fewest bits Qt can paint on and prints one line
// when it falls short: 15 passes, 8 does not. Having no screen counts as passing here.
bool DeepEnough(int bits) { return bits >= kFewestScreenBits; }

bool ScreenDeepEnough(const char* program) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || DeepEnough(screen->depth())) return true;
    std::fprintf(stderr, "%s: the screen is %d bits a pixel deep; it takes a screen of %d bits or more to draw on\n",
                 program, screen->depth(), kFewestScreenBits);
    std::fflush(stderr);
    return false;
}

}  // namespace host::qt
