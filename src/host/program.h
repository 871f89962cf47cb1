// SPDX-License-Identifier: MIT
#pragma once
// A program as its host sees it: the field it builds and the handlers the
// host runs, one at a time. A program implements this and calls its own
// window's handlers from it, so following KeyDown from the host leads
// straight to the handler the program wrote.
#include <memory>
#include <string_view>

#include "host/form.h"
#include "host/numbers.h"

namespace host {

class FormsHost;

class Program {
public:
    virtual ~Program() = default;

    // What the program calls itself at the start of every line it warns with.
    virtual std::string_view Name() const { return {}; }
    // Builds the field's controls on `host` from its design table and gives
    // each timer its handler.
    virtual std::unique_ptr<Form> BuildField(FormsHost& host) = 0;
    // The field's handlers: Load as it is loaded, the keys while it shows.
    virtual void Load() {}
    virtual void KeyDown(Integer /*keyCode*/, Integer /*shift*/) {}
    virtual void KeyPress(Integer /*keyAscii*/) {}
};

// A program standing in front of another: every call goes on to the one
// behind, save those a derived program adds to (a measuring harness wraps
// the timers' handlers of each field as it is built).
class ProgramInFront : public Program {
public:
    explicit ProgramInFront(Program& behind) : behind_(behind) {}

    std::string_view Name() const override { return behind_.Name(); }
    std::unique_ptr<Form> BuildField(FormsHost& host) override { return behind_.BuildField(host); }
    void Load() override { behind_.Load(); }
    void KeyDown(Integer keyCode, Integer shift) override { behind_.KeyDown(keyCode, shift); }
    void KeyPress(Integer keyAscii) override { behind_.KeyPress(keyAscii); }

private:
    Program& behind_;
};

}  // namespace host
