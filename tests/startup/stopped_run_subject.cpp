// SPDX-License-Identifier: MIT
// A test program as any other, for startup.stopped_run to stop: it makes a
// scratch folder as the desks and their tests make theirs (QTemporaryDir,
// in its TMPDIR), with a file in it, says on stdout where its runtime
// folder and that scratch folder are, and waits until its stdin closes.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

class StoppedRunSubject : public QObject {
    Q_OBJECT

private slots:
    void waitsToBeStopped() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QFile file(scratch.filePath(QStringLiteral("note")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("made\n") == 5);
        file.close();
        std::printf("runtime %s\nscratch %s\n", qgetenv("XDG_RUNTIME_DIR").constData(),
                    QFile::encodeName(scratch.path()).constData());
        std::fflush(stdout);
        while (std::getchar() != EOF) {}
    }
};

QTEST_GUILESS_MAIN(StoppedRunSubject)
#include "stopped_run_subject.moc"
