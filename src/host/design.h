// SPDX-License-Identifier: MIT
#pragma once
// How a program describes its window at design time: the window's own
// properties and one row per control. A program keeps its rows as named
// members of its own design table, so a control and its row are joined by
// the compiler, never by a string.
#include <cstdint>
#include <string_view>

#include "host/controls.h"

namespace host {

struct ControlDesign {
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    // timers
    int interval = 0;
    bool enabled = true;
    // images: the name of a picture the program carries inside itself
    std::string_view picture;
    // shapes
    Shape::Kind shape = Shape::Kind::Rectangle;
    Colour borderColor = 0x00000000;
    Colour fillColor = 0x00000000;
    bool fillSolid = false;
    // labels (and the back colour of nothing else)
    std::string_view caption;
    Colour backColor = 0x00000000;
    Colour foreColor = 0x00000000;
};

// How the window's frame behaves; the backend turns it into window flags.
enum class Border { None = 0, FixedSingle = 1, Sizable = 2 };

struct WindowDesign {
    std::string_view caption;
    Colour backColor = 0x00000000;
    Border borderStyle = Border::FixedSingle;
    bool maxButton = false;
    bool minButton = false;
    bool keyPreview = true;
    std::int32_t scaleWidth = 0, scaleHeight = 0;  // the inner area
    std::int32_t outerWidth = 0, outerHeight = 0;  // frame and caption bar included
};

}  // namespace host
