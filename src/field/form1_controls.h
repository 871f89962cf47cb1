// SPDX-License-Identifier: MIT
#pragma once
// One load of the play field: the window and its controls by name, each
// made from the design row of the same name.
#include <array>

#include "field/design_table.h"
#include "host/form.h"
#include "host/forms_host.h"

namespace tumblewick {

class Form1Controls final : public host::Form {
public:
    // Builds every control from the design table. The timers get their
    // handlers from the program afterwards.
    explicit Form1Controls(host::FormsHost& host);

    host::Timer tmrEnd;                           // the drop tick: after the reveal, moves the man down a step
    host::Timer tmrShow;                          // the reveal countdown: five seconds into a round, deals the bins
    host::Timer tmrfall;                          // the star tick: moves the stars until the drop begins
    host::Image imgBarrel;                        // the man
    host::Shape shpPause;                         // the pause cover, over the whole field while paused
    host::Label lblLives;                         // "Lives  x  N", top right
    host::Image imgTrash3, imgTrash2;             // the two closed bins
    host::Image imgTrash1;                        // the open bin, the one to land in
    std::array<host::Shape, kStarCount> shpStar;  // the stars, one to a column, by index
};

}  // namespace tumblewick
