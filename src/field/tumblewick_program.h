// SPDX-License-Identifier: MIT
#pragma once
// The whole program as the host sees it: the field Form1, the module Module1,
// their handlers and the field's design table.
#include <memory>
#include <string_view>

#include "field/form1.h"
#include "game/module1.h"
#include "host/forms_host.h"
#include "host/program.h"

namespace tumblewick {

class TumblewickProgram final : public host::Program {
public:
    // What the program calls itself in the lines it warns with.
    static constexpr char kName[] = "tumblewick";

    explicit TumblewickProgram(host::FormsHost& host);

    Module1& module1() { return module1_; }
    Form1& form1() { return form1_; }

    // host::Program: Form1's handlers
    std::string_view Name() const override { return kName; }
    std::unique_ptr<host::Form> BuildField(host::FormsHost& host) override;
    void Load() override { form1_.Form_Load(); }
    void KeyDown(Integer keyCode, Integer shift) override { form1_.Form_KeyDown(keyCode, shift); }
    void KeyPress(Integer keyAscii) override { form1_.Form_KeyPress(keyAscii); }

private:
    Module1 module1_;
    Form1 form1_;
};

}  // namespace tumblewick
