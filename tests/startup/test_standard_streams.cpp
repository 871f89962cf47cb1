// SPDX-License-Identifier: MIT
// Started with a standard stream closed, or with stderr a pipe whose reader
// has gone, the game still plays: the round whose lost-round picture is
// missing (so the game has a warning to write) ends in its box, the box
// after it comes, the next round starts, and closing the window ends the
// game with status 0. So it does with no font to draw its text in, after
// one line that says which package brings one.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "harness/desk.h"
#include "harness/x11/x11_desk.h"
#include "support.h"

using namespace harness;

class StandardStreamsTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void playsOnWithWarningsGoingNowhere_data() {
        QTest::addColumn<QString>("streams");
        QTest::addColumn<QList<int>>("closed");        // the descriptors the game finds closed
        QTest::addColumn<QStringList>("environment");  // NAME=value pairs added to the game's
        QTest::addColumn<QByteArray>("firstLine");     // on stderr, where it is open
        QTest::newRow("stderr closed") << "stderr-closed" << QList<int>{2} << QStringList{} << QByteArray();
        QTest::newRow("stdout and stderr closed")
            << "output-closed" << QList<int>{1, 2} << QStringList{} << QByteArray();
        QTest::newRow("stdin, stdout and stderr closed")
            << "all-closed" << QList<int>{0, 1, 2} << QStringList{} << QByteArray();
        QTest::newRow("stderr a pipe whose reader has gone")
            << "stderr-dead-pipe" << QList<int>{} << QStringList{} << QByteArray();
        // A fontconfig set-up that names no font folder: no font at all.
        QTest::newRow("no font, the streams open")
            << "" << QList<int>{}
            << QStringList{QStringLiteral("FONTCONFIG_FILE=") + QStringLiteral(TUMBLEWICK_NO_FONTS_CONF)}
            << QByteArray(
                   "tumblewick: no font found; the boxes and the lives label need one (Debian: fonts-dejavu-core)");
    }

    void playsOnWithWarningsGoingNowhere() {
        QFETCH(QString, streams);
        QFETCH(QList<int>, closed);
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, firstLine);

        InstalledCopy copy;
        QString error;
        QVERIFY2(copy.Install(&error), qPrintable(error));
        QVERIFY(QFile::remove(copy.PictureDir() + QStringLiteral("/dancing.bmp")));
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString launcher = scratch.filePath(QStringLiteral("tumblewick"));
        const QByteArray streamsAs =
            streams.isEmpty() ? QByteArray()
                              : startup::ShellQuoted(TUMBLEWICK_STREAM_LAUNCHER) + ' ' + streams.toLatin1() + ' ';
        QVERIFY2(
            startup::WriteLauncher(launcher, streamsAs + startup::ShellQuoted(copy.Program().toLocal8Bit()), &error),
            qPrintable(error));

        const GameCopy game{launcher, {}};
        StartedOnDesk g;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.env = environment, .copy = &game}), qPrintable(error));
        DeskWindow field = g.field;
        // A closed stream is taken by /dev/null before anything else can
        // take its number (the display's socket, or Qt's own wake-up file).
        for (const int fd : closed) {
            const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(desk_.GamePid()).arg(fd));
            QVERIFY2(target == QStringLiteral("/dev/null"),
                     qPrintable(QStringLiteral("descriptor %1 is %2")
                                    .arg(fd)
                                    .arg(target.isEmpty() ? QStringLiteral("closed") : target)));
        }

        RoundOnDesk lost;
        QVERIFY2(LoseRound(desk_, pictures_, &field, &lost, &error), qPrintable(error));
        QCOMPARE(lost.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(lost.man, "no man under the box");
        QCOMPARE(lost.man->picture, QStringLiteral("dancing2"));

        // Answering the box reads the missing picture: the warning goes out
        // before the next box comes.
        DeskWindow next;
        QVERIFY2(GoOnToNextRound(desk_, lost.box, QStringLiteral("Return"), nullptr, &next, &error), qPrintable(error));
        FieldShot fresh;
        QVERIFY2(WaitForShot(
                     desk_, next,
                     [&](const FieldShot& shot) { return ManAtStart(shot, pictures_, QStringLiteral("man"), &error); },
                     5000, &fresh, nullptr),
                 qPrintable(error));

        if (!firstLine.isEmpty()) {
            // The line comes once, first, and the game plays on after it.
            const QByteArray err = desk_.Stderr();
            QVERIFY2(err.startsWith(firstLine + '\n'), err.constData());
            QCOMPARE(err.count(firstLine), 1);
        }

        QVERIFY2(desk_.PressKeys(next.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
        QVERIFY2(desk_.WaitForExit(10000), "the game is still running after Alt+F4");
        QVERIFY2(!desk_.Crashed(), "the game was ended by a signal");
        QCOMPARE(desk_.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StandardStreamsTest)
#include "test_standard_streams.moc"
