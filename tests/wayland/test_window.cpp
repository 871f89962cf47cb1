// SPDX-License-Identifier: MIT
// The field as a native Wayland window: the compositor knows it by the
// desktop entry's id, it is 312 x 475 and floats (a fixed size), and it
// shows the man pixel for pixel with the stars in their columns.
#include <QtTest>

#include "harness/wayland/sway_desk.h"

using namespace harness;
namespace L = harness::layout;

// Runs the same checks on two copies of the game, the built one and an installed one. Each row
// starts its copy on the shared desk, checks what the compositor reports of the window, then waits
// for the man to show and accounts for the pixels of that one shot. The desk and the pictures must
// be ready first, which initTestCase sees to.
class WaylandWindowTest : public QObject {
    Q_OBJECT

    SwayDesk desk_;
    Pictures pictures_;
    harness::InstalledCopy installed_;

private slots:
    // The skip and fail macros return only from the function they stand in, so they are used here
    // in the slot itself, where they stop the rows from running.
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void nativeWindowKnownByItsDesktopEntry_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("built") << false;
        QTest::newRow("installed") << true;
    }

    void nativeWindowKnownByItsDesktopEntry() {
        QFETCH(bool, installed);
        QString error;
        if (installed) QVERIFY2(installed_.Install(&error), qPrintable(error));
        // Built for both rows but handed over only in the installed one; the built row passes null
        // instead.
        const GameCopy copy{installed_.Program(), installed_.PictureDir()};
        QVERIFY2(desk_.StartGame({}, &error, installed ? &copy : nullptr), qPrintable(error));
        const auto first = desk_.WaitForFirstWindow(20000, &error);
        QVERIFY2(first, qPrintable(error));
        QCOMPARE(first->shell, QStringLiteral("xdg_shell"));
        QCOMPARE(first->appId, QStringLiteral(TUMBLEWICK_APP_ID));
        QCOMPARE(first->title, QStringLiteral("Tumblewick!"));
        QCOMPARE(first->inner.size(), kFieldSize);
        // sway floats a window whose size is fixed, and places it in the middle.
        QVERIFY2(first->floating, qPrintable(first->describe()));
        // QRect::center() rounds down to whole pixels: on a desk 1280 wide the middle is x=639, as
        // it is for a field spanning 484 to 795.
        const QPoint off = first->inner.center() - QRect(QPoint(0, 0), desk_.LogicalSize()).center();
        QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 30, qPrintable(first->describe()));

        FieldShot shot;
        // The predicate writes its reason into error at each try, so the wait itself gets null and
        // the last reason is left for the message below.
        const bool man = WaitForShot(
            desk_, desk_.InScreenPixels(*first),
            [&](const FieldShot& s) { return harness::ManAtStart(s, pictures_, QStringLiteral("man"), &error); }, 10000,
            &shot, nullptr);
        // Saved before the checks so that their messages can name the picture; the row's tag keeps
        // the two rows' pictures apart.
        const QString saved =
            harness::SaveForLater(shot.field, QStringLiteral("wayland-window-") + QTest::currentDataTag());
        QVERIFY2(man, qPrintable(error + QStringLiteral("; see ") + saved));
        int compared = 0;
        QCOMPARE(harness::Mismatches(shot.field, pictures_.man, QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), {}, 1,
                                     &compared),
                 0);
        // No mismatches would also be the result if nothing had been compared, so the count must
        // cover the whole picture.
        QCOMPARE(compared, pictures_.man.width() * pictures_.man.height());

        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), L::kManSize);
        const harness::Sky sky = harness::ReadStars(shot.field, {manBox, L::kLabel});
        QVERIFY2(sky.problems.isEmpty(), qPrintable(sky.problems.join(QStringLiteral("; "))));
        QVERIFY2(sky.Seen() >= 6, qPrintable(QStringLiteral("only %1 stars; see %2").arg(sky.Seen()).arg(saved)));
        // Stars, man and label together must explain the picture; whatever lies outside these
        // boxes counts as stray.
        QList<QRect> known = harness::StarBoxes(sky);
        known << manBox << L::kLabel;
        const harness::Stray stray = harness::StrayPixels(shot.field, known);
        QVERIFY2(stray.count == 0,
                 qPrintable(QStringLiteral("%1 stray pixels: %2").arg(stray.count).arg(stray.sample)));
        QVERIFY2(desk_.Look().boxes.isEmpty(), "a second window came with the field");
    }
};

QTEST_GUILESS_MAIN(WaylandWindowTest)
#include "test_window.moc"
