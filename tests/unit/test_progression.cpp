// SPDX-License-Identifier: MIT
// Level and lives from round to round: each row is one setup of the field,
// after the round the row names.
#include <QtTest>

#include "support/sim_game.h"

using host::False;
using host::True;

class Progression : public QObject {
    Q_OBJECT

    // Ends the round the way the round's own path leaves the flags, then
    // builds the field again, as the next round does.
    static void NextSetupAfter(SimGame& g, bool won) {
        if (won) {
            g.m().RoundWon = True;
            g.m().RoundLost = False;
        }
        g.host.RunEvent([&] {
            g.host.UnloadField();
            g.host.LoadField();
        });
    }

private slots:
    void workedProgression() {
        struct Row {
            bool won;
            int level, lossCount, lives;
            const char* box;
        };
        const Row rows[] = {
            {true, 2, 0, 2, nullptr},   // won at 1
            {true, 3, 0, 3, nullptr},   // won at 2
            {false, 3, 1, 2, nullptr},  // lost at 3
            {false, 3, 2, 1, nullptr},  // lost at 3
            {true, 4, 2, 4, nullptr},   // won at 3
            {false, 4, 3, 1, nullptr},  // lost at 4
            {false, 1, 4, 0, "You lost all your lives."},
            {false, 1, 5, -4, nullptr},  // lost at 1: the count goes negative
            {true, 2, 5, 2, nullptr},    // won at 1
        };
        SimGame g;
        g.sim.answerer = [](const host::MessageBoxRequest&) { return host::kAnswerOk; };
        g.Start();
        QCOMPARE(g.m().Level, 1);
        QCOMPARE(g.m().Lives, 1);
        QCOMPARE(g.m().LossCountSoFar(), 0);
        QVERIFY(g.sim.Boxes().empty());

        int line = 0;
        for (const Row& row : rows) {
            ++line;
            g.sim.ClearBoxes();
            NextSetupAfter(g, row.won);
            const QString at = QStringLiteral("row %1").arg(line);
            QVERIFY2(g.m().Level == row.level, qPrintable(at));
            QVERIFY2(g.m().LossCountSoFar() == row.lossCount, qPrintable(at));
            QVERIFY2(g.m().Lives == row.lives, qPrintable(at));
            QVERIFY2(g.m().RoundWon == False && g.m().RoundLost == True, qPrintable(at));
            if (row.box) {
                QCOMPARE(g.sim.Boxes().size(), size_t(1));
                QCOMPARE(g.sim.Boxes()[0].request.text, std::string(row.box));
                QCOMPARE(g.sim.Boxes()[0].request.title, std::string("Tumblewick!"));
                QCOMPARE(g.sim.Boxes()[0].request.buttons, host::kOkOnly);
            } else {
                QVERIFY2(g.sim.Boxes().empty(), qPrintable(at));
            }
            QCOMPARE(g.f().lblLives.Caption, "Lives  x  " + std::to_string(row.lives));
        }
    }

    void aLossAtLevel5AfterThreeLossesElsewhereLeavesOneLife() {
        SimGame g;
        g.sim.answerer = [](const host::MessageBoxRequest&) { return host::kAnswerOk; };
        g.Start();
        for (int level = 1; level <= 4; ++level) {
            NextSetupAfter(g, true);  // on to level + 1
            if (level < 4) NextSetupAfter(g, false);
        }
        QCOMPARE(g.m().Level, 5);
        QCOMPARE(g.m().LossCountSoFar(), 3);
        QCOMPARE(g.m().Lives, 5);  // a win gives back every life
        NextSetupAfter(g, false);
        QCOMPARE(g.m().LossCountSoFar(), 4);
        QCOMPARE(g.m().Lives, 1);
        QCOMPARE(g.m().Level, 5);  // a loss never moves the level
    }

    void winningLevel10EndsTheGameInTheSetup() {
        SimGame g;
        g.sim.answerer = [](const host::MessageBoxRequest&) { return host::kAnswerOk; };
        g.Start();
        for (int i = 0; i < 9; ++i) NextSetupAfter(g, true);
        QCOMPARE(g.m().Level, 10);
        QVERIFY(!g.ended());
        g.sim.ClearBoxes();
        const auto livesBefore = g.m().Lives;
        NextSetupAfter(g, true);
        QVERIFY(g.ended());
        QCOMPARE(g.host.ExitStatus(), 0);
        QCOMPARE(g.m().Level, 11);
        QCOMPARE(g.m().Lives, livesBefore);  // the lives were never worked out
        QCOMPARE(g.m().RoundWon, True);      // nor the flags put back
        QCOMPARE(g.sim.Boxes().size(), size_t(1));
        QCOMPARE(g.sim.Boxes()[0].request.text, std::string("You beat the game!"));
        QCOMPARE(g.sim.Boxes()[0].request.buttons, host::kOkOnly);
        QCOMPARE(g.sim.Boxes()[0].request.title, std::string("Tumblewick!"));
        QVERIFY(!g.sim.Boxes()[0].fieldVisible);
    }

    void theLossCountStopsAtItsLimitInsteadOfWrapping() {
        SimGame g;
        g.sim.answerer = [](const host::MessageBoxRequest&) { return host::kAnswerOk; };
        g.Start();
        for (int i = 0; i < 32767 + 5; ++i) NextSetupAfter(g, false);
        QCOMPARE(g.m().LossCountSoFar(), 32767);
        QCOMPARE(g.m().Lives, static_cast<host::Integer>(1 - 32767));
        NextSetupAfter(g, true);
        QCOMPARE(g.m().Lives, 2);
    }
};

QTEST_APPLESS_MAIN(Progression)
#include "test_progression.moc"
