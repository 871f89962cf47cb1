// SPDX-License-Identifier: MIT
#pragma once
// A message box as the program asks for one: its text, its buttons and its
// title, and the answers a player can give. The values are the classic
// forms ones the game's procedures were written against, so a handler reads
// as it always has.
#include <string>

namespace host {

// The buttons a box offers.
enum BoxButtons : int {
    kOkOnly = 0,
    kYesNo = 4,
};

// The button the player answered with.
enum BoxAnswer : int {
    kAnswerOk = 1,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

struct MessageBoxRequest {
    std::string text;
    BoxButtons buttons = kOkOnly;
    std::string title;
};

}  // namespace host
