// SPDX-License-Identifier: MIT
#include "host/qt/widgets/colour.h"

namespace host::qt {

// Unpacks a colour from its low byte up: 0x000080FF gives red 255, green 128, blue 0.
QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

}  // namespace host::qt
