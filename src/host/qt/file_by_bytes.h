// SPDX-License-Identifier: MIT
#pragma once
// Opening a file by the bytes of its path. A QFile made from a name goes
// through text, and a folder whose name is not valid UTF-8 (an install
// folder, say) cannot be spelled that way; the descriptor opened here can
// be handed to Qt instead.
#include <string>

#include <QFile>

namespace host::qt {

// Opens the regular file at `path` for reading into `file`, which closes it.
// False, with *error a few words of why, when there is no such file or it
// cannot be read.
bool OpenRegularFile(const std::string& path, QFile& file, std::string* error);

}  // namespace host::qt
