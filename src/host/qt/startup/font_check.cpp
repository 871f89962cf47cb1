// SPDX-License-Identifier: MIT
#include "host/qt/startup/font_check.h"

#include <cstdio>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace host::qt {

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
