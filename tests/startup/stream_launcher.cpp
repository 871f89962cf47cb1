// SPDX-License-Identifier: MIT
// Starts a program with its standard streams the way careless launchers
// leave them, then becomes it (same process id, for the window lookups):
//
//   stream_launcher stderr-closed     PROGRAM   like `PROGRAM 2>&-`
//   stream_launcher output-closed     PROGRAM   like `PROGRAM >&- 2>&-`
//   stream_launcher all-closed        PROGRAM   like `PROGRAM <&- >&- 2>&-`
//   stream_launcher stderr-dead-pipe  PROGRAM   like `PROGRAM 2>&1 | head -n 0`,
//                                               the reader gone before the first word
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: stream_launcher stderr-closed|output-closed|all-closed|stderr-dead-pipe PROGRAM [ARG...]\n");
        return 2;
    }
    const char* how = argv[1];
    // A shell leaves SIGPIPE at its default for the programs it starts; the
    // test runner may not, and an inherited "ignore" would hide the fault.
    std::signal(SIGPIPE, SIG_DFL);
    if (std::strcmp(how, "stderr-closed") == 0) {
        ::close(STDERR_FILENO);
    } else if (std::strcmp(how, "output-closed") == 0) {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
    } else if (std::strcmp(how, "all-closed") == 0) {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
    } else if (std::strcmp(how, "stderr-dead-pipe") == 0) {
        int ends[2];
        if (::pipe(ends) != 0) return 2;
        ::close(ends[0]);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    } else {
        std::fprintf(stderr, "stream_launcher: no such way: %s\n", how);
        return 2;
    }
    ::execv(argv[2], argv + 2);
    return 127;  // nowhere left to say so
}
