// SPDX-License-Identifier: MIT
#pragma once
// What the painting tests compare the window with: a field drawn afresh,
// whole, at a device pixel ratio, and a picture whose pixels all differ.
#include <QImage>
#include <QPainter>
#include <QSize>

#include "host/form.h"
#include "host/qt/backend/qt_pictures.h"
#include "host/qt/widgets/field_painter.h"

namespace testing {

// A picture whose every pixel has a colour of its own, none of them used
// by anything else on these fields.
inline host::Picture Patchwork(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(200 + x, 100 + y, 7 * (x + y) % 50));
    return host::qt::PictureFromImage(image, "patchwork");
}

// The test field (312 x 475) drawn whole on magenta, which no field uses.
inline QImage Render(const host::Form& form, qreal ratio) {
    QImage image(QSize(312, 475) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    host::qt::PaintField(painter, form);
    return image;
}

}  // namespace testing
