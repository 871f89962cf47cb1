// SPDX-License-Identifier: MIT
#pragma once
// A Wayland desk, private to one test program: sway on its headless
// backend with one output of a chosen size and scale, run (as sway insists)
// by an unprivileged user when the harness itself is root, with its own
// runtime folder; the game native on it, or on its XWayland. grim stands in
// for a person's eyes, wtype for the keyboard (xdotool at X windows where
// wtype's keys do not arrive there whole), swaymsg for what the compositor
// knows of the windows.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "harness/desk.h"
#include "harness/tools.h"
#include "harness/unprivileged_user.h"

namespace harness {

// The field's client area in logical coordinates, whatever the output's scale.
inline constexpr QSize kFieldSize{312, 475};

struct SwayOptions {
    QSize mode{1280, 1024};  // the output in device pixels
    int scale = 1;
    bool xwayland = false;
};

// One window as sway lists it.
struct View {
    qint64 conId = 0;
    qint64 pid = 0;
    QString appId;  // Wayland app id; for an X client its WM_CLASS class
    QString title;
    QString shell;  // "xdg_shell" for a native Wayland window, "xwayland" for an X one
    QRect inner;    // the client area, in the output's logical coordinates
    QRect outer;    // with sway's frame: border and title bar
    bool focused = false;
    bool visible = false;
    bool floating = false;
    QString describe() const;
};

class SwayDesk final : public Desk {
public:
    explicit SwayDesk(SwayOptions options = {});
    // The desk a choice "wayland.sway" names, or "wayland.sway.xwayland"
    // (gameOnXWayland: the game on sway's XWayland, as GNOME runs it).
    SwayDesk(DeskChoice choice, bool gameOnXWayland);
    ~SwayDesk() override;
    SwayDesk(const SwayDesk&) = delete;
    SwayDesk& operator=(const SwayDesk&) = delete;

    // The programs a desk needs that this machine lacks, the Qt Wayland
    // platform plugin among them; empty when all are there.
    QStringList MissingTools() const override;
    // With XWayland, Start first types a key at an X window of the desk's
    // own and reads it back: keys go by wtype where its keys arrive whole,
    // by xdotool where only those do, and the desk cannot run where neither
    // arrives (the reason is given here).
    bool Start(QString* error) override;
    QString CannotRunHere() const override { return xKeysLost_; }
    QString Owner() const override;

    // The game (QT_QPA_PLATFORM=wayland, or xcb where it runs on
    // XWayland), from the desk's own copy or one of `copy` made where the
    // desk's user may run it.
    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    // A program of the desk's copies (Program(), ...) as the game, with the
    // client environment and `extraEnv` alone: it picks its platform itself.
    bool StartProgram(const QString& program, const QStringList& extraEnv, QString* error);
    // The field is the game's window of the field's size; every other one
    // is a message box. In screenshot pixels.
    GameWindows Look() const override;
    // Everything the game wrote there but the line this desk makes Qt write
    // about the harness's own keyboards.
    QByteArray Stderr() override { return LessOwnKeyboardLines(Desk::Stderr()); }
    QString WindowsLeftBehind() const override;

    // The whole output as it shows now, in device pixels.
    QImage Screenshot(QString* error = nullptr) const override;
    // grim copies whole frames the compositor has put together, so one read
    // never catches a drawing half done; sway may still move a window after
    // it first lists it, so where each one stands is read again.
    bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                    QString* error) const override;
    bool HasKeyboard(const DeskWindow& window) const override;
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override {
        return PressKeys(qint64(window.id), keys, error);
    }
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override {
        return HoldKey(qint64(window.id), key, ms, error);
    }
    // With sway's seat cursor (swaymsg seat ... cursor), in screenshot pixels.
    bool Click(QPoint at, QString* error) override;
    bool Close(const DeskWindow& window, QString* error) override { return Close(qint64(window.id), error); }

    // Every window of the game that sway shows now.
    QList<View> GameViews() const;
    // The game's first window up with nothing else (whatever its size).
    std::optional<View> WaitForFirstWindow(int timeoutMs, QString* error);

    // The output's size in logical coordinates, where windows are placed.
    QSize LogicalSize() const { return options_.mode / options_.scale; }
    // The X display sway's XWayland serves, when it has one.
    QString XDisplay() const { return xDisplay_; }
    QString ScratchDir() const { return scratch_.path(); }

    // An environment for a program on this desktop: its runtime folder and
    // sockets, a private home, and none of the caller's display, session or
    // Qt settings. XDG_SESSION_TYPE is wayland, DISPLAY is set only when
    // XWayland runs.
    QProcessEnvironment ClientEnvironment() const;

    // The game built by this tree, copied (with its pictures beside it as
    // the build laid them out) where the desk's user may run it.
    QString Program(QString* error);
    // Another copy, whose qt.conf points Qt at this machine's plugins less
    // the Wayland platform ones: the game as it runs without qt6-wayland.
    QString ProgramWithoutWaylandPlugin(QString* error);

    // Starts a program as the desk's user; it dies with the harness.
    bool StartAsUser(Child& child, const QString& program, const QStringList& args, const QProcessEnvironment& env,
                     QString* error, const QString& logFile = {}) const;
    // wtype's first arguments: for XWayland, the one keymap (see PressKeys).
    QStringList OneKeymap() const;
    ToolResult Run(const QString& tool, const QStringList& args, int timeoutMs = 10000) const;

    QList<View> Views(QString* error = nullptr) const;
    // Keyboard focus to the window (through sway), then each key (xkb
    // key names) pressed and released in order; for XWayland, every time
    // on one keymap, as one keyboard would.
    bool PressKeys(qint64 conId, const QStringList& keys, QString* error = nullptr);
    // One key held down for `ms` (Qt, or XWayland, repeats it meanwhile),
    // then let go; on the same keymap as PressKeys.
    bool HoldKey(qint64 conId, const QString& key, int ms, QString* error = nullptr);
    bool Focus(qint64 conId, QString* error = nullptr);
    // Asks the window to close, as its frame's close button would.
    bool Close(qint64 conId, QString* error = nullptr);

    // What a program on this desktop wrote on stderr, less the one line
    // Qt writes about this desk's own keyboards (see the .cpp).
    static QByteArray LessOwnKeyboardLines(const QByteArray& said);

    // A window's client area in screenshot pixels, for the field readers.
    DeskWindow InScreenPixels(const View& view) const;

private:
    // Whether `key` typed by `tool` (wtype or xdotool) arrives as itself
    // at the X window `probe` watches with xev; *arrived says what came,
    // key code and key name as xev says them.
    bool KeyArrives(QProcess& probe, QByteArray* seen, const QString& key, const QString& tool, QString* arrived) const;
    // Which tool types at XWayland's windows (see Start).
    bool ChooseXKeys(QString* error);
    bool IsXWindow(qint64 conId) const;
    QStringList AsUser(const QString& program, const QStringList& args) const;
    bool PrepareFolders(QString* error);
    QString CopyGame(const QString& folder, QString* error) const;

    QTemporaryDir scratch_;
    SwayOptions options_;
    // sway_launcher.py: sway, and one virtual keyboard for the compositor's
    // whole life (were the only keyboard to come and go with each key,
    // clients would drop theirs).
    Child launcher_{QStringLiteral("sway_launcher")};
    UnprivilegedUser user_;
    QString waylandDisplay_, swaySock_, xDisplay_, programWithoutWayland_;
    bool gameOnXWayland_ = false;
    bool xKeysByXdotool_ = false;  // X windows take xdotool's keys: wtype's arrive as others
    QString xKeysLost_;            // why no tool's keys reach an X window whole here
};

}  // namespace harness
