// SPDX-License-Identifier: MIT
// The sky and the reveal as the screen shows them: the stars jump about in
// their own columns and nothing else on the field changes, and about five
// seconds in the three bins come, one to each lane.
#include <QtTest>

#include <set>

#include "harness/x11/x11_desk.h"

using namespace harness;
namespace L = harness::layout;

class SkyTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

    // A column covers its left edge up to, but not including, left plus side, so the pixel just
    // past a star already counts as outside. Gives -1 between columns.
    static int StarColumnAt(int x) {
        for (int i = 0; i < 10; ++i)
            if (x >= L::kStarLeft[i] && x < L::kStarLeft[i] + L::kStarSide) return i;
        return -1;
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each test's game ends with it.
    void cleanup() { desk_.StopGame(); }

    void starsMoveInTheirColumnsOnly() {
        QElapsedTimer clock;
        clock.start();
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.clock = &clock}), qPrintable(error));
        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);
        const QList<QRect> inFront{manBox, L::kLabel};

        std::array<std::set<int>, 10> heights;
        FieldShot before = g.first;
        for (int pair = 0; pair < 4; ++pair) {
            // A few ticks on, and the screen has changed.
            QElapsedTimer apart;
            apart.start();
            FieldShot after;
            QVERIFY2(WaitForShot(
                         desk_, g.field,
                         [&](const FieldShot& s) { return apart.elapsed() >= 250 && s.field != before.field; }, 5000,
                         &after, &error),
                     qPrintable(QStringLiteral("the sky stood still: ") + error));
            QVERIFY2(clock.elapsed() - g.shownAtMs < 4500, "too slow to see the sky before the bins come");
            const QString saved = SaveForLater(after.field, QStringLiteral("sky-%1").arg(pair));

            std::set<int> changedColumns;
            int elsewhere = 0;
            QString where;
            for (int y = 0; y < after.field.height(); ++y)
                for (int x = 0; x < after.field.width(); ++x) {
                    if (after.field.pixel(x, y) == before.field.pixel(x, y) || Inside(inFront, x, y)) continue;
                    const int column = StarColumnAt(x);
                    if (column >= 0)
                        changedColumns.insert(column);
                    else if (++elsewhere == 1)
                        where = QStringLiteral("(%1,%2)").arg(x).arg(y);
                }
            QVERIFY2(elsewhere == 0,
                     qPrintable(QStringLiteral("%1 pixels changed outside the star columns, first at %2; see %3")
                                    .arg(elsewhere)
                                    .arg(where, saved)));
            QVERIFY2(changedColumns.size() >= 5,
                     qPrintable(QStringLiteral("only %1 star columns changed").arg(changedColumns.size())));

            const Sky sky = ReadStars(after.field, inFront);
            QVERIFY2(sky.problems.isEmpty(),
                     qPrintable(sky.problems.join(QStringLiteral("; ")) + QStringLiteral(" - see ") + saved));
            QVERIFY2(sky.Seen() >= 6,
                     qPrintable(QStringLiteral("only %1 stars show; see %2").arg(sky.Seen()).arg(saved)));
            for (int i = 0; i < 10; ++i)
                if (sky.stars[i].top) heights[i].insert(*sky.stars[i].top);
            // The man stays put at the top and the label with him; no bins yet.
            QVERIFY2(ManAtStart(after, pictures_, QStringLiteral("man"), &error), qPrintable(error));
            QVERIFY(ReadBins(after.field, pictures_, {manBox}).NoneOut());
            before = after;
        }
        // Every star has been seen at more than one height.
        int wandering = 0;
        for (const auto& h : heights) wandering += h.size() >= 2;
        QVERIFY2(wandering >= 8, qPrintable(QStringLiteral("only %1 stars were seen at two heights").arg(wandering)));
    }

    void binsComeFiveSecondsIn() {
        QElapsedTimer clock;
        clock.start();
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.clock = &clock}), qPrintable(error));

        // Until the bins come, every shot shows none of them.
        Bins bins;
        qint64 revealedAt = -1;
        QString early;
        FieldShot shot;
        QVERIFY2(WaitForShot(
                     desk_, g.field,
                     [&](const FieldShot& s) {
                         const auto man = FindMan(s.field, pictures_);
                         QList<QRect> skip;
                         if (man) skip << man->box;
                         bins = ReadBins(s.field, pictures_, skip);
                         if (bins.Dealt()) {
                             revealedAt = clock.elapsed();
                             return true;
                         }
                         if (!bins.NoneOut() && early.isEmpty()) early = bins.describe();
                         return false;
                     },
                     12000, &shot, &error),
                 qPrintable(QStringLiteral("no bins: ") + bins.describe() + QStringLiteral("; ") + error));
        const QString saved = SaveForLater(shot.field, QStringLiteral("reveal"));
        QVERIFY2(early.isEmpty(), qPrintable(QStringLiteral("half a reveal showed first: ") + early));
        const qint64 after = revealedAt - g.shownAtMs;
        qInfo("the bins showed %lld ms after the field; the open one is in the %s lane", after,
              qPrintable(L::LaneName(bins.OpenLane())));
        QVERIFY2(after >= 4000 && after <= 7000,
                 qPrintable(QStringLiteral("the bins came %1 ms after the field").arg(after)));

        // The open bin and two closed ones at their heights, one in each lane
        // (exactly where ReadBins matched them), and nothing else new.
        const auto man = FindMan(shot.field, pictures_);
        QVERIFY2(man && man->picture == QStringLiteral("man") && man->box.x() == L::kLaneLeft[L::kMiddleLane],
                 qPrintable(QStringLiteral("the man is not in the middle lane; see ") + saved));
        const QList<QRect> binBoxes = BinBoxes(bins);
        QCOMPARE(binBoxes.size(), 3);
        QList<QRect> inFront = binBoxes;
        inFront << man->box << L::kLabel;
        const Sky sky = ReadStars(shot.field, inFront);
        QVERIFY2(sky.problems.isEmpty(),
                 qPrintable(sky.problems.join(QStringLiteral("; ")) + QStringLiteral(" - see ") + saved));
        QList<QRect> known = inFront + StarBoxes(sky);
        const Stray stray = StrayPixels(shot.field, known);
        QVERIFY2(stray.count == 0,
                 qPrintable(QStringLiteral("%1 stray pixels: %2 - see %3").arg(stray.count).arg(stray.sample, saved)));
    }
};

QTEST_GUILESS_MAIN(SkyTest)
#include "test_sky.moc"
