// SPDX-License-Identifier: MIT
#pragma once
// One load of the play field: the window and its controls by name.
#include <array>

#include "field/design_table.h"
#include "host/form.h"
#include "host/forms_host.h"

namespace tumblewick {

class Form1Controls final : public host::Form {
public:
    // Builds every control from the design table.
    explicit Form1Controls(host::FormsHost& host);

    host::Timer tmrEnd, tmrShow, tmrfall;
    host::Image imgBarrel;   // the man
    host::Shape shpPause;    // the pause cover
    host::Label lblLives;
    host::Image imgTrash3, imgTrash2;  // the closed bins
    host::Image imgTrash1;             // the open bin, the target
    std::array<host::Shape, kStarCount> shpStar;
};

}  // namespace tumblewick
