// SPDX-License-Identifier: MIT
// A test program that is stopped leaves its TMPDIR as it found it, as one
// that ends does: its runtime folder (tumblewick-test-run-*) and every
// scratch folder it made go, whether it ends of itself or is stopped by
// Ctrl+C's SIGINT, by SIGTERM or SIGHUP, by ctest's SIGKILL at a timeout, or
// by a crash. The program stopped is a small test program of its own
// (stopped_run_subject.cpp), given an empty TMPDIR and no runtime folder.
#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

class StoppedRunTest : public QObject {
    Q_OBJECT

private slots:
    void leavesTmpdirAsItFoundIt_data() {
        QTest::addColumn<int>("signal");  // 0: its stdin closes and it ends of itself
        QTest::newRow("it ends of itself") << 0;
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP (its terminal gone)") << int(SIGHUP);
        QTest::newRow("SIGKILL (ctest's timeout)") << int(SIGKILL);
        QTest::newRow("SIGSEGV (a crash)") << int(SIGSEGV);
    }

    void leavesTmpdirAsItFoundIt() {
        QFETCH(int, signal);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir found(tmp.path());
        const auto entries = [&] {
            return found.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        QCOMPARE(entries(), QStringList());

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // A crash ends without Qt Test looking for a debugger to print its stack.
        env.insert(QStringLiteral("QTEST_DISABLE_STACKTRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TUMBLEWICK_STOPPED_RUN_SUBJECT), QStringList());
        QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));

        // Until it has said where both its folders are (after Qt Test's own
        // lines, which may come in a read of their own).
        QByteArray out;
        QString runtime, scratch;
        const auto saidBoth = [&] {
            out += p.readAllStandardOutput();
            // Whole lines only: a path may still be on its way.
            for (const QByteArray& line : out.left(out.lastIndexOf('\n') + 1).split('\n')) {
                if (line.startsWith("runtime ")) runtime = QFile::decodeName(line.mid(8));
                if (line.startsWith("scratch ")) scratch = QFile::decodeName(line.mid(8));
            }
            return !runtime.isEmpty() && !scratch.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(saidBoth(), 20000);
        // Both made, in the TMPDIR it was given, and the scratch folder holding a file.
        QVERIFY2(QFileInfo(runtime).fileName().startsWith(QStringLiteral("run")) &&
                     runtime.startsWith(tmp.path() + QStringLiteral("/tumblewick-test-run-")) &&
                     QFileInfo(runtime).isDir(),
                 out.constData());
        QVERIFY2(scratch.startsWith(tmp.path() + QLatin1Char('/')) && QFile::exists(scratch + QStringLiteral("/note")),
                 out.constData());
        QCOMPARE(entries().size(), 1);

        if (signal == 0)
            p.closeWriteChannel();
        else
            QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(20000));
        if (signal == 0) {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
        } else {
            // Under AddressSanitizer a crash is the sanitizer's to report,
            // and it exits with a status of its own.
            QVERIFY2(p.exitStatus() == QProcess::CrashExit || (signal == SIGSEGV && p.exitCode() != 0),
                     qPrintable(QStringLiteral("it ended with status %1").arg(p.exitCode())));
        }

        // Gone at once when it ends of itself; when stopped, once the
        // watcher it left has seen it go.
        if (signal == 0) QCOMPARE(entries(), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(entries(), QStringList(), 10000);
    }
};

QTEST_GUILESS_MAIN(StoppedRunTest)
#include "test_stopped_run.moc"
