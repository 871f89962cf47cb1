// SPDX-License-Identifier: MIT
#include "host/qt/startup/desktop_start.h"

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QTimer>

#include "host/command_line.h"
#include "host/qt/messages/display_failure.h"
#include "host/qt/startup/display_checks.h"
#include "host/qt/startup/frames_in_the_connection.h"
#include "host/qt/startup/platform_choice.h"
#include "host/qt/startup/standard_output.h"
#include "host/qt/startup/standard_streams.h"
#include "host/qt/startup/whole_scale.h"

namespace host::qt {

namespace {

// Qt 6.4's Wayland client can hang for good while it takes its connection
// down: its two event threads sometimes wait on each other, and the program's
// window has long gone by then, so the player sees nothing but the program
// never ends. With the program's own objects already gone nothing is left to
// save, so on Wayland the program ends here instead of in that teardown:
// the standard streams flushed and the process ended with `status` now.
// Elsewhere it returns and the program ends as usual.
void EndBeforeWaylandTeardown(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

DesktopStart::DesktopStart(const ProgramIdentity& identity)
    : identity_(identity), mostScale_(MostScaleFor(identity.window)) {}

std::optional<int> DesktopStart::BeforeTheApplication(int argc, char* argv[]) {
    // First thing, before anything opens a file.
    SecureStandardStreams();
    if (AsksHelpOrVersion(argc, argv)) {
        StandardOutput out;
        return AnswerCommandLine(identity_, argc, argv, out.Stream());
    }
    // The name is also the class in WM_CLASS, which the desktop entry names;
    // the desktop file name ties the window to that entry on Wayland.
    QApplication::setApplicationName(QString::fromStdString(identity_.name));
    QApplication::setApplicationVersion(QString::fromStdString(identity_.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity_.desktopFileName));
    ChoosePlatform(identity_.name.c_str());
    KeepScaleWhole(identity_.name.c_str(), mostScale_);
    SendFramesInTheConnection();
    return std::nullopt;
}

QApplication& DesktopStart::OpenTheDisplay(int& argc, char* argv[], const ApplicationMaker& make) {
    DisplayGuard guard(identity_.name.c_str());
    application_ = make ? make(argc, argv) : std::make_unique<QApplication>(argc, argv);
    guard.Release();
    displayLost_.emplace(identity_.name);
    compositorSlips_.emplace();
    // Asked once the event loop runs, after the field's window has been
    // sent to the screen: fontconfig loading its font list takes a few
    // milliseconds, which before then would hold back the window's map. The
    // first frame's label reads the same list; the window manager maps the
    // window meanwhile.
    QTimer::singleShot(0, application_.get(), [name = identity_.name] { SayWhenNoFont(name.c_str()); });
    return *application_;
}

bool DesktopStart::ScreenWillDo() const {
    return ScaleFitsAScreen(identity_.name.c_str(), mostScale_) && ScreenDeepEnough(identity_.name.c_str());
}

int DesktopStart::End(int status) {
    EndBeforeWaylandTeardown(status);
    return status;
}

}  // namespace host::qt
