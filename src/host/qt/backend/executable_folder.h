// SPDX-License-Identifier: MIT
#pragma once
// The folder the running program was started from, as the bytes the file
// system knows it by. The program finds its pictures relative to it, so it must
// not go through text decoding: an install folder whose name is not valid
// UTF-8 would come back empty, and the pictures would be looked for under
// the root.
#include <optional>
#include <string>

namespace host::qt {

// The folder of /proc/self/exe, without a trailing slash ("/" for a
// program in the root); nullopt when the kernel does not say.
std::optional<std::string> ExecutableFolder();

}  // namespace host::qt
