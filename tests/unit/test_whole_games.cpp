// SPDX-License-Identifier: MIT
// Thousands of whole games with random keys, pauses and answers, each setup
// checked against a model of the level and lives worked out on its own from
// what the player saw.
#include <QtTest>

#include <functional>
#include <random>

#include "support/bmp_files.h"
#include "support/sim_game.h"

using tumblewick::Form1;

namespace {

// The game with each setup (its field's Load) run through `around`.
class SetupsWatched final : public host::ProgramInFront {
public:
    using ProgramInFront::ProgramInFront;
    // Whoever sets this must call `setup` once for the field to load. It has to be assigned before
    // the host starts, since calling an empty std::function throws.
    std::function<void(const std::function<void()>& setup)> around;
    void Load() override {
        around([this] { ProgramInFront::Load(); });
    }
};

// What the player can tell from the boxes: how each round ended, and so
// what the level and the lives must be now.
struct LivesModel {
    bool started = false;
    bool lastRoundWon = false;
    int level = 0, losses = 0, lives = 0;
    bool expectOutOfLives = false, expectBeaten = false;

    // Run just before each setup. From a fresh start, a win gives level 2 with 2 lives; a loss
    // then makes losses 1 and lives 2 - 1 = 1; a second makes lives 0, which expects the
    // out-of-lives box and level 1. `losses` counts over the whole game.
    void NextSetup() {
        expectOutOfLives = expectBeaten = false;
        if (!started) {
            started = true;
            level = 1;
            lives = 1;
            return;
        }
        if (lastRoundWon) {
            ++level;
            lives = level;
            expectBeaten = level == 11;
        } else {
            ++losses;
            lives = level - losses;
            if (lives == 0) {
                expectOutOfLives = true;
                level = 1;
            }
        }
        // The win is used up here, so a round that ends without the winning box counts as a loss
        // at the next setup.
        lastRoundWon = false;
    }
};

}  // namespace

class WholeGames : public QObject {
    Q_OBJECT
private slots:
    // One generator with a fixed seed feeds the keys, pauses, answers and each game's own seed, so
    // one draw more or less changes everything after it.
    void randomPlayKeepsLevelLivesAndFlagsInStep() {
        PictureFolderFixture pictures;
        std::mt19937 rng(20261221);
        auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
        int setups = 0, wins = 0, beaten = 0;
        constexpr int kGames = 2000;

        for (int game = 0; game < kGames; ++game) {
            SimGame g;
            g.sim.Seed(rng());
            g.sim.appPath = pictures.appPath();
            LivesModel model;
            std::vector<std::string> boxesThisSetup;
            g.sim.answerer = [&](const host::MessageBoxRequest& box) {
                boxesThisSetup.push_back(box.text);
                // The text is matched letter for letter: if the game's wording changes and this
                // does not, wins are modelled as losses.
                if (box.text == "Congatulations!  You win!") model.lastRoundWon = true;
                if (box.buttons == host::kOkOnly) return host::kAnswerOk;
                return chance(0.97) ? host::kAnswerYes : host::kAnswerNo;
            };

            SetupsWatched description(g.program);
            description.around = [&](const std::function<void()>& setup) {
                // The model moves on and the box list is emptied before the setup runs, so that
                // boxes shown during the setup are counted as its own.
                model.NextSetup();
                boxesThisSetup.clear();
                setup();
                ++setups;
                // Only reached when the setup did not end the game.
                QVERIFY(!model.expectBeaten);
                QCOMPARE(int(g.m().Level), model.level);
                QCOMPARE(int(g.m().Lives), model.lives);
                QVERIFY(g.m().Level >= 1 && g.m().Level <= 10);
                QCOMPARE(g.m().RoundWon, host::False);
                QCOMPARE(g.m().RoundLost, host::True);
                QCOMPARE(g.f().lblLives.Caption, "Lives  x  " + std::to_string(model.lives));
                QCOMPARE(g.f().imgBarrel.Left, 1822.0f);
                // When the box is expected it must come exactly once; none or two would both fail.
                const bool toldOutOfLives =
                    std::count(boxesThisSetup.begin(), boxesThisSetup.end(), "You lost all your lives.") == 1;
                QCOMPARE(toldOutOfLives, model.expectOutOfLives);
            };
            g.host.Start(description);

            for (int step = 0; step < 4000 && !g.ended(); ++step) {
                // Six steps in ten let up to 800 ms pass, one in a hundred types p or P, and about
                // one in five types x. The step limit ends games that would go on.
                const int what = std::uniform_int_distribution<>(0, 9)(rng);
                if (what <= 5)
                    g.sim.Advance(std::uniform_int_distribution<>(1, 800)(rng));
                else if (what == 6)
                    g.Press(37);
                else if (what == 7)
                    g.Press(39);
                else if (what == 8 && chance(0.1))
                    g.Type(chance(0.5) ? 'p' : 'P');
                else
                    g.Type('x');
                // A failed check inside the setup lambda returns only from the lambda, so the test
                // has to be stopped here.
                if (QTest::currentTestFailed()) return;
                if (g.field()) {
                    const float left = g.f().imgBarrel.Left;
                    QVERIFY(left == Form1::LaneLeft[0] || left == Form1::LaneLeft[1] || left == Form1::LaneLeft[2]);
                }
            }
            if (g.ended()) {
                QCOMPARE(g.host.ExitStatus(), 0);
                // The model moved on before the last setup, so its flag still stands after that
                // setup ended the game.
                if (model.expectBeaten) {
                    QCOMPARE(boxesThisSetup.back(), std::string("You beat the game!"));
                    ++beaten;
                }
            }
            QVERIFY(g.sim.Warnings().empty());
            // Counts games that finish above level 1, not rounds won; a game sent back to level 1
            // adds nothing.
            wins += model.level > 1;
        }
        QVERIFY(setups > kGames * 5);
        QVERIFY(wins > 0);
        qInfo("%d setups over %d games; %d beaten", setups, kGames, beaten);
    }
};

QTEST_APPLESS_MAIN(WholeGames)
#include "test_whole_games.moc"
