// SPDX-License-Identifier: MIT
#pragma once
// Once the game is up, its display can still go away under it (the X
// server killed or crashed). Qt then ends the program with status 1; this
// makes the one line it says the game's own, naming the display, in place
// of the toolkit's question about whether the server died.
namespace host::qt {

// Call once, after the application is up (and after any start-up guard
// has let go of the message handler).
void SayWhenTheDisplayIsLost(const char* program);

}  // namespace host::qt
