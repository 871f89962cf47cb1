// SPDX-License-Identifier: MIT
#include "field/tumblewick_program.h"

#include "field/form1_controls.h"

namespace tumblewick {

// Builds the field and wires its timers to form1_, which is made after module1_ because it is
// handed it.
TumblewickProgram::TumblewickProgram(host::FormsHost& host) : module1_(host), form1_(host, module1_) {}

std::unique_ptr<host::Form> TumblewickProgram::BuildField(host::FormsHost& host) {
    auto field = std::make_unique<Form1Controls>(host);
    // The handlers capture this, so the program must outlive the field.
    field->tmrEnd.OnTimer = [this] { form1_.tmrEnd_Timer(); };
    field->tmrShow.OnTimer = [this] { form1_.tmrShow_Timer(); };
    field->tmrfall.OnTimer = [this] { form1_.tmrfall_Timer(); };
    return field;
}

}  // namespace tumblewick
