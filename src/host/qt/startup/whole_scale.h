// SPDX-License-Identifier: MIT
#pragma once
// A program that draws pixel art only ever scales by a whole number: every
// picture pixel is an n x n block and its window n times its size. Qt takes
// its factor from the desktop (Xft.dpi, the screen's own scale) and from
// QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, any of which may be a
// fraction, or nonsense; these settle them on whole numbers before Qt reads
// them, from 1 up to the most at which the window still fits on a screen.
//
//   const int most = host::qt::MostScaleFor(identity.window);
//   host::qt::KeepScaleWhole(identity.name.c_str(), most);
//   QApplication app(argc, argv);
//   if (!host::qt::ScaleFitsAScreen(identity.name.c_str(), most)) return 1;
#include <optional>
#include <string>

#include "host/program_identity.h"

namespace host::qt {

// The largest screen in common use.
inline constexpr int kLargestScreenWidth = 3840;
inline constexpr int kLargestScreenHeight = 2160;

// The most a window of this size scales by: the largest whole n at which n
// times its inner area, with its frame about it, still fits on the largest
// screen; 1 for a window that does not fit even so.
int MostScaleFor(const WindowSize& window);

// What a program makes of one scale setting: halves round up (1.5 is 2), and
// the result lies in 1..most. Nullopt for a text that is no positive
// number. *note, when given, says in words what became of an out-of-range
// setting, and stays empty when the setting is honoured as it is or merely
// rounded.
std::optional<int> WholeScaleOf(const std::string& text, int most, std::string* note = nullptr);

// Before the application object exists: Qt rounds the desktop's factor to
// the nearest whole (halves up), QT_SCALE_FACTOR and each factor in
// QT_SCREEN_SCALE_FACTORS are replaced by their whole versions, and any one
// of them that is not a number, or is out of range, is dropped or clamped
// with one line on stderr.
void KeepScaleWhole(const char* program, int most);

// After: the factor the desktop and the settings come to together is at
// most `most`. Otherwise says so in one line on stderr and is false.
bool ScaleFitsAScreen(const char* program, int most);

}  // namespace host::qt
