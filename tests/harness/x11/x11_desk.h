// SPDX-License-Identifier: MIT
#pragma once
// An X desk: a private X display for one test program, with an Xvfb server
// on a display number of its own, a session bus of its own, a window
// manager from the rows of WindowManagers() on it (openbox unless told
// otherwise), the game on it, and the small X tools a person's eyes and
// hands stand in for (xdotool, xprop, xwininfo).
#include <QImage>
#include <QList>
#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "harness/desk.h"
#include "harness/tools.h"
#include "harness/unprivileged_user.h"
#include "harness/x11/window_managers.h"

namespace harness {

class X11Desk final : public Desk {
public:
    // A screen of `screen` pixels `depth` bits deep, 96 dpi, run by the row
    // of WindowManagers() named `windowManager`.
    explicit X11Desk(QSize screen = {1280, 1024}, QString windowManager = QStringLiteral("openbox"), int depth = 24);
    // The desk a choice "x11.ROW" names.
    explicit X11Desk(DeskChoice choice);
    ~X11Desk() override;
    X11Desk(const X11Desk&) = delete;
    X11Desk& operator=(const X11Desk&) = delete;

    // The programs this desk needs that the machine lacks (its window
    // manager and the row's companions among them); empty when all are there.
    QStringList MissingTools() const override;
    // Where its window manager cannot manage an X screen here (see
    // window_managers.h), why.
    QString CannotRunHere() const override;
    // Starts Xvfb (1280x1024 and 24 bits unless told otherwise, 96 dpi, no
    // TCP), a session bus and the window manager, and waits until each answers.
    bool Start(QString* error) override;
    QString Owner() const override;
    bool KeysMayLandLate() const override { return true; }
    bool HasAltF4() const override { return true; }
    bool PlacesWindowsLate() const override;

    // The game, with the display's client environment and `extraEnv`; a
    // copy's program runs as it is (its pictures are where it looks).
    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    // The game's viewable top-level windows right now: the field (the one
    // window that is not a message box), if it is up, and any boxes.
    GameWindows Look() const override;
    QString WindowsLeftBehind() const override;

    // The whole screen as a monitor would show it now; null with *error on
    // failure. This is the server's own frame buffer (Xvfb keeps it in a
    // file as an XWD dump): asking the server for the root window's pixels
    // instead misses windows it composites itself, such as Qt's dialogs.
    QImage Screenshot(QString* error = nullptr) const override;
    // The frame buffer is read while the server may be drawing into it: two
    // reads in a row that agree show no drawing caught half done.
    bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                    QString* error) const override;
    bool HasKeyboard(const DeskWindow& window) const override { return ActiveWindow() == window.id; }
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override {
        return PressKeys(window.id, keys, error);
    }
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override {
        return HoldKey(window.id, key, ms, error);
    }
    bool Click(QPoint at, QString* error) override { return ClickAt(at, error); }
    // A click on the frame's close button where the row knows where it is;
    // else the window manager's own key for it.
    bool Close(const DeskWindow& window, QString* error) override;

    QString Display() const { return display_; }
    const QString& WindowManager() const { return windowManager_; }

    // An environment for a program shown on this display, with none of the
    // caller's own display or Qt settings; a private home and runtime folder.
    QProcessEnvironment ClientEnvironment() const;
    QString ScratchDir() const { return scratch_.path(); }
    // The session bus the client environment names.
    QString BusAddress() const;

    ToolResult Run(const QString& tool, const QStringList& args, int timeoutMs = 10000) const;

    // Viewable top-level windows whose _NET_WM_PID is pid, by id.
    QList<quint64> VisibleWindowsOf(qint64 pid) const;
    // Every window (viewable or not) whose name matches the regular expression.
    QList<quint64> WindowsNamed(const QString& regex) const;
    std::optional<DeskWindow> Describe(quint64 id) const;
    quint64 ActiveWindow() const;
    // The window holding the X input focus: where typed keys go, and the
    // window the window manager's own shortcuts (Alt+F4) act on.
    quint64 FocusWindow() const;

    // The keyboard goes to window: activated through the window manager
    // first if it is not the active one. Then each key (xdotool key names)
    // is pressed and released, in order.
    bool PressKeys(quint64 window, const QStringList& keys, QString* error = nullptr);
    // One key held down for `ms` (the X server repeats it meanwhile), then
    // let go; the keyboard goes to window first as above.
    bool HoldKey(quint64 window, const QString& key, int ms, QString* error = nullptr);
    bool Activate(quint64 window, QString* error = nullptr);
    bool ClickAt(QPoint screenPoint, QString* error = nullptr);

    // For the tests that pull the desktop away from under the game.
    qint64 ServerPid() const { return xvfb_.Pid(); }
    qint64 WindowManagerPid() const { return wm_.Pid(); }
    // After the window manager was killed: a new one, once it has the screen.
    bool RestartWindowManager(QString* error);

private:
    // xdotool search ARGS..., asked again where it gave no answer.
    QList<quint64> Search(const QStringList& args) const;
    bool StartServer(QString* error);
    bool StartBus(QString* error);
    bool StartWindowManager(QString* error);
    // The row's companions that are installed and not yet running, each
    // started and waited for until it owns its bus name.
    bool StartCompanions(const WindowManagerRow& row, const QProcessEnvironment& env, QString* error);
    bool OwnsBusName(const QString& name) const;

    QString windowManager_;
    int depth_ = 24;
    QTemporaryDir scratch_;
    Child xvfb_{QStringLiteral("Xvfb")};
    Child bus_{QStringLiteral("dbus-daemon")};
    Child wm_{windowManager_};
    std::vector<std::unique_ptr<Child>> companions_;  // the window manager's, on the bus
    UnprivilegedUser wmUser_;                         // for a window manager that will not run as root
    QString display_;
};

// X desks by window manager row, each started the first time a test asks
// for it and kept until the pool goes: for a test with a row per desk
// whose rows share a desk.
class X11DeskPool {
public:
    explicit X11DeskPool(QSize screen = QSize(1280, 1024)) : screen_(screen) {}
    // The desk running `windowManager`, started now if it is not yet;
    // null with *error if it would not start.
    X11Desk* Get(const QString& windowManager, QString* error);
    // The game ended on every desk of the pool.
    void StopGames();

private:
    QSize screen_;
    std::map<QString, std::unique_ptr<X11Desk>> desks_;
};

}  // namespace harness
