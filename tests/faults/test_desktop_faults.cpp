// SPDX-License-Identifier: MIT
// The desktop pulled away from under the running game: its X server killed
// or shut down in order (it says so in one line of its own and ends with
// status 1, no core), its window manager killed and started again (it goes
// on and can be closed), and SIGTERM or SIGINT (it ends, leaving no window
// and no file behind). Each case gets an X server of its own, since some of
// them end it.
#include <QDir>
#include <QtTest>

#include <signal.h>

#include "harness/x11/x11_desk.h"

using namespace harness;

namespace {

enum class Moment { Play, Box };

QStringList Lines(const QByteArray& text) {
    QStringList lines;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line);
    return lines;
}

QStringList Contents(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

Q_DECLARE_METATYPE(Moment)

class DesktopFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<X11Desk> session_;
    Pictures pictures_;
    QString tmp_;  // the game's TMPDIR
    StartedOnDesk g_;

    // A fresh desk and the game on it, at the given moment: playing, or
    // with the pause box up.
    bool Begin(Moment moment, QString* error) {
        g_ = {};
        session_ = std::make_unique<X11Desk>();
        if (!session_->Start(error) || !pictures_.Load(PictureDir(), error)) return false;
        tmp_ = session_->ScratchDir() + QStringLiteral("/game-tmp");
        QDir().mkpath(tmp_);
        QDir().mkpath(session_->ScratchDir() + QStringLiteral("/run"));
        if (!StartGame(*session_, pictures_, &g_, error, {.env = {QStringLiteral("TMPDIR=") + tmp_}})) return false;
        if (moment == Moment::Box) {
            if (!session_->PressKeys(g_.field.id, {QStringLiteral("p")}, error)) return false;
            if (!WaitForBox(*session_, 10000, error)) return false;
        }
        return true;
    }

private slots:
    void initTestCase() {
        if (const QString why = DeskSkip(X11Desk()); !why.isEmpty()) QSKIP(qPrintable(why));
    }
    void cleanup() {
        g_ = {};
        session_.reset();
    }

    // SIGKILL: the server gone in the middle of a word, which the game's
    // own reader of the connection notices. SIGTERM: a server shut down in
    // order, which libX11 notices first and has words of its own for.
    void xServerGoneEndsWithOneLine_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<Moment>("moment");
        QTest::newRow("SIGKILL during play") << int(SIGKILL) << Moment::Play;
        QTest::newRow("SIGKILL during a box") << int(SIGKILL) << Moment::Box;
        QTest::newRow("SIGTERM during play") << int(SIGTERM) << Moment::Play;
        QTest::newRow("SIGTERM during a box") << int(SIGTERM) << Moment::Box;
    }
    void xServerGoneEndsWithOneLine() {
        QFETCH(int, signal);
        QFETCH(Moment, moment);
        QString error;
        QVERIFY2(Begin(moment, &error), qPrintable(error));
        X11Desk& desk = *session_;
        QVERIFY(::kill(pid_t(session_->ServerPid()), signal) == 0);
        QVERIFY2(desk.WaitForExit(15000), "the game went on without its X server");
        QVERIFY2(!desk.Crashed(), "the game died of a signal");
        QCOMPARE(desk.ExitCode(), 1);
        const QStringList lines = Lines(desk.Stderr());
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(
            lines.first().startsWith(QStringLiteral("tumblewick: lost the connection to the X server on display ") +
                                     session_->Display()),
            qPrintable(lines.first()));
        QVERIFY2(Contents(tmp_).isEmpty(), qPrintable(Contents(tmp_).join(' ')));
    }

    void signalEndsTheGame_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<Moment>("moment");
        QTest::newRow("SIGTERM during play") << int(SIGTERM) << Moment::Play;
        QTest::newRow("SIGTERM during a box") << int(SIGTERM) << Moment::Box;
        QTest::newRow("SIGINT during play") << int(SIGINT) << Moment::Play;
        QTest::newRow("SIGINT during a box") << int(SIGINT) << Moment::Box;
    }
    void signalEndsTheGame() {
        QFETCH(int, signal);
        QFETCH(Moment, moment);
        QString error;
        QVERIFY2(Begin(moment, &error), qPrintable(error));
        X11Desk& desk = *session_;
        const QStringList runBefore = Contents(session_->ScratchDir() + QStringLiteral("/run"));
        QVERIFY(::kill(pid_t(desk.GamePid()), signal) == 0);
        QVERIFY2(desk.WaitForExit(10000), "the game did not end");
        // Ended by that very signal, as a program that was asked to stop.
        QVERIFY(desk.Crashed());
        QCOMPARE(desk.ExitCode(), signal);
        QVERIFY2(WaitFor([&] { return session_->WindowsNamed(QStringLiteral("^Tumblewick")).isEmpty(); }, 5000),
                 "a window of the game is left behind");
        QVERIFY2(Contents(tmp_).isEmpty(), qPrintable(Contents(tmp_).join(' ')));
        QCOMPARE(Contents(session_->ScratchDir() + QStringLiteral("/run")), runBefore);
        QVERIFY2(desk.Stderr().isEmpty(), desk.Stderr().constData());
    }

    void windowManagerRestartedTheGameGoesOn() {
        QString error;
        QVERIFY2(Begin(Moment::Play, &error), qPrintable(error));
        X11Desk& desk = *session_;
        const qint64 wm = session_->WindowManagerPid();
        QVERIFY(::kill(pid_t(wm), SIGKILL) == 0);
        QVERIFY(WaitFor([&] { return !QDir(QStringLiteral("/proc/%1").arg(wm)).exists(); }, 5000));
        // Without a window manager the field stays up and the round runs on.
        QVERIFY2(WaitFor([&] { return desk.Look().field.has_value() || !desk.Running(); }, 5000), "the field went");
        QVERIFY2(desk.Running(), "the game ended with its window manager");

        QVERIFY2(session_->RestartWindowManager(&error), qPrintable(error));
        const auto box = WaitForBox(desk, 30000, &error);  // the round lands on its own
        QVERIFY2(box, qPrintable(error));
        QVERIFY2(Answer(desk, *box, QStringLiteral("Return"), &error), qPrintable(error));
        DeskWindow field;
        QVERIFY2(WaitFor(
                     [&] {
                         const GameWindows w = desk.Look();
                         if (!w.boxes.isEmpty()) Answer(desk, w.boxes.first(), QStringLiteral("Return"), nullptr);
                         if (w.field && w.boxes.isEmpty()) field = *w.field;
                         return field.id != 0;
                     },
                     20000, 100),
                 "the next round never showed");
        QVERIFY2(session_->PressKeys(field.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
        QVERIFY2(desk.WaitForExit(10000), "Alt+F4 did not end the game");
        QVERIFY(!desk.Crashed());
        QCOMPARE(desk.ExitCode(), 0);
        QVERIFY2(desk.Stderr().isEmpty(), desk.Stderr().constData());
    }
};

QTEST_GUILESS_MAIN(DesktopFaultsTest)
#include "test_desktop_faults.moc"
