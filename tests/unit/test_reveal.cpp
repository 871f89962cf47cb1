// SPDX-License-Identifier: MIT
// The reveal: five seconds in, the three bins are dealt to the three lanes.
#include <QtTest>

#include <array>
#include <map>
#include <set>

#include "support/sim_game.h"

using tumblewick::Form1;

// The lanes' lefts: left, middle, right.
constexpr host::Single L = Form1::LaneLeft[0], M = Form1::LaneLeft[1], R = Form1::LaneLeft[2];

class Reveal : public QObject {
    Q_OBJECT
private slots:
    void theDrawsDealTheBinsLeftToRightSkippingTakenOnes_data() {
        QTest::addColumn<QList<float>>("draws");
        QTest::addColumn<QList<float>>("binLeft");  // imgTrash1, imgTrash2, imgTrash3
        QTest::addColumn<int>("drawsTaken");
        QTest::newRow("1 2 3") << QList<float>{0.1f, 0.5f, 0.9f} << QList<float>{L, M, R} << 3;
        QTest::newRow("3 1 2") << QList<float>{0.9f, 0.1f, 0.5f} << QList<float>{M, R, L} << 3;
        QTest::newRow("2 3 1") << QList<float>{0.5f, 0.9f, 0.1f} << QList<float>{R, L, M} << 3;
        // Repeats are thrown away: 2, then 2 again, then 1; then 2, 1, 1, 3.
        QTest::newRow("repeats") << QList<float>{0.5f, 0.4f, 0.0f, 0.6f, 0.2f, 0.3f, 0.99f} << QList<float>{M, L, R}
                                 << 7;
        // The largest draw below 1 still names bin 3.
        QTest::newRow("edge") << QList<float>{0.99999994f, 0.0f, 0.5f} << QList<float>{M, R, L} << 3;
    }
    void theDrawsDealTheBinsLeftToRightSkippingTakenOnes() {
        QFETCH(QList<float>, draws);
        QFETCH(QList<float>, binLeft);
        QFETCH(int, drawsTaken);
        SimGame g;
        g.Start();
        g.sim.Advance(4999);
        for (float d : draws) g.sim.ScriptDraws({d});
        const auto before = g.sim.DrawsTaken();
        g.host.RunEvent([&] { g.program.form1().tmrShow_Timer(); });
        QCOMPARE(int(g.sim.DrawsTaken() - before), drawsTaken);
        const host::Image* bins[] = {&g.f().imgTrash1, &g.f().imgTrash2, &g.f().imgTrash3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bins[i]->Left, binLeft[i]);
            QVERIFY(bins[i]->Visible);
        }
        QCOMPARE(g.f().imgTrash1.Top, 6000.0f);  // the bins stay at their heights
        QCOMPARE(g.f().imgTrash2.Top, 5160.0f);
        QCOMPARE(g.f().imgTrash3.Top, 5160.0f);
        QVERIFY(!g.f().tmrShow.Enabled);
        QVERIFY(g.f().tmrEnd.Enabled);
    }

    void theBinsAppearFiveSecondsAfterTheLoadAndThenTheDropStarts() {
        SimGame g;
        g.Start();
        g.sim.Advance(4999);
        QVERIFY(!g.f().imgTrash1.Visible && !g.f().imgTrash2.Visible && !g.f().imgTrash3.Visible);
        QVERIFY(!g.f().tmrEnd.Enabled);
        g.sim.Advance(1);
        QVERIFY(g.f().imgTrash1.Visible && g.f().imgTrash2.Visible && g.f().imgTrash3.Visible);
        QCOMPARE(g.f().tmrEnd.DueMs(), 5100.0);
        QCOMPARE(g.f().imgBarrel.Top, Form1::ManStartTop);
    }

    // Six arrangements, each a sixth of the time, on the real random source
    // re-seeded at every load. Chi-square with 5 degrees of freedom: 20.5 is
    // the 0.1% point, and the seed is fixed, so this never flakes.
    void allSixArrangementsAreEquallyLikely() {
        SimGame g;
        g.sim.Seed(2024);
        g.AnswerEveryBox(host::kAnswerOk);
        g.Start();
        std::map<std::array<int, 3>, int> seen;
        std::array<int, 3> openIn{};
        constexpr int runs = 60'000;
        for (int i = 0; i < runs; ++i) {
            std::array<int, 3> arrangement{};
            g.host.RunEvent([&] {
                g.program.form1().tmrShow_Timer();
                const auto& f = g.f();
                arrangement = {int(f.imgTrash1.Left), int(f.imgTrash2.Left), int(f.imgTrash3.Left)};
                if (i % 100 == 99) {  // now and then a fresh field and a fresh seed
                    g.host.UnloadField();
                    g.host.LoadField();
                }
            });
            ++seen[arrangement];
            ++openIn[arrangement[0] == L ? 0 : arrangement[0] == M ? 1 : 2];
        }
        QCOMPARE(seen.size(), size_t(6));
        double chi = 0;
        for (const auto& [arrangement, count] : seen) {
            QCOMPARE(std::set<int>(arrangement.begin(), arrangement.end()), (std::set<int>{int(L), int(M), int(R)}));
            const double expected = runs / 6.0;
            chi += (count - expected) * (count - expected) / expected;
        }
        QVERIFY2(chi < 20.5, qPrintable(QString("chi-square %1").arg(chi)));
        for (int lane = 0; lane < 3; ++lane) QVERIFY(qAbs(openIn[lane] - runs / 3) < runs / 30);
    }
};

QTEST_APPLESS_MAIN(Reveal)
#include "test_reveal.moc"
