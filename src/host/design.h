// SPDX-License-Identifier: MIT
#pragma once
// How a program describes its window at design time: the window's own
// properties and one row per control, in the order the design lists them.
#include <cstdint>
#include <string_view>

#include "host/controls.h"

namespace host {

enum class ControlKind { Timer, Image, Shape, Label };

// The pictures a design carries inside the program; no file is read for them.
enum class DesignPicture { None, Man, ClosedBin, OpenBin };

struct ControlDesign {
    std::string_view name;
    int index = -1;  // position in a control array, or -1
    ControlKind kind = ControlKind::Image;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    // timers
    int interval = 0;
    bool enabled = true;
    // images
    DesignPicture picture = DesignPicture::None;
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

struct WindowDesign {
    std::string_view caption;
    Colour backColor = 0x00000000;
    int borderStyle = 1;  // fixed single: a thin frame that does not resize
    bool maxButton = false;
    bool minButton = false;
    bool keyPreview = true;
    std::int32_t scaleWidth = 0, scaleHeight = 0;  // the inner area
    std::int32_t outerWidth = 0, outerHeight = 0;  // frame and caption bar included
    int startUpPosition = 3;
};

}  // namespace host
