// SPDX-License-Identifier: MIT
#pragma once
// The steps of a desktop start-up that do not depend on the program, in
// the order RunDesktopProgram takes them (see desktop_program.h). Each
// step's reason stands with the module it calls.
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>

#include "host/program_identity.h"
#include "host/qt/messages/compositor_slips_quiet.h"
#include "host/qt/messages/display_failure.h"

namespace host::qt {

// Makes the application object from the command line Qt is to read.
using ApplicationMaker = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

class DesktopStart {
public:
    explicit DesktopStart(const ProgramIdentity& identity);
    DesktopStart(const DesktopStart&) = delete;
    DesktopStart& operator=(const DesktopStart&) = delete;

    // Before Qt is up: the standard streams made safe, --help and
    // --version answered (the status to end with, then), the names the
    // desktop sees, the platform chosen, the scale settings made whole and,
    // on X11, frames sent in the connection.
    std::optional<int> BeforeTheApplication(int argc, char* argv[]);
    // The application made under the display guard (a display that does
    // not open ends the program here with one line), then watched for a
    // display lost later, and the compositor's slips that Qt recovers from
    // kept off the terminal; with no font to draw text in, one line says so.
    // `make` may be empty: a plain QApplication.
    // `argc` must outlive the application.
    QApplication& OpenTheDisplay(int& argc, char* argv[], const ApplicationMaker& make);
    // Whether the window fits a screen at the scale Qt settled on, and the
    // screen is deep enough to paint on; says why not in one line.
    bool ScreenWillDo() const;
    // The end: on Wayland the process ends here with `status`, before Qt's
    // teardown (which can hang); elsewhere it returns `status`.
    int End(int status);

private:
    const ProgramIdentity& identity_;
    const int mostScale_;
    // The watch outlasts the application: the display may go while Qt
    // takes its connection down.
    std::optional<DisplayLostWatch> displayLost_;
    // And so does the quiet for the compositor's slips Qt recovers from.
    std::optional<CompositorSlipsQuiet> compositorSlips_;
    std::unique_ptr<QApplication> application_;
};

}  // namespace host::qt
