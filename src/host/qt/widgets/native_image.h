// SPDX-License-Identifier: MIT
#pragma once
// A picture's image on Qt: what the backend's pictures make and the
// painter draws. Its own header, so making a picture needs nothing of the
// painter; it sits with the widgets because the painter, the lowest part
// that reads it, may include nothing above it.
#include <QImage>

namespace host {

struct NativeImage {
    QImage image;
};

}  // namespace host
