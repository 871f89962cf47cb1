// SPDX-License-Identifier: MIT
#pragma once
// The player's keys as the program's handlers hear them: the desktop's
// virtual-key numbers and its shift bits, each named here once. A letter's
// or a digit's number is its capital's character code.
#include "host/numbers.h"

namespace host {

inline constexpr Integer kKeyBack = 8;
inline constexpr Integer kKeyTab = 9;
inline constexpr Integer kKeyReturn = 13;
inline constexpr Integer kKeyShift = 16;
inline constexpr Integer kKeyControl = 17;
inline constexpr Integer kKeyMenu = 18;  // Alt
inline constexpr Integer kKeyPause = 19;
inline constexpr Integer kKeyEscape = 27;
inline constexpr Integer kKeySpace = 32;
inline constexpr Integer kKeyPageUp = 33;
inline constexpr Integer kKeyPageDown = 34;
inline constexpr Integer kKeyEnd = 35;
inline constexpr Integer kKeyHome = 36;
inline constexpr Integer kKeyLeft = 37;
inline constexpr Integer kKeyUp = 38;
inline constexpr Integer kKeyRight = 39;
inline constexpr Integer kKeyDown = 40;
inline constexpr Integer kKeyInsert = 45;
inline constexpr Integer kKeyDelete = 46;
inline constexpr Integer kKeyF1 = 112;  // F2 to F16 follow on

inline constexpr Integer kShiftBit = 1;
inline constexpr Integer kCtrlBit = 2;
inline constexpr Integer kAltBit = 4;

}  // namespace host
