// SPDX-License-Identifier: MIT
// Closing the field natively on Wayland while a box waits for an answer:
// the game ends with status 0, leaves no window and writes nothing.
#include <QtTest>

#include "harness/fixture.h"

using namespace waylandtest;
namespace L = x11test::layout;

// Both rows share one compositor session, but each starts a game of its own. A row brings up its
// box by one of two routes, closes the field beneath it, then checks the exit, the status, stderr
// and the list of views, in that order.
class WaylandWaysOutTest : public QObject {
    Q_OBJECT

    SwaySession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { WAYLAND_START_SESSION(session_, SwayOptions{}, pictures_); }

    void closingTheFieldUnderABoxEndsTheGame_data() {
        QTest::addColumn<bool>("afterLanding");  // else the pause box
        QTest::newRow("pause box") << false;
        QTest::newRow("box after a landing") << true;
    }

    void closingTheFieldUnderABoxEndsTheGame() {
        QFETCH(bool, afterLanding);
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, &g, &error), qPrintable(error));
        WaylandGame& game = *g.game;

        // Either branch fills this, and an empty one fails below with the text the branch left in
        // error.
        std::optional<View> box;
        if (afterLanding) {
            Round r;
            QVERIFY2(PlayRound(game, pictures_, g.field, [](int) { return int(L::kMiddleLane); }, &r, &error), qPrintable(error));
            box = r.box;
        } else {
            QVERIFY2(session_.PressKeys(g.field.conId, {QStringLiteral("p")}, &error), qPrintable(error));
            box = game.WaitForBox(5000, &error);
        }
        QVERIFY2(box, qPrintable(error));
        // Looks afresh, so that the close goes to the field as it stands now and not to what was
        // noted at the start.
        WaylandGame::Windows now = game.Look();
        QVERIFY2(now.field, "the field went away under the box");

        QVERIFY2(session_.Close(now.field->conId, &error), qPrintable(error));
        QVERIFY2(game.WaitForExit(10000), qPrintable(QStringLiteral("the game went on after its field was closed: ") +
                                                     (game.ViewsOf().isEmpty() ? QStringLiteral("no window") : game.ViewsOf().first().describe())));
        // Asked only once the process has ended, and before the exit code, so that a crash is
        // reported as one and not as an odd number.
        QVERIFY(!game.Crashed());
        QCOMPARE(game.ExitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(game.Stderr()), QString());
        bool left = false;
        // Goes through the compositor's own list by process id, so a box left behind counts as
        // much as the field.
        for (const View& v : session_.Views()) left |= v.pid == game.Pid();
        QVERIFY2(!left, "a window of the game stayed up");
    }
};

QTEST_GUILESS_MAIN(WaylandWaysOutTest)
#include "test_ways_out.moc"
