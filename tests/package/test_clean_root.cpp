// SPDX-License-Identifier: MIT
// The package as a packager tries it: installed with apt-get into a clean
// Debian root of the release this machine runs (Debian 12 on Debian 12, 13
// on 13), made by mmdebstrap from the archive this machine uses; the menu
// entry's command run there by an ordinary user (a login shell's PATH,
// nothing of the test's environment) on an X server outside, a round lost
// with the lost-round picture drawn and nothing on stderr; and the package
// purged again with none of its files left behind.
//
// The package is the one package.umask_builds made under umask 077, so this
// also shows that a package built by a strict builder serves every user.
// It needs root (mmdebstrap --mode=root, chroot, a mount namespace for the
// root's /proc, so a / that is a mount point) and the archive; without them
// it says why and skips.
#include <QtTest>

#include "support/skip_without.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <unistd.h>

#include "build_tree.h"
#include "lost_round.h"
#include "umask_build.h"

using namespace harness;
using namespace packagetest;

namespace {

const QString kAppId = QStringLiteral(TUMBLEWICK_APP_ID);
const QString kUser = QStringLiteral("player");

// The release this machine runs, as /etc/os-release names it
// (VERSION_CODENAME: bookworm, trixie, and forky on unstable); empty with
// *why where it says none.
QString ThisCodename(QString* why) {
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("/etc/os-release: ") + file.errorString();
        return {};
    }
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QStringLiteral("VERSION_CODENAME="))) continue;
        QString name = line.mid(int(sizeof "VERSION_CODENAME=") - 1);
        if (name.size() >= 2 && (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('\''))))
            name = name.mid(1, name.size() - 2);
        if (!name.isEmpty()) return name;
    }
    *why = QStringLiteral("/etc/os-release names no VERSION_CODENAME");
    return {};
}

// Whether / is a mount point here, as /proc/self/mountinfo lists the
// mounts under this process's root: in a chroot into a plain folder it is
// not, and then no mount namespace can make its mounts private.
bool RootIsAMountPoint() {
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return true;  // not known: let unshare say
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && fields[4] == "/") return true;
    }
    return false;
}

// The archive this machine installs from: its apt sources files, which
// mmdebstrap takes as they are.
QStringList HostSources() {
    QStringList files;
    if (QFileInfo(QStringLiteral("/etc/apt/sources.list")).size() > 0) files << QStringLiteral("/etc/apt/sources.list");
    const QDir parts(QStringLiteral("/etc/apt/sources.list.d"));
    for (const QString& name :
         parts.entryList({QStringLiteral("*.list"), QStringLiteral("*.sources")}, QDir::Files, QDir::Name))
        files << parts.filePath(name);
    return files;
}

// The suite this machine installs from, as its apt sources name it: the
// first of the main archive's (not the security archive's), "bookworm" or
// "sid". Unstable's os-release names the next release's codename (forky),
// which is testing's, so a root of that name would be of another release:
// the root is made of the suite apt itself takes; empty where the sources
// name none.
QString SourcesSuite(const QStringList& files) {
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        QString uri;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('#'))) continue;
            if (name.endsWith(QStringLiteral(".sources"))) {
                // deb822: a stanza's URIs, then its Suites.
                if (line.isEmpty()) uri.clear();
                if (line.startsWith(QStringLiteral("URIs:"))) uri = line.mid(5).trimmed();
                if (line.startsWith(QStringLiteral("Suites:")) && !uri.contains(QStringLiteral("security")))
                    return line.mid(7).trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
                continue;
            }
            // deb [options] URI SUITE COMPONENT...
            QString rest = line;
            if (!rest.startsWith(QStringLiteral("deb "))) continue;
            rest = rest.mid(4).trimmed();
            if (rest.startsWith(QLatin1Char('['))) rest = rest.mid(rest.indexOf(QLatin1Char(']')) + 1).trimmed();
            const QStringList fields = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() >= 2 && !fields[0].contains(QStringLiteral("security"))) return fields[1];
        }
    }
    return {};
}

// A Release file's date: "Fri, 06 Nov 2026 08:08:01 UTC".
QDateTime ReleaseDate(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s+(UTC|GMT|\\+0000)$")));
    QDateTime date = QDateTime::fromString(text, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    date.setTimeZone(QTimeZone::utc());
    return date;
}

// Whether the archive's Release file for `suite`, as this machine's apt
// last fetched it, has passed its Valid-Until date: a snapshot of unstable
// does, and apt then refuses it unless told not to look.
bool ReleaseExpired(const QString& suite) {
    const QDir lists(QStringLiteral("/var/lib/apt/lists"));
    for (const QString& name : lists.entryList({QStringLiteral("*Release")}, QDir::Files)) {
        QFile file(lists.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool ours = false;
        QDateTime until;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line == QStringLiteral("Suite: ") + suite || line == QStringLiteral("Codename: ") + suite) ours = true;
            if (line.startsWith(QStringLiteral("Valid-Until:"))) until = ReleaseDate(line.mid(12).trimmed());
        }
        if (ours && until.isValid() && until < QDateTime::currentDateTimeUtc()) return true;
    }
    return false;
}

QString Tail(const QByteArray& text) { return QString::fromLocal8Bit(text.right(1500)); }

}  // namespace

class CleanRootTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QString suite_;  // the suite this machine installs from, and the root's
    QString root_;
    QString deb_;
    X11Desk desk_;
    Pictures pictures_;

    // Runs a command inside the root as root, with the root's own /proc
    // mounted for it alone (a private mount namespace: nothing stays mounted).
    ToolResult InRoot(const QStringList& command, int timeoutMs = 300000) const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        return RunTool(
            QStringLiteral("unshare"),
            QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                        QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("mount -t proc proc \"$0/proc\" && exec chroot \"$0\" \"$@\""), root_} +
                command,
            env, timeoutMs);
    }

    // The program the desktop runs for the entry: its Exec line with the
    // field codes dropped.
    QString ExecLine(QString* why) const {
        QFile entry(root_ + QStringLiteral("/usr/share/applications/%1.desktop").arg(kAppId));
        if (!entry.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("the installed root has no desktop entry: ") + entry.errorString();
            return {};
        }
        bool inEntry = false;
        for (const QByteArray& raw : entry.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inEntry = line == QStringLiteral("[Desktop Entry]");
            else if (inEntry && line.startsWith(QStringLiteral("Exec=")))
                return line.mid(5).remove(QRegularExpression(QStringLiteral("\\s*%[fFuUdDnNickvm]"))).trimmed();
        }
        *why = QStringLiteral("the desktop entry has no Exec");
        return {};
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("these tests make a Debian root with mmdebstrap --mode=root and chroot into it: they need root");
        SKIP_WITHOUT(MissingPrograms({QStringLiteral("mmdebstrap"), QStringLiteral("chroot"), QStringLiteral("unshare"),
                                      QStringLiteral("mount")}) +
                     desk_.MissingTools());
        const ToolResult ns = RunTool(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")},
                                      QProcessEnvironment::systemEnvironment());
        if (!ns.ok() && !RootIsAMountPoint())
            QSKIP(qPrintable(
                QStringLiteral("no mount namespace for the root's /proc here, as this system's / is not a mount "
                               "point (a chroot into a plain folder), so unshare cannot make its mounts private; "
                               "enter the chroot with its folder bind-mounted onto itself first (mount --rbind "
                               "DIR DIR, then chroot DIR), or run the test outside it. unshare said: ") +
                ns.describe()));
        if (!ns.ok())
            QSKIP(qPrintable(QStringLiteral("no mount namespace for the root's /proc here: ") + ns.describe()));
        QString why;
        const QString codename = ThisCodename(&why);
        if (codename.isEmpty()) QSKIP(qPrintable(QStringLiteral("no release to make the root of: ") + why));
        const QStringList sources = HostSources();
        if (sources.isEmpty()) QSKIP("this machine has no apt sources, so no archive to make a root from");
        suite_ = SourcesSuite(sources);
        if (suite_.isEmpty())
            QSKIP(qPrintable(QStringLiteral("this machine's apt sources (%1) name no suite to make a root of")
                                 .arg(sources.join(QStringLiteral(", ")))));
        // mmdebstrap writes its apt options into the root too, so the
        // root's own apt takes the same Release file.
        QStringList aptOptions;
        if (ReleaseExpired(suite_)) aptOptions << QStringLiteral("--aptopt=Acquire::Check-Valid-Until \"false\"");

        const BuiltPackage built = PackageFromUmaskBuilds(QStringLiteral("077"));
        if (!built.skipped.isEmpty()) QSKIP(qPrintable(built.skipped));
        QVERIFY2(built.error.isEmpty(), qPrintable(built.error));
        QVERIFY2(work_.isValid(), qPrintable(work_.errorString()));
        root_ = work_.filePath(QStringLiteral("root"));

        // The smallest root apt works in: the essential packages and apt,
        // of the release this machine runs, and passwd for useradd, which
        // Debian 13 no longer counts as essential.
        const ToolResult made = RunTool(
            QStringLiteral("mmdebstrap"),
            QStringList{QStringLiteral("--quiet"), QStringLiteral("--mode=root"), QStringLiteral("--variant=apt"),
                        QStringLiteral("--include=passwd"), QStringLiteral("--format=directory")} +
                aptOptions + QStringList{suite_, root_} + sources,
            QProcessEnvironment::systemEnvironment(), 900000);
        if (!made.ok())
            QSKIP(qPrintable(QStringLiteral("mmdebstrap could not make a %1 root from %2: %3")
                                 .arg(suite_, sources.join(QStringLiteral(", ")), made.describe() + Tail(made.err))));
        // The root is of this machine's release.
        QFile release(root_ + QStringLiteral("/etc/os-release"));
        QVERIFY2(release.open(QIODevice::ReadOnly), qPrintable(release.errorString()));
        QVERIFY2(release.readAll().contains("VERSION_CODENAME=" + codename.toUtf8() + '\n'),
                 qPrintable(QStringLiteral("the root made of %1 is not of %2").arg(suite_, codename)));

        deb_ = QStringLiteral("/tmp/") + QFileInfo(built.deb).fileName();
        QVERIFY2(QFile::copy(built.deb, root_ + deb_), "could not copy the package into the root");
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // apt-get installs it with what it depends on; it is then installed and configured.
    void installs() {
        const ToolResult update = InRoot({QStringLiteral("apt-get"), QStringLiteral("update"), QStringLiteral("-qq")});
        QVERIFY2(update.ok(), qPrintable(QStringLiteral("apt-get update: ") + update.describe() + Tail(update.err)));
        const ToolResult install =
            InRoot({QStringLiteral("apt-get"), QStringLiteral("-o"), QStringLiteral("Dpkg::Use-Pty=0"),
                    QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-q"),
                    QStringLiteral("--no-install-recommends"), deb_});
        QVERIFY2(install.ok(), qPrintable(QStringLiteral("apt-get install: ") + install.describe() + Tail(install.out) +
                                          Tail(install.err)));
        const ToolResult status = InRoot({QStringLiteral("dpkg-query"), QStringLiteral("-W"),
                                          QStringLiteral("-f=${db:Status-Abbrev}"), QStringLiteral("tumblewick")});
        QVERIFY2(status.ok(), qPrintable(status.describe()));
        QCOMPARE(QString::fromLatin1(status.out).trimmed(), QStringLiteral("ii"));
    }

    // Started from the menu entry by an ordinary user, it plays a lost round.
    void anOrdinaryUserLosesARound() {
        const ToolResult added = InRoot({QStringLiteral("useradd"), QStringLiteral("--create-home"),
                                         QStringLiteral("--shell"), QStringLiteral("/bin/sh"), kUser});
        QVERIFY2(added.ok(), qPrintable(QStringLiteral("useradd: ") + added.describe()));
        const ToolResult uid = InRoot({QStringLiteral("id"), QStringLiteral("-u"), kUser});
        QVERIFY2(uid.ok(), qPrintable(uid.describe()));
        // What a desktop session has: its own runtime folder.
        const QString runtime = QStringLiteral("/run/user/") + QString::fromLatin1(uid.out).trimmed();
        const ToolResult made =
            InRoot({QStringLiteral("install"), QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("0700"),
                    QStringLiteral("-o"), kUser, QStringLiteral("-g"), kUser, runtime});
        QVERIFY2(made.ok(), qPrintable(made.describe()));

        QString error;
        const QString exec = ExecLine(&error);
        QVERIFY2(!exec.isEmpty(), qPrintable(error));
        // One process from the wrapper to the game (each step execs the
        // next), so the window the session finds by its pid is the game's.
        const QString wrapper = work_.filePath(QStringLiteral("play-in-root"));
        {
            QFile script(wrapper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(
                QStringLiteral(
                    "#!/bin/sh\n"
                    "exec unshare --mount --propagation private sh -c '"
                    "mount -t proc proc \"$1/proc\" && exec chroot --userspec=%1:%1 \"$1\" /usr/bin/env -i "
                    "HOME=/home/%1 USER=%1 LOGNAME=%1 SHELL=/bin/sh LANG=C.UTF-8 XDG_RUNTIME_DIR=%2 DISPLAY=\"$2\" "
                    "/bin/sh -lc \"exec $3\"' sh '%3' \"$DISPLAY\" '%4'\n")
                    .arg(kUser, runtime, root_, exec)
                    .toUtf8());
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        QVERIFY2(LoseARound(desk_, pictures_, wrapper, &error), qPrintable(error));
    }

    // Purged, it leaves no file and no folder of its own behind.
    void purgesLeavingNothing() {
        const ToolResult listed =
            InRoot({QStringLiteral("dpkg-query"), QStringLiteral("-L"), QStringLiteral("tumblewick")});
        QVERIFY2(listed.ok(), qPrintable(listed.describe()));
        QStringList paths;
        for (const QByteArray& line : listed.out.split('\n'))
            if (line.startsWith('/') && line != "/.") paths << QString::fromUtf8(line);
        QVERIFY2(paths.contains(QStringLiteral("/usr/games/tumblewick")), qPrintable(paths.join(QLatin1Char('\n'))));

        const ToolResult purged =
            InRoot({QStringLiteral("apt-get"), QStringLiteral("-o"), QStringLiteral("Dpkg::Use-Pty=0"),
                    QStringLiteral("purge"), QStringLiteral("-y"), QStringLiteral("-q"), QStringLiteral("tumblewick")});
        QVERIFY2(purged.ok(), qPrintable(QStringLiteral("apt-get purge: ") + purged.describe() + Tail(purged.err)));
        const ToolResult status = InRoot({QStringLiteral("dpkg-query"), QStringLiteral("-W"),
                                          QStringLiteral("-f=${db:Status-Abbrev}"), QStringLiteral("tumblewick")});
        QVERIFY2(!status.ok() || QString::fromLatin1(status.out).trimmed() == QStringLiteral("un"),
                 qPrintable(QStringLiteral("dpkg still knows tumblewick: ") + QString::fromLatin1(status.out)));

        QStringList left, folders;
        for (const QString& path : paths) {
            const QFileInfo there(root_ + path);
            if (!there.exists() && !there.isSymLink()) continue;
            if (there.isDir() && !there.isSymLink())
                folders << path;
            else
                left << path;
        }
        // A folder may stay only when another package has it too: dpkg-query
        // -S names its packages ("libc6:amd64, base-files: /usr").
        if (!folders.isEmpty()) {
            const ToolResult owners = InRoot(QStringList{QStringLiteral("dpkg-query"), QStringLiteral("-S")} + folders);
            for (const QString& folder : folders) {
                const QRegularExpression owned(QStringLiteral("^\\S.*: %1$").arg(QRegularExpression::escape(folder)),
                                               QRegularExpression::MultilineOption);
                if (!owned.match(QString::fromUtf8(owners.out)).hasMatch()) left << folder + QLatin1Char('/');
            }
        }
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left behind: ") + left.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(CleanRootTest)
#include "test_clean_root.moc"
