// SPDX-License-Identifier: MIT
#pragma once
// The player's keys in the codes the handlers were written for: the
// desktop's virtual-key numbers and its shift bits.
#include <Qt>

#include "host/numbers.h"

namespace host::qt {

inline constexpr Integer kShiftBit = 1;
inline constexpr Integer kCtrlBit = 2;
inline constexpr Integer kAltBit = 4;

// 0 for a key with no number there.
Integer KeyCodeOf(int qtKey);
Integer ShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace host::qt
