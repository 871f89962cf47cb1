// SPDX-License-Identifier: MIT
// ./test and .ci/run run every stage, whatever the stages before it came
// to, end with a summary of what each came to, and fail when any failed.
// Only a failed install or build ends ./test early: nothing is left to
// test. Stopped by SIGINT (Ctrl+C), ./test stops at once, the stage beside
// the others with it, says which stage was stopped, and ends by SIGINT.
//
// Each runs from a copy of the repository's top folder whose own scripts
// (install-deps, test-in-root, the benchmark, and ./test for .ci/run) and
// the cmake and ctest on its PATH are stand-ins that note they were run and
// fail when the test says (FAILING: |-separated parts of their command
// lines).
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Noted in RAN_LOG as "NAME ARGS"; fails with status 3 when that line
// holds one of FAILING's parts; with HOLD_ON set, one that holds it waits
// until it is stopped.
const QByteArray kStandIn =
    "#!/bin/bash\n"
    "line=\"$(basename \"$0\") $*\"\n"
    "echo \"$line\" >> \"$RAN_LOG\"\n"
    "if [ -n \"${HOLD_ON-}\" ] && [[ \"$line\" == *\"$HOLD_ON\"* ]]; then echo held >> \"$RAN_LOG.held\"; "
    "exec sleep 600; fi\n"
    "IFS='|' read -r -a failing <<<\"${FAILING-}\"\n"
    "for part in \"${failing[@]}\"; do [[ -n \"$part\" && \"$line\" == *\"$part\"* ]] && exit 3; done\n"
    "exit 0\n";

}  // namespace

class StagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString RunLog() const { return Path(QStringLiteral("ran.log")); }

    bool WriteStandIn(const QString& path) {
        if (!QDir().mkpath(QFileInfo(path).path())) return false;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(kStandIn) != kStandIn.size()) return false;
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool CopyReal(const QString& name, const QString& to) {
        QDir().mkpath(QFileInfo(to).path());
        return QFile::copy(QStringLiteral(TUMBLEWICK_SOURCE_DIR "/") + name, to);
    }

    // The script in a session of its own, as from a terminal: its process
    // group is its pid.
    void StartIn(QProcess& p, const QString& script, const QString& failing, const QString& holdOn = {}) {
        QFile::remove(RunLog());
        QFile::remove(RunLog() + QStringLiteral(".held"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("RAN_LOG"), RunLog());
        env.insert(QStringLiteral("NPROC"), QStringLiteral("2"));
        env.insert(QStringLiteral("FAILING"), failing);
        if (!holdOn.isEmpty()) env.insert(QStringLiteral("HOLD_ON"), holdOn);
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(QStringLiteral("setsid")),
                {QStandardPaths::findExecutable(QStringLiteral("bash")), script});
    }

    QStringList Ran() const {
        QFile log(RunLog());
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }

    // The summary's lines, "RESULT  STAGE" with the spaces squeezed to
    // one, from its heading on.
    static QStringList Summary(const QString& out, const QString& job) {
        const QStringList lines = out.split(QLatin1Char('\n'));
        const qsizetype at = lines.indexOf(QStringLiteral("== %1: what each stage came to").arg(job));
        if (at < 0) return {};
        QStringList summary;
        for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(QStringLiteral("  ")); ++i)
            summary << lines[i].simplified();
        return summary;
    }

    static QString Other() {
        QFile release(QStringLiteral("/etc/os-release"));
        const bool trixie = release.open(QIODevice::ReadOnly) && release.readAll().contains("VERSION_CODENAME=trixie");
        return trixie ? QStringLiteral("bookworm") : QStringLiteral("trixie");
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        for (const char* tool : {"cmake", "ctest"})
            QVERIFY(WriteStandIn(Path(QStringLiteral("bin/")) + QString::fromLatin1(tool)));
        QFile nproc(Path(QStringLiteral("bin/nproc")));
        QVERIFY(nproc.open(QIODevice::WriteOnly));
        nproc.write("#!/bin/bash\necho \"$NPROC\"\n");
        nproc.close();
        QVERIFY(nproc.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // ./test's top folder, and .ci/run's, whose ./test is a stand-in.
        QVERIFY(CopyReal(QStringLiteral("test"), Path(QStringLiteral("top/test"))));
        QVERIFY(CopyReal(QStringLiteral("scripts/stages.bash"), Path(QStringLiteral("top/scripts/stages.bash"))));
        QVERIFY(WriteStandIn(Path(QStringLiteral("top/scripts/install-deps"))));
        QVERIFY(WriteStandIn(Path(QStringLiteral("top/bench/run_bench"))));
        QVERIFY(QDir().mkpath(Path(QStringLiteral("top/build-sanitize"))));
        QVERIFY(CopyReal(QStringLiteral(".ci/run"), Path(QStringLiteral("ci/.ci/run"))));
        QVERIFY(CopyReal(QStringLiteral("scripts/stages.bash"), Path(QStringLiteral("ci/scripts/stages.bash"))));
        QVERIFY(WriteStandIn(Path(QStringLiteral("ci/test"))));
        QVERIFY(WriteStandIn(Path(QStringLiteral("ci/scripts/test-in-root"))));
    }

    void testRunsEveryStage_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("summary");  // what each stage came to, in order
        QTest::addColumn<QStringList>("ran");      // parts of what ran, in order
        const QString passed = QStringLiteral("passed ");
        const QString failed = QStringLiteral("failed (status 3) ");
        const QString install = QStringLiteral("install what the tests need");
        const QString buildDefault = QStringLiteral("build the default tree");
        const QString buildSanitize = QStringLiteral("build the sanitizer tree");
        const QString defaultTests = QStringLiteral("the default tree's tests");
        const QString sanitizerTests = QStringLiteral("the sanitizer tree's tests");
        const QString package = QStringLiteral("the package tests");
        const QString bench = QStringLiteral("the benchmark's smoke run");
        const QStringList everything{QStringLiteral("install-deps test"),
                                     QStringLiteral("cmake --build --preset default"),
                                     QStringLiteral("cmake --build --preset sanitize"),
                                     QStringLiteral("ctest --preset default -LE package"),
                                     QStringLiteral("ctest --preset default -L package"),
                                     QStringLiteral("run_bench --smoke")};
        QTest::newRow("all pass") << QString()
                                  << QStringList{passed + install,      passed + buildDefault,   passed + buildSanitize,
                                                 passed + defaultTests, passed + sanitizerTests, passed + package,
                                                 passed + bench}
                                  << everything;
        QTest::newRow("the default tree's tests fail")
            << "ctest --preset default -LE package"
            << QStringList{passed + install,      passed + buildDefault,   passed + buildSanitize,
                           failed + defaultTests, passed + sanitizerTests, passed + package,
                           passed + bench}
            << everything;
        QTest::newRow("the sanitizer tree's tests fail")
            << "ctest --preset sanitize"
            << QStringList{passed + install,      passed + buildDefault,   passed + buildSanitize,
                           passed + defaultTests, failed + sanitizerTests, passed + package,
                           passed + bench}
            << everything;
        QTest::newRow("the package tests and the benchmark fail")
            << "-L package|run_bench"
            << QStringList{passed + install,      passed + buildDefault,   passed + buildSanitize,
                           passed + defaultTests, passed + sanitizerTests, failed + package,
                           failed + bench}
            << everything;
        QTest::newRow("the sanitizer tree does not build")
            << "cmake --build --preset sanitize"
            << QStringList{passed + install, passed + buildDefault, failed + buildSanitize} << everything.mid(0, 3);
        QTest::newRow("the default tree does not build")
            << "cmake --build --preset default" << QStringList{passed + install, failed + buildDefault}
            << everything.mid(0, 2);
        QTest::newRow("nothing installed") << "install-deps" << QStringList{failed + install} << everything.mid(0, 1);
    }

    void testRunsEveryStage() {
        QFETCH(QString, failing);
        QFETCH(QStringList, summary);
        QFETCH(QStringList, ran);
        QProcess p;
        StartIn(p, Path(QStringLiteral("top/test")), failing);
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), failing.isEmpty() ? 0 : 1);
        // The summary goes where the stages' own output goes, and its last
        // line counts those that did not pass.
        QCOMPARE(Summary(out, QStringLiteral("./test")), summary);
        const qsizetype notPassed =
            summary.size() - summary.filter(QRegularExpression(QStringLiteral("^passed "))).size();
        const QString last =
            notPassed == 0
                ? QStringLiteral("== ./test: all %1 stages passed").arg(summary.size())
                : QStringLiteral("== ./test: %1 of %2 stages did not pass").arg(notPassed).arg(summary.size());
        QVERIFY2(out.endsWith(last + QLatin1Char('\n')), qPrintable(out.right(300)));
        // What ran, in the order it ran (the sanitizer tree's tests beside the default tree's).
        const QStringList did = Ran();
        qsizetype at = 0;
        for (const QString& part : ran) {
            while (at < did.size() && !did[at].contains(part)) ++at;
            QVERIFY2(at < did.size(), qPrintable(part + QStringLiteral(" did not run, in order:\n") +
                                                 did.join(QLatin1Char('\n')) + QStringLiteral("\n") + err));
        }
        if (ran.size() < 6) {
            QCOMPARE(did.filter(QStringLiteral("ctest ")), QStringList());
            QVERIFY2(err.contains(QStringLiteral("stopping here")), qPrintable(err));
        }
        QCOMPARE(did.filter(QStringLiteral("ctest --preset sanitize")).size(), ran.size() < 6 ? 0 : 1);
    }

    void ciRunsBothLegs_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("summary");
        const QString here = QStringLiteral("./test on this machine");
        const QString there = QStringLiteral("the suite in a fresh %1 root (scripts/test-in-root %1)").arg(Other());
        QTest::newRow("both pass") << QString()
                                   << QStringList{QStringLiteral("passed ") + here, QStringLiteral("passed ") + there};
        QTest::newRow("./test fails") << "test "
                                      << QStringList{QStringLiteral("failed (status 3) ") + here,
                                                     QStringLiteral("passed ") + there};
        QTest::newRow("the other release's leg fails")
            << "test-in-root"
            << QStringList{QStringLiteral("passed ") + here, QStringLiteral("failed (status 3) ") + there};
    }

    void ciRunsBothLegs() {
        QFETCH(QString, failing);
        QFETCH(QStringList, summary);
        QProcess p;
        StartIn(p, Path(QStringLiteral("ci/.ci/run")), failing);
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), failing.isEmpty() ? 0 : 1);
        QCOMPARE(Summary(out, QStringLiteral(".ci/run")), summary);
        QCOMPARE(Ran(), (QStringList{QStringLiteral("test "), QStringLiteral("test-in-root ") + Other()}));
    }

    // SIGINT while the default tree's tests run, the sanitizer tree's beside
    // them: both are stopped, nothing after them runs, and ./test says so
    // and ends by SIGINT.
    void testStopsWhenInterrupted() {
        QProcess p;
        StartIn(p, Path(QStringLiteral("top/test")), {}, QStringLiteral("ctest --preset"));
        QVERIFY(p.waitForStarted(10000));
        // Both trees' tests under way.
        QTRY_VERIFY_WITH_TIMEOUT(Ran().filter(QStringLiteral("ctest --preset")).size() == 2 &&
                                     QFile(RunLog() + QStringLiteral(".held")).size() == 10,
                                 20000);
        // As Ctrl+C does: to ./test's whole process group (its session's,
        // as a terminal's foreground job), the tests it waits for with it.
        const QStringList held = Ran();
        QCOMPARE(::kill(-pid_t(p.processId()), SIGINT), 0);
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(Summary(out, QStringLiteral("./test")).mid(3),
                 (QStringList{QStringLiteral("stopped by SIGINT the default tree's tests"),
                              QStringLiteral("stopped by SIGINT the sanitizer tree's tests")}));
        QCOMPARE(Ran(), held);
    }
};

QTEST_GUILESS_MAIN(StagesTest)
#include "test_stages.moc"
