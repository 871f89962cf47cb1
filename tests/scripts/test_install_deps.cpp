// SPDX-License-Identifier: MIT
// scripts/install-deps for someone who is not root and has no sudo: it
// cannot install anything, so it prints the one apt-get command to run as
// root, naming every package it found missing, and fails. The machine's
// package database is stood in for by a dpkg-query that knows no package
// and notes each one it is asked about; the script runs as nobody when the
// test runs as root.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

class InstallDepsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Bin() const { return dir_.filePath(QStringLiteral("bin")); }
    QString Asked() const { return dir_.filePath(QStringLiteral("asked")); }
    QString Script() const { return dir_.filePath(QStringLiteral("install-deps")); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(Bin()));
        // Made under the caller's umask, which may be 077: nobody must get in.
        QVERIFY(QFile::setPermissions(Bin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        QFile stub(Bin() + QStringLiteral("/dpkg-query"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/bash\nprintf '%s\\n' \"${!#}\" >> \"$ASKED\"\nexit 1\n");
        stub.close();
        QVERIFY(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                    QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        // The few tools the script uses, and no sudo among them.
        for (const char* tool : {"grep", "id", "dirname", "cat"}) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            QVERIFY2(!path.isEmpty(), tool);
            QVERIFY(QFile::link(path, Bin() + QLatin1Char('/') + QString::fromLatin1(tool)));
        }
        if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root, this test needs setpriv (util-linux) to run the script as nobody");
        // A copy nobody can reach, wherever the clone lies (under /root, say).
        QVERIFY(QFile::copy(QStringLiteral(TUMBLEWICK_SOURCE_DIR "/scripts/install-deps"), Script()));
        // The copy keeps the clone's mode, which a umask of 077 leaves to the
        // owner alone.
        QVERIFY(QFile::setPermissions(Script(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                    QFile::ExeGroup));
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::WriteOther | QFile::ExeOther);
    }

    void withoutRootOrSudoItPrintsTheCommand_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("game") << "game";
        QTest::newRow("test") << "test";
    }

    void withoutRootOrSudoItPrintsTheCommand() {
        QFETCH(QString, list);
        QFile::remove(Asked());
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), Bin());
        env.insert(QStringLiteral("ASKED"), Asked());
        p.setProcessEnvironment(env);
        const QString script = Script();
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (::geteuid() == 0)
            p.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), bash, script, list});
        else
            p.start(bash, {script, list});
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() != 0,
                 qPrintable(QStringLiteral("exit %1; ").arg(p.exitCode()) + err));
        QVERIFY2(!err.contains(QStringLiteral("sudo")), qPrintable(err));

        QFile asked(Asked());
        QVERIFY2(asked.open(QIODevice::ReadOnly), "the script asked dpkg-query about nothing");
        const QStringList missing = QString::fromUtf8(asked.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!missing.isEmpty());
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("stdout:\n") + out));
        QCOMPARE(lines[0].trimmed(),
                 QStringLiteral("apt-get install --no-install-recommends ") + missing.join(QLatin1Char(' ')));
    }
};

QTEST_APPLESS_MAIN(InstallDepsTest)
#include "test_install_deps.moc"
