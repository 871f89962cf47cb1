// SPDX-License-Identifier: MIT
// Every test program starts in surroundings of its own, set up before its
// main runs and passed on to every program it starts with its environment:
//   - a folder of its own, TMPDIR/tumblewick-test-run-XXXXXX, that holds
//     everything the program makes for the time it runs: tmp/ becomes its
//     TMPDIR, so every scratch folder it or the programs it starts make
//     (QTemporaryDir, a desk's servers' files, the installed copies of the
//     game) lies inside; and run/ (0700) is its runtime folder
//     (XDG_RUNTIME_DIR) when it was given none it can use (unset, or another
//     user's). Without one Qt makes /tmp/runtime-USER itself, says so on
//     stderr, and nothing removes it.
//     The folder goes when the program ends, however it ends: at its exit,
//     and, when it is stopped (Ctrl+C's SIGINT, SIGTERM, ctest's SIGKILL at
//     a timeout, a crash), by a watcher that waits for it to be gone.
//   - a session bus that cannot be reached (DBUS_SESSION_BUS_ADDRESS
//     "disabled:") when none is named: without one, Qt's use of the bus has
//     libdbus autolaunch a dbus-daemon for the display that outlives the
//     test. A test desk that needs a bus starts its own and names it.
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool UsableRuntimeFolder(const char* path) {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

int RemoveOne(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

void RemoveTree(const std::string& path) { ::nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }

// A folder made with exactly `mode`, whatever the umask.
bool MakeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), mode) == 0;
}

// Starts the watcher that removes `folder` once this program is gone. It
// learns of that from a pipe whose write end only this program holds
// (close-on-exec, so the programs it starts do not): when the program ends,
// by exit or by any signal, the kernel closes that end and the watcher's
// read returns. A signal handler could not see SIGKILL or a crash, and would
// have to remove a whole tree with async-signal-safe calls alone. The
// watcher is started through a go-between that leaves at once, so it is no
// child of the program (nothing the program waits for or counts), and in a
// session of its own, so Ctrl+C at the terminal, or a signal to the
// program's process group, leaves it to do its work.
void WatchFromOutside(const std::string& folder) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t between = ::fork();
    if (between < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (between == 0) {
        ::close(ends[1]);
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        if (::chdir("/") != 0) ::_exit(1);
        // The watcher keeps no descriptor of the program's but its end of
        // the pipe: whoever reads the program's output (ctest) sees it end
        // when the program does.
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(ends[0], 3) != 3) ::_exit(1);
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        ::close_range(4, ~0U, 0);
        char byte;
        while (::read(3, &byte, 1) < 0 && errno == EINTR) {}
        RemoveTree(folder);
        ::_exit(0);
    }
    ::close(ends[0]);
    while (::waitpid(between, nullptr, 0) < 0 && errno == EINTR) {}
    // ends[1] stays open as long as the program runs.
}

class OwnSurroundings {
public:
    OwnSurroundings() {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tumblewick-test-run-XXXXXX";
        // The folder may be passed through by every user, for the scratch
        // folders a test opens to another one (nobody runs sway); its tmp/
        // is as /tmp is, for what that user makes there.
        if (::mkdtemp(folder.data())) {
            if (::chmod(folder.c_str(), 0711) == 0 && MakeFolder(folder + "/tmp", 01777)) {
                made_ = folder;
                WatchFromOutside(made_);
                ::setenv("TMPDIR", (made_ + "/tmp").c_str(), 1);
                if (!UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR")) && MakeFolder(made_ + "/run", 0700))
                    ::setenv("XDG_RUNTIME_DIR", (made_ + "/run").c_str(), 1);
            } else {
                RemoveTree(folder);
            }
        }
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || !*bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~OwnSurroundings() {
        // Only the program that made it; never a forked child that exits.
        if (!made_.empty() && ::getpid() == maker_) RemoveTree(made_);
    }
    OwnSurroundings(const OwnSurroundings&) = delete;
    OwnSurroundings& operator=(const OwnSurroundings&) = delete;

private:
    std::string made_;
    pid_t maker_ = ::getpid();
};

const OwnSurroundings surroundings;

}  // namespace
