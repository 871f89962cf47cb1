// SPDX-License-Identifier: MIT
#pragma once
// A design's colours (0x00BBGGRR, as the design writes them) in Qt's terms.
#include <QColor>

#include "host/controls.h"

namespace host::qt {

QColor ToQColor(Colour colour);

}  // namespace host::qt
