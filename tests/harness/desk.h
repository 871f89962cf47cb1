// SPDX-License-Identifier: MIT
#pragma once
// A desk the game is played on, whatever its kind: an X server with a
// window manager, or a Wayland compositor (with the game native or on its
// XWayland). A test written against this runs on every desk by name; what
// differs between desks (how windows are listed, how keys are typed, how a
// screenshot is taken, who runs the clients) lives in the implementations.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "harness/x11/play.h"       // FieldShot
#include "harness/x11/x_session.h"  // WindowInfo

namespace harness {

// One of the game's windows, in screenshot pixels (so the field readers
// read it the same on every desk); id is the desk's own handle for it.
using DeskWindow = x11test::WindowInfo;

// What the desk shows of the game now.
struct GameWindows {
    std::optional<DeskWindow> field;  // the one window that is not a box
    QList<DeskWindow> boxes;
    int others = 0;  // more windows that are neither
};

// What a desk is made of. `name` says it all: "x11.openbox", "x11.icewm",
// "wayland.sway", "wayland.sway.xwayland" (the game on sway's XWayland).
struct DeskChoice {
    QString name = QStringLiteral("x11.openbox");
    QSize screen{1280, 1024};  // in device pixels
    int scale = 1;             // where the desk scales its output (sway)
};

// Another build of the game than the one this tree built (an installed
// one, say): its program and the folder its pictures are in.
struct GameCopy {
    QString program;
    QString pictureDir;
};

class Desk {
public:
    virtual ~Desk() = default;

    const QString& Name() const { return choice_.name; }
    int Scale() const { return choice_.scale; }
    // The programs this desk needs that the machine lacks; empty when all are there.
    virtual QStringList MissingTools() const = 0;
    virtual bool Start(QString* error) = 0;
    // Who the desk's clients run as ("root" or "nobody", say).
    virtual QString Owner() const = 0;
    // The screen's size in device pixels.
    QSize ScreenSize() const { return choice_.screen; }
    // Whether a key typed at once may reach the game late: xdotool gives the
    // keyboard to a window through the window manager first, so a steering
    // key sent just as the bins come may land after the man has; a
    // compositor's own virtual keyboard types straight into the window.
    virtual bool KeysMayLandLate() const { return false; }
    // Whether a new window may move a moment after it shows, as the window
    // manager frames and places it (kwin does).
    virtual bool PlacesWindowsLate() const { return false; }

    // The game: started (NAME=value pairs added to its environment), its
    // windows, its end. One game at a time; starting another stops the last.
    virtual bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) = 0;
    virtual void StopGame() = 0;
    // The program the desk started for the game (its own copy, on a desk
    // whose user could not run another).
    virtual QString GameProgram() const = 0;
    virtual GameWindows Look() const = 0;
    virtual bool WaitForExit(int timeoutMs) = 0;
    virtual bool Running() const = 0;
    virtual int ExitCode() const = 0;
    virtual bool Crashed() const = 0;
    virtual QByteArray Stderr() = 0;
    // Any window of the game's still known to the desk (mapped or not),
    // described; empty when none is.
    virtual QString WindowsLeftBehind() const = 0;

    // The whole screen as a person sees it.
    virtual QImage Screenshot(QString* error) const = 0;
    // The field as the screen shows it now, never caught half drawn, with
    // what of it `boxes` hide; where the desk may still move a window, where
    // it stands is read again.
    virtual bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, x11test::FieldShot* shot,
                            QString* error) const = 0;
    // Whether `window` has the keyboard now.
    virtual bool HasKeyboard(const DeskWindow& window) const = 0;
    // Keys (X key names: Left, Return, alt+F4, p) to `window`, given the
    // keyboard first if it has not.
    virtual bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) = 0;
    // One key held down at `window` for `ms`, long enough to repeat, then
    // let go.
    virtual bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) = 0;
    // A click of the pointer, in screenshot pixels.
    virtual bool Click(QPoint at, QString* error) = 0;
    // What the frame's close button does.
    virtual bool Close(const DeskWindow& window, QString* error) = 0;
    // Whether the desk has the usual Alt+F4 to close a window.
    virtual bool HasAltF4() const { return false; }

protected:
    explicit Desk(DeskChoice choice) : choice_(std::move(choice)) {}
    DeskChoice choice_;
};

// The desk `choice` names, not yet started; null with *error for a name no
// implementation knows.
std::unique_ptr<Desk> MakeDesk(const DeskChoice& choice, QString* error);

}  // namespace harness
