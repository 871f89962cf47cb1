// SPDX-License-Identifier: MIT
#include "field/program.h"

namespace tumblewick {

// Connects the host's events to the round's handlers, with module1_ declared before form1_ because
// Form1 is constructed with a reference to it.
Program::Program(host::FormsHost& host) : host_(host), module1_(host), form1_(host, module1_) {}

host::ProgramDescription Program::Description() {
    host::ProgramDescription d;
    d.name = kName;
    // Every build makes new timers, so they are wired here each time. The lambdas hold this, so
    // the Program must outlive them.
    d.buildField = [this](host::FormsHost& host) {
        auto field = std::make_unique<Form1Controls>(host);
        field->tmrEnd.OnTimer = [this] { form1_.tmrEnd_Timer(); };
        field->tmrShow.OnTimer = [this] { form1_.tmrShow_Timer(); };
        field->tmrfall.OnTimer = [this] { form1_.tmrfall_Timer(); };
        return field;
    };
    d.load = [this] { form1_.Form_Load(); };
    d.keyDown = [this](Integer keyCode, Integer shift) { form1_.Form_KeyDown(keyCode, shift); };
    d.keyPress = [this](Integer keyAscii) { form1_.Form_KeyPress(keyAscii); };
    return d;
}

}  // namespace tumblewick
