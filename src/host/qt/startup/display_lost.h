// SPDX-License-Identifier: MIT
#pragma once
// Once the program is up, its display can still go away under it (the X
// server killed or crashed). Qt then ends the program with status 1; while
// a watch stands, the one line said then is the program's own, naming the
// display, in place of the toolkit's question about whether the server
// died. The watch is a filter in the program's one message handler.
#include <string>

#include "host/qt/startup/message_handler.h"

namespace host::qt {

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
