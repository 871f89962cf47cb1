// SPDX-License-Identifier: MIT
#pragma once
// Reads an X Window Dump (version 7, the format `xwd` writes and Xvfb keeps
// its frame buffer in) into a QImage, so the screen can be looked at pixel
// by pixel without any image tool.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace harness {

// A true-colour dump (ZPixmap, 16, 24 or 32 bits a pixel) as an RGB32
// image; a null image and *error set when the bytes are not such a dump.
QImage ReadXwd(const QByteArray& bytes, QString* error);

}  // namespace harness
