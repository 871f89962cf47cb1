// SPDX-License-Identifier: MIT
// Without a display the game says so in one line and leaves with status 1,
// rather than aborting under a page of platform messages.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

// Starts a program as a child process under a chosen Qt platform and judges it from outside. Run
// prepares the child's environment, waits for it and fills an Outcome, whose status and stderr the
// tests then compare. The defaults of Outcome describe a crash with status -1, so a run that
// yields no result fails the comparisons in both tests.
struct Outcome {
    int status = -1;
    QProcess::ExitStatus how = QProcess::CrashExit;
    QByteArray err;
};

Outcome Run(const QString& program, const QString& platform, bool withDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.remove("WAYLAND_DISPLAY");
    if (!withDisplay) environment.remove("DISPLAY");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    Outcome outcome;
    // False comes back for a program that could not be started as well as for one still running
    // after 20 seconds, and both return the untouched defaults. The second wait lets the killed
    // child end before process is destroyed.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.how = process.exitStatus();
    outcome.err = process.readAllStandardError();
    return outcome;
}

}  // namespace

class DisplayTest : public QObject {
    Q_OBJECT
private slots:
    void noDisplayIsOneLineAndStatusOne_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("platform");
        QTest::newRow("X11 without DISPLAY") << TUMBLEWICK_DISPLAY_PROBE << "xcb";
        QTest::newRow("a platform that does not exist") << TUMBLEWICK_DISPLAY_PROBE << "nowhere";
#ifdef TUMBLEWICK_GAME
        QTest::newRow("the game, X11 without DISPLAY") << TUMBLEWICK_GAME << "xcb";
#endif
    }
    void noDisplayIsOneLineAndStatusOne() {
        QFETCH(QString, program);
        QFETCH(QString, platform);
        const Outcome outcome = Run(program, platform, false);
        QCOMPARE(outcome.how, QProcess::NormalExit);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.endsWith(")\n"), outcome.err.constData());
        // Together with the ending checked above, a single newline means that nothing follows the
        // message.
        QCOMPARE(outcome.err.count('\n'), 1);
        QVERIFY2(outcome.err.startsWith("tumblewick: cannot open a display ("), outcome.err.constData());
    }

    void aDisplayThatOpensIsNoComplaint() {
        // The offscreen platform needs no display server, so it has to open even with DISPLAY
        // removed.
        const Outcome outcome = Run(TUMBLEWICK_DISPLAY_PROBE, "offscreen", false);
        QCOMPARE(outcome.how, QProcess::NormalExit);
        QCOMPARE(outcome.status, 0);
        QVERIFY2(!outcome.err.contains("cannot open a display"), outcome.err.constData());
    }
};

QTEST_MAIN(DisplayTest)
#include "test_display.moc"
