// SPDX-License-Identifier: MIT
#include "host/qt/startup/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace host::qt {

namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Something that can stand in for a closed stream at `fd`. /dev/null is the
// obvious one; without it (a bare chroot) an empty pipe does: reading finds
// its end at once, and writing fails with EPIPE now that SIGPIPE is ignored.
int StandIn(int fd) {
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0) return null;
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    const bool reading = fd == STDIN_FILENO;
    ::close(reading ? ends[1] : ends[0]);
    return reading ? ends[0] : ends[1];
}

}  // namespace

void SecureStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (IsOpen(fd)) continue;
        // The lowest free descriptor is usually fd itself, but a stand-in
        // that came out elsewhere is moved there.
        const int standIn = StandIn(fd);
        if (standIn < 0 || standIn == fd) continue;
        ::dup2(standIn, fd);
        ::close(standIn);
    }
}

}  // namespace host::qt
