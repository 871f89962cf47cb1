// SPDX-License-Identifier: MIT
#pragma once
// weston on its headless backend, with its XWayland: a compositor that
// leaves every window's frame to the client, unlike sway.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "harness/tools.h"
#include "harness/unprivileged_user.h"

namespace harness {

class WestonSession {
public:
    ~WestonSession() { weston_.Stop(); }

    bool Start(QString* error);
    QString SocketPath() const;
    QString XDisplay() const { return xDisplay_; }
    // As SwayDesk's: the runtime folder, WAYLAND_DISPLAY, DISPLAY for
    // its XWayland, XDG_SESSION_TYPE=wayland, none of the caller's settings.
    QProcessEnvironment ClientEnvironment() const;
    bool StartAsUser(Child& child, const QString& program, const QStringList& args, const QProcessEnvironment& env,
                     QString* error) const;
    ToolResult Run(const QString& tool, const QStringList& args, int timeoutMs = 10000) const;
    QString ScratchDir() const { return scratch_.path(); }

private:
    QTemporaryDir scratch_;
    UnprivilegedUser user_;
    Child weston_{QStringLiteral("weston")};
    QString xDisplay_;
};

}  // namespace harness
