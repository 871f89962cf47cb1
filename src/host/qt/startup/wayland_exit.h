// SPDX-License-Identifier: MIT
#pragma once
// Qt 6.4's Wayland client can hang for good while it takes its connection
// down: its two event threads sometimes wait on each other, and the program's
// window has long gone by then, so the player sees nothing but the program
// never ends. With the program's own objects already gone nothing is left to
// save, so on Wayland the program ends here instead of in that teardown.

namespace host::qt {

// On the Wayland platform: flushes the standard streams and ends the
// process with `status` now. Elsewhere it returns and the program ends as usual.
void EndBeforeWaylandTeardown(int status);

}  // namespace host::qt
