// SPDX-License-Identifier: MIT
#include "field/form1_controls.h"

#include <stdexcept>
#include <string>

namespace tumblewick {

Form1Controls::Form1Controls(host::FormsHost& host)
    : host::Form(Form1WindowDesign()), tmrEnd(host), tmrShow(host), tmrfall(host) {
    auto timerNamed = [&](std::string_view name) -> host::Timer& {
        if (name == "tmrEnd") return tmrEnd;
        if (name == "tmrShow") return tmrShow;
        if (name == "tmrfall") return tmrfall;
        throw std::logic_error("design names an unknown timer: " + std::string(name));
    };
    auto imageNamed = [&](std::string_view name) -> host::Image& {
        if (name == "imgBarrel") return imgBarrel;
        if (name == "imgTrash1") return imgTrash1;
        if (name == "imgTrash2") return imgTrash2;
        if (name == "imgTrash3") return imgTrash3;
        throw std::logic_error("design names an unknown image: " + std::string(name));
    };
    auto shapeNamed = [&](std::string_view name, int index) -> host::Shape& {
        if (name == "shpPause") return shpPause;
        if (name == "shpStar" && index >= 0 && index < kStarCount) return shpStar[index];
        throw std::logic_error("design names an unknown shape: " + std::string(name));
    };

    for (const host::ControlDesign& row : Form1ControlDesign()) {
        switch (row.kind) {
        case host::ControlKind::Timer: Place(timerNamed(row.name), row); break;
        case host::ControlKind::Image:
            Place(imageNamed(row.name), row, host.DesignPictureOf(row.picture));
            break;
        case host::ControlKind::Shape: Place(shapeNamed(row.name, row.index), row); break;
        case host::ControlKind::Label: Place(lblLives, row); break;
        }
    }
}

}  // namespace tumblewick
