// SPDX-License-Identifier: MIT
#pragma once
// The play field as designed: the window and its controls, with the values
// every load of the field starts from.
#include <span>

#include "host/design.h"

namespace tumblewick {

const host::WindowDesign& Form1WindowDesign();
// In the order the design lists them; the earlier a control stands, the
// further in front it is drawn.
std::span<const host::ControlDesign> Form1ControlDesign();

// Left of each star by index; the stars form the control array shpStar.
inline constexpr int kStarCount = 10;

}  // namespace tumblewick
