// SPDX-License-Identifier: MIT
// Steering as the screen shows it, on every desk: each arrow key moves the
// man one lane, the outer lanes are as far as he goes, and no key repeats.
#include <QtTest>

#include "harness/desk.h"

using namespace harness;
namespace L = harness::layout;

class SteeringTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desk> desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void laneByLane_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("lanes");  // where he stands after each key
        // A refused key is always followed by one the other way: landing in
        // the middle proves the refused one moved him nowhere.
        QTest::newRow("left") << QStringList{"Left"} << QList<int>{0};
        QTest::newRow("right") << QStringList{"Right"} << QList<int>{2};
        QTest::newRow("no further left") << QStringList{"Left", "Left", "Left", "Right"} << QList<int>{0, 0, 0, 1};
        QTest::newRow("no further right") << QStringList{"Right", "Right", "Left"} << QList<int>{2, 2, 1};
        QTest::newRow("across and back") << QStringList{"Left", "Right", "Right", "Left", "Left"}
                                         << QList<int>{0, 1, 2, 1, 0};
    }

    void laneByLane() {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, lanes);
        QCOMPARE(keys.size(), lanes.size());
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));

        int lane = L::kMiddleLane;
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY2(desk_->PressKeys(g.field, {keys[i]}, &error), qPrintable(error));
            if (lanes[i] == lane && i + 1 < keys.size()) continue;  // refused: the next key tells
            lane = lanes[i];
            FieldShot shot;
            std::optional<ManSighting> man;
            const bool there = WaitForShot(
                *desk_, g.field,
                [&](const FieldShot& s) {
                    man = harness::FindMan(s.field, pictures_);
                    return man && man->box.x() == L::kLaneLeft[lane];
                },
                4000, &shot, &error);
            const QString saved = harness::SaveForLater(
                shot.field, QStringLiteral("%1-steering-%2-%3").arg(desk_->Name(), QTest::currentDataTag()).arg(i));
            QVERIFY2(there,
                     qPrintable(QStringLiteral("after key %1 (%2) the man is at x=%3, not in the %4 lane; see %5")
                                    .arg(i + 1)
                                    .arg(keys[i])
                                    .arg(man ? man->box.x() : -1)
                                    .arg(L::LaneName(lane), saved)));
            // Sideways only: still at the top, still himself, and he stays there.
            QCOMPARE(man->picture, QStringLiteral("man"));
            QCOMPARE(man->box.y(), L::kManTop);
        }
        // Nothing moves him any further once the keys stop: no key repeats.
        FieldShot later;
        const bool moved = WaitForShot(
            *desk_, g.field,
            [&](const FieldShot& s) {
                const auto man = harness::FindMan(s.field, pictures_);
                return !man || man->box.x() != L::kLaneLeft[lane];
            },
            600, &later, nullptr);
        QVERIFY2(!moved, "the man moved on his own");
    }
};

QTEST_GUILESS_MAIN(SteeringTest)
#include "test_steering.moc"
