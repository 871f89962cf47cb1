// SPDX-License-Identifier: MIT
#pragma once
// Where the model's twips land in logical pixels.
#include <cmath>

#include <QRect>
#include <QSize>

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

}  // namespace host::qt
