// SPDX-License-Identifier: MIT
// Screens the game does not fit: one too shallow to paint on (8-bit
// PseudoColor) ends the game at start-up with one line naming its depth and
// status 1, rather than a blank window and a flood of painter warnings; one
// smaller than the window keeps the frame's top-left corner on the screen
// and says once that the screen is smaller than the game, not again for
// the next round's field.
#include <QtTest>

#include <QProcess>

#include "harness/desk.h"
#include "harness/x11/x11_desk.h"

using namespace harness;

class OddScreensTest : public QObject {
    Q_OBJECT

    Pictures pictures_;

private slots:
    void initTestCase() {
        if (const QString why = DeskSkip(X11Desk()); !why.isEmpty()) QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(pictures_.Load(PictureDir(), &error), qPrintable(error));
    }

    void shallowScreen() {
        X11Desk desk(QSize(640, 480), QStringLiteral("openbox"), 8);
        QString error;
        QVERIFY2(desk.Start(&error), qPrintable(error));
        const ToolResult game = RunTool(BuiltProgram(), {}, desk.ClientEnvironment(), 10000);

        QVERIFY2(game.finished, "the game still ran ten seconds on a screen it cannot draw on");
        QCOMPARE(game.exitCode, 1);
        const QList<QByteArray> lines = game.err.trimmed().split('\n');
        QVERIFY2(lines.size() == 1, game.err.left(2000).constData());
        QVERIFY2(lines.first().contains("8 bits"), lines.first().constData());
        QVERIFY2(lines.first().startsWith("tumblewick: "), lines.first().constData());
    }

    void smallScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x240") << QSize(320, 240);
        QTest::newRow("800x480") << QSize(800, 480);
    }
    void smallScreen() {
        QFETCH(QSize, screen);
        X11Desk desk(screen);
        QString error;
        QVERIFY2(desk.Start(&error), qPrintable(error));
        QVERIFY2(desk.StartGame({}, &error), qPrintable(error));
        const auto field = WaitForField(desk, 20000, &error);
        QVERIFY2(field, qPrintable(error));
        // Its frame's corner, and so its title bar, on the screen; as far
        // to the right as centring puts it.
        QVERIFY2(field->outer().top() >= 0 && field->outer().left() >= 0, qPrintable(field->describe()));
        QVERIFY2(field->outer().top() <= 2, qPrintable(QStringLiteral("not at the top: ") + field->describe()));
        const int centredLeft = (screen.width() - 318) / 2;
        QVERIFY2(std::abs(field->outer().left() - std::max(0, centredLeft)) <= 6, qPrintable(field->describe()));
        // The line comes once the window manager has framed the window.
        QByteArray said;
        WaitFor([&] { return (said = desk.Stderr()).contains("smaller than"); }, 3000);
        // The man lands where he falls, and the boxes after the landing lead
        // to the next round's field, which fits no better.
        const auto landed = harness::WaitForBox(desk, 20000, &error);
        QVERIFY2(landed, qPrintable(error));
        QList<harness::BoxOnDesk> later;
        harness::DeskWindow next;
        QVERIFY2(harness::GoOnToNextRound(desk, *landed, QStringLiteral("Return"), &later, &next, &error),
                 qPrintable(error));
        QTest::qWait(1000);  // as long again as the first line took, and more
        // As a person would, once the field has the keyboard: on a busy
        // machine the window manager may give it a moment after the frame.
        WaitFor([&] { return desk.FocusWindow() == next.id; }, 5000);
        QVERIFY2(desk.PressKeys(next.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
        QVERIFY2(desk.WaitForExit(10000), "the game did not end on Alt+F4");
        QCOMPARE(desk.ExitCode(), 0);
        said = desk.Stderr();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.first().contains("smaller than"), said.constData());
        QVERIFY2(lines.first().contains(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toLatin1()),
                 lines.first().constData());
    }
};

QTEST_GUILESS_MAIN(OddScreensTest)
#include "test_odd_screens.moc"
