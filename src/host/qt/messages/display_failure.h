// SPDX-License-Identifier: MIT
#pragma once
// What the program says when its display fails it: one plain line, its
// own, in place of the toolkit's, whether the display does not open or
// goes away once the program is up. Both stand as filters in the
// program's one message handler.
#include <memory>
#include <string>

#include "host/qt/messages/message_handler.h"

namespace host::qt {

// Opening the display is the one thing that can fail before the program has a
// window to say so in. While a guard stands, the platform's chatter is kept
// off the terminal and a display that cannot be opened ends the program
// with one plain line and status 1, instead of a wall of text and an abort.
// It holds the messages as a filter in the program's one message handler.
// A platform that starts without a screen counts as a display that did not
// open: the guard looks for one as it is released.
//
//   DisplayGuard guard(identity.name.c_str());
//   QApplication app(argc, argv);
//   guard.Release();
class DisplayGuard {
public:
    explicit DisplayGuard(const char* program);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The application is up: with no screen, the program ends as above;
    // otherwise warnings go back to stderr as usual, and those held back
    // that were not the platform's chatter are said now.
    void Release();

private:
    bool standing_ = true;
    std::unique_ptr<MessageFilterScope> filter_;
};

// Once the program is up, its display can still go away under it (the X
// server killed, crashed or shut down, the Wayland compositor gone). The
// toolkit would then end the program after lines of its own, and libX11
// after a line or two more; while a watch stands, the program ends at once
// with status 1 and one line of its own naming the display instead, the
// same on X11 and on Wayland. The watch is a filter in the program's one
// message handler.
class DisplayLostWatch {
public:
    // `program` starts the line, as it starts every line the program says.
    explicit DisplayLostWatch(std::string program);
    DisplayLostWatch(const DisplayLostWatch&) = delete;
    DisplayLostWatch& operator=(const DisplayLostWatch&) = delete;

private:
    std::string program_;
    MessageFilterScope filter_;  // last: it goes first
};

}  // namespace host::qt
