// SPDX-License-Identifier: MIT
// The player's controls: steering between the three lanes, and the pause.
#include <QtTest>

#include "support/bmp_files.h"
#include "support/sim_game.h"

using tumblewick::Form1;

// The lanes' lefts: left, middle, right.
constexpr host::Single L = Form1::LaneLeft[0], M = Form1::LaneLeft[1], R = Form1::LaneLeft[2];

namespace {
// Key codes as the game's KeyDown takes them, which are not Qt::Key values.
constexpr host::Integer kLeft = 37, kRight = 39;
}

// Plays short stretches of a round on the simulated backend, a new SimGame for each case, so that
// the man starts in the middle lane. The timing the tests count on: the bins are revealed 5000 ms
// after the load or after a pause's OK, and drop ticks follow every 100 ms. Keys go in between
// steps of the virtual clock, so a case can stop one millisecond short of an event and then step
// onto it.
class Controls : public QObject {
    Q_OBJECT
private slots:
    void theArrowsMoveOneLaneAndStopAtTheOuterOnes_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<float>("left");
        QTest::newRow("left") << QList<int>{kLeft} << L;
        QTest::newRow("left, left") << QList<int>{kLeft, kLeft} << L;
        QTest::newRow("right, right") << QList<int>{kRight, kRight} << R;
        QTest::newRow("left, right") << QList<int>{kLeft, kRight} << M;
        // From the middle: right lane, middle again, then left.
        QTest::newRow("right, left, left") << QList<int>{kRight, kLeft, kLeft} << L;
        QTest::newRow("held right") << QList<int>(20, kRight) << R;
        QTest::newRow("held left") << QList<int>(20, kLeft) << L;
        // Here 80 arrives as a key going down, not as a typed character, so it must not pause;
        // onlyATypedPPauses covers the typed one.
        QTest::newRow("P, up, down, space") << QList<int>{80, 38, 40, 32} << M;
    }
    void theArrowsMoveOneLaneAndStopAtTheOuterOnes() {
        QFETCH(QList<int>, keys);
        QFETCH(float, left);
        for (host::Integer shift : {0, 1, 2, 4}) {  // shift, control, alt: no difference
            // A new game for each shift state, or the second pass would start from the lane where
            // the first one ended.
            SimGame g;
            g.Start();
            for (int key : keys) g.host.Events().KeyDown(static_cast<host::Integer>(key), shift);
            QCOMPARE(g.f().imgBarrel.Left, left);
            QVERIFY(g.f().tmrfall.Enabled);  // nothing else happened
        }
    }

    void everyArrangementCanBeWonBySteeringIntoTheOpenBin_data() {
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("when");  // drop ticks before the man steers
        // Three lanes by two moments give six rows; at 3 ticks the man is already well into his
        // drop.
        for (int lane : {0, 1, 2})
            for (int when : {0, 3})
                QTest::newRow(qPrintable(QString("lane %1 after %2 ticks").arg(lane).arg(when))) << lane << when;
    }
    void everyArrangementCanBeWonBySteeringIntoTheOpenBin() {
        QFETCH(int, open);
        QFETCH(int, when);
        SimGame g;
        g.AnswerEveryBox(host::kAnswerYes);
        g.Start();
        g.ScriptRevealWithOpenBinIn(static_cast<SimGame::Lane>(open));
        // The script stopped 1 ms before the reveal, so the first millisecond brings the bins and
        // each further 100 ms a drop tick: 301 ms for three ticks.
        g.sim.Advance(1 + 100 * when);
        // imgTrash1 is the open bin, so this checks that the scripted draws dealt it where the row
        // wants it. When that is the middle lane, neither key below is pressed.
        QCOMPARE(g.f().imgTrash1.Left, SimGame::kLaneLeft[open]);
        // Steer from the middle lane to the open bin.
        if (open == SimGame::LeftLane) g.Press(kLeft);
        if (open == SimGame::RightLane) g.Press(kRight);
        g.PlayToLanding();
        QCOMPARE(g.FirstBoxText(), std::string("Congatulations!  You win!"));
        QCOMPARE(g.m().Level, 2);
    }

    void theLaneTheManHasOnTheLandingTickDecides() {
        SimGame g;
        // Losing brings in the lost-round pictures, so this round gets a folder that holds them;
        // it is deleted with the fixture and has to last until the landing.
        PictureFolderFixture pictures;
        g.sim.appPath = pictures.appPath();
        g.AnswerEveryBox(host::kAnswerYes);
        g.Start();
        g.ScriptRevealWithOpenBinIn(SimGame::MiddleLane);
        g.sim.Advance(301);
        g.Press(kLeft);  // away from the open bin, after three drop ticks
        g.PlayToLanding();
        QCOMPARE(g.FirstBoxText(), std::string("You lost.  Play again?"));
    }

    void onlyATypedPPauses_data() {
        QTest::addColumn<int>("character");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("P") << int('P') << true;
        QTest::newRow("p") << int('p') << true;
        // q and O are the direct neighbours of p and P in the character table, so a comparison
        // that is off by one shows up here.
        QTest::newRow("q") << int('q') << false;
        QTest::newRow("O") << int('O') << false;
        QTest::newRow("digit") << int('0') << false;
        QTest::newRow("space") << int(' ') << false;
    }
    void onlyATypedPPauses() {
        QFETCH(int, character);
        QFETCH(bool, pauses);
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        g.Type(static_cast<char>(character));
        QCOMPARE(g.sim.Boxes().size(), size_t(pauses ? 1 : 0));
        // Without a box there is no first element to read.
        if (pauses) {
            const auto& box = g.sim.Boxes()[0].request;
            QCOMPARE(box.text, std::string("Paused.  Click ''OK'' to continue."));
            QCOMPARE(box.buttons, host::kOkOnly);
            QCOMPARE(box.title, std::string("Tumblewick!"));
        }
    }

    void thePauseCoversTheFieldStopsEverythingAndTidiesUp() {
        SimGame g;
        g.Start();
        bool looked = false;
        g.AnswerEveryBox(host::kAnswerOk);
        // Runs while the box is up, the only time the cover can be seen. A failed check returns
        // from the lambda alone and leaves looked false, so the check after the pause fails too.
        g.sim.onBox = [&](const host::MessageBoxRequest&) {
            const auto& f = g.f();
            QVERIFY(f.shpPause.Visible);
            QCOMPARE(f.shpPause.Left, 0.0f);
            QCOMPARE(f.shpPause.Top, 0.0f);
            QCOMPARE(f.shpPause.Width, 4680.0f);
            QCOMPARE(f.shpPause.Height, 7125.0f);
            QVERIFY(!f.tmrfall.Enabled && !f.tmrShow.Enabled && !f.tmrEnd.Enabled);
            looked = true;
        };
        // One second in, the reveal is still to come, which is why tmrEnd must be off after the
        // pause as well.
        g.sim.Advance(1000);
        g.Type('p');
        QVERIFY(looked);
        const auto& f = g.f();
        QVERIFY(!f.shpPause.Visible);
        QCOMPARE(f.shpPause.Left, 0.0f);
        QCOMPARE(f.shpPause.Top, 0.0f);
        QCOMPARE(f.shpPause.Width, 0.0f);
        QCOMPARE(f.shpPause.Height, 0.0f);
        QVERIFY(f.tmrfall.Enabled && f.tmrShow.Enabled && !f.tmrEnd.Enabled);
    }

    void aPauseBeforeTheRevealPutsTheBinsFiveSecondsAfterOk() {
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        // The virtual clock runs on by this much while a box is open.
        g.sim.boxWaitMs = 12'000;  // the player takes a while
        g.Start();
        g.sim.Advance(4000);
        g.Type('P');
        // One millisecond short of the full five seconds. A countdown that merely went on would
        // have shown the bins 1000 ms after OK.
        g.sim.Advance(4999);
        QVERIFY(!g.f().imgTrash1.Visible);
        g.sim.Advance(1);
        QVERIFY(g.f().imgTrash1.Visible);
        // 4000 played, 12000 in the box and 5000 after it: 21000 ms.
        QCOMPARE(g.sim.NowMs(), 4000.0 + 12'000 + 5000);
    }

    void aPauseDuringTheDropHoldsTheManThenDealsAgainAndDropsOn() {
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.sim.Advance(201);  // the reveal and two drop ticks
        QCOMPARE(g.f().imgBarrel.Top, 2860.0f);
        g.Type('p');
        g.sim.Advance(4000);
        QCOMPARE(g.f().imgBarrel.Top, 2860.0f);  // he hangs there
        QVERIFY(!g.f().tmrEnd.Enabled);
        QCOMPARE(g.f().imgTrash1.Left, Form1::LaneLeft[0]);  // the bins stay put meanwhile
        QVERIFY(g.f().imgTrash1.Visible);
        g.Press(kLeft);  // and can still be steered

        // Reads the due time of the countdown that the pause restarted, so it runs the remaining
        // 999 ms to a millisecond before the second reveal. The first three scripted draws went to
        // the first deal.
        g.ScriptRevealWithOpenBinIn(SimGame::RightLane);  // dealt anew
        g.sim.Advance(1);
        QCOMPARE(g.f().imgTrash1.Left, Form1::LaneLeft[2]);
        // The second reveal itself does not move him; his next step comes with the drop tick 100
        // ms later.
        QCOMPARE(g.f().imgBarrel.Top, 2860.0f);
        g.sim.Advance(100);
        // One tick takes him 1010 further, from 2860 to 3870; a drop begun afresh would not land
        // on this number.
        QCOMPARE(g.f().imgBarrel.Top, 3870.0f);  // the drop goes on from his height
        QVERIFY(!g.f().tmrfall.Enabled);
    }

    void everyPauseRestartsTheCountdownFromItsOk_data() {
        QTest::addColumn<double>("firstPauseAt");  // play time after the load
        QTest::addColumn<double>("firstWait");     // the player over the first box
        QTest::addColumn<double>("between");       // play from the first OK to the second pause
        QTest::addColumn<double>("secondWait");
        // 3000 and 4000 make 7000 ms of play, past the first countdown's 5000, so only a restart
        // at the first OK keeps the bins away until the second pause.
        QTest::newRow("both before the reveal") << 3000.0 << 1000.0 << 4000.0 << 2000.0;
        QTest::newRow("the second a millisecond before the first countdown ends") << 100.0 << 0.0 << 4999.0 << 0.0;
        QTest::newRow("long waits, short play between") << 4900.0 << 12'000.0 << 100.0 << 7000.0;
        // The reveal comes at 5000 and drop ticks at 5100 and 5200, so the pause at 5250 falls
        // between two ticks.
        QTest::newRow("the second during the drop") << 2000.0 << 3000.0 << 5250.0 << 1500.0;
    }
    void everyPauseRestartsTheCountdownFromItsOk() {
        QFETCH(double, firstPauseAt);
        QFETCH(double, firstWait);
        QFETCH(double, between);
        QFETCH(double, secondWait);
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        g.sim.Advance(firstPauseAt);
        g.sim.boxWaitMs = firstWait;
        g.Type('p');
        g.sim.Advance(between);
        // A second load would bring a new field with a countdown of its own, and the checks below
        // would then be about the wrong round.
        QVERIFY2(g.field() && g.sim.Loads() == 1, "the round ended before the second pause");
        g.sim.boxWaitMs = secondWait;
        const double beforeSecond = g.sim.NowMs();
        g.Type('p');
        QCOMPARE(g.sim.Boxes().size(), size_t(2));
        // Typing P returns only once the box is answered, so the clock now stands at the second OK
        // and the 4999 ms below count from there.
        QCOMPARE(g.sim.NowMs(), beforeSecond + secondWait);
        // The reveal is what switches the drop on; it comes 5000 ms after
        // the second OK, not a moment before.
        g.sim.Advance(4999);
        QVERIFY2(g.field() && g.sim.Loads() == 1, "the round ended before the reveal");
        QVERIFY(g.f().tmrShow.Enabled);
        // Holds for the row paused in mid-drop too: the drop stays off until the new reveal.
        QVERIFY(!g.f().tmrEnd.Enabled);
        g.sim.Advance(1);
        QVERIFY(!g.f().tmrShow.Enabled);
        QVERIFY(g.f().tmrEnd.Enabled);
        QVERIFY(g.f().imgTrash1.Visible);
    }
};

// No application object is needed, as time moves only when a test advances the virtual clock.
QTEST_APPLESS_MAIN(Controls)
#include "test_controls.moc"
