// SPDX-License-Identifier: MIT
// ./play and ./test as a newcomer first tries them: --help prints what the
// command does, what it installs and how long it takes, and ends there,
// before anything is installed or built; anything else they do not know
// is named, with that usage after it, on stderr, and status 2, and nothing more.
//
// Each runs from a copy of the repository's top folder whose
// scripts/install-deps, and the cmake and ctest on its PATH, only note that
// they were run.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class UsageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString RunLog() const { return Path(QStringLiteral("ran.log")); }

    bool WriteNoter(const QString& path, const QString& name) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        // A call without arguments still leaves the space after the name, so the game started
        // plainly is noted as "tumblewick ", the form playNeedsADisplay compares with.
        f.write(QStringLiteral("#!/bin/bash\necho \"%1 $*\" >> \"$RAN_LOG\"\n").arg(name).toUtf8());
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    struct Run {
        // Stays -1 when the script timed out or crashed; no exit status has that value, so a
        // caller's check of status fails.
        int status = -1;
        QString out, err;
        // Also false after a run that timed out or crashed, so it proves something only together
        // with status.
        bool ranSomething = false;
        QStringList ran;  // what the stand-ins noted, a line each
    };
    // `more`: NAME=value pairs for the script's environment.
    Run Start(const QString& script, const QStringList& args, const QStringList& more = {}) {
        // Otherwise the lines of an earlier run would count as this one's.
        QFile::remove(RunLog());
        QProcess p;
        // Starts empty, so a DISPLAY or WAYLAND_DISPLAY of the developer's session does not reach
        // the script; the rows without a display depend on that.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("RAN_LOG"), RunLog());
        // Splits at the first '=', so a value may hold more of them. "DISPLAY=" sets the variable
        // to an empty string, which is not the same as leaving it unset.
        for (const QString& pair : more)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(QStringLiteral("bash")),
                QStringList{Path(QStringLiteral("top/")) + script} + args);
        Run r;
        // Returns the defaults, status -1 among them, and p's destructor kills a script that is
        // still running.
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return r;
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        r.ranSomething = QFile::exists(RunLog());
        QFile log(RunLog());
        // Without a log `ran` stays empty. Skipping empty parts drops the piece after the last
        // newline, so two noted lines give two entries, not three.
        if (log.open(QIODevice::ReadOnly))
            r.ran = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return r;
    }

private slots:
    // Qt Test calls this once before the tests, and runs none of them if a check here fails.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The folders come first, since neither QFile::copy nor WriteNoter creates them.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("top/scripts")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
        for (const char* script : {"play", "test"}) {
            const QString name = QString::fromLatin1(script);
            QVERIFY(QFile::copy(QStringLiteral(TUMBLEWICK_SOURCE_DIR "/") + name, Path(QStringLiteral("top/")) + name));
        }
        QVERIFY(WriteNoter(Path(QStringLiteral("top/scripts/install-deps")), QStringLiteral("install-deps")));
        // The game, as ./play would have built it.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("top/build/bin")));
        QVERIFY(WriteNoter(Path(QStringLiteral("top/build/bin/tumblewick")), QStringLiteral("tumblewick")));
        for (const char* tool : {"cmake", "ctest", "ninja", "apt-get"})
            QVERIFY(WriteNoter(Path(QStringLiteral("bin/")) + QString::fromLatin1(tool), QString::fromLatin1(tool)));
        // nproc as a machine of NPROC cores answers it.
        QFile nproc(Path(QStringLiteral("bin/nproc")));
        QVERIFY(nproc.open(QIODevice::WriteOnly));
        nproc.write("#!/bin/bash\necho \"$NPROC\"\n");
        nproc.close();
        QVERIFY(nproc.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void answers_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("wrong");  // the argument it names, if any
        QTest::newRow("./play --help") << "play" << QStringList{QStringLiteral("--help")} << QString();
        QTest::newRow("./play -h") << "play" << QStringList{QStringLiteral("-h")} << QString();
        QTest::newRow("./test --help") << "test" << QStringList{QStringLiteral("--help")} << QString();
        QTest::newRow("./test -h") << "test" << QStringList{QStringLiteral("-h")} << QString();
        QTest::newRow("./play with an unknown option")
            << "play" << QStringList{QStringLiteral("--fullscreen")} << "--fullscreen";
        QTest::newRow("./test with an unknown option") << "test" << QStringList{QStringLiteral("--quick")} << "--quick";
        QTest::newRow("./test with a word after it") << "test" << QStringList{QStringLiteral("unit")} << "unit";
        // A --help in front does not excuse what follows: the later word is named and the status
        // is 2, so the script must look at all its arguments before it answers.
        QTest::newRow("./play --help with more after it")
            << "play" << QStringList{QStringLiteral("--help"), QStringLiteral("now")} << "now";
    }

    void answers() {
        QFETCH(QString, script);
        QFETCH(QStringList, args);
        QFETCH(QString, wrong);
        // An empty `wrong` decides everything below: status 0 with the usage on stdout, otherwise
        // status 2 with the usage on stderr, and in both cases nothing on the other stream.
        const int status = wrong.isEmpty() ? 0 : 2;
        const Run r = Start(script, args);
        QCOMPARE(r.status, status);
        QVERIFY2(!r.ranSomething, "it went on to install or build");

        const QString usage = status == 0 ? r.out : r.err;
        QCOMPARE(status == 0 ? r.err : r.out, QString());
        const QStringList lines = usage.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A mistake is named first, on a line of its own.
        const int first = status == 0 ? 0 : 1;
        // The size is compared first, so output that is too short fails with its text shown
        // instead of indexing past the end.
        QVERIFY2(lines.size() > first && lines[first].startsWith(QStringLiteral("usage: ./") + script),
                 qPrintable(usage));
        if (status != 0) QCOMPARE(lines[0], QStringLiteral("./%1: unknown argument %2").arg(script, wrong));
        // What it installs, and how long it takes.
        QVERIFY2(usage.contains(QStringLiteral("scripts/install-deps")), qPrintable(usage));
        // [^.]* crosses line breaks but no full stop, so the time must stand in the same sentence
        // as "takes about", however the text is wrapped.
        QVERIFY2(usage.contains(QRegularExpression(QStringLiteral("takes about [^.]*minute"))), qPrintable(usage));
    }

    // ./test --cores: the cores the run uses, nproc's or fewer under a
    // cgroup quota, read from a folder laid out as /sys/fs/cgroup.
    void testCountsTheCoresItMayUse_data() {
        QTest::addColumn<int>("nproc");
        QTest::addColumn<QStringList>("files");  // PATH:CONTENT under the cgroup folder
        QTest::addColumn<int>("cores");
        // Version 2 keeps quota and period in one file, in that order; version 1 keeps them in
        // two, so there one can be present without the other.
        const QString v2 = QStringLiteral("cpu.max:");
        const QString v1Quota = QStringLiteral("cpu/cpu.cfs_quota_us:");
        const QString v1Period = QStringLiteral("cpu/cpu.cfs_period_us:");
        QTest::newRow("no cgroup files") << 4 << QStringList{} << 4;
        QTest::newRow("v2: two cores' time of four") << 4 << QStringList{v2 + "200000 100000"} << 2;
        // 150000 / 100000 is 1.5, which counts as 2 cores.
        QTest::newRow("v2: one and a half cores' time, rounded up") << 4 << QStringList{v2 + "150000 100000"} << 2;
        // A quarter of a core rounds up to 1, so the answer does not drop to 0.
        QTest::newRow("v2: a quarter of a core's time") << 4 << QStringList{v2 + "25000 100000"} << 1;
        QTest::newRow("v2: no quota (max)") << 4 << QStringList{v2 + "max 100000"} << 4;
        // The quota would allow 8 cores, but the answer is capped at the 4 that nproc gives.
        QTest::newRow("v2: more time than there are cores") << 4 << QStringList{v2 + "800000 100000"} << 4;
        QTest::newRow("v2: exactly the cores' time") << 3 << QStringList{v2 + "300000 100000"} << 3;
        // A zero period cannot be divided by, so the quota is ignored and nproc's 4 stands.
        QTest::newRow("v2: a zero period, no quota") << 4 << QStringList{v2 + "200000 0"} << 4;
        QTest::newRow("v1: one core's time of four") << 4 << QStringList{v1Quota + "100000", v1Period + "100000"} << 1;
        QTest::newRow("v1: two and a half cores' time, rounded up")
            << 8 << QStringList{v1Quota + "250000", v1Period + "100000"} << 3;
        QTest::newRow("v1: no quota (-1)") << 4 << QStringList{v1Quota + "-1", v1Period + "100000"} << 4;
        QTest::newRow("v1: more time than there are cores")
            << 2 << QStringList{v1Quota + "600000", v1Period + "100000"} << 2;
        QTest::newRow("v1: a quota without its period") << 4 << QStringList{v1Quota + "100000"} << 4;
        // Each source would give its own answer: 4 from version 2, 1 from version 1 and 8 from
        // nproc. The 4 shows which was used.
        QTest::newRow("v2 before v1") << 8 << QStringList{v2 + "400000 100000", v1Quota + "100000", v1Period + "100000"}
                                      << 4;
    }

    void testCountsTheCoresItMayUse() {
        QFETCH(int, nproc);
        QFETCH(QStringList, files);
        QFETCH(int, cores);
        QTemporaryDir cgroup;
        QVERIFY(cgroup.isValid());
        for (const QString& file : files) {
            const QString path = cgroup.filePath(file.section(QLatin1Char(':'), 0, 0));
            // The version 1 files lie in a cpu folder below the temporary one, which has to be
            // made before the file can be opened.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.section(QLatin1Char(':'), 1).toUtf8() + '\n');
        }
        const Run r =
            Start(QStringLiteral("test"), {QStringLiteral("--cores")},
                  {QStringLiteral("NPROC=%1").arg(nproc), QStringLiteral("TUMBLEWICK_CGROUP_DIR=") + cgroup.path()});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(!r.ranSomething, "it went on to install or build");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QStringLiteral("%1\n").arg(cores));
    }

    // ./play with nowhere to show the game says so at once, before it
    // installs or builds anything, and how to build it alone; with a
    // display, or a platform the person chose, it installs, builds and
    // starts the game; --build-only builds and does not start it.
    void playNeedsADisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("compositorSocket");  // a socket at $XDG_RUNTIME_DIR/wayland-0
        QTest::addColumn<bool>("builds");
        // True only in rows where `builds` is true as well; the test returns before looking at it
        // when nothing is built.
        QTest::addColumn<bool>("starts");
        const QStringList none;
        const QStringList buildOnly{QStringLiteral("--build-only")};
        QTest::newRow("no display") << none << none << false << false << false;
        // Variables that are set but empty must count as no display, so a check for being set
        // would not be enough.
        QTest::newRow("DISPLAY and WAYLAND_DISPLAY set empty")
            << none << QStringList{QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")} << false << false
            << false;
        QTest::newRow("an X display") << none << QStringList{QStringLiteral("DISPLAY=:7")} << false << true << true;
        QTest::newRow("a Wayland display")
            << none << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-3")} << false << true << true;
        QTest::newRow("a platform the person chose")
            << none << QStringList{QStringLiteral("QT_QPA_PLATFORM=vnc")} << false << true << true;
        // Takes both the session type and the socket, with WAYLAND_DISPLAY unset. The rows after
        // it leave out the socket, then the session type, and each expects a refusal.
        QTest::newRow("a Wayland session with its compositor at the usual socket")
            << none << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland")} << true << true << true;
        QTest::newRow("a Wayland session with no compositor")
            << none << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland")} << false << false << false;
        QTest::newRow("the usual socket outside a Wayland session") << none << none << true << false << false;
        QTest::newRow("--build-only with no display") << buildOnly << none << false << true << false;
        QTest::newRow("--build-only with a display")
            << buildOnly << QStringList{QStringLiteral("DISPLAY=:7")} << false << true << false;
    }

    void playNeedsADisplay() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, environment);
        QFETCH(bool, compositorSocket);
        QFETCH(bool, builds);
        QFETCH(bool, starts);
        // A runtime folder of the test's own, so the socket of a compositor really running on this
        // machine is not found.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        if (compositorSocket) {
            const QByteArray path = QFile::encodeName(runtime.filePath(QStringLiteral("wayland-0")));
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            // Strictly less, which leaves a byte for the terminating null that the zeroed address
            // already holds. A very long temporary path fails here instead of overrunning
            // sun_path.
            QVERIFY(size_t(path.size()) < sizeof address.sun_path);
            memcpy(address.sun_path, path.constData(), size_t(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            // bind() creates the socket file, and it stays after the descriptor is closed. Nothing
            // listens on it; the script only has to find it. The result is checked after the
            // close, since a failing QVERIFY returns at once and would leave the descriptor open.
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            QVERIFY(bound);
        }
        const Run r = Start(QStringLiteral("play"), args,
                            QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()} + environment);
        // Compares whole entries, so the space after the name is needed, and the cmake line that
        // names the tumblewick target does not match.
        const bool startsGame = r.ran.contains(QStringLiteral("tumblewick "));
        if (!builds) {
            // Status 1, not the 2 of a wrong argument: the command line was fine, but there is
            // nowhere to show the game.
            QCOMPARE(r.status, 1);
            QVERIFY2(!r.ranSomething, qPrintable(r.ran.join(QLatin1Char('\n'))));
            QCOMPARE(r.out, QString());
            const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(lines.size() == 2 && lines[0].startsWith(QStringLiteral("./play: no display to play on")) &&
                         lines[1].contains(QStringLiteral("./play --build-only")),
                     qPrintable(r.err));
            return;
        }
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // value(0) gives an empty string for an empty list, so a run that noted nothing fails the
        // comparison instead of indexing out of range.
        QCOMPARE(r.ran.value(0), QStringLiteral("install-deps game"));
        QVERIFY2(r.ran.contains(QStringLiteral("cmake --build --preset default --target tumblewick")),
                 qPrintable(r.ran.join(QLatin1Char('\n'))));
        QCOMPARE(startsGame, starts);
        // Starting the game must be the last thing noted, after the install and the build. last()
        // needs an entry, which the check of the first one has ensured.
        if (starts) QCOMPARE(r.ran.last(), QStringLiteral("tumblewick "));
    }

    void playsUsageSaysHowToJustBuild() {
        // No display is set in this run either, so --help has to be answered before ./play looks
        // for one.
        const Run help = Start(QStringLiteral("play"), {QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.contains(QStringLiteral("--build-only")) && help.out.contains(QStringLiteral("DISPLAY")) &&
                     help.out.contains(QStringLiteral("WAYLAND_DISPLAY")),
                 qPrintable(help.out));
    }

    void theUsageIsTheSameForHelpAndForAMistake_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("play") << "play";
        QTest::newRow("test") << "test";
    }

    void theUsageIsTheSameForHelpAndForAMistake() {
        QFETCH(QString, script);
        const Run help = Start(script, {QStringLiteral("--help")});
        const Run mistake = Start(script, {QStringLiteral("--nonsense")});
        // Without this, a script that printed no usage at all in either case would pass the
        // comparison below.
        QVERIFY(!help.out.isEmpty());
        // Compares the whole text: the line naming the mistake, then exactly what --help printed,
        // so the two usages cannot drift apart.
        QCOMPARE(mistake.err, QStringLiteral("./%1: unknown argument --nonsense\n").arg(script) + help.out);
    }
};

// Creates no application object. Start waits for its process by blocking in waitForFinished, so
// the tests here need no event loop.
QTEST_APPLESS_MAIN(UsageTest)
#include "test_usage.moc"
