// SPDX-License-Identifier: MIT
#pragma once
// The whole program as the host sees it: the field Form1, the module Module1,
// their handlers and the field's design table.
#include "field/form1.h"
#include "game/module1.h"
#include "host/forms_host.h"

namespace tumblewick {

class Program {
public:
    // What the program calls itself in the lines it warns with.
    static constexpr char kName[] = "tumblewick";

    explicit Program(host::FormsHost& host);
    host::ProgramDescription Description();

    Module1& module1() { return module1_; }
    Form1& form1() { return form1_; }

private:
    host::FormsHost& host_;
    Module1 module1_;
    Form1 form1_;
};

}  // namespace tumblewick
