// SPDX-License-Identifier: MIT
#include "build_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace packagetest {

// Prepares a private copy of the source and runs tools for the package tests. CopySource fills a
// folder file by file, RunIn runs a program there with an adjusted copy of the caller's
// environment, and MissingPrograms lets a test ask beforehand what is not on the PATH. Nothing is
// kept between calls.
QString SourceDir() { return QStringLiteral(TUMBLEWICK_SOURCE_DIR); }
QString Version() { return QStringLiteral(TUMBLEWICK_VERSION); }

// Zero, a negative count or text that is no number falls through to a quarter of the threads: 32
// give 8 jobs, while 4 give 1, raised to 2.
int BuildJobs() {
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("TUMBLEWICK_TEST_JOBS", &ok);
    if (ok && given > 0) return given;
    return std::max(2, QThread::idealThreadCount() / 4);
}

harness::ToolResult RunIn(const QString& dir, const QString& program, const QStringList& args, int timeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited DESTDIR would put its folder in front of the paths of an install step run here.
    env.remove(QStringLiteral("DESTDIR"));
    env.insert(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"), QString::number(BuildJobs()));
    harness::ToolResult r = harness::RunTool(program, args, env, timeoutMs, dir);
    if (!r.ok()) r.err = r.out.right(3000) + r.err;  // a failed build says why on stdout
    return r;
}

bool CopySource(const QString& to, QString* error) {
    const QDir from(SourceDir());
    for (const QFileInfo& top : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = top.fileName();
        // Only top-level names are tested, so tests/package/build_tree.cpp is still copied.
        if (name.startsWith(QStringLiteral("build")) || name == QStringLiteral(".git")) continue;
        QStringList files;
        if (top.isDir()) {
            QDirIterator it(top.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        } else {
            files << top.filePath();
        }
        for (const QString& file : files) {
            const QString target = QDir(to).filePath(from.relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).path());
            // QFile::copy does not overwrite, so `to` must not hold these files yet.
            if (!QFile::copy(file, target)) {
                *error = QStringLiteral("could not copy %1 to %2").arg(file, target);
                return false;
            }
        }
    }
    return true;
}

QStringList MissingPrograms(const QStringList& programs) {
    QStringList missing;
    for (const QString& p : programs)
        if (!harness::OnPath(p)) missing << p;
    return missing;
}

harness::ToolResult RunLintian(const QStringList& args, const QString& scratch) {
    QDir().mkpath(scratch);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch);
    return harness::RunTool(QStringLiteral("lintian"), args, env, 300000);
}

}  // namespace packagetest
