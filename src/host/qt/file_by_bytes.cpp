// SPDX-License-Identifier: MIT
#include "host/qt/file_by_bytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::qt {

// Opens the path as a descriptor, checks the type on that same descriptor, then hands it to the
// QFile. Each failure after the open closes it here; on success AutoCloseHandle makes the QFile
// its owner.
bool OpenRegularFile(const std::string& path, QFile& file, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat status {};
    // A folder can be opened read-only too, so it is turned away here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error) *error = "no such file";
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace host::qt
