// SPDX-License-Identifier: MIT
#include "host/qt/startup/platform_choice.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/qt/startup/wayland_globals.h"

namespace host::qt {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Long enough for a busy compositor, short enough that a stuck one costs
// the start-up little.
constexpr int kCompositorAnswerMs = 500;

}  // namespace

std::string PlatformFor(const DesktopFacts& facts) {
    if (facts.platformSetByPerson || !facts.waylandDisplay || !facts.compositorDrawsFrames) return {};
    if (!*facts.compositorDrawsFrames && facts.xDisplay) return "xcb;wayland";
    return "wayland;xcb";
}

bool DrawsFrames(const std::vector<std::string>& globals) {
    // The standard way to offer frames, and KDE's older one.
    for (const char* offer : {"zxdg_decoration_manager_v1", "org_kde_kwin_server_decoration_manager"})
        if (std::find(globals.begin(), globals.end(), offer) != globals.end()) return true;
    return false;
}

void ChoosePlatform() {
    DesktopFacts facts;
    facts.platformSetByPerson = !Variable("QT_QPA_PLATFORM").empty();
    facts.waylandDisplay = !Variable("WAYLAND_DISPLAY").empty();
    facts.xDisplay = !Variable("DISPLAY").empty();
    if (facts.platformSetByPerson || !facts.waylandDisplay) return;
    const auto globals = WaylandGlobals(WaylandSocketPath(Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR")),
                                        kCompositorAnswerMs);
    if (globals) facts.compositorDrawsFrames = DrawsFrames(*globals);
    const std::string platform = PlatformFor(facts);
    if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace host::qt
