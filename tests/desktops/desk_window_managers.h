// SPDX-License-Identifier: MIT
#pragma once
// The desktops' own window managers as desks: KDE's kwin, GNOME's mutter and
// Xfce's xfwm4, each described by its command line, what it needs in its
// environment and how it shows it is ready, so that any harness can start
// one. On an X session that already runs a window manager, each takes the
// screen over with --replace.
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "harness/processes.h"
#include "harness/x_session.h"

namespace desks {

struct DeskWindowManager {
    QString name;     // for messages and row names: "kwin_x11"
    QString program;  // looked up on PATH
    QStringList args;
    QStringList env;  // NAME=value added to the session's client environment
    // The name it gives itself on the _NET_SUPPORTING_WM_CHECK window once
    // it has the screen.
    QString calls_itself;
    // Some start managing windows a while after they claim the screen.
    int settleMs = 0;
};

// The three X11 desks: kwin_x11 (with the Breeze frame), mutter --x11 and
// xfwm4.
DeskWindowManager KwinX11();
DeskWindowManager MutterX11();
DeskWindowManager Xfwm4();
QList<DeskWindowManager> DesktopWindowManagers();

// A desk's window manager running on a session, in place of the one the
// session started; stopped with this object.
class RunningWindowManager {
public:
    explicit RunningWindowManager(DeskWindowManager desk) : desk_(std::move(desk)), child_(desk_.program) {}
    // Replaces the session's window manager and waits until this one has
    // the screen and has settled.
    bool Start(x11test::XSession& session, QString* error);
    const DeskWindowManager& Desk() const { return desk_; }

private:
    DeskWindowManager desk_;
    x11test::Child child_;
};

// X sessions by desk name, each started the first time it is asked for and
// kept until the pool goes: "openbox" is the harness's own session, the
// others one of DesktopWindowManagers() on a session of its own.
class DeskPool {
public:
    x11test::XSession* Get(const QString& name, QString* error);

private:
    struct Running {
        x11test::XSession session;
        std::unique_ptr<RunningWindowManager> wm;
    };
    std::map<QString, std::unique_ptr<Running>> running_;
};

// The name the window manager now on the session's screen gives itself.
QString WindowManagerName(const x11test::XSession& session);

}  // namespace desks
