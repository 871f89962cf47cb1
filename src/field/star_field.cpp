// SPDX-License-Identifier: MIT
// The stars: each jumps to a new random height in its own column.
#include "field/form1.h"

namespace tumblewick {

void Form1::tmrfall_Timer() { RerollStars(); }

void Form1::RerollStars() {
    auto draw = [this] { return host::Floor(static_cast<double>(host_.Rnd()) * 7500.0); };
    Form1Controls& field = Me();  // nothing in here can take the field away
    for (int k = 0; k <= 9; ++k) {
        field.shpStar[k].Top = draw();
        // A star below the field is drawn again, never pushed back inside,
        // so every height stays equally likely.
        while (field.shpStar[k].Top > field.ScaleHeight) field.shpStar[k].Top = draw();
    }
}

}  // namespace tumblewick
