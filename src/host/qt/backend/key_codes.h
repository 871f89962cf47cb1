// SPDX-License-Identifier: MIT
#pragma once
// Qt's keys in the codes the handlers were written for (host/keys.h).
#include <Qt>

#include "host/numbers.h"

namespace host::qt {

// 0 for a key with no number there.
Integer KeyCodeOf(int qtKey);
Integer ShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace host::qt
