// SPDX-License-Identifier: MIT
// Pausing natively on Wayland: p puts the cover over the field (black
// inside a light pink outline, the man in front) and a box titled
// "Tumblewick!" over it with the keyboard; after OK the stars move again.
#include <QtTest>

#include "harness/fixture.h"

using namespace waylandtest;
namespace L = x11test::layout;

// Starts a game in a sway session, presses p and judges the pause from screenshots, then answers
// the box and judges the field again. Box, focus and painting arrive at their own pace, so each is
// polled with a time limit and not read once. What the box hides is left out of the pixel checks,
// and separate counts make sure enough was left to judge.
class WaylandPauseTest : public QObject {
    Q_OBJECT

    SwaySession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { WAYLAND_START_SESSION(session_, SwayOptions{}, pictures_); }

    void pauseBoxOverTheCover() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, &g, &error), qPrintable(error));
        // Where the man stands at the start of a round; the cover must show him at this very
        // place.
        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);

        QVERIFY2(session_.PressKeys(g.field.conId, {QStringLiteral("p")}, &error), qPrintable(error));
        WaylandGame::Windows with;
        const auto box = g.game->WaitForBox(5000, &error, 0, &with);
        QVERIFY2(box, qPrintable(error));
        QCOMPARE(box->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(with.field, "the field went away behind the pause box");
        QVERIFY2(x11test::WaitFor([&] { return BoxDrawn(session_, *box, &error); }, 3000), qPrintable(error));
        // The views are listed afresh on each try, because focus may reach the box only after it
        // has been mapped and drawn.
        QVERIFY2(x11test::WaitFor(
                     [&] {
                         for (const View& v : g.game->ViewsOf())
                             if (v.conId == box->conId) return v.focused;
                         return false;
                     },
                     3000),
                 "the pause box did not get the keyboard");
        // The box stands over the field, not beside it.
        QVERIFY2(with.field->inner.intersects(box->inner), qPrintable(box->describe() + QStringLiteral(" beside ") + with.field->describe()));

        FieldShot paused;
        QString faults;
        // Keeps shooting until no fault is left; faults then holds the findings of the last shot,
        // for the message below.
        const bool covered = x11test::WaitFor(
            [&] {
                if (!Shoot(session_, *with.field, with.boxes, &paused, &error)) return false;
                faults = x11test::PauseCoverFaults(paused, manBox);
                return faults.isEmpty();
            },
            3000, 10);
        // Saved before the verdict, so the message can name the picture.
        const QString saved = x11test::SaveForLater(paused.field, QStringLiteral("wayland-paused"));
        QVERIFY2(covered, qPrintable(QStringLiteral("not the pause cover: ") + faults + QStringLiteral(" - see ") + saved));
        int compared = 0;
        QCOMPARE(x11test::Mismatches(paused.field, pictures_.man, manBox.topLeft(), paused.covered, 1, &compared), 0);
        // Mismatches skips the pixels under the box, so zero mismatches would prove nothing if the
        // box hid him whole; at least half of him must have been compared.
        QVERIFY2(compared * 2 >= manBox.width() * manBox.height(), "the box hides the man");
        int edges = 0;
        for (int y = 0; y < L::kHeight; ++y)
            for (int x = 0; x < L::kWidth; ++x)
                edges += (x == 0 || y == 0 || x == L::kWidth - 1 || y == L::kHeight - 1) && !x11test::Inside(paused.covered, x, y);
        // For a field of 312 x 475 the bound is 2 * 787 * 8 / 10 = 1259 outline pixels left in
        // view.
        QVERIFY2(edges >= 2 * (L::kWidth + L::kHeight) * 8 / 10, "the box hides too much of the outline to judge it");

        // OK: the cover goes and the stars move again.
        QVERIFY2(g.game->Answer(*box, QStringLiteral("Return"), &error), qPrintable(error));
        // The field is looked up again after the answer, and the shots below use this view, not
        // the one from before the pause.
        const auto field = g.game->WaitForField(5000, &error);
        QVERIFY2(field, qPrintable(error));
        FieldShot first, second;
        // The field counts as clear when no pixel has the outline's pink and at least six stars
        // read without a problem. The alpha bits are forced on so that only the colour is
        // compared.
        auto clear = [&](const FieldShot& s) {
            const x11test::Sky sky = x11test::ReadStars(s.field, {manBox, L::kLabel});
            int pink = 0;
            for (int y = 0; y < s.field.height(); ++y)
                for (int x = 0; x < s.field.width(); ++x) pink += (s.field.pixel(x, y) | 0xff000000u) == L::kLightPink;
            return pink == 0 && sky.problems.isEmpty() && sky.Seen() >= 6;
        };
        QVERIFY2(WaitForShot(session_, *field, clear, 3000, &first, &error),
                 qPrintable(QStringLiteral("the cover stayed: ") + error));
        // One clear shot could show a field that stands still, so a second must be clear and
        // differ from the first.
        QVERIFY2(WaitForShot(session_, *field, [&](const FieldShot& s) { return clear(s) && s.field != first.field; }, 3000,
                             &second, &error),
                 qPrintable(QStringLiteral("the stars stood still after OK: ") + error));
        QVERIFY2(x11test::ManAtStart(second, pictures_, QStringLiteral("man"), &error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(WaylandPauseTest)
#include "test_pause.moc"
