// SPDX-License-Identifier: MIT
#pragma once
// The play field's handlers: the rules of a round, one file per rule.
#include "field/form1_controls.h"
#include "game/module1.h"
#include "host/forms_host.h"

namespace tumblewick {

class Form1 {
public:
    Form1(host::FormsHost& host, Module1& module1) : host_(host), m_(module1) {}

    void Form_Load();                                  // round_setup.cpp
    void tmrfall_Timer();                              // star_field.cpp
    void RerollStars();                                // star_field.cpp
    void tmrShow_Timer();                              // bin_reveal.cpp
    void tmrEnd_Timer();                               // descent.cpp
    void Form_KeyDown(Integer KeyCode, Integer Shift);  // player_controls.cpp
    void Form_KeyPress(Integer KeyAscii);               // player_controls.cpp

    static constexpr host::Single LaneStep = 1500;
    static constexpr host::Single LandingTop = 4440;

private:
    // The field of this round, loaded again if a round's end unloaded it.
    // Fetched afresh for every use: a control never outlives an unload.
    Form1Controls& Me() { return static_cast<Form1Controls&>(host_.Field()); }

    void RoundWonPath();
    void RoundLostPath();

    host::FormsHost& host_;
    Module1& m_;
};

}  // namespace tumblewick
