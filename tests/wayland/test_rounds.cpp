// SPDX-License-Identifier: MIT
// Rounds natively on Wayland, each decided as the screen showed it: the box
// after the landing says the man won exactly when he stood over the open
// bin, and on a loss he shows sunk into the closed bin.
#include <QtTest>

#include "harness/fixture.h"

using namespace waylandtest;
namespace L = x11test::layout;

// Plays real rounds one after another, steering the man by the bin the screen shows open, and
// compares the box after each landing with where he was seen to land. The expected result comes
// from the screenshots alone, never from the game's state. Each round hands the next its field
// view and the picture the man should wear. The test ends once both a win and a loss have been
// seen.
class WaylandRoundsTest : public QObject {
    Q_OBJECT

    SwaySession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { WAYLAND_START_SESSION(session_, SwayOptions{}, pictures_); }

    void wonAndLostAsTheScreenShowed() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, &g, &error), qPrintable(error));
        WaylandGame& game = *g.game;
        View field = g.field;
        QString manPicture = QStringLiteral("man");
        bool won = false, lost = false;

        // Eight rounds are the limit; two are enough when the first is won and the second lost.
        for (int round = 1; round <= 8 && !(won && lost); ++round) {
            const QString at = QStringLiteral("round %1: ").arg(round);
            // Steered to win first, then to lose.
            auto target = [&](int open) { return !won ? open : (open == L::kMiddleLane ? 0 : int(L::kMiddleLane)); };
            Round r;
            // PlayRound asks target for a lane once it knows the open one. Until a win the answer
            // is the open lane itself; after it, lane 0 if the middle is open and the middle lane
            // otherwise, which is always a closed bin.
            QVERIFY2(PlayRound(game, pictures_, field, target, &r, &error), qPrintable(at + error));
            const QString saved = x11test::SaveForLater(r.shotWithBox.field, QStringLiteral("wayland-round-%1").arg(round));
            QVERIFY2(r.fieldUpWithBox, qPrintable(at + QStringLiteral("the field went away before the box after the landing")));
            QVERIFY2(r.boxNotDrawn.isEmpty(), qPrintable(at + r.boxNotDrawn));
            QVERIFY2(r.boxFocused, qPrintable(at + QStringLiteral("the box after the landing did not get the keyboard")));
            QVERIFY2(r.man, qPrintable(at + QStringLiteral("no picture of the man under the box; see ") + saved));
            const int lane = r.ManLane();
            // Checked before the result, so that a key that went astray is reported as such and
            // not as a wrong box.
            QVERIFY2(lane == r.steeredTo, qPrintable(at + QStringLiteral("he landed at x=%1, steered to the %2 lane; see %3")
                                                              .arg(r.man->box.x()).arg(L::LaneName(r.steeredTo), saved)));
            // From here on this alone decides what the box and the man must look like.
            const bool overOpen = lane == r.openLane;
            qInfo("%sopen bin %s, he landed %s, box \"%s\"", qPrintable(at), qPrintable(L::LaneName(r.openLane)),
                  qPrintable(L::LaneName(lane)), qPrintable(r.box.title));
            // The two titles differ only in the exclamation mark: a win has none, a loss has one.
            if (overOpen) {
                QCOMPARE(r.box.title, QStringLiteral("Tumblewick"));
                // A win keeps the picture he began the round with, which is the dancing one if the
                // round before was lost. A loss changes it to dancing2, whatever he began with.
                QCOMPARE(r.man->picture, manPicture);
                QCOMPARE(r.man->box.topLeft(), QPoint(L::kLaneLeft[lane], L::kLandingTop));
            } else {
                QCOMPARE(r.box.title, QStringLiteral("Tumblewick!"));
                QCOMPARE(r.man->picture, QStringLiteral("dancing2"));
                QCOMPARE(r.man->box.topLeft(), QPoint(L::kLaneLeft[lane], L::kSunkTop));
            }

            QStringList later;
            View next;
            QVERIFY2(GoOnToNextRound(game, r.box, QStringLiteral("Return"), &later, &next, &error), qPrintable(at + error));
            // At least one box comes before the next round in either case; after a loss there may
            // be a second.
            QVERIFY2(!later.isEmpty() && later.size() <= (overOpen ? 1 : 2),
                     qPrintable(at + QStringLiteral("boxes before the next round: ") + later.join(QStringLiteral(", "))));
            for (const QString& title : later) QCOMPARE(title, QStringLiteral("Tumblewick!"));

            // The next round starts with him back at the top, dancing after a loss.
            manPicture = overOpen ? QStringLiteral("man") : QStringLiteral("dancing");
            FieldShot fresh;
            // The lambda writes its own reason into error, so WaitForShot gets a null pointer and
            // the reason of the last refused shot is kept for the message.
            QVERIFY2(WaitForShot(session_, next, [&](const FieldShot& s) { return x11test::ManAtStart(s, pictures_, manPicture, &error); },
                                 5000, &fresh, nullptr),
                     qPrintable(at + QStringLiteral("next round: ") + error));
            const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);
            // The man stands in the middle lane at the start, so his box is left out when looking
            // for bins.
            QVERIFY2(x11test::ReadBins(fresh.field, pictures_, {manBox}).NoneOut(),
                     qPrintable(at + QStringLiteral("bins at the start of the next round")));
            won = won || overOpen;
            lost = lost || !overOpen;
            // The next round is played in the view found now, which need not be the one this round
            // began with.
            field = next;
        }
        QVERIFY2(won && lost, qPrintable(QStringLiteral("eight rounds and not both won (%1) and lost (%2)").arg(won).arg(lost)));
    }
};

QTEST_GUILESS_MAIN(WaylandRoundsTest)
#include "test_rounds.moc"
