// SPDX-License-Identifier: MIT
// Started with a standard stream closed, or with stderr a pipe whose reader
// has gone, the game still plays: the round whose lost-round picture is
// missing (so the game has a warning to write) ends in its box, the next
// round starts and is lost too, and No ends the game with status 0.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "harness/fixture.h"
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
        QTest::newRow("stderr closed") << "stderr-closed";
        QTest::newRow("stdin, stdout and stderr closed") << "all-closed";
        QTest::newRow("stderr a pipe whose reader has gone") << "stderr-dead-pipe";
    }

    void playsOnWithWarningsGoingNowhere() {
        QFETCH(QString, streams);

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

        // The loss reads the missing picture and warns before its box shows.
        RoundReport lost;
        QVERIFY2(startup::LoseARound(game, pictures_, &field, &lost, &error), qPrintable(error));
        QCOMPARE(lost.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(lost.man, "no man under the box");
        QCOMPARE(lost.man->picture, QStringLiteral("dancing2"));

        WindowInfo next;
        QVERIFY2(GoOnToNextRound(game, lost.box, QStringLiteral("Return"), nullptr, &next, &error), qPrintable(error));
        RoundReport again;
        QVERIFY2(startup::LoseARound(game, pictures_, &next, &again, &error), qPrintable(error));
        QVERIFY2(game.Running(), "the game ended under the next lost round's box");

        // No to another round; at most the word that the lives are gone follows.
        QVERIFY2(game.Answer(again.box, QStringLiteral("Escape"), &error), qPrintable(error));
        for (int more = 0; more < 3 && !game.WaitForExit(1500); ++more) {
            const Game::Windows now = game.Look();
            QVERIFY2(!now.field, "a new round started after No");
            if (!now.boxes.isEmpty())
                QVERIFY2(game.Answer(now.boxes.first(), QStringLiteral("Return"), &error), qPrintable(error));
        }
        QVERIFY2(game.WaitForExit(10000), "the game is still running after No");
        QVERIFY2(!game.Crashed(), "the game was ended by a signal");
        QCOMPARE(game.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StandardStreamsTest)
#include "test_standard_streams.moc"
