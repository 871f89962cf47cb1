// SPDX-License-Identifier: MIT
#include "host/qt/startup/platform_choice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// Long enough for a busy compositor, short enough that a stuck one costs
// the start-up little.
constexpr int kCompositorAnswerMs = 500;

}  // namespace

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

void ChoosePlatform(const char* program) {
    DesktopFacts facts;
    facts.platformSetByPerson = !Variable("QT_QPA_PLATFORM").empty();
    facts.waylandDisplay = !Variable("WAYLAND_DISPLAY").empty();
    facts.xDisplay = !Variable("DISPLAY").empty();
    // Leaves before the compositor is asked, so neither a person's own choice nor a session
    // without Wayland pays for the wait.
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
    // The last argument overwrites, which is needed when the variable is set but empty, since that
    // counts as not set above.
    if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace host::qt
