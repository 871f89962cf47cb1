// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program on our forms host, shown
// through Qt.
#include <QApplication>

#include "field/program.h"
#include "host/forms_host.h"
#include "host/qt/display_guard.h"
#include "host/qt/qt_backend.h"
#include "host/qt/standard_streams.h"

int main(int argc, char* argv[]) {
    host::qt::SecureStandardStreams();
    host::qt::DisplayGuard guard("tumblewick");
    QApplication app(argc, argv);
    guard.Release();

    host::qt::QtBackend backend;
    host::FormsHost host(backend);
    backend.Attach(host);
    tumblewick::Program program(host);

    host.Start(program.Description());
    // The game may end before it ever waits for the player.
    if (host.Ended()) return host.ExitStatus();
    return app.exec();
}
