// SPDX-License-Identifier: MIT
#include "harness/tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>

namespace harness {

namespace {

// Runs in the child between fork and exec.
void DieWithHarness() {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

}  // namespace

QString ToolResult::describe() const {
    QString s = finished ? QStringLiteral("exit %1").arg(exitCode) : QStringLiteral("did not finish");
    const QByteArray e = err.trimmed();
    if (!e.isEmpty()) s += QStringLiteral(", stderr: ") + QString::fromLocal8Bit(e.left(400));
    return s;
}

bool OnPath(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition()) return true;
        if (clock.elapsed() >= timeoutMs) return false;
        QTest::qWait(pollMs);
    }
}

ToolResult RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs,
                   const QString& workingDir) {
    ToolResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    p.setChildProcessModifier(DieWithHarness);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) {
        r.err = p.errorString().toLocal8Bit();
        return r;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError() + "\n(killed after " + QByteArray::number(timeoutMs) + " ms)";
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool Child::Start(const QString& program, const QStringList& args, const QProcessEnvironment& env, QString* error,
                  const QString& logFile) {
    stderr_.clear();  // a child started again says only what it says this time
    process_.setProcessEnvironment(env);
    process_.setChildProcessModifier(DieWithHarness);
    process_.setStandardOutputFile(QProcess::nullDevice());
    logFile_ = logFile;
    if (!logFile_.isEmpty()) process_.setStandardErrorFile(logFile_);
    process_.setReadChannel(QProcess::StandardError);
    process_.start(program, args);
    if (!process_.waitForStarted(10000)) {
        if (error) *error = name_ + QStringLiteral(": ") + process_.errorString();
        return false;
    }
    pid_ = process_.processId();
    return true;
}

bool Child::WaitForExit(int timeoutMs) {
    if (process_.state() == QProcess::NotRunning) return true;
    return process_.waitForFinished(timeoutMs);
}

QByteArray Child::Stderr() {
    if (!logFile_.isEmpty()) {
        QFile log(logFile_);
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    // Whatever is waiting in the pipe now, without waiting for more.
    if (process_.state() == QProcess::Running) process_.waitForReadyRead(0);
    stderr_ += process_.readAllStandardError();
    return stderr_;
}

void Child::Signal(int sig) {
    if (pid_ > 0) ::kill(-pid_, sig);  // its group, whose id is its own pid
}

void Child::Stop(int graceMs) {
    if (pid_ <= 0) return;
    if (process_.state() != QProcess::NotRunning) {
        Signal(SIGTERM);
        if (!process_.waitForFinished(graceMs)) {
            Signal(SIGKILL);
            process_.waitForFinished(5000);
        }
    }
    Stderr();
    pid_ = 0;
}

}  // namespace harness
