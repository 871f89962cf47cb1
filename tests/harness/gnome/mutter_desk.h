// SPDX-License-Identifier: MIT
#pragma once
// GNOME on Wayland, as a GNOME session has it: mutter on its headless
// backend with one virtual monitor, its own session bus and a 0700 runtime
// folder, run by an unprivileged user when the harness is root, with its
// XWayland. The desktop says it is GNOME on Wayland
// (XDG_CURRENT_DESKTOP=GNOME, XDG_SESSION_TYPE=wayland) and the game picks
// its platform itself, as it would on a player's desktop: there it takes
// XWayland, so that mutter frames it. Its windows are read
// with the X tools on mutter's XWayland, and typed at and clicked through
// mutter itself, with its RemoteDesktop session, as a person's keyboard
// and pointer would.
#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "harness/desk.h"
#include "harness/gnome/remote_desktop.h"
#include "harness/gnome/xwayland_windows.h"
#include "harness/tools.h"
#include "harness/unprivileged_user.h"

namespace harness {

class MutterDesk final : public Desk {
public:
    // The desk a choice "wayland.mutter.xwayland" names.
    explicit MutterDesk(DeskChoice choice);
    ~MutterDesk() override;
    MutterDesk(const MutterDesk&) = delete;
    MutterDesk& operator=(const MutterDesk&) = delete;

    QStringList MissingTools() const override;
    // Starts the session bus and mutter, waits until mutter's XWayland has
    // a window manager, and opens the remote desktop session.
    bool Start(QString* error) override;
    QString Owner() const override;
    // mutter's own keys: Alt+F4 closes a window.
    bool HasAltF4() const override { return true; }
    // mutter 48 (Debian 13) leaves a click on the close button of a window
    // a modal box blocks unanswered on its XWayland, where 43 closes it.
    QString CloseUnderABoxRefused() const override;
    // mutter maps a window and frames and places it a moment later.
    bool PlacesWindowsLate() const override { return true; }

    // The game as the desk's user, from a copy it may run, with no
    // QT_QPA_PLATFORM: it chooses XWayland itself here.
    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    // The game's viewable X windows: the field (the one that is not a box)
    // and its boxes.
    GameWindows Look() const override;
    QString WindowsLeftBehind() const override;

    // The game's windows as mutter stacks them, each one's own pixels (see
    // XWaylandWindows::Screen); mutter's frames are not in it.
    QImage Screenshot(QString* error = nullptr) const override;
    // Two reads in a row that agree: no drawing caught half done.
    bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                    QString* error) const override;
    bool HasKeyboard(const DeskWindow& window) const override { return x_.ActiveWindow() == window.id; }
    // The window activated through mutter if it is not the active one,
    // then the keys typed through mutter's remote desktop session.
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override;
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override;
    // Through the remote desktop session's pointer, in screen pixels.
    bool Click(QPoint at, QString* error) override;
    // The close button of mutter's frame, as a person clicks it.
    bool Close(const DeskWindow& window, QString* error) override;

    QString XDisplay() const { return xDisplay_; }
    QProcessEnvironment ClientEnvironment() const;

private:
    bool StartBus(QString* error);
    bool StartMutter(QString* error);
    bool StartInput(QString* error);
    bool Activate(quint64 window, QString* error);
    QString BusAddress() const;

    QTemporaryDir scratch_;
    UnprivilegedUser user_;
    Child bus_{QStringLiteral("dbus-daemon")};
    Child mutter_{QStringLiteral("mutter")};
    XWaylandWindows x_;
    RemoteDesktop input_;
    QString xDisplay_, xAuthority_;
    int mutterMajor_ = 0;  // mutter's version, its first number
};

}  // namespace harness
