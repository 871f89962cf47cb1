// SPDX-License-Identifier: MIT
// Which platform the game takes on a Wayland desktop: native Wayland where
// the compositor draws the frames (sway), with XWayland there or not; the
// desktop's XWayland where Qt would have to draw its own frame (weston);
// and a person's own QT_QPA_PLATFORM, or a Qt without its Wayland plugin,
// always gets its way.
#include <QRegularExpression>
#include <QtTest>

#include "harness/wayland/sway_desk.h"
#include "harness/wayland/weston_session.h"
#include "host/qt/startup/platform_choice.h"
#include "host/qt/startup/wayland_globals.h"

using namespace harness;

// The three desktops are started once and shared by the tests, while each row starts a game of its
// own. The sway tests read the platform from the shell sway reports for the window; the weston
// test reads it from whether an X tool can find the window.
class WaylandPlatformTest : public QObject {
    Q_OBJECT

    SwayDesk swayAlone_, swayWithX_{SwayOptions{QSize(1280, 1024), 1, true}};
    WestonSession weston_;
    Pictures pictures_;

    // The names of the globals offered by the compositor at this socket path, or nothing when no
    // compositor answers there.
    static std::optional<std::vector<std::string>> GlobalsAt(const QString& socket) {
        return host::qt::WaylandGlobals(socket.toStdString(), 2000);
    }

private slots:
    // A skip or a failure here keeps the tests from running at all. The plain sway goes first,
    // through StartDesk, which tells a machine that cannot run these tests (skip) from a desk that
    // went wrong (failure). Once the tools are found, a desktop that does not start is a failure.
    void initTestCase() {
        const Setup setup = StartDesk(swayAlone_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
        if (!harness::OnPath(QStringLiteral("weston")) || !harness::OnPath(QStringLiteral("xdotool")))
            QSKIP("these tests need weston and xdotool (scripts/install-deps test installs them)");
        QString error;
        QVERIFY2(swayWithX_.Start(&error), qPrintable(error));
        QVERIFY2(weston_.Start(&error), qPrintable(error));
    }

    // Each test's game ends with it.
    void cleanup() {
        // This runs after each data row, failed ones too, so no game is left for the next row to
        // mistake for its own. Both sways are told, as it is not known here which one the row
        // used.
        swayAlone_.StopGame();
        swayWithX_.StopGame();
    }

    // Checks the two answers the platform choice rests on, with no Qt platform running: sway
    // offers to draw frames and weston does not. The socket's path is the runtime folder, a slash
    // and the display's name.
    void compositorsAskedBeforeQt() {
        const QString swaySocket = swayAlone_.ClientEnvironment().value(QStringLiteral("XDG_RUNTIME_DIR")) +
                                   QStringLiteral("/") +
                                   swayAlone_.ClientEnvironment().value(QStringLiteral("WAYLAND_DISPLAY"));
        const auto sway = GlobalsAt(swaySocket);
        QVERIFY2(sway, "sway did not answer");
        QVERIFY(std::find(sway->begin(), sway->end(), "wl_compositor") != sway->end());
        QVERIFY2(host::qt::DrawsFrames(*sway), "sway offers no frames");
        const auto weston = GlobalsAt(weston_.SocketPath());
        QVERIFY2(weston, "weston did not answer");
        // Without this, an empty list from weston would pass the next check just as well, since it
        // offers no frames either.
        QVERIFY(std::find(weston->begin(), weston->end(), "xdg_wm_base") != weston->end());
        QVERIFY2(!host::qt::DrawsFrames(*weston), "weston offers frames");
        QVERIFY(!GlobalsAt(swaySocket + QStringLiteral("-none")));
    }

    // `shell` is what sway should report for the window: xdg_shell for a native Wayland client,
    // xwayland for one that came through X. The rows with an `env` or without the plugin run on
    // the sway that has XWayland, so both ways are open and the result shows which was taken.
    void platformOnSway_data() {
        QTest::addColumn<bool>("xwayland");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("withoutWaylandPlugin");
        QTest::addColumn<QString>("shell");
        QTest::newRow("no XWayland") << false << QStringList{} << false << "xdg_shell";
        QTest::newRow("XWayland there, sway draws the frame") << true << QStringList{} << false << "xdg_shell";
        QTest::newRow("the person's own xcb") << true << QStringList{"QT_QPA_PLATFORM=xcb"} << false << "xwayland";
        QTest::newRow("the person's own wayland")
            << true << QStringList{"QT_QPA_PLATFORM=wayland"} << false << "xdg_shell";
        QTest::newRow("Qt without its Wayland plugin") << true << QStringList{} << true << "xwayland";
    }

    void platformOnSway() {
        QFETCH(bool, xwayland);
        QFETCH(QStringList, env);
        QFETCH(bool, withoutWaylandPlugin);
        QFETCH(QString, shell);
        SwayDesk& session = xwayland ? swayWithX_ : swayAlone_;
        QString error;
        // Both calls give an empty path on failure, with the reason in `error`.
        const QString program =
            withoutWaylandPlugin ? session.ProgramWithoutWaylandPlugin(&error) : session.Program(&error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        QVERIFY2(session.StartProgram(program, env, &error), qPrintable(error));
        const auto first = session.WaitForFirstWindow(20000, &error);
        // The game's own stderr goes into the message, since a game that ended before showing a
        // window may have said why there.
        QVERIFY2(first, qPrintable(error + QStringLiteral("; stderr: ") + QString::fromLocal8Bit(session.Stderr())));
        QCOMPARE(first->shell, shell);
        QCOMPARE(first->inner.size(), kFieldSize);

        // It closes as any window does, and has said nothing on the way.
        QVERIFY2(session.Close(first->conId, &error), qPrintable(error));
        QVERIFY2(session.WaitForExit(10000), "the game went on after its window was closed");
        QCOMPARE(session.ExitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(session.Stderr()), QString());
    }

    // The second row turns the result round: with wayland asked for by name, the game must stay
    // native even where the compositor draws no frame.
    void xwaylandWhereQtWouldDrawTheFrame_data() {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("xClient");
        QTest::newRow("the game's choice") << QStringList{} << true;
        QTest::newRow("the person's own wayland") << QStringList{"QT_QPA_PLATFORM=wayland"} << false;
    }

    void xwaylandWhereQtWouldDrawTheFrame() {
        QFETCH(QStringList, env);
        QFETCH(bool, xClient);
        QString error;
        // The sway desk only supplies the program's path here; the game runs on weston, in
        // weston's environment.
        const QString program = swayWithX_.Program(&error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        QProcessEnvironment environment = weston_.ClientEnvironment();
        // Split at the first equals sign only, so a value may hold more of them: A=b=c sets A to
        // b=c.
        for (const QString& pair : env)
            environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        harness::Child game(QStringLiteral("tumblewick"));
        QVERIFY2(weston_.StartAsUser(game, program, {}, environment, &error), qPrintable(error));

        // As an X client its window shows on weston's XWayland, at the
        // field's size; natively it never does, though the game runs on.
        QByteArray window;
        // The wait also stops when the game ends, so `onX` can be true for a dead game; that is
        // why Running() is checked before `onX` is compared. The native row expects nothing to
        // show and always waits its full time, hence 4 seconds there against 20.
        const bool onX = harness::WaitFor(
            [&] {
                const auto found =
                    weston_.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"), QString::number(game.Pid())});
                window = found.out.trimmed();
                return (found.ok() && !window.isEmpty()) || !game.Running();
            },
            xClient ? 20000 : 4000, 100);
        QVERIFY2(game.Running(),
                 qPrintable(QStringLiteral("the game ended: ") + QString::fromLocal8Bit(game.Stderr())));
        QCOMPARE(onX, xClient);
        // What follows asks X about the window, and in the native row X has none.
        if (!xClient) return;
        // xdotool prints one window id to a line; the first is taken.
        const QString id = QString::fromLatin1(window.split('\n').first());
        const auto geometry = weston_.Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        const QString text = QString::fromLatin1(geometry.out);
        QVERIFY2(text.contains(QStringLiteral("Geometry: 312x475")), qPrintable(geometry.describe() + text));

        // The frame is weston's own: the window sits in a frame window of
        // its window manager, not on the root.
        const auto tree = weston_.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id, QStringLiteral("-tree")});
        // xwininfo prints the root and the parent on separate lines, so the dot has to match line
        // ends too.
        static const QRegularExpression rootAndParent(
            QStringLiteral("Root window id: (0x[0-9a-f]+).*Parent window id: (0x[0-9a-f]+)"),
            QRegularExpression::DotMatchesEverythingOption);
        const auto ids = rootAndParent.match(QString::fromLatin1(tree.out));
        QVERIFY2(ids.hasMatch(), qPrintable(tree.describe() + QString::fromLatin1(tree.out)));
        QVERIFY2(ids.captured(1) != ids.captured(2), "the window has no frame of weston's");

        // And it stands where the game puts it, in the middle of the screen
        // to within a frame's size.
        const auto stats = weston_.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        // The minus sign is allowed for, as a window may start left of the screen or above it.
        static const QRegularExpression absolute(
            QStringLiteral("Absolute upper-left X:\\s+(-?\\d+).*Absolute upper-left Y:\\s+(-?\\d+)"),
            QRegularExpression::DotMatchesEverythingOption);
        const auto at = absolute.match(QString::fromLatin1(stats.out));
        QVERIFY2(at.hasMatch(), qPrintable(stats.describe() + QString::fromLatin1(stats.out)));
        // The screen is taken as 1280 by 1024, with its middle at 640,512. A window at 484,275 has
        // its centre at 639,512, as QRect rounds down, and so is -1,0 off, well within the limits.
        const QPoint off = QRect(at.captured(1).toInt(), at.captured(2).toInt(), 312, 475).center() - QPoint(640, 512);
        QVERIFY2(std::abs(off.x()) <= 10 && std::abs(off.y()) <= 40,
                 qPrintable(QStringLiteral("the window is %1,%2 off the screen's middle").arg(off.x()).arg(off.y())));
    }
};

// No GUI application is made for the test itself, so it needs no display of its own; only the
// games it starts connect to the desktops.
QTEST_GUILESS_MAIN(WaylandPlatformTest)
#include "test_platform.moc"
