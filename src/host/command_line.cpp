// SPDX-License-Identifier: MIT
#include "host/command_line.h"

#include <string_view>

namespace tumblewick {

namespace {

constexpr std::string_view kHelp =
    "Usage: tumblewick [--help | --version]\n"
    "\n"
    "Tumblewick, a small arcade game: a man falls through the stars; five\n"
    "seconds into a round three bins appear below him, one open and two closed.\n"
    "Steer him with the Left and Right arrow keys into the open bin to win the\n"
    "round and go up a level; landing on a closed bin costs a life.\n"
    "P pauses; closing the window quits.\n"
    "\n"
    "The game takes no options of its own. Any other argument is left to Qt\n"
    "(for example -platform xcb, or -platform wayland).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const argv[], std::ostream& out) {
    // The first of the two that turns up decides, wherever it stands. An
    // answer that could not be written (a full disk, a closed pipe) fails.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            out << kHelp << std::flush;
            return out ? 0 : 1;
        }
        if (arg == "--version") {
            out << "tumblewick " TUMBLEWICK_VERSION "\n" << std::flush;
            return out ? 0 : 1;
        }
    }
    return std::nullopt;
}

}  // namespace tumblewick
