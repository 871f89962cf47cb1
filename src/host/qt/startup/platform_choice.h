// SPDX-License-Identifier: MIT
#pragma once
// Which Qt platform a program asks for on a Wayland desktop. Qt 6.4 picks
// native Wayland whenever it can. Where the compositor leaves the frame to
// the client, Qt draws one of its own, with minimise and maximise buttons
// the field must not offer, and a native window cannot centre itself; the
// desktop's XWayland gives it the desktop's own frame and its designed
// place. So: XWayland where the compositor draws no frames and XWayland is
// there, native Wayland everywhere else on Wayland, and a person's own
// QT_QPA_PLATFORM always stands.
#include <optional>
#include <string>
#include <vector>

namespace host::qt {

struct DesktopFacts {
    bool platformSetByPerson = false;  // QT_QPA_PLATFORM is set and not empty
    bool waylandDisplay = false;       // WAYLAND_DISPLAY is set and not empty
    // Whether the compositor offers to draw windows' frames; nothing when
    // it could not be asked.
    std::optional<bool> compositorDrawsFrames;
    bool xDisplay = false;  // DISPLAY is set and not empty: XWayland serves it
    // Nobody listens on the compositor's socket (a stale one left behind),
    // or it took the connection and did not answer in time (frozen, or
    // stopped): Qt would fail there or wait for ever.
    bool compositorUnreachable = false;
    bool compositorSilent = false;
};

// The QT_QPA_PLATFORM value to use, or empty when Qt's own choice stands.
// Each choice names the other platform after it, for a Qt without one,
// except X alone where the compositor cannot be used.
std::string PlatformFor(const DesktopFacts& facts);

// The displays there are, as the platforms Qt tries would find them.
struct DisplaysThere {
    std::string waylandName;    // WAYLAND_DISPLAY, empty when unset
    std::string waylandSocket;  // where its socket would be; empty: nowhere
    bool waylandSocketThere = false;
    std::string xName;  // DISPLAY, empty when unset
    // Whether an X server listens where DISPLAY points; true where that
    // cannot be told from here (a display on another host). Asked only
    // when none of the platforms can open.
    bool xServerThere = false;
};

// A platform list (QT_QPA_PLATFORM's form: names with options, split by
// ';') kept to the names that can open on these displays: a Wayland one
// only where its socket is, xcb only where DISPLAY is set, any other as it
// is. Qt tries the names in turn and each that fails says so on stderr,
// though a later one opens.
std::string OpenablePlatforms(const std::string& platforms, const DisplaysThere& displays);

// When none of `platforms` can open but another display is there, or at
// least DISPLAY names one: why, in words that name QT_QPA_PLATFORM and that
// display (or that DISPLAY is set but no X server answers there).
// Otherwise empty, and the platform says itself why it failed.
std::string WhyNoneOpens(const std::string& platforms, const DisplaysThere& displays);

// Whether a compositor announcing these globals draws its clients' frames.
bool DrawsFrames(const std::vector<std::string>& globals);

// How long the compositor is given to answer before it counts as silent.
// Long enough for a busy one: mutter drawing in software beside two busy
// cores has been seen to take more than half a second. A frozen compositor
// leaves the player a frozen desktop anyway, so the wait costs little there.
inline constexpr int kCompositorAnswerMs = 2000;

// Reads the environment, asks the compositor, and sets QT_QPA_PLATFORM
// when there is a choice to make. Call before the QApplication. A
// compositor that does not answer in time is said in one line, with the
// program's name: X is used where there is one, and otherwise the program
// ends there with status 1, as when no display opens. So does a platform
// the person named that finds no display of its kind while another kind is
// there; and a platform Qt would try first in vain is left out.
void ChoosePlatform(const char* program);

}  // namespace host::qt
