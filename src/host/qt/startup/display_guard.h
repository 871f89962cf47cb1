// SPDX-License-Identifier: MIT
#pragma once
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

#include <memory>

#include "host/qt/startup/message_handler.h"

namespace host::qt {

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

}  // namespace host::qt
