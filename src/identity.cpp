// SPDX-License-Identifier: MIT
#include "identity.h"

#include <string>

#include "field/design_table.h"
#include "field/tumblewick_program.h"
#include "project.h"

namespace tumblewick {

// Gathers what the forms host needs to present the game: the name from the program class, the
// version, application id and summary from the project constants, and the window size from the
// form's design table. It keeps no state, so each call builds a fresh record.
host::ProgramIdentity Identity() {
    host::ProgramIdentity identity;
    // The name is also the class in WM_CLASS, which the desktop entry names.
    identity.name = TumblewickProgram::kName;
    identity.version = std::string(project::kVersion);
    identity.desktopFileName = std::string(project::kAppId);
    identity.summary = std::string(project::kDescription);
    identity.helpDetails =
        "A small arcade game: a man falls through the stars; five seconds into\n"
        "a round three bins appear below him, one open and two closed. Steer him\n"
        "with the Left and Right arrow keys into the open bin to win the round\n"
        "and go up a level; landing on a closed bin costs a life.\n"
        "P pauses; closing the window quits.\n";
    // Derived from the design table, so the size given here follows the form's design.
    identity.window = host::WindowSizeOf(Form1DesignTable().window);
    return identity;
}

}  // namespace tumblewick
