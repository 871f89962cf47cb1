// SPDX-License-Identifier: MIT
#pragma once
// On X11 the window's frames go to the server inside the connection, not
// through shared memory. After every shared-memory push Qt asks the server
// for an answer before it paints into the segment again: a round trip a
// frame, and two more wake-ups of the program. A frame that carries only
// what changed (a few hundred bytes for a tick of the stars) travels in the
// request itself faster than that answer comes back; a whole window, at an
// expose, costs one copy more.
//
// Before the application is made. A player who set QT_XCB_NO_MITSHM keeps
// what they set.
namespace host::qt {

void SendFramesInTheConnection();

}  // namespace host::qt
