// SPDX-License-Identifier: MIT
#include "host/qt/startup/platform_choice.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "host/qt/startup/wayland_globals.h"

namespace host::qt {

namespace {

// Turns the session's environment and one short question to the Wayland compositor into a value
// for QT_QPA_PLATFORM. ChoosePlatform gathers the facts, PlatformFor decides from those facts
// alone, and the result goes back into the environment, where Qt reads it as the application is
// made; so this has to run before then.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

enum class Kind { Wayland, X, Other };

// The display Qt's Wayland plugin takes when WAYLAND_DISPLAY is unset.
std::string WaylandNameOf(const DisplaysThere& d) { return d.waylandName.empty() ? "wayland-0" : d.waylandName; }

Kind KindOf(const std::string& entry) {
    const std::string name = entry.substr(0, entry.find(':'));
    if (name.rfind("wayland", 0) == 0) return Kind::Wayland;
    if (name == "xcb") return Kind::X;
    return Kind::Other;
}

std::vector<std::string> Entries(const std::string& platforms) {
    std::vector<std::string> entries;
    std::size_t from = 0;
    while (from <= platforms.size()) {
        const std::size_t to = std::min(platforms.find(';', from), platforms.size());
        if (to > from) entries.push_back(platforms.substr(from, to - from));
        from = to + 1;
    }
    return entries;
}

bool CanOpen(Kind kind, const DisplaysThere& displays) {
    if (kind == Kind::Wayland) return displays.waylandSocketThere;
    if (kind == Kind::X) return !displays.xName.empty();
    return true;
}

std::string WaylandWords(const DisplaysThere& d) {
    if (d.waylandName.empty()) return "WAYLAND_DISPLAY unset";
    if (d.waylandSocket.empty()) return "WAYLAND_DISPLAY=" + d.waylandName + ", and no runtime folder";
    return "WAYLAND_DISPLAY=" + d.waylandName + ": no socket at " + d.waylandSocket;
}

// Whether an X server listens at `display` (DISPLAY's form: [host]:N[.S]).
// A local display is a socket, in the abstract namespace and in
// /tmp/.X11-unix, which a connection finds at once; one on another host is
// taken as there, as reaching it could take long.
bool XServerListens(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return true;
    const std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (!host.empty() && host != "unix") return true;
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte, and its length is its own.
        const std::size_t at = abstract ? 1 : 0;
        path.copy(address.sun_path + at, sizeof address.sun_path - at - 1);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
        // Never waits: a server too busy to take one more is there all the same.
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0) return true;
        const bool listening =
            ::connect(s, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN;
        ::close(s);
        if (listening) return true;
    }
    return false;
}

DisplaysThere DisplaysNow() {
    DisplaysThere d;
    d.waylandName = Variable("WAYLAND_DISPLAY");
    d.waylandSocket = WaylandSocketPath(WaylandNameOf(d), Variable("XDG_RUNTIME_DIR"));
    d.waylandSocketThere = !d.waylandSocket.empty() && ::access(d.waylandSocket.c_str(), F_OK) == 0;
    d.xName = Variable("DISPLAY");
    return d;
}

// The platforms Qt itself tries when nobody names one: Wayland first in a
// Wayland session, then X.
std::string QtsOwnPlatforms() { return Variable("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : ""; }

}  // namespace

std::string OpenablePlatforms(const std::string& platforms, const DisplaysThere& displays) {
    std::string kept;
    for (const std::string& entry : Entries(platforms)) {
        if (!CanOpen(KindOf(entry), displays)) continue;
        if (!kept.empty()) kept += ';';
        kept += entry;
    }
    return kept;
}

std::string WhyNoneOpens(const std::string& platforms, const DisplaysThere& displays) {
    if (platforms.empty() || !OpenablePlatforms(platforms, displays).empty()) return {};
    // Only Wayland and X names are left: any other can always be tried.
    bool wayland = false, x = false;
    for (const std::string& entry : Entries(platforms)) {
        wayland = wayland || KindOf(entry) == Kind::Wayland;
        x = x || KindOf(entry) == Kind::X;
    }
    const std::string named = "QT_QPA_PLATFORM=" + platforms;
    if (wayland && !x && !displays.xName.empty())
        return named + ", but there is no Wayland display (" + WaylandWords(displays) + "); " +
               (displays.xServerThere ? "there is an X display (DISPLAY=" + displays.xName + ")"
                                      : "DISPLAY=" + displays.xName + " is set, but no X server answers there");
    if (x && !wayland && displays.waylandSocketThere)
        return named + ", but there is no X display (DISPLAY unset); there is a Wayland display (" +
               (displays.waylandName.empty() ? "WAYLAND_DISPLAY unset: " + WaylandNameOf(displays)
                                             : "WAYLAND_DISPLAY=" + displays.waylandName) +
               ")";
    return {};
}

std::string PlatformFor(const DesktopFacts& facts) {
    if (facts.platformSetByPerson || !facts.waylandDisplay) return {};
    // Has to come before the test for frames: a compositor that gave no answer leaves
    // compositorDrawsFrames empty, and that test would hand the choice back to Qt.
    if ((facts.compositorUnreachable || facts.compositorSilent) && facts.xDisplay) return "xcb";
    if (!facts.compositorDrawsFrames) return {};
    // The optional holds a value by now, so the star reads the answer itself. False with an X
    // display puts xcb first; false without one still gives wayland first.
    if (!*facts.compositorDrawsFrames && facts.xDisplay) return "xcb;wayland";
    return "wayland;xcb";
}

bool DrawsFrames(const std::vector<std::string>& globals) {
    // The standard way to offer frames, and KDE's older one.
    for (const char* offer : {"zxdg_decoration_manager_v1", "org_kde_kwin_server_decoration_manager"})
        if (std::find(globals.begin(), globals.end(), offer) != globals.end()) return true;
    return false;
}

namespace {

// A platform that cannot open is left out of the list Qt tries, so that
// it does not speak on a start that works; when the person named only
// platforms that cannot open, the program ends here saying why.
void LeaveOutWhatCannotOpen(const char* program) {
    const std::string named = Variable("QT_QPA_PLATFORM");
    const std::string platforms = named.empty() ? QtsOwnPlatforms() : named;
    if (platforms.empty()) return;
    DisplaysThere displays = DisplaysNow();
    const std::string openable = OpenablePlatforms(platforms, displays);
    // Only a start that ends here asks the X server whether it is there.
    if (openable.empty()) displays.xServerThere = !displays.xName.empty() && XServerListens(displays.xName);
    if (const std::string why = WhyNoneOpens(platforms, displays); !why.empty()) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", program, why.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // None at all: Qt's own failure says best why.
    if (!openable.empty() && openable != platforms) ::setenv("QT_QPA_PLATFORM", openable.c_str(), 1);
}

// On a Wayland desktop, the platform that serves best (platform_choice.h).
void ChooseOnWayland(const char* program) {
    DesktopFacts facts;
    facts.platformSetByPerson = !Variable("QT_QPA_PLATFORM").empty();
    facts.waylandDisplay = !Variable("WAYLAND_DISPLAY").empty();
    facts.xDisplay = !Variable("DISPLAY").empty();
    if (facts.platformSetByPerson || !facts.waylandDisplay) return;
    const std::string socket = WaylandSocketPath(Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR"));
    NoGlobals why = NoGlobals::Unreachable;
    const auto globals = WaylandGlobals(socket, kCompositorAnswerMs, &why);
    if (globals) facts.compositorDrawsFrames = DrawsFrames(*globals);
    // A socket that is not there at all is Qt's to report.
    facts.compositorUnreachable =
        !globals && why == NoGlobals::Unreachable && !socket.empty() && ::access(socket.c_str(), F_OK) == 0;
    facts.compositorSilent = !globals && why == NoGlobals::Silent;
    if (facts.compositorSilent) {
        const std::string silence = "the Wayland compositor at " + socket + " did not answer within " +
                                    std::to_string(kCompositorAnswerMs) + " ms";
        if (!facts.xDisplay) {
            std::fprintf(stderr, "%s: cannot open a display (%s)\n", program, silence.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        std::fprintf(stderr, "%s: %s; using the X display %s\n", program, silence.c_str(), Variable("DISPLAY").c_str());
        std::fflush(stderr);
    }
    const std::string platform = PlatformFor(facts);
    if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace

void ChoosePlatform(const char* program) {
    ChooseOnWayland(program);
    // Then, whoever chose, Qt is let try only what can open.
    LeaveOutWhatCannotOpen(program);
}

}  // namespace host::qt
