// SPDX-License-Identifier: MIT
// Steering natively on Wayland: the arrow keys, typed on the compositor's
// one virtual keyboard, move the man lane by lane and stop at the outer lanes.
#include <QtTest>

#include "harness/fixture.h"

using namespace waylandtest;
namespace L = x11test::layout;

class WaylandSteeringTest : public QObject {
    Q_OBJECT

    SwaySession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { WAYLAND_START_SESSION(session_, SwayOptions{}, pictures_); }

    void laneByLane_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("lanes");  // where he stands after each key
        // A refused key is always followed by one the other way: landing in
        // the middle proves the refused one moved him nowhere.
        QTest::newRow("no further left") << QStringList{"Left", "Left", "Right"} << QList<int>{0, 0, 1};
        QTest::newRow("no further right") << QStringList{"Right", "Right", "Left"} << QList<int>{2, 2, 1};
        QTest::newRow("across and back") << QStringList{"Left", "Right", "Right", "Left"} << QList<int>{0, 1, 2, 1};
    }

    void laneByLane() {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, lanes);
        QCOMPARE(keys.size(), lanes.size());
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, &g, &error), qPrintable(error));

        int lane = L::kMiddleLane;
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY2(session_.PressKeys(g.field.conId, {keys[i]}, &error), qPrintable(error));
            if (lanes[i] == lane && i + 1 < keys.size()) continue;  // refused: the next key tells
            lane = lanes[i];
            FieldShot shot;
            std::optional<ManSighting> man;
            const bool there = WaitForShot(
                session_, g.field,
                [&](const FieldShot& s) {
                    man = x11test::FindMan(s.field, pictures_);
                    return man && man->box.x() == L::kLaneLeft[lane];
                },
                4000, &shot, &error);
            const QString saved =
                x11test::SaveForLater(shot.field, QStringLiteral("wayland-steering-%1-%2").arg(QTest::currentDataTag()).arg(i));
            QVERIFY2(there, qPrintable(QStringLiteral("after key %1 (%2) the man is at x=%3, not in the %4 lane; see %5")
                                           .arg(i + 1).arg(keys[i]).arg(man ? man->box.x() : -1).arg(L::LaneName(lane), saved)));
            QCOMPARE(man->picture, QStringLiteral("man"));
            QCOMPARE(man->box.y(), L::kManTop);
        }
        // Nothing moves him any further once the keys stop: no key repeats.
        FieldShot later;
        const bool moved = WaitForShot(
            session_, g.field,
            [&](const FieldShot& s) {
                const auto man = x11test::FindMan(s.field, pictures_);
                return !man || man->box.x() != L::kLaneLeft[lane];
            },
            600, &later, nullptr);
        QVERIFY2(!moved, "the man moved on his own");
    }
};

QTEST_GUILESS_MAIN(WaylandSteeringTest)
#include "test_steering.moc"
