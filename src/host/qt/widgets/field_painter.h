// SPDX-License-Identifier: MIT
#pragma once
// Draws a field as it stands: the window's back colour, then every visible
// control back to front. Kept apart from the widget so the same drawing can
// go to any paint device, at any device pixel ratio.
#include <QImage>
#include <QPainter>

#include "host/form.h"
#include "host/picture.h"

namespace host {

// A picture's image as the painter draws it.
struct NativeImage {
    QImage image;
};

}  // namespace host

namespace host::qt {

void PaintField(QPainter& painter, const Form& form);

}  // namespace host::qt
