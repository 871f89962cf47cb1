// SPDX-License-Identifier: MIT
#include "field/design_table.h"

#include <cstdint>

#include "field/form1.h"
#include "tumblewick/picture_names.h"

namespace tumblewick {

using host::ControlDesign;
using host::Shape;

namespace {

// Keeps the field's starting values in one compile-time constant, which Form1DesignTable hands out
// by reference. Form1Controls reads it for every load, so whatever a round does to its controls,
// the next field starts from the same rows. The man's start and width and the closed bins' lanes
// come from Form1's constants, which ties them to the rules.
constexpr host::Colour kBlack = 0x00000000;
constexpr host::Colour kWhite = 0x00FFFFFF;
constexpr host::Colour kLightPink = 0x00C0C0FF;

// The design's whole twips, from the numbers the rules are written with.
constexpr std::int16_t At(host::Single twips) { return static_cast<std::int16_t>(twips); }

// RerollStars changes only the top, so a star keeps its column for the whole round. The lefts lie
// 465 or 480 twips apart, more than the 135 width, so columns never overlap.
constexpr ControlDesign Star(std::int16_t left) {
    return {.left = left,
            .top = 0,
            .width = 135,
            .height = 135,
            .shape = Shape::Kind::Square,
            .fillColor = kWhite,
            .fillSolid = true};
}

// The star and reveal timers start enabled, while the drop waits for tmrShow_Timer to enable it.
// The bins' lefts here are provisional: that handler deals all three before showing them, but
// leaves their tops alone. A landed man reaches down to 4440 + 1650 = 6090, just below the open
// bin's top of 6000.
constexpr Form1Design kForm1{
    .window =
        {
            .caption = "Tumblewick!",
            .backColor = kBlack,
            .borderStyle = host::Border::FixedSingle,
            .maxButton = false,
            .minButton = false,
            .keyPreview = true,
            .scaleWidth = 4680,
            .scaleHeight = 7125,
            .outerWidth = 4770,
            .outerHeight = 7500,
        },
    .tmrEnd = {.interval = 100, .enabled = false},
    .tmrShow = {.interval = 5000, .enabled = true},
    .tmrfall = {.interval = 100, .enabled = true},
    .imgBarrel = {.left = 1920,
                  .top = At(Form1::ManStartTop),
                  .width = At(Form1::ManWidth),
                  .height = 1650,
                  .visible = true,
                  .picture = pictures::man},
    .shpPause = {.left = 2160,
                 .top = 3120,
                 .width = 1215,
                 .height = 495,
                 .visible = false,
                 .shape = Shape::Kind::Rectangle,
                 .borderColor = kLightPink,
                 .fillColor = kBlack,
                 .fillSolid = true},
    .lblLives = {.left = 3240,
                 .top = 240,
                 .width = 1215,
                 .height = 255,
                 .visible = true,
                 .caption = "Lives X ",
                 .backColor = kBlack,
                 .foreColor = kWhite},
    .imgTrash3 = {.left = At(Form1::LaneLeft[2]),
                  .top = 5160,
                  .width = 1035,
                  .height = 1680,
                  .visible = false,
                  .picture = pictures::closed_bin},
    .imgTrash2 = {.left = At(Form1::LaneLeft[0]),
                  .top = 5160,
                  .width = 1035,
                  .height = 1680,
                  .visible = false,
                  .picture = pictures::closed_bin},
    .imgTrash1 =
        {.left = 1800, .top = 6000, .width = 1035, .height = 825, .visible = false, .picture = pictures::open_bin},
    .shpStar = {Star(120), Star(600), Star(1080), Star(1545), Star(2025), Star(2505), Star(2985), Star(3465),
                Star(3930), Star(4410)},
};

}  // namespace

// The constant has static storage, so the reference stays valid for the program's whole run.
const Form1Design& Form1DesignTable() { return kForm1; }

}  // namespace tumblewick
