// SPDX-License-Identifier: MIT
#pragma once
// The tools and servers a desk runs (xdotool, wtype, swaymsg, xwininfo,
// Xvfb, sway, the game): each one ends when its owner goes, by its own id,
// and dies with the harness if the harness itself is killed.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace harness {

struct ToolResult {
    bool finished = false;  // false: it did not start, or overran its time and was killed
    int exitCode = -1;
    QByteArray out, err;
    bool ok() const { return finished && exitCode == 0; }
    QString describe() const;
};

// Runs a command to its end, at most timeoutMs; one that overruns is killed.
ToolResult RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                   int timeoutMs = 10000, const QString& workingDir = QString());

// Whether a program can be found on PATH.
bool OnPath(const QString& program);
// This process's environment less whatever names the caller's desktop
// (its display, compositor, session bus, session, Qt and XDG settings, and
// each variable starting with one of `morePrefixes`), with a private home
// (scratch/home) and runtime folder (scratch/run): where a client
// environment on a Wayland desk of the tests' own starts.
QProcessEnvironment OffTheCallersDesktop(const QString& scratch, const QStringList& morePrefixes = {});

// Polls `condition` every pollMs until it holds or timeoutMs has passed,
// handling the harness's own events in between. True if it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int pollMs = 25);

// A long-running child. It gets its own process group (so whatever it starts
// goes with it) and is killed by the kernel if the harness dies first.
class Child {
public:
    explicit Child(QString name) : name_(std::move(name)) {}
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // With a log file its stderr goes there rather than to a pipe, for a
    // child that may write more than anyone reads.
    bool Start(const QString& program, const QStringList& args, const QProcessEnvironment& env, QString* error,
               const QString& logFile = {});
    qint64 Pid() const { return pid_; }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    bool WaitForExit(int timeoutMs);
    // Valid once it has exited on its own.
    int ExitCode() const { return process_.exitCode(); }
    bool Crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    // All it has written to stderr so far.
    QByteArray Stderr();
    // SIGTERM to its group, then SIGKILL if it has not gone within graceMs.
    void Stop(int graceMs = 3000);
    const QString& Name() const { return name_; }

private:
    void Signal(int sig);
    QString name_;
    QProcess process_;
    qint64 pid_ = 0;
    QByteArray stderr_;
    QString logFile_;
};

// A helper process that takes orders a line at a time on its stdin: it
// says "ready" once it can take them, answers each with "ok" or what went
// wrong, and ends when its stdin closes (the keys and clicks of a desk
// whose compositor takes them only from one of its own clients).
class OrderedHelper {
public:
    // `name` as an error names it: "kwin's fake input".
    explicit OrderedHelper(QString name) : name_(std::move(name)) {}
    ~OrderedHelper() { Stop(); }
    OrderedHelper(const OrderedHelper&) = delete;
    OrderedHelper& operator=(const OrderedHelper&) = delete;

    // Runs `command` (its program first) in `env` and waits up to
    // `readyMs` for its "ready".
    bool Start(const QStringList& command, const QProcessEnvironment& env, int readyMs, QString* error);
    // One order; *error (when given) gets its answer where it is not "ok".
    bool Order(const QString& line, QString* error);
    // Its stdin closed, and it waited for; killed where it does not end.
    void Stop();

private:
    QString name_;
    QProcess process_;
};

// How a program is run: the command line that runs `program` with `args`
// (as it is, or as another user).
using CommandLine = std::function<QStringList(const QString& program, const QStringList& args)>;
// A session bus of a desk's own, at scratch/run/bus (the folder there
// already), its log in scratch/dbus-daemon.log, ended with `bus`: started
// by `command` in `env` and waited for until it listens.
bool StartSessionBus(Child& bus, const CommandLine& command, const QString& scratch, const QProcessEnvironment& env,
                     QString* error);
// That bus's address, for DBUS_SESSION_BUS_ADDRESS.
QString SessionBusAddress(const QString& scratch);

}  // namespace harness
