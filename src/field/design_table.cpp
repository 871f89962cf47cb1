// SPDX-License-Identifier: MIT
#include "field/design_table.h"

#include <array>

namespace tumblewick {

using host::ControlDesign;
using host::ControlKind;
using host::DesignPicture;
using host::Shape;

namespace {

constexpr host::Colour kBlack = 0x00000000;
constexpr host::Colour kWhite = 0x00FFFFFF;
constexpr host::Colour kLightPink = 0x00C0C0FF;

constexpr host::WindowDesign kWindow{
    .caption = "Tumblewick!",
    .backColor = kBlack,
    .borderStyle = 1,
    .maxButton = false,
    .minButton = false,
    .keyPreview = true,
    .scaleWidth = 4680,
    .scaleHeight = 7125,
    .outerWidth = 4770,
    .outerHeight = 7500,
    .startUpPosition = 3,
};

constexpr ControlDesign Star(int index, std::int16_t left) {
    return {.name = "shpStar", .index = index, .kind = ControlKind::Shape,
            .left = left, .top = 0, .width = 135, .height = 135,
            .shape = Shape::Kind::Square, .fillColor = kWhite, .fillSolid = true};
}

constexpr std::array<ControlDesign, 19> kControls{{
    {.name = "tmrEnd", .kind = ControlKind::Timer, .interval = 100, .enabled = false},
    {.name = "tmrShow", .kind = ControlKind::Timer, .interval = 5000, .enabled = true},
    {.name = "tmrfall", .kind = ControlKind::Timer, .interval = 100, .enabled = true},
    {.name = "imgBarrel", .kind = ControlKind::Image,
     .left = 1920, .top = 840, .width = 1035, .height = 1650, .visible = true,
     .picture = DesignPicture::Man},
    {.name = "shpPause", .kind = ControlKind::Shape,
     .left = 2160, .top = 3120, .width = 1215, .height = 495, .visible = false,
     .shape = Shape::Kind::Rectangle, .borderColor = kLightPink, .fillColor = kBlack, .fillSolid = true},
    {.name = "lblLives", .kind = ControlKind::Label,
     .left = 3240, .top = 240, .width = 1215, .height = 255, .visible = true,
     .caption = "Lives X ", .backColor = kBlack, .foreColor = kWhite},
    {.name = "imgTrash3", .kind = ControlKind::Image,
     .left = 3322, .top = 5160, .width = 1035, .height = 1680, .visible = false,
     .picture = DesignPicture::ClosedBin},
    {.name = "imgTrash2", .kind = ControlKind::Image,
     .left = 322, .top = 5160, .width = 1035, .height = 1680, .visible = false,
     .picture = DesignPicture::ClosedBin},
    {.name = "imgTrash1", .kind = ControlKind::Image,
     .left = 1800, .top = 6000, .width = 1035, .height = 825, .visible = false,
     .picture = DesignPicture::OpenBin},
    // The design lists the stars from index 9 down to index 0.
    Star(9, 4410), Star(8, 3930), Star(7, 3465), Star(6, 2985), Star(5, 2505),
    Star(4, 2025), Star(3, 1545), Star(2, 1080), Star(1, 600), Star(0, 120),
}};

}  // namespace

const host::WindowDesign& Form1WindowDesign() { return kWindow; }
std::span<const host::ControlDesign> Form1ControlDesign() { return kControls; }

}  // namespace tumblewick
