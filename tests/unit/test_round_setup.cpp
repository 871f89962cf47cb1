// SPDX-License-Identifier: MIT
// The setup that every load of the field runs, and the design it starts from.
#include <QtTest>

#include "support/sim_game.h"

using tumblewick::Form1;

using host::False;
using host::True;

// Checks the field in two states: as built by Form1Controls alone, and as left by the setup that
// each load runs. The first tests construct the controls directly on the host, so they see bare
// design values. The later ones call Start or unload and load the field inside RunEvent, then read
// the placement, captions, flags and message boxes that result. The model behind g.m() outlives
// the field, which is how level, lives and round flags carry from one load to the next.
class RoundSetup : public QObject {
    Q_OBJECT
private slots:
    void aFreshlyBuiltFieldHoldsItsDesignValues() {
        SimGame g;
        // Declared after g because it is built on g.host, so it is also destroyed first.
        tumblewick::Form1Controls f(g.host);  // built, no setup run

        QCOMPARE(f.Caption, std::string("Tumblewick!"));
        QCOMPARE(f.ScaleWidth, 4680.0f);
        QCOMPARE(f.ScaleHeight, 7125.0f);
        QCOMPARE(f.Width, 4770.0f);
        QCOMPARE(f.Height, 7500.0f);
        QVERIFY(!f.MaxButton && !f.MinButton && f.KeyPreview && f.BorderStyle == host::Border::FixedSingle);

        // The reveal timer is on from the start, so its 5000 ms count from the load. The end timer
        // stays off until the reveal switches it on.
        QVERIFY(!f.tmrEnd.Enabled && f.tmrShow.Enabled && f.tmrfall.Enabled);
        QCOMPARE(f.tmrEnd.Interval, 100);
        QCOMPARE(f.tmrShow.Interval, 5000);
        QCOMPARE(f.tmrfall.Interval, 100);

        // The man's size is his picture's size at 15 twips a pixel: 69 x 15 = 1035 and 110 x 15 =
        // 1650.
        QCOMPARE(f.imgBarrel.Left, 1920.0f);
        QCOMPARE(f.imgBarrel.Top, 840.0f);
        QCOMPARE(f.imgBarrel.Width, 1035.0f);
        QCOMPARE(f.imgBarrel.Height, 1650.0f);
        QCOMPARE(f.imgBarrel.Picture().widthPixels, 69);
        QVERIFY(f.imgBarrel.Visible);
        QCOMPARE(f.lblLives.Caption, std::string("Lives X "));
        QCOMPARE(f.lblLives.BackColor, 0x00000000u);
        QCOMPARE(f.lblLives.ForeColor, 0x00FFFFFFu);
        QVERIFY(!f.shpPause.Visible);
        QCOMPARE(f.shpPause.BorderColor, 0x00C0C0FFu);
        QVERIFY(f.shpPause.FillSolid);

        const host::Image* bins[] = {&f.imgTrash1, &f.imgTrash2, &f.imgTrash3};
        const float binLeft[] = {1800, 322, 3322}, binTop[] = {6000, 5160, 5160};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!bins[i]->Visible);
            QCOMPARE(bins[i]->Left, binLeft[i]);
            QCOMPARE(bins[i]->Top, binTop[i]);
        }
        QCOMPARE(f.imgTrash2.Picture().source, f.imgTrash3.Picture().source);
        QVERIFY(f.imgTrash1.Picture().source != f.imgTrash2.Picture().source);

        // Listed one by one because the spacing is uneven: mostly 480 twips, but 465 from 1080 to
        // 1545 and from 3465 to 3930.
        const float starLeft[] = {120, 600, 1080, 1545, 2025, 2505, 2985, 3465, 3930, 4410};
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(f.shpStar[k].Top, 0.0f);
            QCOMPARE(f.shpStar[k].Left, starLeft[k]);
            QCOMPARE(f.shpStar[k].Width, 135.0f);
            QCOMPARE(f.shpStar[k].FillColor, 0x00FFFFFFu);
        }
    }

    // Qt Test runs the test of the same name once per row. The image number is an index into that
    // test's array, so the two orders must agree.
    void theImagesCarryTheBuiltPictures_data() {
        QTest::addColumn<int>("image");  // 0 the man, 1..3 imgTrash1..3
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the man") << 0 << "man.bmp" << QSize(69, 110);
        QTest::newRow("the open bin") << 1 << "open_bin.bmp" << QSize(69, 55);
        QTest::newRow("a closed bin") << 2 << "closed_bin.bmp" << QSize(69, 112);
        QTest::newRow("the other closed bin") << 3 << "closed_bin.bmp" << QSize(69, 112);
    }
    void theImagesCarryTheBuiltPictures() {
        QFETCH(int, image);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        SimGame g;
        tumblewick::Form1Controls f(g.host);
        const host::Image* images[] = {&f.imgBarrel, &f.imgTrash1, &f.imgTrash2, &f.imgTrash3};
        const host::Picture& picture = images[image]->Picture();
        QCOMPARE(QString::fromStdString(picture.source), name);
        QCOMPARE(QSize(picture.widthPixels, picture.heightPixels), size);
        QVERIFY(g.sim.Warnings().empty());
    }

    // Later entries cover earlier ones, so the stars lie at the back and the man is drawn over
    // everything else.
    void theFieldPaintsBackToFrontInReverseDesignOrder() {
        SimGame g;
        g.Start();
        const auto& f = g.f();
        std::vector<const void*> expected;
        for (int k = 0; k < 10; ++k) expected.push_back(&f.shpStar[k]);
        for (const void* c : {(const void*)&f.imgTrash1, (const void*)&f.imgTrash2, (const void*)&f.imgTrash3,
                              (const void*)&f.lblLives, (const void*)&f.shpPause, (const void*)&f.imgBarrel})
            expected.push_back(c);
        std::vector<const void*> painted;
        // The entries hold pointers to different control types, so each is reduced to its address
        // and compared by identity.
        for (const auto& p : f.PaintOrder()) std::visit([&](auto* control) { painted.push_back(control); }, p);
        QCOMPARE(painted, expected);
    }

    void theFirstSetupCentresEverythingAndGivesOneLife() {
        SimGame g;
        g.Start();
        QCOMPARE(g.m().Level, 1);
        QCOMPARE(g.m().Lives, 1);
        QVERIFY(g.sim.Boxes().empty());
        QCOMPARE(g.f().lblLives.Caption, std::string("Lives  x  1"));
        // 1822.5 twips, held on the grid
        QCOMPARE(g.f().imgBarrel.Left, 1822.0f);
        // The open bin is as wide as the man, hence the same sum: (4680 - 1035) / 2 = 1822.5.
        // QCOMPARE allows floats about 0.02 of slack at this size, so an unrounded 1822.5 would
        // fail.
        QCOMPARE(g.f().imgTrash1.Left, 1822.0f);
        QCOMPARE(g.f().imgBarrel.Top, Form1::ManStartTop);
        // 1920 x 1080 pixels: (28800 - 4770) / 2 and (16200 - 7500) / 2
        QCOMPARE(g.f().Left, 12015.0f);
        QCOMPARE(g.f().Top, 4350.0f);
        QVERIFY(g.f().Visible);
        QCOMPARE(g.m().RoundWon, False);
        // Lost is the resting state: a round that ends without marking a win counts as a loss at
        // the next setup.
        QCOMPARE(g.m().RoundLost, True);
        QCOMPARE(g.sim.Reseeds(), 1);
        QCOMPARE(g.sim.Shows(), 1);
    }

    void runningOutOfLivesSaysSoAndStartsAgainAtLevel1() {
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        // No flag is touched here, so the reload counts a loss: level 1 less one loss leaves 0
        // lives. The second reload makes it 1 - 2 = -1.
        g.host.RunEvent([&] {
            g.host.UnloadField();
            g.host.LoadField();
        });  // a lost round at level 1
        QCOMPARE(g.m().Lives, 0);
        QCOMPARE(g.m().Level, 1);
        QCOMPARE(g.BoxTexts(), std::vector<std::string>{"You lost all your lives."});
        QVERIFY(!g.sim.Boxes()[0].fieldVisible);  // shown before the field is
        QCOMPARE(g.f().lblLives.Caption, std::string("Lives  x  0"));

        g.sim.ClearBoxes();
        g.host.RunEvent([&] {
            g.host.UnloadField();
            g.host.LoadField();
        });
        QCOMPARE(g.m().Lives, -1);  // negative lives set off nothing
        QVERIFY(g.sim.Boxes().empty());
        QCOMPARE(g.f().lblLives.Caption, std::string("Lives  x  -1"));
    }

    void theSetupThatBeatsTheGameStopsAfterCentring() {
        SimGame g;
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        // Sets up a win at level 10 directly, sparing nine played rounds. The next setup raises
        // the level past 10 and ends the game.
        g.m().Level = 10;
        g.m().RoundWon = True;
        g.m().RoundLost = False;
        bool looked = false;
        // The checks run while the box is up, when the setup has centred the window but not yet
        // placed the controls or written the caption. A failed QVERIFY or QCOMPARE leaves only
        // this lambda, so looked also proves that the box came and every check passed.
        g.sim.onBox = [&](const host::MessageBoxRequest& box) {
            if (box.text != "You beat the game!") return;
            const auto& f = g.f();  // the hidden field whose setup is running
            QVERIFY(!f.Visible);
            QCOMPARE(f.Left, 12015.0f);
            QCOMPARE(f.Top, 4350.0f);
            QCOMPARE(f.lblLives.Caption, std::string("Lives X "));
            QCOMPARE(f.imgBarrel.Left, 1920.0f);
            QCOMPARE(f.imgTrash1.Left, 1800.0f);
            looked = true;
        };
        g.host.RunEvent([&] {
            g.host.UnloadField();
            g.host.LoadField();
        });
        QVERIFY(looked);
        QVERIFY(g.ended());
        QCOMPARE(g.m().RoundWon, True);
        QCOMPARE(g.m().RoundLost, False);
        QCOMPARE(g.sim.Reseeds(), 1);  // only the first setup got that far
    }

    void everySetupLaysTheRoundOutAfresh() {
        SimGame g;
        g.AnswerEveryBox(host::kAnswerYes);
        g.Start();
        g.Press(39);  // the man steps right
        QCOMPARE(g.f().imgBarrel.Left, Form1::LaneLeft[2]);
        // The screen shrinks in mid-round, so the new position can only come from the second setup
        // reading the size again.
        g.sim.screenWidthTwips = 1366 * 15;
        g.sim.screenHeightTwips = 768 * 15;
        // The man stands in the right lane, so an open bin on the left guarantees the loss.
        g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);
        g.PlayToLanding();  // a loss: the field is loaded again
        QVERIFY(g.field());
        QCOMPARE(g.f().imgBarrel.Left, 1822.0f);
        QCOMPARE(g.f().imgTrash1.Left, 1822.0f);
        QCOMPARE(g.f().Left, 7860.0f);  // (20490 - 4770) / 2
        QCOMPARE(g.f().Top, 2010.0f);   // (11520 - 7500) / 2
        QCOMPARE(g.sim.Reseeds(), 2);
    }
};

// The host is simulated, so the tests need no Qt application object.
QTEST_APPLESS_MAIN(RoundSetup)
#include "test_round_setup.moc"
