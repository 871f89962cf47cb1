// SPDX-License-Identifier: MIT
#include "harness/wayland/weston_session.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "harness/tools.h"

namespace harness {

namespace {
// One name in three roles: weston's --socket argument, the file SocketPath() looks for, and the
// clients' WAYLAND_DISPLAY. Being a bare name, it is resolved by Wayland clients against
// XDG_RUNTIME_DIR.
const QString kSocket = QStringLiteral("wayland-weston");
}

bool WestonSession::Start(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    if (!user_.Prepare(scratch_.path(), error)) return false;
    const QDir dir(scratch_.path());
    // Built up from nothing, so weston inherits no DISPLAY or WAYLAND_DISPLAY of the caller's.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"),
               QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    const QStringList command = user_.Command(
        QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
                                   QStringLiteral("--socket=") + kSocket, QStringLiteral("--width=1280"),
                                   QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")});
    // weston says in its log which display its XWayland listens on.
    static const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    QString log;
    // An X display number taken by another server starting at the same
    // moment can end weston at once; a second start picks another.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // A log for each attempt (weston-1.log to weston-3.log) keeps an earlier run's output
        // apart from the next one's.
        const QString logFile = dir.filePath(QStringLiteral("weston-%1.log").arg(attempt));
        if (!weston_.Start(command.first(), command.mid(1), env, error, logFile)) return false;
        // Ends early on either outcome: the display line has appeared in the log, or weston has
        // exited and will never write it.
        WaitFor(
            [&] {
                const auto match = listening.match(QString::fromLocal8Bit(weston_.Stderr()));
                if (match.hasMatch()) xDisplay_ = match.captured(1);
                return !xDisplay_.isEmpty() || !weston_.Running();
            },
            20000, 50);
        // Both ways in are needed: the X display for X clients and the socket file for Wayland
        // ones.
        if (!xDisplay_.isEmpty() && QFileInfo::exists(SocketPath())) return true;
        // Read before Stop(), after which weston would count as ended whatever had happened.
        const bool ended = !weston_.Running();
        log = QString::fromLocal8Bit(weston_.Stderr().right(3000));
        weston_.Stop();
        // Only a weston that quit by itself is tried again; one still running but not ready has
        // used up its wait, and the loop gives up.
        if (!ended) break;
        log = QStringLiteral("(ended with %1) ").arg(weston_.ExitCode()) + log;
    }
    *error = QStringLiteral("weston did not come up with XWayland: ") + log;
    return false;
}

// The "run" folder here must stay the one Start() passes as XDG_RUNTIME_DIR, since weston creates
// its socket there.
QString WestonSession::SocketPath() const { return QDir(scratch_.path()).filePath(QStringLiteral("run/") + kSocket); }

// Useful only after Start() has succeeded: until then xDisplay_ is empty, and so is DISPLAY here.
QProcessEnvironment WestonSession::ClientEnvironment() const {
    QProcessEnvironment env = OffTheCallersDesktop(scratch_.path());
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    // No session bus here, and none to autolaunch for the X display: one
    // would outlive the desk.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return env;
}

// `env` is passed on as given; a program meant for this desktop needs ClientEnvironment() or a
// copy with additions.
bool WestonSession::StartAsUser(Child& child, const QString& program, const QStringList& args,
                                const QProcessEnvironment& env, QString* error) const {
    const QStringList command = user_.Command(program, args);
    return child.Start(command.first(), command.mid(1), env, error);
}

// Unlike StartAsUser, this always uses the desk's own client environment, built anew for each
// call.
ToolResult WestonSession::Run(const QString& tool, const QStringList& args, int timeoutMs) const {
    const QStringList command = user_.Command(tool, args);
    return RunTool(command.first(), command.mid(1), ClientEnvironment(), timeoutMs);
}

}  // namespace harness
