// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program on our forms host, shown
// through Qt.
#include <QApplication>

#include <iostream>

#include "command_line.h"
#include "field/game.h"
#include "host/qt/display_guard.h"
#include "host/qt/display_lost.h"
#include "host/qt/platform_choice.h"
#include "host/qt/qt_backend.h"
#include "host/qt/screen_depth.h"
#include "host/qt/standard_streams.h"
#include "host/qt/wayland_exit.h"
#include "host/qt/whole_scale.h"

int main(int argc, char* argv[]) {
    host::qt::SecureStandardStreams();
    if (auto answered = tumblewick::AnswerCommandLine(argc, argv, std::cout)) return *answered;

    // The name is also the class in WM_CLASS, which the desktop entry names;
    // the desktop file name ties the window to that entry on Wayland.
    QApplication::setApplicationName(QString::fromLatin1(tumblewick::Program::kName));
    QApplication::setApplicationVersion(QStringLiteral(TUMBLEWICK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TUMBLEWICK_APP_ID));

    host::qt::ChoosePlatform(tumblewick::Program::kName);
    host::qt::KeepScaleWhole(tumblewick::Program::kName);
    host::qt::DisplayGuard guard(tumblewick::Program::kName);
    QApplication app(argc, argv);
    guard.Release();
    host::qt::SayWhenTheDisplayIsLost(tumblewick::Program::kName);

    int status = 1;
    if (host::qt::ScaleFitsAScreen(tumblewick::Program::kName) && host::qt::ScreenDeepEnough(tumblewick::Program::kName)) {
        tumblewick::Game<host::qt::QtBackend> game;
        game.Start();
        // The game may end before it ever waits for the player.
        status = game.host.Ended() ? game.host.ExitStatus() : app.exec();
    }
    host::qt::EndBeforeWaylandTeardown(status);
    return status;
}
