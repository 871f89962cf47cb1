// SPDX-License-Identifier: MIT
#pragma once
// The two questions the program answers from its command line, --help and
// --version, before it goes near a display: they must work in a terminal
// with no desktop at all. Every other argument is left for Qt, as always.
#include <optional>
#include <ostream>

namespace tumblewick {

// The exit status to end with when the command line was one of those
// questions (answered on out), else nothing and the game goes on.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[], std::ostream& out);

}  // namespace tumblewick
