// SPDX-License-Identifier: MIT
#include "field/program.h"

namespace tumblewick {

Program::Program(host::FormsHost& host) : host_(host), module1_(host), form1_(host, module1_) {}

host::ProgramDescription Program::Description() {
    host::ProgramDescription d;
    d.buildField = [](host::FormsHost& host) { return std::make_unique<Form1Controls>(host); };
    d.load = [this] { form1_.Form_Load(); };
    d.keyDown = [this](Integer keyCode, Integer shift) { form1_.Form_KeyDown(keyCode, shift); };
    d.keyPress = [this](Integer keyAscii) { form1_.Form_KeyPress(keyAscii); };
    d.timers = {
        {"tmrEnd", [this] { form1_.tmrEnd_Timer(); }},
        {"tmrShow", [this] { form1_.tmrShow_Timer(); }},
        {"tmrfall", [this] { form1_.tmrfall_Timer(); }},
    };
    return d;
}

}  // namespace tumblewick
