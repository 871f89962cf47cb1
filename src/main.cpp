// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program on our forms host, shown
// through Qt.
#include <QApplication>

#include "field/game.h"
#include "host/qt/display_guard.h"
#include "host/qt/platform_choice.h"
#include "host/qt/qt_backend.h"
#include "host/qt/wayland_exit.h"

int main(int argc, char* argv[]) {
    host::qt::ChoosePlatform();
    host::qt::DisplayGuard guard(tumblewick::Program::kName);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tumblewick.Tumblewick"));
    guard.Release();

    int status = 0;
    {
        tumblewick::Game<host::qt::QtBackend> game;
        game.Start();
        // The game may end before it ever waits for the player.
        status = game.host.Ended() ? game.host.ExitStatus() : app.exec();
    }
    host::qt::EndBeforeWaylandTeardown(status);
    return status;
}
