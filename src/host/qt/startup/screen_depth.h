// SPDX-License-Identifier: MIT
#pragma once
// Qt paints only on screens of 15 bits a pixel or more. On a shallower one
// (an 8-bit PseudoColor X screen) every paint fails, the window stays
// blank and Qt complains many times a second, for as long as the program
// runs; better to say so once and stop.
//
namespace host::qt {

// The fewest bits a pixel Qt's raster painting draws on.
inline constexpr int kFewestScreenBits = 15;

// Whether a screen of `bits` a pixel can be painted on.
bool DeepEnough(int bits);

// After the application is up: whether the primary screen can be painted
// on. Otherwise says in one line on stderr how deep the screen is, and is
// false.
bool ScreenDeepEnough(const char* program);

}  // namespace host::qt
