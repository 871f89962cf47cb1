// SPDX-License-Identifier: MIT
#pragma once
// KDE on Wayland: kwin_wayland nested on an Xvfb of its own (so the Xvfb's
// frame buffer is the screen a person sees), with its own session bus and
// a 0700 runtime folder, run by an unprivileged user when the harness is
// root; the game native on it, as it goes on KDE. kwin lists its windows
// and activates them for a small script it runs (through its Scripting
// D-Bus interface); keys and clicks go through kwin's fake input
// (tumblewick_fake_input), as a person's keyboard and pointer would.
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include "harness/desk.h"
#include "harness/tools.h"
#include "harness/unprivileged_user.h"

namespace harness {

// One window as kwin's script lists it, in screen pixels.
struct KwinWindow {
    QString internalId;
    qint64 pid = 0;
    QString caption;
    bool dialog = false, transient = false, modal = false, active = false;
    bool minimizable = false, maximizable = false;
    QRect client, frame;
};

// The evdev key code a key name (Left, Return, p, F4, alt) stands for.
std::optional<int> EvdevCode(const QString& name);

class KwinDesk final : public Desk {
public:
    // The desk a choice "wayland.kwin" names.
    explicit KwinDesk(DeskChoice choice);
    ~KwinDesk() override;
    KwinDesk(const KwinDesk&) = delete;
    KwinDesk& operator=(const KwinDesk&) = delete;

    QStringList MissingTools() const override;
    // Xvfb, the session bus, kwin (from a copy of its program: Debian 12's
    // carries a file capability a container may refuse) and its fake input.
    bool Start(QString* error) override;
    QString Owner() const override;
    // kwin shows a window and places it a moment later.
    bool PlacesWindowsLate() const override { return true; }

    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    GameWindows Look() const override;
    QString WindowsLeftBehind() const override;

    // The Xvfb's frame buffer, which shows kwin's output.
    QImage Screenshot(QString* error = nullptr) const override;
    bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                    QString* error) const override;
    bool HasKeyboard(const DeskWindow& window) const override;
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override;
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override;
    bool Click(QPoint at, QString* error) override;
    // The close button of kwin's Breeze frame.
    bool Close(const DeskWindow& window, QString* error) override;

    // Every window kwin has now.
    QList<KwinWindow> Windows(QString* error = nullptr) const;
    QProcessEnvironment ClientEnvironment() const;

private:
    bool StartServer(QString* error);
    bool StartBus(QString* error);
    bool StartKwin(QString* error);
    bool StartInput(QString* error);
    // Runs `body` in kwin's script engine (`list` and `active` are there
    // for it: kwin's windows, and the active one); what it prints, a line
    // each.
    QStringList RunScript(const QString& body, QString* error) const;
    bool Activate(const DeskWindow& window, QString* error);
    bool Input(const QString& order, QString* error);
    bool Key(const QString& key, bool down, QString* error);
    ToolResult AsUser(const QString& tool, const QStringList& args, int timeoutMs = 10000) const;
    DeskWindow ToDeskWindow(const KwinWindow& w) const;
    QString BusAddress() const;

    QTemporaryDir scratch_;
    UnprivilegedUser user_;
    Child xvfb_{QStringLiteral("Xvfb")};
    Child bus_{QStringLiteral("dbus-daemon")};
    Child kwin_{QStringLiteral("kwin_wayland")};
    OrderedHelper input_{QStringLiteral("kwin's fake input")};
    QString xDisplay_;
    mutable int scripts_ = 0;
    mutable QHash<QString, quint64> ids_;  // kwin's window ids, as numbers
};

}  // namespace harness
