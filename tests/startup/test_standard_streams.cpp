// SPDX-License-Identifier: MIT
// Started with a standard stream closed, or with stderr a pipe whose reader
// has gone, the game still plays: the round whose lost-round picture is
// missing (so the game has a warning to write) ends in its box, the box
// after it comes, the next round starts, and closing the window ends the
// game with status 0.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "harness/desk_play.h"
#include "harness/x11/fixture.h"
#include "harness/x11_desk.h"
#include "support.h"

using namespace x11test;

class StandardStreamsTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { X11_START_SESSION(session_, pictures_); }

    void playsOnWithWarningsGoingNowhere_data() {
        QTest::addColumn<QString>("streams");
        QTest::addColumn<QList<int>>("closed");  // the descriptors the game finds closed
        QTest::newRow("stderr closed") << "stderr-closed" << QList<int>{2};
        QTest::newRow("stdout and stderr closed") << "output-closed" << QList<int>{1, 2};
        QTest::newRow("stdin, stdout and stderr closed") << "all-closed" << QList<int>{0, 1, 2};
        QTest::newRow("stderr a pipe whose reader has gone") << "stderr-dead-pipe" << QList<int>{};
    }

    void playsOnWithWarningsGoingNowhere() {
        QFETCH(QString, streams);
        QFETCH(QList<int>, closed);

        InstalledCopy copy;
        QString error;
        QVERIFY2(copy.Install(&error), qPrintable(error));
        QVERIFY(QFile::remove(copy.PictureDir() + QStringLiteral("/dancing.bmp")));
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString launcher = scratch.filePath(QStringLiteral("tumblewick"));
        QVERIFY2(startup::WriteLauncher(launcher,
                                        startup::ShellQuoted(TUMBLEWICK_STREAM_LAUNCHER) + ' ' + streams.toLatin1() +
                                            ' ' + startup::ShellQuoted(copy.Program().toLocal8Bit()),
                                        &error),
                 qPrintable(error));

        StartedGame g;
        QVERIFY2(StartGame(session_, pictures_, launcher, &g, &error), qPrintable(error));
        Game& game = *g.game;
        WindowInfo field = g.field;
        // A closed stream is taken by /dev/null before anything else can
        // take its number (the display's socket, or Qt's own wake-up file).
        for (const int fd : closed) {
            const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(game.Pid()).arg(fd));
            QVERIFY2(target == QStringLiteral("/dev/null"),
                     qPrintable(QStringLiteral("descriptor %1 is %2")
                                    .arg(fd)
                                    .arg(target.isEmpty() ? QStringLiteral("closed") : target)));
        }

        harness::X11Desk desk(game);
        harness::RoundOnDesk lost;
        QVERIFY2(harness::LoseRound(desk, pictures_, &field, &lost, &error), qPrintable(error));
        QCOMPARE(lost.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(lost.man, "no man under the box");
        QCOMPARE(lost.man->picture, QStringLiteral("dancing2"));

        // Answering the box reads the missing picture: the warning goes out
        // before the next box comes.
        WindowInfo next;
        QVERIFY2(harness::GoOnToNextRound(desk, lost.box, QStringLiteral("Return"), nullptr, &next, &error),
                 qPrintable(error));
        FieldShot fresh;
        QVERIFY2(WaitForShot(
                     session_, next,
                     [&](const FieldShot& shot) { return ManAtStart(shot, pictures_, QStringLiteral("man"), &error); },
                     5000, &fresh, nullptr),
                 qPrintable(error));

        QVERIFY2(session_.PressKeys(next.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
        QVERIFY2(game.WaitForExit(10000), "the game is still running after Alt+F4");
        QVERIFY2(!game.Crashed(), "the game was ended by a signal");
        QCOMPARE(game.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StandardStreamsTest)
#include "test_standard_streams.moc"
