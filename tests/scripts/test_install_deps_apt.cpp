// SPDX-License-Identifier: MIT
// What scripts/install-deps asks of apt: nothing at all when no package is
// missing (not even `apt-get update`), and, when another apt or dpkg holds
// one of the package locks, one line saying what it waits for, then the
// install once the lock is let go, or one line giving up when it is not.
// A package only some releases have (kglobalacceld, Debian 13's) is
// installed where the archive has it, also when only the update brings it
// to the package lists, and asked of apt nowhere else. apt is given what is
// left of the wait as its own lock timeout, and debconf is told to ask
// nothing, as root and through sudo alike.
//
// The script runs as it is, on a machine of its own: apt-config (the real
// one) reads an APT_CONFIG that puts dpkg's and apt's folders, and so their
// locks, in this test's folder; this test holds those locks as apt and dpkg
// do (fcntl) or as flock(1) does; apt-get, apt-cache, dpkg-query, id and
// sudo are stand-ins that note what they are asked or answer as the test
// says. The sudo stand-in clears the environment as sudo's env_reset does.
#include <QtTest>

#include "support/skip_without.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A lock on a file, taken as apt and dpkg take theirs (a whole-file fcntl
// write lock) or as flock(1) does; let go when this ends.
class HeldLock {
public:
    enum Kind { Fcntl, Flock };
    HeldLock(const QString& path, Kind kind) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
        if (fd_ < 0) return;
        if (kind == Fcntl) {
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            held_ = ::fcntl(fd_, F_SETLK, &lock) == 0;
        } else {
            held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        }
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of both kinds (no child has it: O_CLOEXEC)
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

QStringList Lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList FileLines(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Lines(f.readAll()) : QStringList();
}

// The lock timeout each apt call was given (-o DPkg::Lock::Timeout=N); -1 for none.
QList<int> LockTimeouts(const QStringList& calls) {
    static const QRegularExpression setting(QStringLiteral("(?:^| )-o DPkg::Lock::Timeout=([0-9]+)(?: |$)"));
    QList<int> timeouts;
    for (const QString& call : calls) {
        const QRegularExpressionMatch m = setting.match(call);
        timeouts << (m.hasMatch() ? m.captured(1).toInt() : -1);
    }
    return timeouts;
}

}  // namespace

class InstallDepsAptTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString AptLog() const { return Path(QStringLiteral("apt-get.log")); }
    // DEBIAN_FRONTEND as each apt-get call found it, a line each.
    QString FrontendLog() const { return AptLog() + QStringLiteral(".frontend"); }
    // A line for each command sudo ran.
    QString SudoLog() const { return AptLog() + QStringLiteral(".sudo"); }

    bool WriteScript(const QString& name, const QByteArray& text) {
        QFile f(Path(QStringLiteral("bin/")) + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return false;
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The script, started with the stand-ins first on the PATH.
    // `more`: NAME=value pairs for the stand-ins.
    void Start(QProcess& p, bool everythingInstalled, const QString& lockWait = {}, const QStringList& more = {}) {
        QFile::remove(AptLog());
        QFile::remove(FrontendLog());
        QFile::remove(SudoLog());
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"),
                   Path(QStringLiteral("bin")) + QStringLiteral(":/usr/sbin:/usr/bin:/sbin:/bin"));
        env.insert(QStringLiteral("APT_CONFIG"), Path(QStringLiteral("apt.conf")));
        env.insert(QStringLiteral("APT_GET_LOG"), AptLog());
        if (everythingInstalled) env.insert(QStringLiteral("EVERYTHING_INSTALLED"), QStringLiteral("1"));
        if (!lockWait.isEmpty()) env.insert(QStringLiteral("TUMBLEWICK_APT_LOCK_WAIT"), lockWait);
        for (const QString& pair : more)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(QStringLiteral("bash")),
                {QStringLiteral(TUMBLEWICK_SOURCE_DIR "/scripts/install-deps"), QStringLiteral("test")});
    }

    QStringList AptCalls() const { return FileLines(AptLog()); }

    // Each of apt's calls was given the wait's time left as its own lock
    // timeout: at most the whole wait less the time the test saw the script
    // wait (`waitedMs`), and at least the whole wait less the script's whole
    // run (`ranMs`), rounded up.
    static void CheckLockTimeouts(const QStringList& calls, int waitS, qint64 waitedMs, qint64 ranMs) {
        const QList<int> timeouts = LockTimeouts(calls);
        QVERIFY(!timeouts.isEmpty());
        const int most = waitS - int(waitedMs / 1000);
        const int least = std::max<int>(1, waitS - int((ranMs + 999) / 1000));
        for (qsizetype i = 0; i < timeouts.size(); ++i)
            QVERIFY2(timeouts[i] >= least && timeouts[i] <= most,
                     qPrintable(QStringLiteral("apt's lock timeout is %1, not from %2 to %3 s: %4")
                                    .arg(timeouts[i])
                                    .arg(least)
                                    .arg(most)
                                    .arg(calls[i])));
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT(QStandardPaths::findExecutable(QStringLiteral("apt-config")).isEmpty()
                         ? QStringList{QStringLiteral("apt-config (apt)")}
                         : QStringList());
        QVERIFY(dir_.isValid());
        for (const char* folder : {"bin", "dpkg", "lists", "archives"})
            QVERIFY(QDir(dir_.path()).mkpath(QString::fromLatin1(folder)));
        // dpkg's locks lie beside its status file; apt's in its lists and archives.
        QFile conf(Path(QStringLiteral("apt.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("Dir::State::status \"%1/dpkg/status\";\n"
                                  "Dir::State::Lists \"%1/lists/\";\n"
                                  "Dir::Cache::Archives \"%1/archives/\";\n")
                       .arg(dir_.path())
                       .toUtf8());
        conf.close();
        // Asked what an install comes to (--print-uris), it answers with
        // APT_SUMMARY; an install it says it is doing.
        QVERIFY(WriteScript(QStringLiteral("apt-get"),
                            "#!/bin/bash\nprintf '%s\\n' \"$*\" >> \"$APT_GET_LOG\"\n"
                            "printf '%s\\n' \"${DEBIAN_FRONTEND-(unset)}\" >> \"$APT_GET_LOG.frontend\"\n"
                            // What debconf says when it has no terminal for the frontend it was left.
                            "if [ \"${DEBIAN_FRONTEND-}\" != noninteractive ]; then\n"
                            "  echo 'debconf: unable to initialize frontend: Dialog' >&2\n"
                            "  echo 'debconf: falling back to frontend: Readline' >&2\nfi\n"
                            "if [[ \" $* \" == *' --print-uris '* ]]; then printf '%s' \"$APT_SUMMARY\"\n"
                            "elif [[ \" $* \" == *' install '* ]]; then echo 'apt-get: installing'; fi\n"));
        // Installed: every package, with EVERYTHING_INSTALLED, but those
        // in NOT_INSTALLED.
        QVERIFY(WriteScript(QStringLiteral("dpkg-query"),
                            "#!/bin/bash\n"
                            "[[ \" $NOT_INSTALLED \" == *\" ${!#} \"* ]] && exit 1\n"
                            "[ -n \"$EVERYTHING_INSTALLED\" ] && printf 'install ok installed' && exit 0\nexit 1\n"));
        // `apt-cache policy NAME` as apt answers it: a candidate for the
        // packages in IN_ARCHIVE, and for those in IN_ARCHIVE_AFTER_UPDATE
        // once apt-get update has run; none for any other.
        QVERIFY(WriteScript(
            QStringLiteral("apt-cache"),
            "#!/bin/bash\n"
            "[ \"$1\" = policy ] || exit 100\n"
            "printf '%s:\\n  Installed: (none)\\n' \"$2\"\n"
            "if [[ \" $IN_ARCHIVE \" == *\" $2 \"* ]] || { [[ \" $IN_ARCHIVE_AFTER_UPDATE \" == *\" $2 \"* ]] "
            "&& grep -qs ' update ' \"$APT_GET_LOG\"; }; then\n"
            "  printf '  Candidate: 1.0-1\\n'\n"
            "else\n"
            "  printf '  Candidate: (none)\\n'\n"
            "fi\n"));
        // sudo as its env_reset has it: the command gets a fresh
        // environment (PATH, and what the apt-get stand-in itself reads).
        QVERIFY(WriteScript(
            QStringLiteral("sudo"),
            "#!/bin/bash\nprintf '%s\\n' \"$*\" >> \"$APT_GET_LOG.sudo\"\n"
            "exec env -i PATH=\"$PATH\" APT_GET_LOG=\"$APT_GET_LOG\" APT_SUMMARY=\"$APT_SUMMARY\" \"$@\"\n"));
        // id: as the real one, but for `id -u` when the test names the user (ID_U).
        const QString id = QStandardPaths::findExecutable(QStringLiteral("id"));
        QVERIFY(!id.isEmpty());
        QVERIFY(WriteScript(QStringLiteral("id"),
                            "#!/bin/bash\n"
                            "if [ \"$*\" = -u ] && [ -n \"$ID_U\" ]; then echo \"$ID_U\"; exit 0; fi\n"
                            "exec " +
                                QFile::encodeName(id) + " \"$@\"\n"));
    }

    void nothingMissingAsksNothingOfApt() {
        QProcess p;
        Start(p, true);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QCOMPARE(AptCalls(), QStringList());
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    void waitsForAHeldLockThenInstalls_data() {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("kind");
        QTest::newRow("dpkg's frontend lock, held as apt holds it") << "dpkg/lock-frontend" << int(HeldLock::Fcntl);
        QTest::newRow("the package lists' lock, as apt-get update holds it") << "lists/lock" << int(HeldLock::Fcntl);
        QTest::newRow("dpkg's frontend lock, held with flock") << "dpkg/lock-frontend" << int(HeldLock::Flock);
    }

    void waitsForAHeldLockThenInstalls() {
        QFETCH(QString, lock);
        QFETCH(int, kind);
        HeldLock held(Path(lock), HeldLock::Kind(kind));
        QVERIFY(held.held());
        QProcess p;
        QElapsedTimer ran;
        ran.start();
        Start(p, false);
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("waiting for"), 20000);
        QElapsedTimer waited;
        waited.start();
        const QStringList said = Lines(out).filter(QStringLiteral("waiting for"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(Path(lock)) && said[0].contains(QString::number(::getpid())), qPrintable(said[0]));

        // Still waiting a few of its looks later, with apt not yet asked.
        QTest::qWait(3000);
        QCOMPARE(p.state(), QProcess::Running);
        QCOMPARE(AptCalls(), QStringList());

        const qint64 waitedMs = waited.elapsed();
        held.Release();
        QVERIFY(p.waitForFinished(30000));
        const qint64 ranMs = ran.elapsed();
        out += p.readAllStandardOutput();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        QCOMPARE(Lines(out).filter(QStringLiteral("waiting for")).size(), 1);
        const QStringList calls = AptCalls();
        QCOMPARE(calls.size(), 3);
        QVERIFY2(calls[0].endsWith(QStringLiteral(" update -qq")), qPrintable(calls[0]));
        QVERIFY2(calls[1].contains(QStringLiteral(" install --print-uris ")), qPrintable(calls[1]));
        QVERIFY2(calls[2].contains(QStringLiteral(" install -y ")) && calls[2].contains(QStringLiteral(" xvfb")),
                 qPrintable(calls[2]));
        // The wait's default of 600 s, less what it has waited already.
        CheckLockTimeouts(calls, 600, waitedMs, ranMs);
    }

    // With no lock held, apt may wait for one nearly the whole time itself.
    void givesAptTheWaitsTimeWhenNoLockIsHeld() {
        QProcess p;
        QElapsedTimer ran;
        ran.start();
        Start(p, false, QStringLiteral("120"));
        QVERIFY(p.waitForFinished(30000));
        const qint64 ranMs = ran.elapsed();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList calls = AptCalls();
        QCOMPARE(calls.size(), 3);
        CheckLockTimeouts(calls, 120, 0, ranMs);
    }

    // debconf asks nothing and says nothing of its frontends, whether the
    // script runs as root or through sudo, which hands apt-get a fresh
    // environment: both runs read the same.
    void debconfIsQuietAsRootAndThroughSudo() {
        struct Seen {
            QByteArray out, err;
            QStringList frontends, sudo;
        };
        QMap<QString, Seen> seen;
        for (const QString& uid : {QStringLiteral("0"), QStringLiteral("1000")}) {
            QProcess p;
            Start(p, false, {}, {QStringLiteral("ID_U=") + uid});
            QVERIFY(p.waitForFinished(30000));
            Seen& s = seen[uid];
            s.out = p.readAllStandardOutput();
            s.err = p.readAllStandardError();
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, s.err.constData());
            QCOMPARE(AptCalls().size(), 3);
            s.frontends = FileLines(FrontendLog());
            s.sudo = FileLines(SudoLog());
        }
        const QStringList quiet(3, QStringLiteral("noninteractive"));
        QCOMPARE(seen[QStringLiteral("0")].frontends, quiet);
        QCOMPARE(seen[QStringLiteral("1000")].frontends, quiet);
        // Through sudo only where the user is not root, and for each apt call.
        QCOMPARE(seen[QStringLiteral("0")].sudo, QStringList());
        QCOMPARE(seen[QStringLiteral("1000")].sudo.size(), 3);
        QVERIFY2(seen[QStringLiteral("1000")].err.isEmpty(), seen[QStringLiteral("1000")].err.constData());
        QCOMPARE(seen[QStringLiteral("1000")].err, seen[QStringLiteral("0")].err);
        QCOMPARE(seen[QStringLiteral("1000")].out, seen[QStringLiteral("0")].out);
    }

    void installsWhatThisReleaseHas_data() {
        QTest::addColumn<bool>("othersInstalled");
        QTest::addColumn<QStringList>("stands");  // for the stand-ins
        QTest::addColumn<bool>("installed");      // whether apt installs kglobalacceld
        QTest::addColumn<bool>("aptAsked");       // whether apt-get runs at all
        const QString name = QStringLiteral("kglobalacceld");
        QTest::newRow("in the archive, alone missing")
            << true << QStringList{"NOT_INSTALLED=" + name, "IN_ARCHIVE=" + name} << true << true;
        QTest::newRow("in the archive and installed") << true << QStringList{"IN_ARCHIVE=" + name} << false << false;
        QTest::newRow("not in the archive, nothing else missing")
            << true << QStringList{"NOT_INSTALLED=" + name} << false << false;
        QTest::newRow("not in the archive, others missing") << false << QStringList{} << false << true;
        QTest::newRow("in the package lists only after the update, others missing")
            << false << QStringList{"IN_ARCHIVE_AFTER_UPDATE=" + name} << true << true;
    }

    void installsWhatThisReleaseHas() {
        QFETCH(bool, othersInstalled);
        QFETCH(QStringList, stands);
        QFETCH(bool, installed);
        QFETCH(bool, aptAsked);
        QProcess p;
        Start(p, othersInstalled, {}, stands);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList calls = AptCalls();
        if (!aptAsked) {
            QCOMPARE(calls, QStringList());
            return;
        }
        QCOMPARE(calls.size(), 3);
        QVERIFY2(calls[0].endsWith(QStringLiteral(" update -qq")), qPrintable(calls[0]));
        // Asked what it comes to for the very packages it then installs.
        QCOMPARE(calls[1].section(QStringLiteral(" --no-install-recommends "), 1),
                 calls[2].section(QStringLiteral(" --no-install-recommends "), 1));
        const QStringList words = calls[2].split(QLatin1Char(' '));
        QVERIFY2(words.contains(QStringLiteral("install")), qPrintable(calls[1]));
        QCOMPARE(words.contains(QStringLiteral("kglobalacceld")), installed);
        // Alone missing, it is all apt installs.
        if (othersInstalled) QCOMPARE(words.last(), QStringLiteral("kglobalacceld"));
        QCOMPARE(words.contains(QStringLiteral("xvfb")), !othersInstalled);
    }

    // How long it says it waits, in the unit the setting is a whole number of.
    void saysHowLongItWaits_data() {
        QTest::addColumn<QString>("lockWait");
        QTest::addColumn<QString>("said");
        QTest::newRow("1 s") << "1"
                             << "1 second";
        QTest::newRow("30 s") << "30"
                              << "30 seconds";
        QTest::newRow("60 s") << "60"
                              << "1 minute";
        QTest::newRow("90 s") << "90"
                              << "90 seconds";
        QTest::newRow("120 s") << "120"
                               << "2 minutes";
        QTest::newRow("the default") << QString() << "10 minutes";
    }

    void saysHowLongItWaits() {
        QFETCH(QString, lockWait);
        QFETCH(QString, said);
        HeldLock held(Path(QStringLiteral("dpkg/lock")), HeldLock::Fcntl);
        QVERIFY(held.held());
        QProcess p;
        Start(p, false, lockWait);
        QByteArray out;
        // Until the whole line that says it waits is in.
        const auto saidWaiting = [&] {
            out += p.readAllStandardOutput();
            const qsizetype at = out.indexOf("waiting for");
            return at >= 0 && out.indexOf('\n', at) >= 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(saidWaiting(), 20000);
        p.kill();
        p.waitForFinished(5000);
        const QStringList waiting = Lines(out).filter(QStringLiteral("waiting for"));
        QVERIFY2(waiting.size() == 1 && waiting[0].endsWith(QStringLiteral(", up to ") + said), out.constData());
    }

    // Before it installs, it says how many packages that comes to with what
    // they pull in, and what it takes to fetch and to keep them, from apt's
    // own summary, whichever way this release's apt writes it.
    void saysWhatItWillInstall_data() {
        QTest::addColumn<QString>("summary");  // what apt says of the install
        QTest::addColumn<QString>("said");     // the line before the install; empty for none
        const QString head = QStringLiteral(
            "Reading package lists...\nBuilding dependency tree...\nReading state information...\n"
            "The following NEW packages will be installed:\n  cowsay libncurses6 sl\n");
        QTest::newRow("apt 2") << head + QStringLiteral(
                                             "0 upgraded, 183 newly installed, 0 to remove and 5 not upgraded.\n"
                                             "Need to get 176 MB of archives.\n"
                                             "After this operation, 660 MB of additional disk space will be used.\n")
                               << "That comes to 183 packages with what they need: 176 MB to download, 660 MB on disk.";
        QTest::newRow("apt 2, some already downloaded")
            << head + QStringLiteral(
                          "0 upgraded, 2 newly installed, 0 to remove and 0 not upgraded.\n"
                          "Need to get 12.3 kB/44.0 kB of archives.\n"
                          "After this operation, 198 kB of additional disk space will be used.\n")
            << "That comes to 2 packages with what they need: 12.3 kB to download, 198 kB on disk.";
        QTest::newRow("apt 2, one package")
            << head + QStringLiteral(
                          "0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded.\n"
                          "Need to get 13.2 kB of archives.\n"
                          "After this operation, 61.4 kB of additional disk space will be used.\n")
            << "That comes to 1 package with what they need: 13.2 kB to download, 61.4 kB on disk.";
        QTest::newRow("apt 3")
            << QStringLiteral(
                   "Installing:\n  cowsay  sl\n\nInstalling dependencies:\n  libncurses6\n\n"
                   "Summary:\n  Upgrading: 0, Installing: 750, Removing: 0, Not Upgrading: 0\n"
                   "  Download size: 400 MB\n  Space needed: 1,602 MB / 49.6 GB available\n")
            << "That comes to 750 packages with what they need: 400 MB to download, 1,602 MB on disk.";
        QTest::newRow("apt 3, some already downloaded")
            << QStringLiteral(
                   "Summary:\n  Upgrading: 0, Installing: 3, Removing: 0, Not Upgrading: 0\n"
                   "  Download size: 0 B / 140 kB\n  Space needed: 506 kB / 49.6 GB available\n")
            << "That comes to 3 packages with what they need: 0 B to download, 506 kB on disk.";
        QTest::newRow("apt says nothing of it") << QString() << QString();
    }

    void saysWhatItWillInstall() {
        QFETCH(QString, summary);
        QFETCH(QString, said);
        QProcess p;
        Start(p, false, {}, {QStringLiteral("APT_SUMMARY=") + summary});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList out = Lines(p.readAllStandardOutput());
        const QStringList calls = AptCalls();
        QCOMPARE(calls.size(), 3);
        QVERIFY2(calls[1].contains(QStringLiteral(" install --print-uris ")), qPrintable(calls[1]));
        QVERIFY2(calls[2].contains(QStringLiteral(" install -y ")), qPrintable(calls[2]));
        // Nothing of apt's own summary but the one line.
        QCOMPARE(out.filter(QStringLiteral("Need to get")), QStringList());
        QCOMPARE(out.filter(QStringLiteral("Download size")), QStringList());
        const QStringList told = out.filter(QStringLiteral("That comes to"));
        const qsizetype installing = out.indexOf(QStringLiteral("apt-get: installing"));
        QVERIFY2(installing >= 0, qPrintable(out.join(QLatin1Char('\n'))));
        if (said.isEmpty()) {
            QCOMPARE(told, QStringList());
            return;
        }
        QCOMPARE(told, QStringList{said});
        QVERIFY2(out.indexOf(said) < installing, qPrintable(out.join(QLatin1Char('\n'))));
    }

    void givesUpWithOneLine() {
        HeldLock held(Path(QStringLiteral("dpkg/lock-frontend")), HeldLock::Fcntl);
        QVERIFY(held.held());
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        Start(p, false, QStringLiteral("2"));
        QVERIFY(p.waitForFinished(30000));
        const QStringList out = Lines(p.readAllStandardOutput());
        const QStringList err = Lines(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(out.filter(QStringLiteral("waiting for")).size(), 1);
        QVERIFY2(err.size() == 1 && err[0].contains(QStringLiteral("gave up after 2 seconds")) &&
                     err[0].contains(Path(QStringLiteral("dpkg/lock-frontend"))),
                 qPrintable(err.join(QLatin1Char('\n'))));
        QCOMPARE(AptCalls(), QStringList());
    }
};

QTEST_GUILESS_MAIN(InstallDepsAptTest)
#include "test_install_deps_apt.moc"
