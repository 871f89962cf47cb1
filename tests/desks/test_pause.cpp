// SPDX-License-Identifier: MIT
// Pausing as the screen shows it, on every desk: a typed p stops the field under a cover
// with the man in front and asks for OK; after OK the stars move again and
// the bins come five seconds later.
#include <QtTest>

#include "harness/desk.h"

using namespace harness;
namespace L = harness::layout;

class PauseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<harness::Desk> desk_;
    Pictures pictures_;

    static int PinkPixels(const QImage& f) {
        int pink = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) pink += (f.pixel(x, y) | 0xff000000u) == L::kLightPink;
        return pink;
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void pauseAndGoOn() {
        QElapsedTimer clock;
        clock.start();
        harness::StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error, {.clock = &clock}), qPrintable(error));
        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);

        // Two seconds of play first, the stars moving: were the five
        // seconds to the bins to run on through the pause, they would come
        // well before five seconds after it.
        FieldShot playing;
        QVERIFY2(
            harness::WaitForShot(
                *desk_, g.field,
                [&](const FieldShot& s) { return clock.elapsed() - g.shownAtMs >= 2000 && s.field != g.first.field; },
                6000, &playing, &error),
            qPrintable(QStringLiteral("the sky stood still: ") + error));
        QVERIFY2(ReadBins(playing.field, pictures_, {manBox}).NoneOut(), "bins before the pause");

        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        GameWindows with;
        const auto box = harness::WaitForBox(*desk_, 5000, &error, 0, &with);
        QVERIFY2(box, qPrintable(error));
        QCOMPARE(box->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(with.field, "the field went away behind the pause box");
        QVERIFY2(WaitFor([&] { return harness::BoxDrawn(*desk_, *box, &error); }, 3000), qPrintable(error));
        QVERIFY2(WaitFor([&] { return desk_->HasKeyboard(*box); }, 3000), "the pause box did not get the keyboard");
        // The box stands over the field, not beside it.
        QVERIFY2(with.field->inner.intersects(box->inner),
                 qPrintable(box->describe() + QStringLiteral(" beside ") + with.field->describe()));

        // The cover: a light pink line round the field's edges, black inside,
        // the man in front of it; no stars, no label, no bins.
        FieldShot paused;
        QString faults;
        const bool covered = WaitFor(
            [&] {
                if (!desk_->ShootField(*with.field, with.boxes, &paused, &error)) return false;
                faults = harness::PauseCoverFaults(paused, manBox);
                return faults.isEmpty();
            },
            3000, 10);
        const QString saved = SaveForLater(paused.field, desk_->Name() + QStringLiteral("-paused"));
        QVERIFY2(covered,
                 qPrintable(QStringLiteral("not the pause cover: ") + faults + QStringLiteral(" - see ") + saved));
        int compared = 0;
        QCOMPARE(Mismatches(paused.field, pictures_.man, manBox.topLeft(), paused.covered, 1, &compared), 0);
        QVERIFY2(compared * 2 >= manBox.width() * manBox.height(), "the box hides the man");
        int edges = 0;
        for (int y = 0; y < L::kHeight; ++y)
            for (int x = 0; x < L::kWidth; ++x)
                edges +=
                    (x == 0 || y == 0 || x == L::kWidth - 1 || y == L::kHeight - 1) && !Inside(paused.covered, x, y);
        QVERIFY2(edges >= 2 * (L::kWidth + L::kHeight) * 8 / 10, "the box hides too much of the outline to judge it");

        // While the box waits, nothing moves.
        FieldShot still;
        const bool changed = harness::WaitForShot(
            *desk_, *with.field,
            [&](const FieldShot& s) {
                FieldShot masked = s;
                masked.covered = paused.covered;
                return !harness::PauseCoverFaults(masked, manBox).isEmpty();
            },
            500, &still, nullptr);
        QVERIFY2(!changed, qPrintable(QStringLiteral("the field changed while the pause box waited; see ") +
                                      SaveForLater(still.field, desk_->Name() + QStringLiteral("-paused-changed"))));

        // OK: the cover goes, the label comes back and the stars move again.
        QVERIFY2(harness::Answer(*desk_, *box, QStringLiteral("Return"), &error), qPrintable(error));
        const qint64 okAt = clock.elapsed();
        std::optional<DeskWindow> field = harness::WaitForField(*desk_, 5000, &error);
        QVERIFY2(field, qPrintable(error));
        FieldShot first, second;
        auto clear = [&](const FieldShot& s) {
            const Sky sky = ReadStars(s.field, {manBox, L::kLabel});
            return PinkPixels(s.field) == 0 && sky.problems.isEmpty() && sky.Seen() >= 6;
        };
        QVERIFY2(harness::WaitForShot(*desk_, *field, clear, 3000, &first, &error),
                 qPrintable(QStringLiteral("the cover stayed: ") + error + QStringLiteral(" - see ") +
                            SaveForLater(first.field, desk_->Name() + QStringLiteral("-after-ok"))));
        QVERIFY2(harness::WaitForShot(
                     *desk_, *field, [&](const FieldShot& s) { return clear(s) && s.field != first.field; }, 3000,
                     &second, &error),
                 qPrintable(QStringLiteral("the stars stood still after OK: ") + error));
        QVERIFY2(clock.elapsed() - okAt < 4000, "too slow to see the sky before the bins");
        QVERIFY2(ManAtStart(second, pictures_, QStringLiteral("man"), &error), qPrintable(error));
        int ink = 0;
        for (int y = L::kLabel.top(); y <= L::kLabel.bottom(); ++y)
            for (int x = L::kLabel.left(); x <= L::kLabel.right(); ++x) ink += qGray(second.field.pixel(x, y)) > 200;
        QVERIFY2(ink >= 10, "the label did not come back");

        // The bins come five seconds after OK, not before.
        FieldShot reveal;
        Bins bins;
        QVERIFY2(harness::WaitForShot(
                     *desk_, *field,
                     [&](const FieldShot& s) {
                         const auto man = FindMan(s.field, pictures_);
                         QList<QRect> skip;
                         if (man) skip << man->box;
                         bins = ReadBins(s.field, pictures_, skip);
                         return bins.Dealt();
                     },
                     12000, &reveal, &error),
                 qPrintable(QStringLiteral("no bins after the pause: ") + bins.describe()));
        const qint64 afterOk = clock.elapsed() - okAt;
        qInfo("the bins came %lld ms after OK, the open one in the %s lane", afterOk,
              qPrintable(L::LaneName(bins.OpenLane())));
        QVERIFY2(afterOk >= 4500 && afterOk <= 7000,
                 qPrintable(QStringLiteral("the bins came %1 ms after OK").arg(afterOk)));
    }
};

QTEST_GUILESS_MAIN(PauseTest)
#include "test_pause.moc"
