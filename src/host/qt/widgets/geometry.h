// SPDX-License-Identifier: MIT
#pragma once
// Where the model's twips land in logical pixels, and what its colours
// (0x00BBGGRR, as a design writes them) are in Qt's terms.
#include <cmath>

#include <QColor>
#include <QRect>
#include <QSize>

#include "host/controls.h"
#include "host/form.h"
#include "host/picture.h"

namespace host::qt {

// Positions are held on whole twips, so a fifteenth never falls on a half
// and plain rounding is all there is to it.
inline int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

template <class Control>
QRect BoxOf(const Control& control) {
    return QRect(ToPixels(control.Left), ToPixels(control.Top), ToPixels(control.Width), ToPixels(control.Height));
}

// The field's inner area: the window's client size.
inline QSize InnerSizeOf(const Form& form) { return QSize(ToPixels(form.ScaleWidth), ToPixels(form.ScaleHeight)); }

inline QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

}  // namespace host::qt
