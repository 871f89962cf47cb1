// SPDX-License-Identifier: MIT
// Rounds played to their end on every desk, each decided as the screen showed it: the
// box after the landing says the man won exactly when he stood over the
// open bin, and the next round starts from a field laid out afresh.
#include <QtTest>

#include "harness/centring.h"
#include "harness/desk.h"

using namespace harness;
namespace L = harness::layout;

class RoundsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desk> desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void wonAndLostAsTheScreenShowed() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));
        DeskWindow field = g.field;
        QString manPicture = QStringLiteral("man");
        bool won = false, lost = false, handsOff = false;

        for (int round = 1; round <= 12 && !(won && lost && handsOff); ++round) {
            const QString at = QStringLiteral("round %1: ").arg(round);
            // The first round is left to fall straight down the middle; then
            // he is steered to win, then to lose, whichever is still missing.
            auto target = [&](int open) {
                if (!handsOff) return int(L::kMiddleLane);
                if (!won) return open;
                if (!lost) return open == L::kMiddleLane ? 0 : int(L::kMiddleLane);
                return int(L::kMiddleLane);
            };
            RoundOnDesk r;
            QVERIFY2(PlayRound(*desk_, pictures_, field, target, &r, &error), qPrintable(at + error));
            const QString saved =
                SaveForLater(r.shotWithBox.field, QStringLiteral("%1-round-%2").arg(desk_->Name()).arg(round));
            QVERIFY2(r.fieldUpWithBox,
                     qPrintable(at + QStringLiteral("the field went away before the box after the landing")));
            QVERIFY2(r.boxNotDrawn.isEmpty(), qPrintable(at + r.boxNotDrawn));
            QVERIFY2(r.boxHasKeyboard,
                     qPrintable(at + QStringLiteral("the box after the landing did not get the keyboard")));
            QVERIFY2(r.man, qPrintable(at + QStringLiteral("no picture of the man under the box; see ") + saved));
            const int lane = r.ManLane();
            // Where the steering key may come late, he may still be in the middle.
            QVERIFY2(lane == r.steeredTo || (desk_->KeysMayLandLate() && lane == L::kMiddleLane),
                     qPrintable(at + QStringLiteral("he landed at x=%1, steered to the %2 lane; see %3")
                                         .arg(r.man->box.x())
                                         .arg(L::LaneName(r.steeredTo), saved)));
            if (r.steeredTo == L::kMiddleLane) {
                QVERIFY2(lane == L::kMiddleLane,
                         qPrintable(at + QStringLiteral("left alone he did not stay in the middle")));
                handsOff = true;
            }
            const bool overOpen = lane == r.openLane;
            qInfo("%sopen bin %s, he landed %s, box \"%s\"", qPrintable(at), qPrintable(L::LaneName(r.openLane)),
                  qPrintable(L::LaneName(lane)), qPrintable(r.box.title));

            if (overOpen) {
                QVERIFY2(
                    r.box.title == QStringLiteral("Tumblewick"),
                    qPrintable(at +
                               QStringLiteral("he landed in the open bin and the box says \"%1\"").arg(r.box.title)));
                QCOMPARE(r.man->picture, manPicture);
                QCOMPARE(r.man->box.topLeft(), QPoint(L::kLaneLeft[lane], L::kLandingTop));
            } else {
                QVERIFY2(
                    r.box.title == QStringLiteral("Tumblewick!"),
                    qPrintable(at +
                               QStringLiteral("he landed on a closed bin and the box says \"%1\"").arg(r.box.title)));
                // Sunk into the bin, with the lost-round picture.
                QCOMPARE(r.man->picture, QStringLiteral("dancing2"));
                QCOMPARE(r.man->box.topLeft(), QPoint(L::kLaneLeft[lane], L::kSunkTop));
            }
            // The bins stay as they were dealt while the box waits.
            QList<QRect> skip = r.shotWithBox.covered;
            skip << r.man->box;
            const Bins under = ReadBins(r.shotWithBox.field, pictures_, skip);
            QVERIFY2(under.OpenLane() == r.openLane,
                     qPrintable(at + QStringLiteral("under the box: ") + under.describe()));

            // On to the next round: the field goes away while the boxes ask.
            QList<BoxOnDesk> later;
            DeskWindow next;
            QVERIFY2(GoOnToNextRound(*desk_, r.box, QStringLiteral("Return"), &later, &next, &error),
                     qPrintable(at + error));
            QVERIFY2(!later.isEmpty(), qPrintable(at + QStringLiteral("no question before the next round")));
            QVERIFY2(later.size() <= (overOpen ? 1 : 2),
                     qPrintable(at + QStringLiteral("%1 boxes before the next round").arg(later.size())));
            for (const BoxOnDesk& b : later) {
                QCOMPARE(b.box.title, QStringLiteral("Tumblewick!"));
                QVERIFY2(!b.fieldUp, qPrintable(at + QStringLiteral("the field stayed up behind ") + b.box.describe()));
            }

            // The next round's field: centred again, the man back at the top
            // (dancing after a lost round), no bins, a clean sky.
            QCOMPARE(next.title, QStringLiteral("Tumblewick!"));
            QVERIFY2(desk_->Look().others == 0, qPrintable(at + QStringLiteral("more than one field window is up")));
            QCOMPARE(next.inner.size(), QSize(L::kWidth, L::kHeight));
            QVERIFY2(Centred(next, desk_->ScreenSize(), &error), qPrintable(at + error));
            manPicture = overOpen ? QStringLiteral("man") : QStringLiteral("dancing");
            FieldShot fresh;
            QVERIFY2(WaitForShot(
                         *desk_, next,
                         [&](const FieldShot& s) { return harness::ManAtStart(s, pictures_, manPicture, &error); },
                         5000, &fresh, nullptr),
                     qPrintable(at + QStringLiteral("next round: ") + error));
            const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);
            QVERIFY2(ReadBins(fresh.field, pictures_, {manBox}).NoneOut(),
                     qPrintable(at + QStringLiteral("bins at the start of the next round")));
            const Sky sky = harness::ReadStars(fresh.field, {manBox, L::kLabel});
            QVERIFY2(sky.problems.isEmpty(), qPrintable(at + sky.problems.join(QStringLiteral("; "))));
            QList<QRect> known = harness::StarBoxes(sky);
            known << manBox << L::kLabel;
            const Stray stray = harness::StrayPixels(fresh.field, known);
            QVERIFY2(
                stray.count == 0,
                qPrintable(at +
                           QStringLiteral("%1 stray pixels on the new field: %2").arg(stray.count).arg(stray.sample)));

            won = won || overOpen;
            lost = lost || !overOpen;
            field = next;
        }
        QVERIFY2(won && lost && handsOff, qPrintable(QStringLiteral("twelve rounds and still not won%1 and lost%2")
                                                         .arg(won ? QStringLiteral(" (done)") : QString(),
                                                              lost ? QStringLiteral(" (done)") : QString())));
    }
};

QTEST_GUILESS_MAIN(RoundsTest)
#include "test_rounds.moc"
