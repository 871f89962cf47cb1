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

    void Form_Load();                                   // round_setup.cpp
    void tmrfall_Timer();                               // star_field.cpp
    void RerollStars();                                 // star_field.cpp
    void tmrShow_Timer();                               // bin_reveal.cpp
    void tmrEnd_Timer();                                // descent.cpp
    void Form_KeyDown(Integer KeyCode, Integer Shift);  // player_controls.cpp
    void Form_KeyPress(Integer KeyAscii);               // player_controls.cpp

    // The design's numbers the rules are written with, in twips.
    static constexpr host::Single LaneStep = 1500;    // from one lane to the next
    static constexpr host::Single LandingTop = 4440;  // the man's top once he has landed
    // The lanes' lefts, left to right, where the bins are dealt: the middle
    // one is where the centred man stands, the others a lane step either side.
    static constexpr host::Single LaneLeft[3] = {322, 1822, 3322};
    // The arrows move him only while he is right of the first limit (Left)
    // or left of the second (Right); both sit between two lanes.
    static constexpr host::Single SteerLeftWhileRightOf = 1500;
    static constexpr host::Single SteerRightWhileLeftOf = 1900;
    static constexpr host::Single ManStartTop = 840;  // his top at the start of a round
    static constexpr host::Single ManWidth = 1035;    // the width the setup gives him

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
