// SPDX-License-Identifier: MIT
#pragma once
// The one way a program starts on the desktop. The order matters, and
// this is the only place it is written:
//
//   1. the standard streams made safe, before anything opens a file;
//   2. --help and --version answered, with no display;
//   3. the names the desktop knows the window by;
//   4. the Qt platform chosen (XWayland or native Wayland);
//   5. the scale settings made whole, up to the most the window fits at;
//   6. the application made under the display guard;
//   7. from then on, a lost display said in one line, and the
//      compositor's slips that Qt recovers from kept off the terminal;
//   8. the scale Qt settled on checked against the screen, and the
//      screen's depth against what painting needs;
//   9. the program run on the Qt backend until it ends;
//  10. on Wayland, the end before Qt's own teardown, which can hang.
//
//   int main(int argc, char* argv[]) {
//       return host::qt::RunDesktopProgram<MyProgram>(argc, argv, Identity());
//   }
//
// A measuring harness runs the very same start-up with hooks: its own
// application object, and a look at the program before it starts.
#include <functional>

#include "host/hosted_program.h"
#include "host/program.h"
#include "host/program_identity.h"
#include "host/qt/backend/qt_backend.h"
#include "host/qt/startup/desktop_start.h"

namespace host::qt {

template <class ProgramType>
struct DesktopHooks {
    // Makes the application object instead of a plain QApplication.
    ApplicationMaker makeApplication;
    // Sees the program on its host, once the application is up and just
    // before the program starts, and gives the program the host is to
    // start: the one it was shown, or one standing in front of it
    // (host::ProgramInFront: to wrap its handlers, say), which the hook's
    // owner keeps until RunDesktopProgram returns.
    std::function<Program&(HostedProgram<QtBackend, ProgramType>& program)> beforeStart;
};

// Returns the program's exit status (on Wayland the process ends inside).
template <class ProgramType>
int RunDesktopProgram(int argc, char* argv[], const ProgramIdentity& identity, DesktopHooks<ProgramType> hooks = {}) {
    DesktopStart start(identity);
    if (auto answered = start.BeforeTheApplication(argc, argv)) return *answered;
    QApplication& application = start.OpenTheDisplay(argc, argv, hooks.makeApplication);
    int status = 1;
    if (start.ScreenWillDo()) {
        HostedProgram<QtBackend, ProgramType> program;
        program.Start(hooks.beforeStart ? hooks.beforeStart(program) : program.program);
        // The program may end before it ever waits for the player.
        status = program.host.Ended() ? program.host.ExitStatus() : application.exec();
    }
    // The program's own objects are gone by now; the application goes last.
    return start.End(status);
}

}  // namespace host::qt
