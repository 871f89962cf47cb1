// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program on our forms host, shown
// through Qt.
#include <QApplication>

#include <iostream>

#include "command_line.h"
#include "field/program.h"
#include "host/forms_host.h"
#include "host/qt/display_guard.h"
#include "host/qt/qt_backend.h"

int main(int argc, char* argv[]) {
    if (auto answered = tumblewick::AnswerCommandLine(argc, argv, std::cout)) return *answered;

    // The name is also the class in WM_CLASS, which the desktop entry names;
    // the desktop file name ties the window to that entry on Wayland.
    QApplication::setApplicationName(QStringLiteral("tumblewick"));
    QApplication::setApplicationVersion(QStringLiteral(TUMBLEWICK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TUMBLEWICK_APP_ID));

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
