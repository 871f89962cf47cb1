// SPDX-License-Identifier: MIT
#pragma once
// Where fontconfig finds no font at all, Qt draws every letter as a square
// and says nothing: the boxes' words and buttons and the labels are
// unreadable, and nothing tells the player why. The program still plays,
// so it says so once and goes on.
namespace host::qt {

// The Debian package whose font the program's text is drawn in.
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

// After the application is up: when no font is there to draw text in, one
// line on stderr naming the package that brings one.
void SayWhenNoFont(const char* program);

}  // namespace host::qt
