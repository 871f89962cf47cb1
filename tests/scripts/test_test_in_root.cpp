// SPDX-License-Identifier: MIT
// Which mirror scripts/test-in-root makes its root from: the first archive
// of this machine's apt sources that is not the security one, whether the
// sources are deb822 (*.sources, Debian 12's and 13's own) or one-line
// (sources.list, *.list), and whichever comes first in them. With no such
// archive it says so in one line and fails. It is asked with --print-mirror,
// of a folder laid out as /etc/apt (TUMBLEWICK_APT_DIR), and makes no root.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Runs the real script under bash against apt folders written afresh for each row, and compares
// its exit status, stdout and stderr with what the row expects. The data table packs an apt file
// into one string, the test function unpacks the strings into a temporary folder, and PrintMirror
// starts the script there and hands back a Run. The tests share no state, so a row can be run
// alone or in another order.
class TestInRootTest : public QObject {
    Q_OBJECT

    struct Run {
        // False when bash did not start, the wait timed out or a signal ended it. Check it first:
        // QProcess's exit code means nothing in those cases.
        bool finished = false;
        int status = -1;
        QString out, err;
    };

    // The environment replaces the inherited one, so no variable from the developer's shell
    // reaches the script. `more` goes after --print-mirror on the command line.
    static Run PrintMirror(const QString& aptDir, const QStringList& more = {}) {
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
        env.insert(QStringLiteral("TUMBLEWICK_APT_DIR"), aptDir);
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(QStringLiteral("bash")),
                QStringList{QStringLiteral(TUMBLEWICK_SOURCE_DIR "/scripts/test-in-root"),
                            QStringLiteral("--print-mirror")} +
                    more);
        Run r;
        // exitStatus() is asked only once the wait has succeeded. After a timeout, p's destructor
        // kills the script on return.
        r.finished = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void readsTheMainArchive_data() {
        QTest::addColumn<QStringList>("files");  // PATH|CONTENT under the apt folder
        QTest::addColumn<QString>("mirror");     // empty: none found
        // Ends in a newline, so joining two stanzas with "\n" leaves the blank line that separates
        // stanzas in deb822.
        const QString main = QStringLiteral(
            "Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\n"
            "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n");
        // The host is Debian's general one, so only the path and the suite mark this as the
        // security archive.
        const QString security = QStringLiteral(
            "Types: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\n"
            "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n");
        QTest::newRow("deb822, the main archive's stanza first, as Debian installs it")
            << QStringList{"sources.list.d/debian.sources|" + main + "\n" + security} << "http://mirror.example/debian";
        QTest::newRow("deb822, the security stanza first")
            << QStringList{"sources.list.d/debian.sources|" + security + "\n" + main} << "http://mirror.example/debian";
        QTest::newRow("deb822, security in a file that comes first")
            << QStringList{"sources.list.d/a-security.sources|" + security, "sources.list.d/debian.sources|" + main}
            << "http://mirror.example/debian";
        // The suite is plain bookworm here, so the URI alone has to give the security archive
        // away.
        QTest::newRow("deb822, one stanza naming security first among its URIs")
            << QStringList{"sources.list.d/debian.sources|Types: deb\nURIs: http://security.debian.org/debian-security "
                           "http://mirror.example/debian\nSuites: bookworm\nComponents: main\n"}
            << "http://mirror.example/debian";
        // Two traps besides the order: the deb-src line names src.example, which must not be
        // taken, and the bracketed options hold a space, so the URI is not simply the second word.
        QTest::newRow("one-line, security first, the archive with options")
            << QStringList{"sources.list|# the machine's archives\n"
                           "deb http://security.debian.org/debian-security bookworm-security main\n"
                           "deb-src http://src.example/debian bookworm main\n"
                           "deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                           "http://ftp.example/debian bookworm main\n"}
            << "http://ftp.example/debian";
        QTest::newRow("one-line, in sources.list.d")
            << QStringList{"sources.list.d/security.list|deb http://deb.debian.org/debian-security bookworm-security "
                           "main\n",
                           "sources.list.d/debian.list|deb http://ftp.example/debian bookworm main\n"}
            << "http://ftp.example/debian";
        // The two formats name different mirrors, so the answer shows which was preferred:
        // ftp.example would mean sources.list had won.
        QTest::newRow("deb822 before one-line")
            << QStringList{"sources.list|deb http://ftp.example/debian bookworm main\n",
                           "sources.list.d/debian.sources|" + security + "\n" + main}
            << "http://mirror.example/debian";
        QTest::newRow("security alone") << QStringList{"sources.list.d/debian.sources|" + security,
                                                       "sources.list|deb http://deb.debian.org/debian-security "
                                                       "bookworm-security main\n"}
                                        << QString();
        QTest::newRow("no sources at all") << QStringList{} << QString();
    }

    void readsTheMainArchive() {
        QFETCH(QStringList, files);
        QFETCH(QString, mirror);
        QTemporaryDir apt;
        QVERIFY(apt.isValid());
        // Made for each row, since opening a file for writing does not create its folder; the row
        // without files thus has an empty sources.list.d.
        QVERIFY(QDir(apt.path()).mkdir(QStringLiteral("sources.list.d")));
        for (const QString& file : files) {
            QFile f(apt.filePath(file.section(QLatin1Char('|'), 0, 0)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.section(QLatin1Char('|'), 1).toUtf8());
        }
        const Run r = PrintMirror(apt.path());
        QVERIFY(r.finished);
        // The failing case: stdout must stay empty, so a caller capturing it cannot take the
        // message for a mirror.
        if (mirror.isEmpty()) {
            QCOMPARE(r.status, 1);
            QCOMPARE(r.out, QString());
            QCOMPARE(r.err, QStringLiteral("test-in-root: this machine's apt sources name no Debian mirror\n"));
            return;
        }
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, mirror + QLatin1Char('\n'));
    }

    // The apt folder is empty, yet the status is 2 with the usage, not the 1 of a missing mirror:
    // the extra word is what gets refused, though it is a release name.
    void printMirrorTakesNothingMore() {
        QTemporaryDir apt;
        QVERIFY(apt.isValid());
        const Run r = PrintMirror(apt.path(), {QStringLiteral("trixie")});
        QVERIFY(r.finished);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(QStringLiteral("usage: scripts/test-in-root")), qPrintable(r.err));
    }
};

// Needs no display, as it creates only a QCoreApplication. The .moc include below is there because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInRootTest)
#include "test_test_in_root.moc"
