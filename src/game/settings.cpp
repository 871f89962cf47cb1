// SPDX-License-Identifier: MIT
#include "game/settings.h"

namespace tumblewick {

std::string PictureFolder(host::FormsHost& host) {
    return host.AppPath() + "/" + TUMBLEWICK_PICTURE_FOLDER;
}

}  // namespace tumblewick
