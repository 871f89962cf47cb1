// SPDX-License-Identifier: MIT
#pragma once
// The game on a backend: the desktop runs it on Qt, the tests and the
// benchmark on either backend, all assembled the same way.
#include "field/tumblewick_program.h"
#include "host/hosted_program.h"

namespace tumblewick {

template <class Backend>
using Game = host::HostedProgram<Backend, TumblewickProgram>;

}  // namespace tumblewick
