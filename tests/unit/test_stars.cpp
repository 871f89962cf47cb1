// SPDX-License-Identifier: MIT
// The star field: every tick each star jumps to a new height in its column.
#include <QtTest>

#include "support/sim_game.h"

// Steps a simulated game to one unit before the star tick at 100, queues the random draws that
// tick will take, lets it run and compares the stars with them. A draw becomes a height by
// Floor(draw * 7500), and a height above ScaleHeight is thrown away and drawn again for the same
// star, which is why the tests count draws too. Stars draw in index order, so the order of the
// ScriptDraws calls decides which star gets which value.
class Stars : public QObject {
    Q_OBJECT
private slots:
    void eachTickGivesEveryStarANewHeightIndex0First() {
        SimGame g;
        g.Start();
        g.sim.Advance(99);
        // Draws of k/10 + 0.05 give star k the height Floor(draw * 7500).
        for (int k = 0; k < 10; ++k) g.sim.ScriptDraws({k / 10.0f + 0.05f});
        g.sim.Advance(1);
        const float starLeft[] = {120, 600, 1080, 1545, 2025, 2505, 2985, 3465, 3930, 4410};
        for (int k = 0; k < 10; ++k) {
            // Computed from the same float that was scripted and widened to double by 7500.0, so
            // rounding cannot set the two apart. Star 0: 0.05 * 7500 gives 375.
            QCOMPARE(g.f().shpStar[k].Top, static_cast<float>(std::floor((k / 10.0f + 0.05f) * 7500.0)));
            QCOMPARE(g.f().shpStar[k].Left, starLeft[k]);
            QCOMPARE(g.f().shpStar[k].Width, 135.0f);
            QCOMPARE(g.f().shpStar[k].Height, 135.0f);
        }
        // Counts from the start of the game, so nothing before the tick may draw either.
        QCOMPARE(g.sim.DrawsTaken(), 10u);
    }

    void aDrawBelowTheFieldIsDrawnAgainAndOneAtItsEdgeStays() {
        SimGame g;
        g.Start();
        g.sim.Advance(99);
        // Star 0: 7499 and 7126 are below the 7125-high field; 7125 itself stays.
        const float at7125 = 7125.5f / 7500.0f, at7126 = 7126.5f / 7500.0f;
        // The half in 7125.5 keeps float rounding from slipping to a neighbouring whole number;
        // these two checks prove it before the draws are relied on.
        QCOMPARE(std::floor(double(at7125) * 7500.0), 7125.0);
        QCOMPARE(std::floor(double(at7126) * 7500.0), 7126.0);
        // Star 0 uses up all three, and the nine zeros go to the others: 3 + 9 = 12 draws.
        g.sim.ScriptDraws({0.99999994f, at7126, at7125});
        for (int k = 1; k < 10; ++k) g.sim.ScriptDraws({0.0f});
        g.sim.Advance(1);
        QCOMPARE(g.f().shpStar[0].Top, 7125.0f);
        for (int k = 1; k < 10; ++k) QCOMPARE(g.f().shpStar[k].Top, 0.0f);
        QCOMPARE(g.sim.DrawsTaken(), 12u);
    }

    void overManyTicksEveryHeightStaysInsideTheField() {
        SimGame g;
        g.sim.Seed(7);
        g.Start();
        double sum = 0;
        int samples = 0;
        for (int tick = 0; tick < 49; ++tick) {  // every star tick before the reveal
            g.sim.Advance(100);
            for (const auto& star : g.f().shpStar) {
                QVERIFY(star.Top >= 0 && star.Top <= 7125);
                QCOMPARE(star.Top, std::floor(star.Top));
                sum += star.Top;
                ++samples;
            }
        }
        // Ten stars over 49 ticks give 490 samples, enough for their mean to settle near 3562.5.
        QVERIFY(qAbs(sum / samples - 7125 / 2.0) < 300);
        // Rejected draws cost about 10.5 draws a tick.
        QVERIFY(g.sim.DrawsTaken() >= 490u);
    }

    void aFieldAtLeast7499HighThrowsNoDrawAway_data() {
        QTest::addColumn<float>("scaleHeight");
        QTest::addColumn<float>("top");  // star 0 after the highest draw there is, 7499
        QTest::addColumn<unsigned>("drawsTaken");
        QTest::newRow("7499 high: 7499 stays") << 7499.0f << 7499.0f << 10u;
        QTest::newRow("9000 high: 7499 stays") << 9000.0f << 7499.0f << 10u;
        QTest::newRow("7498 high: 7499 is drawn again") << 7498.0f << 0.0f << 11u;
    }
    void aFieldAtLeast7499HighThrowsNoDrawAway() {
        QFETCH(float, scaleHeight);
        QFETCH(float, top);
        QFETCH(unsigned, drawsTaken);
        SimGame g;
        g.Start();
        g.edit().ScaleHeight = scaleHeight;  // the test reads the field, not the design
        g.sim.Advance(99);
        QCOMPARE(std::floor(double(0.99999994f) * 7500.0), 7499.0);
        g.sim.ScriptDraws({0.99999994f});
        // Ten zeros cover both outcomes. If 7499 stays, stars 1 to 9 take nine of them, 10 draws
        // in all; if it is rejected, star 0 takes one as well, 11 in all.
        for (int k = 0; k < 10; ++k) g.sim.ScriptDraws({0.0f});
        const auto before = g.sim.DrawsTaken();
        g.sim.Advance(1);
        QCOMPARE(g.f().shpStar[0].Top, top);
        QCOMPARE(g.sim.DrawsTaken() - before, std::uint64_t(drawsTaken));
    }
};

QTEST_APPLESS_MAIN(Stars)
#include "test_stars.moc"
