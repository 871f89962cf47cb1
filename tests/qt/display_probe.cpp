// SPDX-License-Identifier: MIT
// Opens the display the way the game does, then leaves: status 0 when it
// opened.
#include <QApplication>

#include "host/qt/messages/display_failure.h"

int main(int argc, char* argv[]) {
    host::qt::DisplayGuard guard("tumblewick");
    QApplication app(argc, argv);
    guard.Release();
    return 0;
}
