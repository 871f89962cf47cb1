// SPDX-License-Identifier: MIT
// Tumblewick on the desktop: the game's program, as it calls itself, on our
// forms host, shown through Qt.
#include "field/tumblewick_program.h"
#include "host/qt/startup/desktop_program.h"
#include "identity.h"

int main(int argc, char* argv[]) {
    return host::qt::RunDesktopProgram<tumblewick::TumblewickProgram>(argc, argv, tumblewick::Identity());
}
