// SPDX-License-Identifier: MIT
#include "host/qt/colour.h"

namespace host::qt {

namespace {

constexpr Colour kDesktopColourFlag = 0x80000000u;

QColor DesktopColour(unsigned index) {
    switch (index) {
    case 5:  return QColor(0xFF, 0xFF, 0xFF);  // window background
    case 13: return QColor(0x00, 0x00, 0x80);  // highlight
    case 14: return QColor(0xFF, 0xFF, 0xFF);  // highlighted text
    case 15: return QColor(0xC0, 0xC0, 0xC0);  // button face
    case 16: return QColor(0x80, 0x80, 0x80);  // button shadow
    case 20: return QColor(0xFF, 0xFF, 0xFF);  // button highlight
    default: return QColor(0x00, 0x00, 0x00);  // the text colours and the rest
    }
}

}  // namespace

QColor ToQColor(Colour colour) {
    if (colour & kDesktopColourFlag) return DesktopColour(colour & 0xFFu);
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

}  // namespace host::qt
