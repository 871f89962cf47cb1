// SPDX-License-Identifier: MIT
#pragma once
// The X server of a desk of the tests' own: Xvfb, started and waited for.
#include <QImage>
#include <QSize>
#include <QString>

#include "harness/tools.h"

namespace harness {

// Starts `xvfb` as Xvfb with a screen of `size` pixels `depth` bits deep at
// 96 dpi, its frame buffer an XWD dump in scratch/screen (the folder made
// beforehand), no pointer, no TCP, its log in scratch/Xvfb.log, and waits
// until it says its display, which *display gets (":N").
bool StartXvfb(Child& xvfb, QSize size, int depth, const QString& scratch, QString* display, QString* error);
// The whole screen as that Xvfb's frame buffer holds it now; null with
// *error (when given) where it could not be read.
QImage XvfbFrameBuffer(const QString& scratch, QString* error);

}  // namespace harness
