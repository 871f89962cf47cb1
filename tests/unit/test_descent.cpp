// SPDX-License-Identifier: MIT
// The drop after the reveal, the landing, and the two ways a round ends.
#include <QtTest>

#include "support/bmp_files.h"
#include "support/sim_game.h"

using tumblewick::Form1;

using host::False;
using host::True;
using Box = std::tuple<std::string, int, std::string, bool>;  // text, buttons, title, field shown
// Makes the vector storable in a QVariant, which is how Qt Test keeps the values of a data column;
// addColumn and QFETCH below need it. The macro has to stand at global scope, so it comes before
// the unnamed namespace opens.
Q_DECLARE_METATYPE(std::vector<float>)

namespace {

// Flattens the recorded boxes into tuples, in the order they came, so one comparison checks text,
// buttons, title and the field's visibility, and also fails on a box too many or too few.
std::vector<Box> BoxesShown(const SimGame& g) {
    std::vector<Box> boxes;
    for (const auto& b : g.sim.Boxes())
        boxes.emplace_back(b.request.text, b.request.buttons, b.request.title, b.fieldVisible);
    return boxes;
}

// A game whose pictures can be found, at the given level, ready to play.
struct Game : SimGame {
    // Built after the SimGame base and before the constructor body, so the folder is there when
    // the body asks for its path.
    PictureFolderFixture pictures;
    explicit Game(int level = 1) {
        sim.appPath = pictures.appPath();
        // Has to come before Start(), which runs that first setup. The picture path is set ahead
        // of it for the same reason.
        m().Level = static_cast<host::Integer>(level);  // the first setup keeps it
        Start();
    }
};

// Texts and titles are compared character for character, so these follow the game's spelling; the
// win title has no exclamation mark while the others do. The last value tells that the win and
// loss boxes come up over the visible field, and the later ones when no field is shown.
const Box kWon{"Congatulations!  You win!", host::kOkOnly, "Tumblewick", true};
const Box kLost{"You lost.  Play again?", host::kYesNo, "Tumblewick!", true};
const Box kNoLives{"You lost all your lives.", host::kOkOnly, "Tumblewick!", false};
// The number is the level about to be played: one higher after a win, which makes it 11 after
// level 10, and the same one again after a loss.
Box LevelQuestion(int level) {
    return {"Level " + std::to_string(level) + ".  Ready?", host::kYesNo, "Tumblewick!", false};
}

}  // namespace

// Each test builds its own Game, so nothing carries over between rows. The usual course is to
// script the answers, script a reveal with the open bin in a chosen lane, let the simulated clock
// run to the landing, and then check the boxes and the state of the next round. In these tests the
// middle lane wins and the side lanes lose.
class Descent : public QObject {
    Q_OBJECT
private slots:
    void theManDropsAStepATickAndLandsOnTheFourth_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<std::vector<float>>("tops");
        // The step is 1000 plus 10 per level, from a top of 840: at level 1, 840 + 1010 = 1850,
        // then 2860 and 3870. The fourth step would give 4880, past the landing line, and the man
        // is put on the line instead. Level 10 steps by 1100 in the same way.
        QTest::newRow("level 1") << 1 << std::vector<float>{1850, 2860, 3870, Form1::LandingTop};
        QTest::newRow("level 5") << 5 << std::vector<float>{1890, 2940, 3990, Form1::LandingTop};
        QTest::newRow("level 10") << 10 << std::vector<float>{1940, 3040, 4140, Form1::LandingTop};
    }
    void theManDropsAStepATickAndLandsOnTheFourth() {
        QFETCH(int, level);
        QFETCH(std::vector<float>, tops);
        Game g(level);
        g.AnswerEveryBox(host::kAnswerYes);
        float landedAt = 0;
        // The top has to be read while the box is up: by the time Advance returns, the boxes are
        // answered and the next field has its man back at the start. Zero means not yet read, so
        // the later level question does not overwrite the first value.
        g.sim.onBox = [&](const host::MessageBoxRequest&) {
            if (!landedAt) landedAt = g.f().imgBarrel.Top;
        };
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.sim.Advance(1);  // the reveal
        // Covers the three ticks in the air. The drop timer must still run and no box may have
        // come, which pins the landing to the fourth tick and not an earlier one.
        for (int tick = 0; tick < 3; ++tick) {
            g.sim.Advance(100);
            QCOMPARE(g.f().imgBarrel.Top, tops[tick]);
            QVERIFY(g.f().tmrEnd.Enabled);
            QVERIFY(g.sim.Boxes().empty());
        }
        g.sim.Advance(100);
        QCOMPARE(landedAt, tops[3]);
        QCOMPARE(g.FirstBoxText(), std::string("Congatulations!  You win!"));
    }

    // The landing test is a strict comparison. One level 1 step is 1010, so a man placed 1010
    // above the line reaches it exactly on the next tick and must go on falling.
    void aTopOfExactlyTheLandingLineDoesNotLand() {
        Game g;
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.sim.Advance(1);
        // The change is made inside RunEvent, so it reaches the host the way a handler's own
        // change would.
        g.host.RunEvent([&] { g.edit().imgBarrel.Top = Form1::LandingTop - 1010; });
        g.sim.Advance(100);
        QCOMPARE(g.f().imgBarrel.Top, Form1::LandingTop);
        QVERIFY(g.f().tmrEnd.Enabled);
        QVERIFY(g.sim.Boxes().empty());
    }

    void theStarTickStaysOffDuringTheDrop() {
        Game g;
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.sim.Advance(1);
        g.sim.Advance(100);
        QVERIFY(!g.f().tmrfall.Enabled);
        // Switched on again (as the end of a pause does), the next drop tick stops it.
        g.host.RunEvent([&] { g.edit().tmrfall.Enabled = true; });
        g.sim.Advance(100);
        QVERIFY(!g.f().tmrfall.Enabled);
        // One reroll a drop tick: ten stars, ten draws at the least.
        const auto before = g.sim.DrawsTaken();
        g.sim.Advance(100);
        // Ten stars with at least one draw each give the lower bound. The upper one leaves room
        // for stars that take more than one draw, yet fails once a tick rerolls the sky four
        // times.
        QVERIFY(g.sim.DrawsTaken() - before >= 10 && g.sim.DrawsTaken() - before < 40);
    }

    void theStarsStandStillFromTheLandingOn() {
        Game g;
        g.AnswerEveryBox(host::kAnswerYes);
        std::vector<std::array<float, 10>> skies;
        // Looks at the loss box and passes over the level question that follows, when the next
        // field has already replaced this one.
        g.sim.onBox = [&](const host::MessageBoxRequest& box) {
            if (box.text != "You lost.  Play again?") return;
            std::array<float, 10> sky;
            for (int k = 0; k < 10; ++k) sky[k] = g.f().shpStar[k].Top;
            skies.push_back(sky);
            QCOMPARE(g.f().imgBarrel.Top, 4940.0f);  // sunk below the landing line
            // A picture read from the folder carries its full path as source, while a design
            // picture carries its bare name, so the two kinds can be told apart.
            QCOMPARE(g.f().imgBarrel.Picture().source, g.pictures.file(tumblewick::pictures::dancing2));
        };
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        // One millisecond for the reveal and 3 x 100 for the drop; the next 100 bring the landing.
        g.sim.Advance(301);  // three drop ticks
        const auto beforeLanding = g.sim.DrawsTaken();
        g.sim.Advance(100);
        QCOMPARE(skies.size(), size_t(1));
        // Two rerolls on the landing tick, then none until the next field.
        QVERIFY(g.sim.DrawsTaken() - beforeLanding >= 20);
    }

    void aWinAtLevel1OffersLevel2_data() {
        QTest::addColumn<host::BoxAnswer>("answer");
        QTest::newRow("yes") << host::kAnswerYes;
        QTest::newRow("no") << host::kAnswerNo;
    }
    void aWinAtLevel1OffersLevel2() {
        QFETCH(host::BoxAnswer, answer);
        Game g;
        // Answers are used in the order of the boxes: OK to the win, then the row's answer to the
        // level question.
        g.sim.ScriptAnswers({host::kAnswerOk, answer});
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.PlayToLanding();
        // The extra parentheses keep the commas in the braces from being read as further arguments
        // of the macro.
        QCOMPARE(BoxesShown(g), (std::vector<Box>{kWon, LevelQuestion(2)}));
        if (answer == host::kAnswerNo) {
            QVERIFY(g.ended());
            QCOMPARE(g.sim.Shows(), 1);  // no window shown after the win
            return;
        }
        QVERIFY(!g.ended());
        QCOMPARE(g.m().Level, 2);
        QCOMPARE(g.m().Lives, 2);
        // The flags of the new round are the same after a win as after a loss: RoundLost stands at
        // True until the round is decided.
        QCOMPARE(g.m().RoundWon, False);
        QCOMPARE(g.m().RoundLost, True);
        QVERIFY(g.f().Visible);
        QVERIFY(!g.f().tmrEnd.Enabled);
        QCOMPARE(g.f().imgBarrel.Top, Form1::ManStartTop);
        QCOMPARE(g.f().imgBarrel.Picture().source, std::string(tumblewick::pictures::man));
        QCOMPARE(g.f().lblLives.Caption, std::string("Lives  x  2"));
        QVERIFY(!g.f().imgTrash1.Visible);
    }

    void aWinAtLevel10BeatsTheGameOrEndsIt_data() {
        QTest::addColumn<host::BoxAnswer>("answer");
        QTest::addColumn<bool>("beaten");
        QTest::newRow("yes") << host::kAnswerYes << true;
        QTest::newRow("no") << host::kAnswerNo << false;
    }
    void aWinAtLevel10BeatsTheGameOrEndsIt() {
        QFETCH(host::BoxAnswer, answer);
        QFETCH(bool, beaten);
        Game g(10);
        // The third answer is for the closing box, which comes up in the "yes" row alone.
        g.sim.ScriptAnswers({host::kAnswerOk, answer, host::kAnswerOk});
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.PlayToLanding();
        QVERIFY(g.ended());
        QCOMPARE(g.host.ExitStatus(), 0);
        // The level question is asked even past the last level, with 11 in it. Yes leads to the
        // closing box and no ends at once, both with status 0.
        std::vector<Box> expected{kWon, LevelQuestion(11)};
        if (beaten) expected.push_back({"You beat the game!", host::kOkOnly, "Tumblewick!", false});
        QCOMPARE(BoxesShown(g), expected);
        QCOMPARE(g.sim.Shows(), 1);
    }

    void aLossAsksAgainAndTheNextManDances_data() {
        QTest::addColumn<host::BoxAnswer>("levelAnswer");
        QTest::newRow("yes to the level") << host::kAnswerYes;
        QTest::newRow("no to the level goes on all the same") << host::kAnswerNo;
    }
    // Both rows share every check, since the answer to the level question makes no difference
    // after a loss. The level stays at 3 and one life is gone.
    void aLossAsksAgainAndTheNextManDances() {
        QFETCH(host::BoxAnswer, levelAnswer);
        Game g(3);
        g.sim.ScriptAnswers({host::kAnswerYes, levelAnswer});
        g.ScriptRevealWithOpenBinIn(SimGame::RightLane);
        g.PlayToLanding();
        QCOMPARE(BoxesShown(g), (std::vector<Box>{kLost, LevelQuestion(3)}));
        QVERIFY(!g.ended());
        QCOMPARE(g.m().Level, 3);
        QCOMPARE(g.m().Lives, 2);
        QCOMPARE(g.m().RoundWon, False);
        QCOMPARE(g.m().RoundLost, True);
        QVERIFY(g.f().Visible);
        QCOMPARE(g.sim.Loads(), 2);  // the last load did not run the setup twice
        QCOMPARE(g.sim.Reseeds(), 2);
        QCOMPARE(g.f().imgBarrel.Picture().source, g.pictures.file(tumblewick::pictures::dancing));
        QCOMPARE(g.f().imgBarrel.Top, Form1::ManStartTop);
        QVERIFY(!g.f().imgTrash1.Visible);

        // A win puts the design picture back.
        g.sim.ScriptAnswers({host::kAnswerOk, host::kAnswerYes});
        // The second round runs on the same game, so the man starts it with the dancing picture
        // that the win has to replace.
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.PlayToLanding();
        QCOMPARE(g.f().imgBarrel.Picture().source, std::string(tumblewick::pictures::man));
    }

    void losingTheLastLife_data() {
        QTest::addColumn<host::BoxAnswer>("again");
        QTest::newRow("play again") << host::kAnswerYes;
        QTest::newRow("stop") << host::kAnswerNo;
    }
    void losingTheLastLife() {
        QFETCH(host::BoxAnswer, again);
        Game g;
        // The scripted answers cover the longer path; a player who stops leaves the last one
        // unused.
        g.sim.ScriptAnswers({again, host::kAnswerOk, host::kAnswerYes});
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.PlayToLanding();
        // The loss is charged by the reload even when the player stops.
        QCOMPARE(g.m().LossCountSoFar(), 1);
        QCOMPARE(g.m().Lives, 0);
        QCOMPARE(g.m().Level, 1);
        if (again == host::kAnswerNo) {
            QCOMPARE(BoxesShown(g), (std::vector<Box>{kLost, kNoLives}));
            QVERIFY(g.ended());
            QCOMPARE(g.sim.Shows(), 1);
            return;
        }
        QCOMPARE(BoxesShown(g), (std::vector<Box>{kLost, kNoLives, LevelQuestion(1)}));
        QCOMPARE(g.f().lblLives.Caption, std::string("Lives  x  0"));
        QVERIFY(g.f().Visible);
    }

    void aMissingPictureWarnsAndTheGameGoesOn() {
        Game g;
        // Removed after Start() and before the landing, so the failure falls in the lost round.
        // The man then keeps his design picture.
        QFile::remove(g.pictures.folder() + "/dancing.bmp");
        g.AnswerEveryBox(host::kAnswerYes);
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.PlayToLanding();
        QVERIFY(!g.ended());
        QVERIFY(g.f().Visible);
        QCOMPARE(g.f().imgBarrel.Picture().source, std::string(tumblewick::pictures::man));
        QCOMPARE(g.sim.Warnings().size(), size_t(1));
        QVERIFY(g.sim.Warnings()[0].find(g.pictures.file(tumblewick::pictures::dancing)) != std::string::npos);
    }

    // The lost round reads dancing2.bmp before it asks to play again, and
    // dancing.bmp before it touches the man, which loads the next field,
    // whose setup may say the lives are gone.
    void aMissingPictureIsReportedWhereItIsRead_data() {
        QTest::addColumn<QString>("missing");
        // Warnings given by the time each box came: "You lost.  Play again?",
        // "You lost all your lives.", "Level 1.  Ready?".
        QTest::addColumn<QList<int>>("warningsByBox");
        // Reading dancing2.bmp fails ahead of the first box, so the count is 1 from there on. With
        // dancing.bmp gone the first box still sees 0 and the second sees 1.
        QTest::newRow("dancing2.bmp") << "dancing2.bmp" << QList<int>{1, 1, 1};
        QTest::newRow("dancing.bmp") << "dancing.bmp" << QList<int>{0, 1, 1};
    }
    void aMissingPictureIsReportedWhereItIsRead() {
        QFETCH(QString, missing);
        QFETCH(QList<int>, warningsByBox);
        Game g;  // level 1, one life: losing it shows the box
        QVERIFY(QFile::remove(g.pictures.folder() + "/" + missing));
        QList<int> warningsSeen;
        g.sim.onBox = [&](const host::MessageBoxRequest&) { warningsSeen << int(g.sim.Warnings().size()); };
        g.sim.ScriptAnswers({host::kAnswerYes, host::kAnswerOk, host::kAnswerYes});
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.PlayToLanding();
        QCOMPARE(BoxesShown(g), (std::vector<Box>{kLost, kNoLives, LevelQuestion(1)}));
        QCOMPARE(warningsSeen, warningsByBox);
        // One warning in all shows that the other picture was still read.
        QCOMPARE(g.sim.Warnings().size(), size_t(1));
        QVERIFY(g.sim.Warnings()[0].find(g.pictures.file(qPrintable(missing))) != std::string::npos);
    }
};

// Runs the tests without a Qt application object, as the simulated clock drives the game. The moc
// output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(Descent)
#include "test_descent.moc"
