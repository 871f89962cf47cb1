// SPDX-License-Identifier: MIT
#pragma once
// The whole game on the simulated backend: a virtual clock, scripted boxes
// and draws, no display. A test builds one, starts it and plays.
#include <QTest>

#include <source_location>
#include <string>
#include <vector>

#include "field/game.h"
#include "host/sim/sim_backend.h"

struct SimGame : tumblewick::Game<host::sim::SimBackend> {
    enum Lane { LeftLane, MiddleLane, RightLane };
    static constexpr const host::Single (&kLaneLeft)[3] = tumblewick::Form1::LaneLeft;

    host::sim::SimBackend& sim = backend;

    // The design pictures' sizes come from the built files.
    SimGame() { sim.designPictureFolder = TUMBLEWICK_PICTURES_DIR; }

    tumblewick::Module1& m() { return program.module1(); }
    // The loaded field, without loading one.
    const tumblewick::Form1Controls* field() const {
        return static_cast<const tumblewick::Form1Controls*>(host.LoadedField());
    }
    // The loaded field to read. When there is none (the round ended, or the
    // game did) the test fails here, saying so at the line that asked, and
    // reads a fresh game's field instead, so that it goes on to report its
    // other checks rather than crash.
    const tumblewick::Form1Controls& f(std::source_location at = std::source_location::current()) const {
        if (const auto* loaded = field()) return *loaded;
        QTest::qFail(ended() ? "the test reads the field, but the game has ended"
                             : "the test reads the field, but none is loaded",
                     at.file_name(), int(at.line()));
        static SimGame standIn;
        static const bool started = (standIn.Start(), true);
        (void)started;
        return *standIn.field();
    }
    // The field to change from inside an event, as a handler would.
    tumblewick::Form1Controls& edit() { return static_cast<tumblewick::Form1Controls&>(host.Field()); }
    bool ended() const { return host.Ended(); }

    void AnswerEveryBox(host::BoxAnswer answer) {
        sim.answerer = [answer](const host::MessageBoxRequest&) { return answer; };
    }

    // Runs the clock to a millisecond before the reveal, and scripts the
    // reveal's draws so that the open bin lands in `open`. The reveal runs
    // before the star tick that falls due with it, so it takes these draws.
    void ScriptRevealWithOpenBinIn(Lane open) {
        sim.Advance(f().tmrShow.DueMs() - host.PlayNowMs() - 1);
        // Draws naming bins 1, 2 and 3 (1 is the open bin), dealt left to right.
        constexpr host::Single bin1 = 0.1f, bin2 = 0.5f, bin3 = 0.9f;
        switch (open) {
        case LeftLane: sim.ScriptDraws({bin1, bin2, bin3}); break;
        case MiddleLane: sim.ScriptDraws({bin2, bin1, bin3}); break;
        case RightLane: sim.ScriptDraws({bin2, bin3, bin1}); break;
        }
    }

    // Plays out the rest of the round, up to the next round's field (or the end).
    void PlayToLanding() { sim.AdvanceToNextLoad(60'000); }

    void Press(host::Integer keyCode) { host.Events().KeyDown(keyCode, 0); }
    void Type(char c) { host.Events().KeyPress(static_cast<host::Integer>(c)); }

    // The first box's text, or "(no box)" when none was shown.
    std::string FirstBoxText() const { return sim.Boxes().empty() ? "(no box)" : sim.Boxes().front().request.text; }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : sim.Boxes()) texts.push_back(b.request.text);
        return texts;
    }
};
