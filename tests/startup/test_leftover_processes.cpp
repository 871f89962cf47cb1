// SPDX-License-Identifier: MIT
// A test desk leaves nothing running once it is gone: the game talks to the
// desk's own session bus instead of having one autolaunched for the display
// (a dbus-launch and dbus-daemon pair that would outlive it), and the bus,
// the window manager and the game all end with the desk. Every process the
// desk started carries its private runtime folder in its environment, which
// is how they are found here.
#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

#include "harness/desk.h"
#include "harness/x11/x11_desk.h"
#include "support.h"

using namespace harness;

namespace {

QString Names(const QList<startup::ProcessSeen>& processes) {
    QStringList names;
    for (const startup::ProcessSeen& p : processes) names << p.describe();
    return names.join(QStringLiteral(", "));
}

// Whether a client with process id `pid` is connected to the bus at `address`.
bool OnTheBus(const QString& address, qint64 pid) {
    const QString name = QStringLiteral("tumblewick-test-%1").arg(pid);
    bool found = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected() && bus.interface()) {
            const QStringList names = bus.interface()->registeredServiceNames().value();
            for (const QString& client : names) {
                if (client.startsWith(QLatin1Char(':')) && bus.interface()->servicePid(client).value() == pid)
                    found = true;
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return found;
}

// The environment of process `pid`, an entry each; false when it is gone.
bool EnvironmentOf(qint64 pid, QList<QByteArray>* entries) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) return false;
    *entries = environ.readAll().split('\0');
    return true;
}

}  // namespace

class LeftoverProcessesTest : public QObject {
    Q_OBJECT

    Pictures pictures_;

private slots:
    void initTestCase() {
        if (const QString why = DeskSkip(X11Desk()); !why.isEmpty()) QSKIP(qPrintable(why));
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
            X11Desk desk;
            QString error;
            QVERIFY2(desk.Start(&error), qPrintable(error));
            marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(QDir(desk.ScratchDir()).filePath(QStringLiteral("run")));
            StartedOnDesk g;
            QVERIFY2(StartGame(desk, pictures_, &g, &error), qPrintable(error));

            // Qt asks for a session bus in the background as the game starts
            // (the accessibility bridge does); the game must find the desk's.
            QList<startup::ProcessSeen> running;
            const auto autolaunched = [&] {
                running = startup::ProcessesWithEnvironment(marker);
                return std::any_of(running.begin(), running.end(), [](const startup::ProcessSeen& p) {
                    return p.name == QStringLiteral("dbus-launch");
                });
            };
            const bool asked =
                WaitFor([&] { return autolaunched() || OnTheBus(desk.BusAddress(), desk.GamePid()); }, 10000, 100);
            QVERIFY2(!autolaunched(),
                     qPrintable(QStringLiteral("a session bus was autolaunched for the game: ") + Names(running)));
            QVERIFY2(asked, "the game never joined the desk's session bus");

            if (gameEndsItself) {
                // The round's clock has run meanwhile: five seconds in the bins
                // come and the man lands a moment later, and the box after the
                // landing then holds the keyboard, where Alt+F4 reaches a
                // question that refuses it. On a busy machine the looks above
                // outlast the round, so the close is made in a round just
                // begun: the first is left to land and its box answered.
                DeskWindow field = g.field;
                const auto landed = WaitForBox(desk, 20000, &error);
                QVERIFY2(landed, qPrintable(error));
                QVERIFY2(GoOnToNextRound(desk, *landed, QStringLiteral("Return"), nullptr, &field, &error),
                         qPrintable(error));
                // Once the field has the keyboard: on a busy machine the window
                // manager may give it a moment after the frame.
                WaitFor([&] { return desk.FocusWindow() == field.id; }, 5000);
                QVERIFY2(desk.PressKeys(field.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
                if (!desk.WaitForExit(10000)) {
                    // Whether the close never came or the game did not end on it.
                    const GameWindows now = desk.Look();
                    QStringList boxes;
                    for (const DeskWindow& box : now.boxes) boxes << box.describe();
                    QFAIL(qPrintable(
                        QStringLiteral("the game did not end on Alt+F4; its field %1, boxes: %5; the X "
                                       "input focus on 0x%2, the field 0x%3; its stderr: %4")
                            .arg(now.field ? QStringLiteral("still up") : QStringLiteral("gone"))
                            .arg(desk.FocusWindow(), 0, 16)
                            .arg(field.id, 0, 16)
                            .arg(QString::fromLocal8Bit(desk.Stderr().right(400)))
                            .arg(boxes.isEmpty() ? QStringLiteral("none") : boxes.join(QStringLiteral(", ")))));
                }
                QCOMPARE(desk.ExitCode(), 0);
            }
        }
        QList<startup::ProcessSeen> left;
        const bool gone =
            WaitFor([&] { return (left = startup::ProcessesWithEnvironment(marker)).isEmpty(); }, 5000, 100);
        QVERIFY2(gone, qPrintable(QStringLiteral("still running after the desk went: ") + Names(left)));
    }

    // A Wayland desk has no session bus, and the game there must not have
    // libdbus autolaunch one for its X display (sway's XWayland), a bus
    // that outlives the game: its environment names a bus, though one it
    // cannot reach, and no dbus-launch runs with its marks.
    void noBusAutolaunchedOnWayland_data() {
        QTest::addColumn<QString>("desk");
        QTest::newRow("sway, the game native") << "wayland.sway";
        QTest::newRow("sway's XWayland") << "wayland.sway.xwayland";
    }

    void noBusAutolaunchedOnWayland() {
        QFETCH(QString, desk);
        harness::DeskChoice choice;
        choice.name = desk;
        QString error;
        const std::unique_ptr<harness::Desk> d = harness::MakeDesk(choice, &error);
        QVERIFY2(d, qPrintable(error));
        const QStringList missing = d->MissingTools();
        if (!missing.isEmpty()) QSKIP(qPrintable(QStringLiteral("needs ") + missing.join(QStringLiteral(", "))));
        QVERIFY2(d->Start(&error), qPrintable(error));
        // A mark only this game carries.
        const QByteArray mark = "TUMBLEWICK_LEFTOVER_MARK=" + QByteArray::number(QCoreApplication::applicationPid()) +
                                "-" + QFile::encodeName(desk);
        QVERIFY2(d->StartGame({QString::fromLatin1(mark)}, &error), qPrintable(error));
        // The game's own environment, once it runs as itself.
        QList<startup::ProcessSeen> marked;
        QList<QByteArray> environment;
        const bool found = WaitFor(
            [&] {
                marked = startup::ProcessesWithEnvironment(mark);
                for (const startup::ProcessSeen& p : marked)
                    if (p.name.startsWith(QStringLiteral("tumblewick")) && EnvironmentOf(p.pid, &environment))
                        return true;
                return false;
            },
            10000, 100);
        QVERIFY2(found, qPrintable(QStringLiteral("no game found with its mark: ") + Names(marked)));
        QByteArray bus;
        for (const QByteArray& entry : environment)
            if (entry.startsWith("DBUS_SESSION_BUS_ADDRESS=")) bus = entry.mid(entry.indexOf('=') + 1);
        QVERIFY2(!bus.isEmpty(), "the game names no session bus: libdbus would autolaunch one for its display");
        QTest::qWait(1000);  // Qt asks for the bus in the background as the game starts
        const QList<startup::ProcessSeen> now = startup::ProcessesWithEnvironment(mark);
        QVERIFY2(std::none_of(now.begin(), now.end(),
                              [](const startup::ProcessSeen& p) { return p.name.startsWith(QStringLiteral("dbus")); }),
                 qPrintable(QStringLiteral("a session bus was autolaunched for the game: ") + Names(now)));
        d->StopGame();
    }
};

QTEST_GUILESS_MAIN(LeftoverProcessesTest)
#include "test_leftover_processes.moc"
