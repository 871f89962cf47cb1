// SPDX-License-Identifier: MIT
#include "host/command_line.h"

#include <string_view>

namespace host {

namespace {

void WriteHelp(const ProgramIdentity& identity, std::ostream& out) {
    out << "Usage: " << identity.name << " [--help | --version]\n"
        << "\n"
        << identity.summary << ".\n";
    if (!identity.helpDetails.empty()) out << "\n" << identity.helpDetails;
    out << "\n"
        << identity.name << " takes no options of its own. Any other argument is left to Qt\n"
        << "(for example -platform xcb, or -platform wayland).\n"
        << "\n"
        << "  --help     print this help and exit\n"
        << "  --version  print the version and exit\n";
}

}  // namespace

bool AsksHelpOrVersion(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "--version") return true;
    }
    return false;
}

std::optional<int> AnswerCommandLine(const ProgramIdentity& identity, int argc, const char* const argv[],
                                     std::ostream& out) {
    // The first of the two that turns up decides, wherever it stands. An
    // answer that could not be written (a full disk, a closed pipe) fails.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            WriteHelp(identity, out);
            out << std::flush;
            return out ? 0 : 1;
        }
        if (arg == "--version") {
            out << identity.name << " " << identity.version << "\n" << std::flush;
            return out ? 0 : 1;
        }
    }
    return std::nullopt;
}

}  // namespace host
