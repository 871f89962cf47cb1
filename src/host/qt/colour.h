// SPDX-License-Identifier: MIT
#pragma once
// The game's colours (0x00BBGGRR, as the design writes them) in Qt's terms.
#include <QColor>

#include "host/controls.h"

namespace host::qt {

// A colour with the top bit set names a desktop colour by its index; those
// come out as the classic desktop's defaults so the field looks the same on
// every theme.
QColor ToQColor(Colour colour);

}  // namespace host::qt
