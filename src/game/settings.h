// SPDX-License-Identifier: MIT
#pragma once
// The game's one setting: where the pictures of a lost round are.
#include <string>

#include "host/forms_host.h"

namespace tumblewick {

// The folder is fixed at build time relative to the executable, so the game
// finds its pictures in the build tree and in any installed prefix alike.
std::string PictureFolder(host::FormsHost& host);

}  // namespace tumblewick
