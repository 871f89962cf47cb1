// SPDX-License-Identifier: MIT
#include "host/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/picture_limits.h"

namespace host {
namespace {

bool Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

// Only a regular file is read: opening a FIFO waits for a writer and a
// device never ends.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

bool Acceptable(const struct stat& st, std::string* reason) {
    if (!S_ISREG(st.st_mode)) return Fail(reason, "not a regular file (" + KindOf(st.st_mode) + ")");
    if (st.st_size == 0) return Fail(reason, "empty file");
    if (st.st_size > kMaxPictureFileBytes)
        return Fail(reason, "too large: " + std::to_string(st.st_size) + " bytes, more than the " +
                                std::to_string(kMaxPictureFileBytes) + " bytes a picture file may have");
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string FileErrorReason(int error) {
    switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "no such file (a part of its path is not a folder)";
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "too many levels of symbolic links";
    case ENAMETOOLONG: return "file name too long";
    case EISDIR: return "not a regular file (a folder)";
    default: return std::strerror(error);
    }
}

bool ReadPictureFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* reason) {
    // Looked at before it is opened, links followed, so that nothing that is
    // not a plain file is ever opened at all.
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link = {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return Fail(reason, "no such file (a symbolic link to nothing)");
        return Fail(reason, FileErrorReason(error));
    }
    if (!Acceptable(st, reason)) return false;

    // The path may have changed since: opened without waiting, then what
    // was opened is looked at again.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return Fail(reason, FileErrorReason(errno));
    if (::fstat(fd.get(), &st) != 0) return Fail(reason, FileErrorReason(errno));
    if (!Acceptable(st, reason)) return false;

    bytes->assign(static_cast<std::size_t>(st.st_size), 0);
    std::size_t got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd.get(), bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(reason, FileErrorReason(errno));
        if (n == 0) break;  // it shrank while being read: what is there is checked as it is
        got += static_cast<std::size_t>(n);
    }
    bytes->resize(got);
    if (got == 0) return Fail(reason, "empty file");
    return true;
}

}  // namespace host
