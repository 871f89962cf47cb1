// SPDX-License-Identifier: MIT
#include "host/qt/startup/display_checks.h"

#include <cstdio>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace host::qt {

bool DeepEnough(int bits) { return bits >= kFewestScreenBits; }

bool ScreenDeepEnough(const char* program) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || DeepEnough(screen->depth())) return true;
    std::fprintf(stderr, "%s: the screen is %d bits a pixel deep; it takes a screen of %d bits or more to draw on\n",
                 program, screen->depth(), kFewestScreenBits);
    std::fflush(stderr);
    return false;
}

namespace {

// Qt keeps the generic names (Sans Serif, Serif, Monospace) among its
// families even when fontconfig knows no font, so an empty list is not
// the sign; a generic name that leads to no real family is.
bool AFontIsThere() {
    if (QFontDatabase::families().isEmpty()) return false;
    return !QFontInfo(QGuiApplication::font()).family().isEmpty();
}

}  // namespace

void SayWhenNoFont(const char* program) {
    if (AFontIsThere()) return;
    std::fprintf(stderr, "%s: no font found; the boxes and the lives label need one (Debian: %s)\n", program,
                 kFontPackage);
    std::fflush(stderr);
}

}  // namespace host::qt
