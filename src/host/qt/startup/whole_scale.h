// SPDX-License-Identifier: MIT
#pragma once
// The game draws pixel art, so it only ever scales by a whole number: every
// picture pixel is an n x n block and the window is 312n x 475n. Qt takes
// its factor from the desktop (Xft.dpi, the screen's own scale) and from
// QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, any of which may be a
// fraction, or nonsense; these settle them on whole numbers before Qt reads
// them.
//
//   host::qt::KeepScaleWhole("tumblewick");
//   QApplication app(argc, argv);
//   if (!host::qt::ScaleFitsAScreen("tumblewick")) return 1;
#include <optional>
#include <string>

namespace host::qt {

// The most the game scales by: at 4 the framed window (1248 x 1900 and a
// frame) still fits on a 3840 x 2160 monitor, the largest in common use; at
// 5 it would not fit on one.
inline constexpr int kMostScale = 4;

// What the game makes of one scale setting: halves round up (1.5 is 2), and
// the result lies in 1..kMostScale. Nullopt for a text that is no positive
// number. *note, when given, says in words what became of an out-of-range
// setting, and stays empty when the setting is honoured as it is or merely
// rounded.
std::optional<int> WholeScaleOf(const std::string& text, std::string* note = nullptr);

// Before the application object exists: Qt rounds the desktop's factor to
// the nearest whole (halves up), QT_SCALE_FACTOR and each factor in
// QT_SCREEN_SCALE_FACTORS are replaced by their whole versions, and any one
// of them that is not a number, or is out of range, is dropped or clamped
// with one line on stderr.
void KeepScaleWhole(const char* program);

// After: the factor the desktop and the settings come to together is at
// most kMostScale. Otherwise says so in one line on stderr and is false.
bool ScaleFitsAScreen(const char* program);

}  // namespace host::qt
