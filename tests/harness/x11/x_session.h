// SPDX-License-Identifier: MIT
#pragma once
// A private X display for one test program: an Xvfb server on a display
// number of its own, a session bus of its own, a window manager on it
// (openbox unless told otherwise), and the small X tools a person's eyes and
// hands stand in for (xdotool, xprop, xwininfo).
#include <QImage>
#include <QList>
#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "harness/unprivileged_user.h"
#include "harness/window_managers.h"
#include "harness/x11/processes.h"

namespace x11test {

// One top-level window as the window system describes it.
struct WindowInfo {
    quint64 id = 0;
    QString title;   // _NET_WM_NAME, else WM_NAME
    QString wmName;  // WM_NAME alone
    QRect inner;     // the client area, in screen coordinates
    QMargins frame;  // _NET_FRAME_EXTENTS: the window manager's frame
    bool viewable = false;
    QStringList types;                      // _NET_WM_WINDOW_TYPE
    bool transient = false;                 // WM_TRANSIENT_FOR is set
    std::optional<QSize> minSize, maxSize;  // WM_NORMAL_HINTS
    QStringList allowedActions;             // _NET_WM_ACTION_* without the prefix
    QStringList states;                     // _NET_WM_STATE_* without the prefix
    QList<quint32> motifHints;              // _MOTIF_WM_HINTS, five words, or empty
    QString xprop;                          // the raw answer, for messages

    QRect outer() const { return inner.marginsAdded(frame); }
    // A message box: a dialog, or a window that stands for another one.
    bool isBox() const { return transient || types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")); }
    QString describe() const;
};

// Polls `condition` every pollMs until it holds or timeoutMs has passed,
// handling the harness's own events in between. True if it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int pollMs = 25);

// What a test's desk is made of.
struct Desk {
    QSize screen{1280, 1024};
    // A row of harness::WindowManagers(): openbox, icewm, ...
    QString windowManager = QStringLiteral("openbox");
    int depth = 24;  // bits a pixel
};

class XSession {
public:
    explicit XSession(Desk desk = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The programs a session needs that this machine lacks, with any of
    // `alsoNeeded`; empty when all are there.
    static QStringList MissingTools(const QStringList& alsoNeeded = {});

    // Starts Xvfb (the desk's size and depth, 1280x1024 and 24 bits unless
    // told otherwise, 96 dpi, no TCP), a session bus and the window manager, and waits
    // until each answers.
    bool Start(QString* error);
    QString Display() const { return display_; }
    QSize ScreenSize() const { return desk_.screen; }
    const QString& WindowManager() const { return desk_.windowManager; }

    // An environment for a program shown on this display, with none of the
    // caller's own display or Qt settings; a private home and runtime folder.
    QProcessEnvironment ClientEnvironment() const;
    QString ScratchDir() const { return scratch_.path(); }
    // The session bus the client environment names.
    QString BusAddress() const;

    ToolResult Run(const QString& tool, const QStringList& args, int timeoutMs = 10000) const;

    // The whole screen as a monitor would show it now; null with *error on
    // failure. This is the server's own frame buffer (Xvfb keeps it in a
    // file as an XWD dump): asking the server for the root window's pixels
    // instead misses windows it composites itself, such as Qt's dialogs.
    QImage Screenshot(QString* error = nullptr) const;

    // Viewable top-level windows whose _NET_WM_PID is pid, by id.
    QList<quint64> VisibleWindowsOf(qint64 pid) const;
    // Every window (viewable or not) whose name matches the regular expression.
    QList<quint64> WindowsNamed(const QString& regex) const;
    std::optional<WindowInfo> Describe(quint64 id) const;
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
    bool StartServer(QString* error);
    bool StartBus(QString* error);
    bool StartWindowManager(QString* error);
    // The row's companions that are installed and not yet running, each
    // started and waited for until it owns its bus name.
    bool StartCompanions(const harness::WindowManagerRow& row, const QProcessEnvironment& env, QString* error);
    bool OwnsBusName(const QString& name) const;

    Desk desk_;
    QTemporaryDir scratch_;
    Child xvfb_{QStringLiteral("Xvfb")};
    Child bus_{QStringLiteral("dbus-daemon")};
    Child wm_{desk_.windowManager};
    std::vector<std::unique_ptr<Child>> companions_;  // the window manager's, on the bus
    harness::UnprivilegedUser wmUser_;                // for a window manager that will not run as root
    QString display_;
};

// X sessions by window manager row, each started the first time a test
// asks for it and kept until the pool goes: for a test with a row per desk
// whose rows share a desk.
class XSessionPool {
public:
    explicit XSessionPool(QSize screen = QSize(1280, 1024)) : screen_(screen) {}
    // The session running `windowManager`, started now if it is not yet;
    // null with *error if it would not start.
    XSession* Get(const QString& windowManager, QString* error);

private:
    QSize screen_;
    std::map<QString, std::unique_ptr<XSession>> sessions_;
};

}  // namespace x11test
