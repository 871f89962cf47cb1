// SPDX-License-Identifier: MIT
#include "game/settings.h"

#include <filesystem>

namespace tumblewick {

std::string PictureFolder(host::FormsHost& host) {
    // The build gives the folder relative to the executable's, such as
    // "../share/games/tumblewick" beside /usr/games. The executable's folder
    // has its links already resolved, so its ".." is its parent, and the
    // folder is given without the detour: a message naming a picture shows
    // /usr/share/games/tumblewick/..., a path a person can use as it is.
    std::string folder =
        std::filesystem::path(host.AppPath() + "/" + TUMBLEWICK_PICTURE_FOLDER).lexically_normal().native();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace tumblewick
