// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program on our forms host, shown
// through Qt.
#include <QApplication>

#include "field/game.h"
#include "host/qt/display_guard.h"
#include "host/qt/qt_backend.h"
#include "host/qt/standard_streams.h"

int main(int argc, char* argv[]) {
    host::qt::SecureStandardStreams();
    host::qt::DisplayGuard guard(tumblewick::Program::kName);
    QApplication app(argc, argv);
    guard.Release();

    tumblewick::Game<host::qt::QtBackend> game;
    game.Start();
    // The game may end before it ever waits for the player.
    if (game.host.Ended()) return game.host.ExitStatus();
    return app.exec();
}
