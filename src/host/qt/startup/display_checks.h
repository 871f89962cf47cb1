// SPDX-License-Identifier: MIT
#pragma once
// Once the application is up, what the screen and the fonts let the program
// show: either shortfall is said in one line on stderr.
namespace host::qt {

// Qt paints only on screens of 15 bits a pixel or more. On a shallower one
// (an 8-bit PseudoColor X screen) every paint fails, the window stays
// blank and Qt complains many times a second, for as long as the program
// runs; better to say so once and stop.

// The fewest bits a pixel Qt's raster painting draws on.
inline constexpr int kFewestScreenBits = 15;

// Whether a screen of `bits` a pixel can be painted on.
bool DeepEnough(int bits);

// After the application is up: whether the primary screen can be painted
// on. Otherwise says in one line on stderr how deep the screen is, and is
// false.
bool ScreenDeepEnough(const char* program);

// Where fontconfig finds no font at all, Qt draws every letter as a square
// and says nothing: the boxes' words and buttons and the labels are
// unreadable, and nothing tells the player why. The program still plays,
// so it says so once and goes on.

// The Debian package whose font the program's text is drawn in.
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

// After the application is up: when no font is there to draw text in, one
// line on stderr naming the package that brings one.
void SayWhenNoFont(const char* program);

}  // namespace host::qt
