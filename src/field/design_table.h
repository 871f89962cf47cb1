// SPDX-License-Identifier: MIT
#pragma once
// The play field as designed: the window and its controls, with the values
// every load of the field starts from. Each control's row is a member named
// as the control is, so a row and its control are joined by the compiler.
#include <array>

#include "host/design.h"

namespace tumblewick {

// The stars form the control array shpStar.
inline constexpr int kStarCount = 10;

// The rows in the order the design lists them; the earlier a control
// stands, the further in front it is drawn.
struct Form1Design {
    host::WindowDesign window;
    host::ControlDesign tmrEnd, tmrShow, tmrfall;
    host::ControlDesign imgBarrel, shpPause, lblLives, imgTrash3, imgTrash2, imgTrash1;
    // By index; the design lists them from index 9 down to index 0.
    std::array<host::ControlDesign, kStarCount> shpStar;
};

const Form1Design& Form1DesignTable();

}  // namespace tumblewick
