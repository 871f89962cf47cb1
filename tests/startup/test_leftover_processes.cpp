// SPDX-License-Identifier: MIT
// A test desk leaves nothing running once it is gone: the game talks to the
// desk's own session bus instead of having one autolaunched for the display
// (a dbus-launch and dbus-daemon pair that would outlive it), and the bus,
// the window manager and the game all end with the desk. Every process the
// desk started carries its private runtime folder in its environment, which
// is how they are found here.
#include <QtTest>

#include <QDir>

#include "harness/fixture.h"
#include "support.h"

using namespace x11test;

namespace {

QString Names(const QList<startup::ProcessSeen>& processes) {
    QStringList names;
    for (const startup::ProcessSeen& p : processes) names << p.describe();
    return names.join(QStringLiteral(", "));
}

}  // namespace

class LeftoverProcessesTest : public QObject {
    Q_OBJECT

    Pictures pictures_;

private slots:
    void initTestCase() {
        const QStringList missing = XSession::MissingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("these tests need %1 (scripts/install-deps test installs them)")
                                 .arg(missing.join(QStringLiteral(", ")))));
        QString error;
        QVERIFY2(pictures_.Load(PictureDir(), &error), qPrintable(error));
    }

    void nothingOutlivesTheDesk_data() {
        QTest::addColumn<bool>("gameEndsItself");
        QTest::newRow("the game closed by the player") << true;
        QTest::newRow("the game still running when the desk goes") << false;
    }

    void nothingOutlivesTheDesk() {
        QFETCH(bool, gameEndsItself);
        QByteArray marker;
        {
            XSession session;
            QString error;
            QVERIFY2(session.Start(&error), qPrintable(error));
            marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(QDir(session.ScratchDir()).filePath(QStringLiteral("run")));
            StartedGame g;
            QVERIFY2(StartGame(session, pictures_, BuiltProgram(), &g, &error), qPrintable(error));

            // By the time the field shows, the game has asked for a session bus.
            const QList<startup::ProcessSeen> running = startup::ProcessesWithEnvironment(marker);
            QVERIFY2(std::any_of(running.begin(), running.end(), [&](const startup::ProcessSeen& p) { return p.pid == g.game->Pid(); }),
                     qPrintable(QStringLiteral("the game is not among the desk's processes: ") + Names(running)));
            for (const startup::ProcessSeen& p : running)
                QVERIFY2(p.name != QStringLiteral("dbus-launch"),
                         qPrintable(QStringLiteral("a session bus was autolaunched for the game: ") + Names(running)));

            if (gameEndsItself) {
                QVERIFY2(session.PressKeys(g.field.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
                QVERIFY2(g.game->WaitForExit(10000), "the game did not end on Alt+F4");
                QCOMPARE(g.game->ExitCode(), 0);
            }
        }
        QList<startup::ProcessSeen> left;
        const bool gone = WaitFor([&] { return (left = startup::ProcessesWithEnvironment(marker)).isEmpty(); }, 5000, 100);
        QVERIFY2(gone, qPrintable(QStringLiteral("still running after the desk went: ") + Names(left)));
    }
};

QTEST_GUILESS_MAIN(LeftoverProcessesTest)
#include "test_leftover_processes.moc"
