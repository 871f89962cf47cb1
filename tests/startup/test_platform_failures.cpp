// SPDX-License-Identifier: MIT
// Platforms whose plugin loads but then finds nothing to show on (linuxfb
// without a frame buffer, wayland without a compositor) end the game the
// way a missing X display does: one plain line and status 1, never the
// plugin's own lines or an abort. Where the platform the player named
// finds no display of its kind but another kind is there, the line says
// so.
#include <QtTest>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/platform_plugins.h"

class PlatformFailuresTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // A real X server for the rows where there is one; its display, ":N".
    QProcess xServer_;
    QString xDisplay_;

private slots:
    void initTestCase() {
        // Without the plugin this would only test Qt's loader.
        QStringList missing;
        const QString linuxfb = PlatformPlugin(QStringLiteral("libqlinuxfb.so"));
        if (!QFileInfo::exists(linuxfb)) missing << linuxfb;
        if (WaylandPlatformPlugin().isEmpty()) missing << PlatformPlugin(QStringLiteral("libqwayland*.so"));
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no %1 (Debian: qt6-wayland; scripts/install-deps test installs it)")
                                 .arg(missing.join(QStringLiteral(", ")))));
        QVERIFY(scratch_.isValid());
        QVERIFY(QDir(scratch_.path()).mkdir(QStringLiteral("run")));
        QFile::setPermissions(scratch_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Where a compositor's socket would be; nobody listens (a row that
        // wants one names it, the game never gets as far as connecting).
        QFile socket(scratch_.filePath(QStringLiteral("run/wayland-here")));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        // And where Qt looks when WAYLAND_DISPLAY is unset, in a folder of its own.
        QVERIFY(QDir(scratch_.path()).mkdir(QStringLiteral("run-default")));
        QFile::setPermissions(scratch_.filePath(QStringLiteral("run-default")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile defaultSocket(scratch_.filePath(QStringLiteral("run-default/wayland-0")));
        QVERIFY(defaultSocket.open(QIODevice::WriteOnly));
        // Xvfb picks a free display number and writes it on its stdout.
        xServer_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("64x64x24")});
        QVERIFY2(xServer_.waitForStarted(5000), "no Xvfb (Debian: xvfb; scripts/install-deps test installs it)");
        while (!xServer_.canReadLine() && xServer_.waitForReadyRead(15000)) {}
        const QByteArray number = xServer_.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb said no display number");
        xDisplay_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    void cleanupTestCase() {
        xServer_.terminate();
        xServer_.waitForFinished(5000);
    }

    void nothingToShowOnIsOneLineAndStatusOne_data() {
        // Environment changes: NAME=value sets, a bare NAME removes.
        QTest::addColumn<QStringList>("environment");
        // The line, where the game names the platform and the display that
        // is there instead; empty: the plugin's own reason in brackets.
        QTest::addColumn<QByteArray>("line");
        const QString run = scratch_.filePath(QStringLiteral("run"));
        QTest::newRow("linuxfb, no frame buffer")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=linuxfb:fb=") + scratch_.filePath(QStringLiteral("fb0"))}
            << QByteArray();
        QTest::newRow("wayland, no compositor")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + run}
            << QByteArray();
        QTest::newRow("wayland, a compositor that is not there")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + run,
                           QStringLiteral("WAYLAND_DISPLAY=wayland-nobody-here")}
            << QByteArray();
        QTest::newRow("wayland, no runtime folder either")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR")}
            << QByteArray();
        const QByteArray x = xDisplay_.toLatin1();
        QTest::newRow("wayland, only an X display")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + run,
                           QStringLiteral("DISPLAY=") + xDisplay_}
            << ("tumblewick: cannot open a display: QT_QPA_PLATFORM=wayland, but there is no Wayland "
                "display (WAYLAND_DISPLAY unset); there is an X display (DISPLAY=" +
                x + ")\n");
        QTest::newRow("wayland, a socket that is not there, and an X display")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + run,
                           QStringLiteral("WAYLAND_DISPLAY=wayland-nobody-here"),
                           QStringLiteral("DISPLAY=") + xDisplay_}
            << (QByteArray("tumblewick: cannot open a display: QT_QPA_PLATFORM=wayland, but there is no Wayland "
                           "display (WAYLAND_DISPLAY=wayland-nobody-here: no socket at ") +
                QFile::encodeName(run) + "/wayland-nobody-here); there is an X display (DISPLAY=" + x + ")\n");
        // Only the variable: no X server listens at display 449 here (the
        // test itself checks).
        QTest::newRow("wayland, DISPLAY set but no X server there")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + run,
                           QStringLiteral("DISPLAY=:449")}
            << QByteArray(
                   "tumblewick: cannot open a display: QT_QPA_PLATFORM=wayland, but there is no Wayland "
                   "display (WAYLAND_DISPLAY unset); DISPLAY=:449 is set, but no X server answers there\n");
        QTest::newRow("xcb, only a Wayland display")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("XDG_RUNTIME_DIR=") + run,
                           QStringLiteral("WAYLAND_DISPLAY=wayland-here")}
            << QByteArray(
                   "tumblewick: cannot open a display: QT_QPA_PLATFORM=xcb, but there is no X display "
                   "(DISPLAY unset); there is a Wayland display (WAYLAND_DISPLAY=wayland-here)\n");
        // The display Qt's Wayland platform takes by default is the one
        // looked for: wayland-0.
        QTest::newRow("xcb, only the default Wayland display")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                           QStringLiteral("XDG_RUNTIME_DIR=") + scratch_.filePath(QStringLiteral("run-default"))}
            << QByteArray(
                   "tumblewick: cannot open a display: QT_QPA_PLATFORM=xcb, but there is no X display "
                   "(DISPLAY unset); there is a Wayland display (WAYLAND_DISPLAY unset: wayland-0)\n");
    }

    void nothingToShowOnIsOneLineAndStatusOne() {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, line);
        if (environment.contains(QStringLiteral("DISPLAY=:449")))
            QVERIFY2(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X449")), "an X server runs at :449 here");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
        // Where Qt makes a runtime folder of its own when it has none: this
        // test's folder, not /tmp, where nothing would remove it.
        env.insert(QStringLiteral("TMPDIR"), scratch_.path());
        for (const QString& change : environment) {
            const qsizetype eq = change.indexOf(QLatin1Char('='));
            if (eq < 0)
                env.remove(change);
            else
                env.insert(change.left(eq), change.mid(eq + 1));
        }
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(TUMBLEWICK_GAME), {});
        if (!game.waitForFinished(20000)) {
            game.kill();
            game.waitForFinished();
            QFAIL("the game kept running with nothing to show on");
        }
        const QByteArray err = game.readAllStandardError();
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 1);
        if (!line.isEmpty()) {
            QCOMPARE(err, line);
            return;
        }
        QVERIFY2(err.count('\n') == 1 && err.endsWith(")\n"), err.constData());
        const QByteArray prefix = "tumblewick: cannot open a display (";
        QVERIFY2(err.startsWith(prefix), err.constData());
        // The plugin itself said why, not only the loader that it gave up.
        QVERIFY2(!err.contains("Qt platform plugin"), err.constData());
    }
};

QTEST_GUILESS_MAIN(PlatformFailuresTest)
#include "test_platform_failures.moc"
