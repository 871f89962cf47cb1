// SPDX-License-Identifier: MIT
#include "desk_window_managers.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <sys/types.h>

namespace desks {

// Puts a chosen window manager in charge of an X session and hands out such sessions by desk name.
// DeskPool::Get starts a session the first time a name is asked for, lets
// RunningWindowManager::Start swap in the manager described for that name, and keeps the pair for
// later calls. Whether the swap worked is read from the root window's properties through xprop,
// since a running process alone does not prove that it manages the screen.
DeskWindowManager KwinX11() {
    // Its own compositing off: Xvfb has no GL, and the frame is what counts.
    return {QStringLiteral("kwin_x11"), QStringLiteral("kwin_x11"), {QStringLiteral("--replace")},
            {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("KWIN_COMPOSE=N")}, QStringLiteral("KWin"), 5000};
}

DeskWindowManager MutterX11() {
    return {QStringLiteral("mutter"), QStringLiteral("mutter"), {QStringLiteral("--x11"), QStringLiteral("--replace")},
            {}, QStringLiteral("Mutter"), 500};
}

DeskWindowManager Xfwm4() {
    return {QStringLiteral("xfwm4"), QStringLiteral("xfwm4"), {QStringLiteral("--replace"), QStringLiteral("--compositor=off")},
            {}, QStringLiteral("Xfwm4"), 500};
}

QList<DeskWindowManager> DesktopWindowManagers() { return {KwinX11(), MutterX11(), Xfwm4()}; }

// Two lookups: the root's _NET_SUPPORTING_WM_CHECK gives a window id, and that window's
// _NET_WM_NAME gives the name, so = "KWin" yields KWin. Empty when either property cannot be read,
// which Start takes as no manager present.
QString WindowManagerName(const x11test::XSession& session) {
    const x11test::ToolResult check =
        session.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, 3000);
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(QString::fromLocal8Bit(check.out));
    if (!check.ok() || !id.hasMatch()) return {};
    const x11test::ToolResult name =
        session.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id.captured(1), QStringLiteral("_NET_WM_NAME")}, 3000);
    const QRegularExpressionMatch text = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(QString::fromUtf8(name.out));
    return text.hasMatch() ? text.captured(1) : QString();
}

bool RunningWindowManager::Start(x11test::XSession& session, QString* error) {
    // The session's own window manager goes first: one that is replaced
    // clears the root window's hints on its way out, and may do so after
    // the new one has set them.
    if (const qint64 before = session.WindowManagerPid(); before > 0) {
        ::kill(static_cast<pid_t>(before), SIGTERM);
        // Signal 0 only asks whether the pid exists. An exited process that its parent has not yet
        // reaped still answers, so a vanished name ends the wait as well. After five seconds Start
        // goes on regardless.
        x11test::WaitFor([&] { return ::kill(static_cast<pid_t>(before), 0) != 0 || WindowManagerName(session).isEmpty(); },
                         5000, 50);
    }
    QProcessEnvironment env = session.ClientEnvironment();
    // Splits at the first equals sign only, so a value may contain further ones.
    for (const QString& pair : desk_.env) env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    const QString log = QDir(session.ScratchDir()).filePath(desk_.name + QStringLiteral(".log"));
    if (!child_.Start(desk_.program, desk_.args, env, error, log)) return false;
    // Its name on the screen first, then the hints it supports: mutter
    // names itself before it has said that it activates windows.
    const auto ready = [&] {
        if (!WindowManagerName(session).contains(desk_.calls_itself, Qt::CaseInsensitive)) return false;
        const x11test::ToolResult supported =
            session.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")}, 3000);
        return supported.out.contains("_NET_ACTIVE_WINDOW");
    };
    // A child that dies ends the wait early and also makes claimed true, hence the second look at
    // Running() below.
    const bool claimed = x11test::WaitFor([&] { return !child_.Running() || ready(); }, 20000, 100);
    if (!claimed || !child_.Running()) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        const x11test::ToolResult supported =
            session.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")}, 3000);
        *error = desk_.name + QStringLiteral(" did not take the screen (it says it is \"") + WindowManagerName(session) +
                 QStringLiteral("\", and supports ") + QString::fromLocal8Bit(supported.out.left(300)) +
                 QStringLiteral("); its log: ") + QString::fromLocal8Bit(file.readAll().right(800));
        return false;
    }
    // The condition is never true, so this simply waits out settleMs: 5000 for KWin, 500 for the
    // others.
    x11test::WaitFor([] { return false; }, desk_.settleMs, 50);
    return true;
}

// The pool keeps ownership of the session. A failed start is not stored, so the next call with
// that name tries afresh.
x11test::XSession* DeskPool::Get(const QString& name, QString* error) {
    if (auto found = running_.find(name); found != running_.end()) return &found->second->session;
    auto started = std::make_unique<Running>();
    if (!started->session.Start(error)) return nullptr;
    // For openbox the session keeps the manager it came up with.
    if (name != QStringLiteral("openbox")) {
        for (const DeskWindowManager& desk : DesktopWindowManagers())
            if (desk.name == name) started->wm = std::make_unique<RunningWindowManager>(desk);
        if (!started->wm) {
            *error = QStringLiteral("no desk named ") + name;
            return nullptr;
        }
        if (!started->wm->Start(started->session, error)) return nullptr;
    }
    // Taken before the move, which leaves started null; the session itself stays where it is on
    // the heap.
    x11test::XSession* session = &started->session;
    running_[name] = std::move(started);
    return session;
}

}  // namespace desks
