// SPDX-License-Identifier: MIT
// Every test program starts in surroundings of its own, set up before its
// main runs and passed on to every program it starts with its environment:
//   - a runtime folder (XDG_RUNTIME_DIR) of its own, 0700, when it was given
//     none it can use (unset, or another user's). Without one Qt makes
//     /tmp/runtime-USER itself, says so on stderr, and nothing removes it.
//     The folder goes when the program ends.
//   - a session bus that cannot be reached (DBUS_SESSION_BUS_ADDRESS
//     "disabled:") when none is named: without one, Qt's use of the bus has
//     libdbus autolaunch a dbus-daemon for the display that outlives the
//     test. A test desk that needs a bus starts its own and names it.
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool UsableRuntimeFolder(const char* path) {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

int RemoveOne(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

class OwnSurroundings {
public:
    OwnSurroundings() {
        if (!UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"))) {
            const char* tmp = std::getenv("TMPDIR");
            std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tumblewick-test-run-XXXXXX";
            if (::mkdtemp(path.data())) {
                made_ = path;
                ::setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
            }
        }
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || !*bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~OwnSurroundings() {
        // Only the program that made it; never a forked child that exits.
        if (!made_.empty() && ::getpid() == maker_) ::nftw(made_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    OwnSurroundings(const OwnSurroundings&) = delete;
    OwnSurroundings& operator=(const OwnSurroundings&) = delete;

private:
    std::string made_;
    pid_t maker_ = ::getpid();
};

const OwnSurroundings surroundings;

}  // namespace
