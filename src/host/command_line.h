// SPDX-License-Identifier: MIT
#pragma once
// The two questions a program answers from its command line, --help and
// --version, before it goes near a display: they must work in a terminal
// with no desktop at all. Every other argument is left for the toolkit, as
// always.
#include <optional>
#include <ostream>

#include "host/program_identity.h"

namespace host {

// Whether the command line asks one of the two, so a program need make
// nothing to write the answer on when it does not.
bool AsksHelpOrVersion(int argc, const char* const argv[]);

// The exit status to end with when the command line was one of those
// questions (answered on out, in the program's own words), else nothing
// and the program goes on.
std::optional<int> AnswerCommandLine(const ProgramIdentity& identity, int argc, const char* const argv[],
                                     std::ostream& out);

}  // namespace host
