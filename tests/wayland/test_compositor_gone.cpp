// SPDX-License-Identifier: MIT
// The compositor taken away from under the game running natively on
// Wayland: killed outright, or told to stop, while a box waits and during
// play. The game ends with status 1 and one line of its own naming the
// display, as it does on X11 when the X server goes, never the toolkit's
// question about whether the compositor died, said once by each of its
// threads. Each row gets a sway of its own, since each ends it.
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <signal.h>

#include "harness/wayland/sway_desk.h"

using namespace harness;

namespace {

enum class Moment { Play, Box };

QStringList Lines(const QByteArray& text) {
    QStringList lines;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line);
    return lines;
}

// sway names its IPC socket after itself: sway-ipc.UID.PID.sock.
qint64 CompositorPid(const SwayDesk& desk) {
    const QString socket = QFileInfo(desk.ClientEnvironment().value(QStringLiteral("SWAYSOCK"))).fileName();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^sway-ipc\\.\\d+\\.(\\d+)\\.sock$")).match(socket);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

}  // namespace

Q_DECLARE_METATYPE(Moment)

class CompositorGoneTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SwayDesk> desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        if (const QString why = DeskSkip(SwayDesk()); !why.isEmpty()) QSKIP(qPrintable(why));
    }
    void cleanup() { desk_.reset(); }

    void compositorGoneEndsWithOneLine_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<Moment>("moment");
        QTest::newRow("SIGKILL during a box") << int(SIGKILL) << Moment::Box;
        QTest::newRow("SIGTERM during a box") << int(SIGTERM) << Moment::Box;
        QTest::newRow("SIGKILL during play") << int(SIGKILL) << Moment::Play;
    }
    void compositorGoneEndsWithOneLine() {
        QFETCH(int, signal);
        QFETCH(Moment, moment);
        desk_ = std::make_unique<SwayDesk>();
        const Setup setup = StartDesk(*desk_, &pictures_);
        QVERIFY2(setup.skip.isEmpty() && setup.failure.isEmpty(), qPrintable(setup.skip + setup.failure));
        QString error;
        StartedOnDesk started;
        QVERIFY2(StartGame(*desk_, pictures_, &started, &error), qPrintable(error));
        if (moment == Moment::Box) {
            QVERIFY2(desk_->PressKeys(started.field, {QStringLiteral("p")}, &error), qPrintable(error));
            QVERIFY2(WaitForBox(*desk_, 10000, &error), qPrintable(error));
        }
        const qint64 compositor = CompositorPid(*desk_);
        QVERIFY2(compositor > 0, "no sway process named by its socket");
        QVERIFY(::kill(pid_t(compositor), signal) == 0);
        QVERIFY2(desk_->WaitForExit(15000), "the game went on without its compositor");
        QVERIFY2(!desk_->Crashed(), "the game died of a signal");
        const QStringList lines = Lines(desk_->Stderr());
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        const QString display = desk_->ClientEnvironment().value(QStringLiteral("WAYLAND_DISPLAY"));
        QCOMPARE(lines.first(),
                 QStringLiteral("tumblewick: lost the connection to the Wayland compositor on display ") + display +
                     QStringLiteral("; it cannot go on"));
        QCOMPARE(desk_->ExitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(CompositorGoneTest)
#include "test_compositor_gone.moc"
