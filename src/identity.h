// SPDX-License-Identifier: MIT
#pragma once
// Who the game is to the desktop: its names, version, the line that says
// what it is, what --help says of its keys, and its window's size from the
// field's design. The desktop program and the benchmark's probe start with
// the same one.
#include "host/program_identity.h"

namespace tumblewick {

host::ProgramIdentity Identity();

}  // namespace tumblewick
