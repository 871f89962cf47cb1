// SPDX-License-Identifier: MIT
// The field as a native Wayland window: the compositor knows it by the
// desktop entry's id, it is 312 x 475 and floats (a fixed size), and it
// shows the man pixel for pixel with the stars in their columns.
#include <QtTest>

#include "harness/wayland/fixture.h"

using namespace waylandtest;
namespace L = x11test::layout;

// One set of checks runs twice, on the program as built and on an installed copy. It takes the
// first window's identity, size and place from the compositor, then accounts for the picture: the
// man, the label and the stars, and nothing outside them.
class WaylandWindowTest : public QObject {
    Q_OBJECT

    SwaySession session_;
    Pictures pictures_;
    // A member, so that it outlives the game, which is local to the test.
    x11test::InstalledCopy installed_;

private slots:
    void initTestCase() { WAYLAND_START_SESSION(session_, SwayOptions{}, pictures_); }

    void nativeWindowKnownByItsDesktopEntry_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("built") << false;
        QTest::newRow("installed") << true;
    }

    void nativeWindowKnownByItsDesktopEntry() {
        QFETCH(bool, installed);
        QString error, program;
        // For "built" the program stays an empty string and goes to WaylandGame like that; for
        // "installed" an empty string means the copy failed.
        if (installed) {
            QVERIFY2(installed_.Install(&error), qPrintable(error));
            program =
                session_.CopyOf(installed_.Program(), installed_.PictureDir(), QStringLiteral("installed"), &error);
            QVERIFY2(!program.isEmpty(), qPrintable(error));
        }
        WaylandGame game(session_, {QStringLiteral("QT_QPA_PLATFORM=wayland")}, program);
        QVERIFY2(game.Start(&error), qPrintable(error));
        const auto first = game.WaitForFirstWindow(20000, &error);
        QVERIFY2(first, qPrintable(error));
        // An X11 window shown through Xwayland would name another shell here, so this proves the
        // window is native.
        QCOMPARE(first->shell, QStringLiteral("xdg_shell"));
        QCOMPARE(first->appId, QStringLiteral(TUMBLEWICK_APP_ID));
        QCOMPARE(first->title, QStringLiteral("Tumblewick!"));
        QCOMPARE(first->inner.size(), kFieldSize);
        // sway floats a window whose size is fixed, and places it in the middle.
        QVERIFY2(first->floating, qPrintable(first->describe()));
        // How far the field's middle lies from the screen's. A field 475 high with its top at 100
        // has its middle at 337; on a screen 720 high, whose middle is 359, that is 22 too high
        // and still within the 30 allowed.
        const QPoint off = first->inner.center() - QRect(QPoint(0, 0), session_.LogicalSize()).center();
        QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 30, qPrintable(first->describe()));

        FieldShot shot;
        // The check writes its own reason into error at each try, so the wait gets nullptr and the
        // last reason is kept for the message below.
        const bool man = WaitForShot(
            session_, *first,
            [&](const FieldShot& s) { return x11test::ManAtStart(s, pictures_, QStringLiteral("man"), &error); }, 10000,
            &shot, nullptr);
        const QString saved =
            x11test::SaveForLater(shot.field, QStringLiteral("wayland-window-") + QTest::currentDataTag());
        QVERIFY2(man, qPrintable(error + QStringLiteral("; see ") + saved));
        int compared = 0;
        QCOMPARE(x11test::Mismatches(shot.field, pictures_.man, QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), {}, 1,
                                     &compared),
                 0);
        // No mismatches would also be the result if nothing had been compared, so the count must
        // cover the whole picture: one of 30 x 40 needs 1200.
        QCOMPARE(compared, pictures_.man.width() * pictures_.man.height());

        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);
        // The man and the label are left out, so that their pixels are not read as stars.
        const x11test::Sky sky = x11test::ReadStars(shot.field, {manBox, L::kLabel});
        QVERIFY2(sky.problems.isEmpty(), qPrintable(sky.problems.join(QStringLiteral("; "))));
        // Without a lower limit a sky with hardly a star in it could pass.
        QVERIFY2(sky.Seen() >= 6, qPrintable(QStringLiteral("only %1 stars; see %2").arg(sky.Seen()).arg(saved)));
        // Whatever has been recognised goes into one list; a drawn pixel outside all these boxes
        // is a stray.
        QList<QRect> known = x11test::StarBoxes(sky);
        known << manBox << L::kLabel;
        const x11test::Stray stray = x11test::StrayPixels(shot.field, known);
        QVERIFY2(stray.count == 0,
                 qPrintable(QStringLiteral("%1 stray pixels: %2").arg(stray.count).arg(stray.sample)));
        QVERIFY2(game.Look().boxes.isEmpty(), "a second window came with the field");
    }
};

QTEST_GUILESS_MAIN(WaylandWindowTest)
#include "test_window.moc"
