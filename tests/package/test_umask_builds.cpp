// SPDX-License-Identifier: MIT
// The package is the same whoever builds it: two clones of the source at
// different paths, built by `cmake --workflow --preset package` one after
// the other under umask 077 and under umask 002, in different time zones and
// locales and with different job counts, and with no SOURCE_DATE_EPOCH set.
// Each package has folders 0755 and files 0644 or 0755 owned by root, every
// time in it the last commit's, lintian finds nothing to warn about, and the
// two are the same bytes. A SOURCE_DATE_EPOCH given when packing wins. A
// plain `cmake --install` of the build under umask 002 or 000 makes its
// folders 0755 too.
//
// Outside a git tree the times are the release date's. The packages are left
// in TUMBLEWICK_UMASK_BUILDS_DIR/umask-077/ and umask-002/ for package.deb,
// which looks inside one, and package.clean_root, which installs the other.
#include <QtTest>

#include "support/skip_without.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>

#include "build_tree.h"
#include "deb_listing.h"

using namespace harness;
using namespace packagetest;

namespace {

// The time of the one commit each clone has: neither the release date nor
// anything near the build, so the package's times can only come from it.
constexpr qint64 kCommitTime = 1790000000;  // 2026-09-21 14:13:20 UTC
constexpr qint64 kCallersTime = 1234567890;
// The commit of a repository of something else that holds a copy of the source.
constexpr qint64 kOuterCommitTime = 1800000000;  // 2027-01-15 08:00:00 UTC

// The one note lintian may make: CPack strips with plain strip, which keeps
// the .comment section (the compiler's name and version).
const QString kKnownNote = QStringLiteral("I: tumblewick: binary-has-unneeded-section .comment [usr/games/tumblewick]");

struct Build {
    QString umask;
    QString place;  // where the clone sits, under the test's folder
    QString timeZone, locale;
    int jobs;
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes dir a git repository of its own holding `what` (paths, as
// git add takes them), committed once at `time` with `message`.
bool CommitOnce(const QString& dir, const QStringList& what, qint64 time, const QString& message, QString* error) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    env.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), QStringLiteral("/dev/null"));
    for (const char* who : {"AUTHOR", "COMMITTER"}) {
        const QString prefix = QStringLiteral("GIT_%1_").arg(QString::fromLatin1(who));
        env.insert(prefix + QStringLiteral("NAME"), QStringLiteral("Tumblewick tests"));
        env.insert(prefix + QStringLiteral("EMAIL"), QStringLiteral("tests@tumblewick.invalid"));
        env.insert(prefix + QStringLiteral("DATE"), QStringLiteral("@%1 +0000").arg(time));
    }
    for (const QStringList& args :
         {QStringList{QStringLiteral("init"), QStringLiteral("-q")}, QStringList{QStringLiteral("add")} + what,
          QStringList{QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), message}}) {
        const ToolResult r = RunTool(QStringLiteral("git"), args, env, 120000, dir);
        if (!r.ok()) {
            *error = QStringLiteral("git %1: %2").arg(args.join(QLatin1Char(' ')), r.describe());
            return false;
        }
    }
    return true;
}

// A clone: the source as it is, committed once at kCommitTime.
bool MakeClone(const QString& dir, QString* error) {
    return CopySource(dir, error) &&
           CommitOnce(dir, {QStringLiteral("-A")}, kCommitTime, QStringLiteral("The game"), error);
}

// Runs command in dir under the given umask and settings, with no
// SOURCE_DATE_EPOCH unless one is given.
ToolResult RunUnder(const QString& dir, const Build& b, const QString& command, const QString& epoch = {}) {
    QStringList args{QStringLiteral("-u"),
                     QStringLiteral("SOURCE_DATE_EPOCH"),
                     QStringLiteral("-u"),
                     QStringLiteral("LANGUAGE"),
                     QStringLiteral("TZ=") + b.timeZone,
                     QStringLiteral("LC_ALL=") + b.locale,
                     QStringLiteral("LANG=") + b.locale,
                     QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL=%1").arg(b.jobs)};
    if (!epoch.isEmpty()) args << QStringLiteral("SOURCE_DATE_EPOCH=") + epoch;
    args << QStringLiteral("sh") << QStringLiteral("-c") << QStringLiteral("umask %1 && exec %2").arg(b.umask, command);
    return RunIn(dir, QStringLiteral("env"), args, 1500000);
}

}  // namespace

class UmaskBuildsTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QList<Build> builds_;
    QMap<QString, QString> source_;  // umask -> its clone
    QMap<QString, QString> deb_;     // umask -> its package, as built

    // The one package the build leaves: build-package/tumblewick_<version>_<arch>.deb.
    QString DebIn(const QString& source, QString* error) const {
        const ToolResult arch = RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")},
                                        QProcessEnvironment::systemEnvironment());
        if (!arch.ok()) {
            *error = QStringLiteral("dpkg --print-architecture: ") + arch.describe();
            return {};
        }
        const QString expected =
            QStringLiteral("tumblewick_%1_%2.deb").arg(Version(), QString::fromLatin1(arch.out.trimmed()));
        const QDir out(source + QStringLiteral("/build-package"));
        const QStringList debs = out.entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (debs != QStringList{expected}) {
            *error =
                QStringLiteral("%1 holds [%2], not just %3").arg(out.path(), debs.join(QStringLiteral(", ")), expected);
            return {};
        }
        return out.filePath(expected);
    }

    // Every entry of the package and of its two tarballs: root's, at `time`,
    // folders 0755, the game 0755 and every other file 0644.
    void CheckModesAndTimes(const QString& deb, qint64 time) {
        QString error;
        QList<DebEntry> members;
        QVERIFY2(ArMembers(deb, &members, &error), qPrintable(error));
        QCOMPARE(members.size(), 3);
        for (const DebEntry& m : members) {
            QVERIFY2(m.mode == QStringLiteral("-rw-r--r--") && m.owner == QStringLiteral("0/0"),
                     qPrintable(QStringLiteral("the member %1 is %2 %3").arg(m.path, m.mode, m.owner)));
            QVERIFY2(
                m.mtime == time,
                qPrintable(QStringLiteral("the member %1 is dated %2, not %3").arg(m.path).arg(m.mtime).arg(time)));
        }
        for (const QString& which : {QStringLiteral("control"), QStringLiteral("data")}) {
            QList<DebEntry> entries;
            QVERIFY2(TarEntries(deb, which, &entries, &error), qPrintable(error));
            int folders = 0;
            for (const DebEntry& e : entries) {
                const bool executable = e.path == QStringLiteral("./usr/games/tumblewick");
                const QString wanted = e.isDir()    ? QStringLiteral("drwxr-xr-x")
                                       : executable ? QStringLiteral("-rwxr-xr-x")
                                                    : QStringLiteral("-rw-r--r--");
                folders += e.isDir();
                QVERIFY2(e.mode == wanted, qPrintable(QStringLiteral("%1 is %2, not %3").arg(e.path, e.mode, wanted)));
                QVERIFY2(e.owner == QStringLiteral("0/0"),
                         qPrintable(QStringLiteral("%1 belongs to %2").arg(e.path, e.owner)));
                QVERIFY2(e.mtime == time,
                         qPrintable(QStringLiteral("%1 is dated %2, not %3").arg(e.path).arg(e.mtime).arg(time)));
            }
            if (which == QStringLiteral("data"))
                QVERIFY2(folders > 20, qPrintable(QStringLiteral("only %1 folders").arg(folders)));
        }
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT(MissingPrograms({QStringLiteral("cmake"), QStringLiteral("cpack"), QStringLiteral("git"),
                                      QStringLiteral("dpkg-deb"), QStringLiteral("dpkg-shlibdeps"),
                                      QStringLiteral("dpkg-buildflags"), QStringLiteral("lintian"),
                                      QStringLiteral("tar"), QStringLiteral("bash")}));
        QVERIFY2(work_.isValid(), qPrintable(work_.errorString()));
        // Different paths, depths and names; one after the other, so the
        // second starts well after the first, with another job count.
        builds_ = {{QStringLiteral("077"), QStringLiteral("tumblewick"), QStringLiteral("Pacific/Kiritimati"),
                    QStringLiteral("C"), BuildJobs()},
                   {QStringLiteral("002"), QStringLiteral("elsewhere/deeper/tumblewick-2"),
                    QStringLiteral("America/Adak"), QStringLiteral("C.UTF-8"), BuildJobs() + 1}};
        const QString kept = QStringLiteral(TUMBLEWICK_UMASK_BUILDS_DIR);
        QDir(kept).removeRecursively();
        for (const Build& b : builds_) {
            const QString source = work_.filePath(b.place);
            QString error;
            QVERIFY2(MakeClone(source, &error), qPrintable(error));
            const ToolResult made = RunUnder(source, b, QStringLiteral("cmake --workflow --preset package"));
            QVERIFY2(
                made.ok(),
                qPrintable(
                    QStringLiteral("umask %1: cmake --workflow --preset package: %2").arg(b.umask, made.describe())));
            const QString deb = DebIn(source, &error);
            QVERIFY2(!deb.isEmpty(), qPrintable(error));
            // A copy to keep, for the test that installs it; the clone goes with this test.
            const QString keep =
                QDir(kept).filePath(QStringLiteral("umask-%1/").arg(b.umask)) + QFileInfo(deb).fileName();
            QVERIFY(QDir().mkpath(QFileInfo(keep).path()));
            QVERIFY2(QFile::copy(deb, keep), qPrintable(QStringLiteral("could not keep ") + deb));
            source_[b.umask] = source;
            deb_[b.umask] = keep;
        }
    }

    void modesAndTimesWhateverTheUmask_data() {
        QTest::addColumn<QString>("umask");
        QTest::newRow("umask 077") << "077";
        QTest::newRow("umask 002") << "002";
    }

    void modesAndTimesWhateverTheUmask() {
        QFETCH(QString, umask);
        CheckModesAndTimes(deb_.value(umask), kCommitTime);
    }

    void lintianHasNothingToSay_data() { modesAndTimesWhateverTheUmask_data(); }

    void lintianHasNothingToSay() {
        QFETCH(QString, umask);
        const ToolResult r = RunLintian({QStringLiteral("-EvIL"), QStringLiteral("+pedantic"),
                                         QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_.value(umask)},
                                        work_.filePath(QStringLiteral("lintian-tmp")));
        QVERIFY2(r.finished, qPrintable(r.describe()));
        QStringList said;
        for (const QByteArray& raw : r.out.split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            // N: lines are lintian's own progress, under -v.
            if (line.isEmpty() || line.startsWith(QStringLiteral("N: "))) continue;
            if (line == kKnownNote)
                qInfo("lintian: %s", qPrintable(line));
            else
                said << line;
        }
        QVERIFY2(said.isEmpty(),
                 qPrintable(QStringLiteral("lintian -EvIL +pedantic:\n") + said.join(QLatin1Char('\n'))));
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("lintian: ") + r.describe()));
    }

    void sameBytesFromBothClones() {
        const QByteArray first = ReadAll(deb_.value(QStringLiteral("077")));
        const QByteArray second = ReadAll(deb_.value(QStringLiteral("002")));
        QVERIFY(!first.isEmpty());
        if (first == second) {
            qInfo("both packages: sha256 %s",
                  QCryptographicHash::hash(first, QCryptographicHash::Sha256).toHex().constData());
            return;
        }
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
        QFAIL(qPrintable(
            QStringLiteral("the packages built under umask 077 and 002 differ from byte %1 on (sizes %2 and %3)")
                .arg(at)
                .arg(first.size())
                .arg(second.size())));
    }

    // The same build installed plainly (`cmake --install`, no package), by
    // a builder whose umask lets the group write, or anyone: every folder
    // the install makes is 0755 all the same, from the prefix down.
    void plainInstallMakesFolders0755_data() {
        QTest::addColumn<QString>("umask");
        QTest::newRow("umask 002") << "002";
        QTest::newRow("umask 000") << "000";
    }

    void plainInstallMakesFolders0755() {
        QFETCH(QString, umask);
        Build b = builds_.last();
        const QString source = source_.value(b.umask);
        b.umask = umask;
        const QString top = work_.filePath(QStringLiteral("installed-") + umask);
        const QString prefix = top + QStringLiteral("/usr");
        const ToolResult installed =
            RunUnder(source, b, QStringLiteral("cmake --install build-package --prefix ") + prefix);
        QVERIFY2(installed.ok(), qPrintable(QStringLiteral("cmake --install: ") + installed.describe()));
        QStringList folders{top, prefix};
        QDirIterator it(prefix, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) folders << it.next();
        QVERIFY2(folders.size() > 10, qPrintable(folders.join(QLatin1Char('\n'))));
        for (const QString& folder : folders) {
            struct stat st;
            QVERIFY2(::lstat(QFile::encodeName(folder).constData(), &st) == 0, qPrintable(folder));
            QVERIFY2((st.st_mode & 07777) == 0755,
                     qPrintable(QStringLiteral("%1 is %2, not 755").arg(folder).arg(st.st_mode & 07777, 0, 8)));
        }
    }

    // The second clone made a plain copy, no git tree of its own: packed
    // again, its times are the release date's midnight (UTC), also where
    // the copy lies inside another repository, whose commits are not the
    // game's.
    void releaseDateOutsideGit_data() {
        QTest::addColumn<QString>("outerRepository");  // under the test's folder; empty for none
        QTest::newRow("a copy in no repository") << QString();
        QTest::newRow("a copy inside another repository") << QStringLiteral("elsewhere");
    }

    void releaseDateOutsideGit() {
        QFETCH(QString, outerRepository);
        const Build& b = builds_.last();
        const QString source = source_.value(b.umask);
        QVERIFY(QDir(source + QStringLiteral("/.git")).removeRecursively());
        if (!outerRepository.isEmpty()) {
            // A repository of something else, with one file of its own, above the copy.
            const QString outer = work_.filePath(outerRepository);
            QVERIFY2(source.startsWith(outer + QLatin1Char('/')), qPrintable(source));
            QFile notes(outer + QStringLiteral("/notes.txt"));
            QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not the game\n") > 0);
            notes.close();
            QString error;
            QVERIFY2(
                CommitOnce(outer, {QStringLiteral("notes.txt")}, kOuterCommitTime, QStringLiteral("Notes"), &error),
                qPrintable(error));
        }
        const ToolResult packed = RunUnder(source, b, QStringLiteral("cpack --preset package"));
        QVERIFY2(packed.ok(), qPrintable(QStringLiteral("cpack --preset package: ") + packed.describe()));
        QString error;
        const QString deb = DebIn(source, &error);
        QVERIFY2(!deb.isEmpty(), qPrintable(error));
        const QDate release = QDate::fromString(QStringLiteral(TUMBLEWICK_RELEASE_DATE), Qt::ISODate);
        QVERIFY(release.isValid());
        CheckModesAndTimes(deb, release.startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    }

    // Packing again with a SOURCE_DATE_EPOCH of the caller's gives the caller's time throughout.
    void callersSourceDateEpochWins() {
        const Build& b = builds_.first();
        const ToolResult packed = RunUnder(source_.value(b.umask), b, QStringLiteral("cpack --preset package"),
                                           QString::number(kCallersTime));
        QVERIFY2(packed.ok(), qPrintable(QStringLiteral("cpack --preset package: ") + packed.describe()));
        QString error;
        const QString deb = DebIn(source_.value(b.umask), &error);
        QVERIFY2(!deb.isEmpty(), qPrintable(error));
        CheckModesAndTimes(deb, kCallersTime);
    }
};

QTEST_GUILESS_MAIN(UmaskBuildsTest)
#include "test_umask_builds.moc"
