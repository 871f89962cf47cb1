// SPDX-License-Identifier: MIT
#pragma once
// The field at a whole scale factor n, read off the screen: the window
// 312n x 475n, every pixel of a picture an n x n block of one colour.
#include <QString>

#include "harness/centring.h"
#include "harness/x11/x11_desk.h"

namespace harness {

// Size, fixed size and place of a field drawn at `scale`.
bool FieldAtScale(const X11Desk& session, const DeskWindow& w, int scale, QString* why);

// Waits for the man in the middle lane at the top, each of his pixels a
// scale x scale block; *shot gets the last shot taken.
bool ManInBlocks(const X11Desk& session, const Pictures& pictures, const DeskWindow& w, int scale, FieldShot* shot,
                 QString* why);

// Every light pixel outside the man and the label lies in a star column,
// as wide as the scale makes it, and at least six stars' worth show.
bool StarsInScaledColumns(const FieldShot& shot, const Pictures& pictures, int scale, QString* why);

// Waits for the three bins, drawn in scale x scale blocks.
bool BinsInBlocks(const X11Desk& session, const Pictures& pictures, const DeskWindow& w, int scale, QString* why);

}  // namespace harness
