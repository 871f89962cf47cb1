// SPDX-License-Identifier: MIT
#include "harness/tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <sys/prctl.h>
#include <unistd.h>
#include <algorithm>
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

bool OrderedHelper::Start(const QStringList& command, const QProcessEnvironment& env, int readyMs, QString* error) {
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(command.first(), command.mid(1));
    if (!process_.waitForStarted(10000)) {
        *error = QStringLiteral("%1 did not start: %2").arg(name_, process_.errorString());
        return false;
    }
    // Output may come in pieces, so this reads on until a whole line is there. readyMs bounds each
    // wait for more, and a helper that exits ends the loop early; readLine then gives what there
    // is, perhaps nothing, which is not "ready".
    while (!process_.canReadLine() && process_.waitForReadyRead(readyMs)) {}
    const QByteArray said = process_.readLine().trimmed();
    if (said != "ready") {
        *error = QStringLiteral("%1 did not come up: %2 %3")
                     .arg(name_, QString::fromLocal8Bit(said), QString::fromLocal8Bit(process_.readAllStandardError()));
        return false;
    }
    return true;
}

// One line out, then one line back. It needs a Start that returned true, as the "ready" line would
// otherwise be read as the answer.
bool OrderedHelper::Order(const QString& line, QString* error) {
    process_.write(line.toUtf8() + '\n');
    // No event loop runs here: these waits also push the buffered order into the helper's stdin.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {}
    const QByteArray said = process_.readLine().trimmed();
    if (said == "ok") return true;
    if (error)
        *error = QStringLiteral("%1, %2: %3")
                     .arg(name_, line, said.isEmpty() ? QStringLiteral("no answer") : QString::fromLocal8Bit(said));
    return false;
}

void OrderedHelper::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();  // it ends with its stdin
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool StartSessionBus(Child& bus, const CommandLine& command, const QString& scratch, const QProcessEnvironment& env,
                     QString* error) {
    const QString socket = scratch + QStringLiteral("/run/bus");
    // --nofork keeps the daemon the very process that `bus` started, so Running, Stop and the log
    // speak of the daemon itself.
    const QStringList line =
        command(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                 QStringLiteral("--address=") + SessionBusAddress(scratch)});
    if (!bus.Start(line.first(), line.mid(1), env, error, scratch + QStringLiteral("/dbus-daemon.log"))) return false;
    // The socket file is the sign that the bus listens. A daemon that dies ends the wait at once,
    // and the second Running check turns that into a failure even if the socket exists.
    if (!WaitFor([&] { return QFile::exists(socket) || !bus.Running(); }, 20000) || !bus.Running()) {
        *error = QStringLiteral("dbus-daemon did not open the bus; its stderr: ") +
                 QString::fromLocal8Bit(bus.Stderr().right(600));
        return false;
    }
    return true;
}

// Must name the same socket path that StartSessionBus waits for.
QString SessionBusAddress(const QString& scratch) {
    return QStringLiteral("unix:path=") + scratch + QStringLiteral("/run/bus");
}

QProcessEnvironment OffTheCallersDesktop(const QString& scratch, const QStringList& morePrefixes) {
    const QStringList prefixes =
        QStringList{QStringLiteral("QT_"), QStringLiteral("XDG_"), QStringLiteral("WAYLAND_")} + morePrefixes;
    const QStringList names{QStringLiteral("DISPLAY"), QStringLiteral("XAUTHORITY"), QStringLiteral("SESSION_MANAGER"),
                            QStringLiteral("SWAYSOCK"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys()) {
        const bool prefixed =
            std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return key.startsWith(p); });
        if (prefixed || names.contains(key)) env.remove(key);
    }
    // Set after the sweep, since XDG_RUNTIME_DIR starts with XDG_ and would be removed by it.
    env.insert(QStringLiteral("HOME"), scratch + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch + QStringLiteral("/run"));
    return env;
}

bool OnPath(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// The condition is tried before the clock is read, so it runs at least once even with a timeout of
// 0, and once more after the last pause. A slow condition can carry the call past timeoutMs.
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
    // A tool that reads its stdin sees the end of it at once instead of waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError() + "\n(killed after " + QByteArray::number(timeoutMs) + " ms)";
        return r;
    }
    // A tool that crashed counts as not finished too, so ok() is false whatever exit code was
    // left.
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
    // Puts the child in a group whose id is its pid, which Signal depends on.
    process_.setChildProcessModifier(DieWithHarness);
    process_.setStandardOutputFile(QProcess::nullDevice());
    logFile_ = logFile;
    if (!logFile_.isEmpty()) process_.setStandardErrorFile(logFile_);
    // Makes waitForReadyRead in Stderr wait on stderr; the default channel is stdout, which is
    // thrown away here.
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
    // waitForFinished returns false for a process that has already ended, so that case is answered
    // first.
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

// With pid_ at 0 the kill would go to the harness's own process group, hence the check.
void Child::Signal(int sig) {
    if (pid_ > 0) ::kill(-pid_, sig);  // its group, whose id is its own pid
}

// Can be called again, and runs from the destructor: pid_ is 0 before a start and after a stop,
// which makes the call do nothing.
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
    // The system may give the number to another process once the child is gone, so it is forgotten
    // here.
    pid_ = 0;
}

}  // namespace harness
