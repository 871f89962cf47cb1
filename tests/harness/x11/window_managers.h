// SPDX-License-Identifier: MIT
#pragma once
// The X window managers a test desk can run, one row each: how to start one
// on a private display, how to know it is managing the screen, and what it
// needs around it. A new desk is a new row here (and its package in
// scripts/install-deps); the X11 tests then run on it by name.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace harness {

// A daemon a window manager needs on the desk's session bus that some
// releases leave to the desktop session to start: kwin 6's shortcuts
// (Alt+F4 among them) go through kglobalacceld, which only systemd or the
// session's autostart starts, where kwin 5 had the bus start kglobalaccel5
// for it.
struct BusCompanion {
    QString program;  // its file name, in a libexec folder: "kglobalacceld"
    QString busName;  // the name it owns on the bus once it serves
    QString package;  // the Debian package it comes in, for the skip message
};

struct WindowManagerRow {
    QString name;     // as the tests and the CTest names call it: "openbox"
    QString program;  // the executable, looked for on PATH
    // Its command line after the program. `scratch` is the desk's own
    // folder, where a row may first write the settings it points at.
    std::function<bool(const QString& scratch, QStringList* args, QString* error)> arguments;
    // How the desk knows the window manager has taken the screen: the
    // name of a root window property it sets once it manages (an EWMH
    // window manager names its check window there).
    QString readyProperty = QStringLiteral("_NET_SUPPORTING_WM_CHECK");
    // A hint it must also list in _NET_SUPPORTED before it counts as ready
    // (mutter names its check window before it says it activates windows);
    // empty: none.
    QString readySupports;
    // How long after it is ready it starts managing windows (kwin takes a
    // few seconds after claiming the screen), in milliseconds.
    int settleMs = 0;
    // Whether it must not run as root (it then runs as the desk's
    // unprivileged user, from folders that user can reach).
    bool needsUnprivilegedUser = false;
    QStringList environment;  // NAME=value pairs added to its environment
    // Where its frame draws the close button, given the window's client
    // area and frame in screen pixels; unset: the desk closes a window
    // with Alt+F4 instead.
    std::function<QPoint(const QRect& inner, const QMargins& frame)> closeButton;
    // How far past a window's frame its compositor's shadow darkens what
    // lies under the window; none for one that draws no shadow.
    QMargins shadow;
    // Whether it maps a new window first and frames and places it a moment
    // later, so that where a window first shows is not where it stays.
    bool placesWindowsLate = false;
    // Started before it on the desk's session bus where installed, and
    // waited for until each owns its name there; one that is not installed
    // the bus must start by itself (see MissingCompanions).
    QList<BusCompanion> companions;
    QString package;  // the Debian package it comes in, for the skip message
    // The desktop whose own window manager this is ("KDE", "GNOME",
    // "Xfce"); empty for a stand-alone one.
    QString desktop;
    // Why the installed program cannot manage an X screen at all, as the
    // program itself tells (a release that left X behind); empty where it
    // can. Unset: it always can.
    std::function<QString()> cannotManageX;
};

// Where `companion` is installed (/usr/libexec or /usr/lib/TRIPLET/libexec);
// empty where it is not.
QString CompanionPath(const BusCompanion& companion);
// Whether the session bus starts a daemon that owns `busName` by itself
// when a client asks for the name (a D-Bus service file says so).
bool BusActivates(const QString& busName);
// The companions of `row` that are neither installed nor started by the
// bus, as "program (package)", for a skip message.
QStringList MissingCompanions(const WindowManagerRow& row);

// Why `row`'s window manager, though installed, cannot run on this
// machine's X desks: asked of the program once, then remembered; empty
// where it can, or where it is not installed (MissingTools says that).
QString CannotRunHere(const WindowManagerRow& row);
// The same for the row named `name`; empty for a name no row has.
QString CannotRunHere(const QString& name);

// Every row, in the order the tests run on them.
const QList<WindowManagerRow>& WindowManagers();
// The rows that are a desktop's own window manager (kwin_x11, mutter,
// xfwm4), for the tests of what those desktops do.
QList<WindowManagerRow> DesktopWindowManagers();
// The row named `name`, or null.
const WindowManagerRow* FindWindowManager(const QString& name);
// Where the close button is on the frame of the row `name` around a
// window's client area `inner` with that frame's `frame`; nullopt, with
// *error said when given, where the row does not know it.
std::optional<QPoint> CloseButtonOf(const QString& name, const QRect& inner, const QMargins& frame, QString* error);

}  // namespace harness
