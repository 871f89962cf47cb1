// SPDX-License-Identifier: MIT
#include "host/qt/backend/executable_folder.h"

#include <unistd.h>

namespace host::qt {

std::optional<std::string> ExecutableFolder() {
    // readlink says neither how long the name is nor whether it was cut
    // short, so the buffer grows until the name fits with room to spare.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            break;
        }
        if (path.size() >= (std::size_t{1} << 20)) return std::nullopt;
        path.resize(path.size() * 2);
    }
    // An executable replaced while it runs reads "… (deleted)"; that only
    // touches its own name, which is cut off here anyway.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;  // not a path at all
    if (slash == 0) return std::string("/");
    path.resize(slash);
    return path;
}

}  // namespace host::qt
