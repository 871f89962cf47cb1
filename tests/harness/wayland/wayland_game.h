// SPDX-License-Identifier: MIT
#pragma once
// The game as a running program on a sway desktop: its process and its
// windows as sway lists them.
#include <QSize>

#include <optional>

#include "harness/wayland/sway_session.h"

namespace waylandtest {

// The field's client area in logical coordinates, whatever the output's scale.
inline constexpr QSize kFieldSize{312, 475};

class WaylandGame {
public:
    // extraEnv: NAME=value pairs added to the session's client environment;
    // program: the session's copy of the game unless given.
    explicit WaylandGame(SwaySession& session, QStringList extraEnv = {}, QString program = {});
    ~WaylandGame() { process_.Stop(); }
    WaylandGame(const WaylandGame&) = delete;
    WaylandGame& operator=(const WaylandGame&) = delete;

    bool Start(QString* error);
    qint64 Pid() const { return process_.Pid(); }

    // Every window of the game that sway shows now.
    QList<View> ViewsOf() const;
    // The field is the game's window of the field's size; every other one
    // is a message box.
    struct Windows {
        std::optional<View> field;
        QList<View> boxes;
        int others = 0;  // field-sized windows beyond the first
    };
    Windows Look() const;

    // The game's first window up with nothing else (whatever its size).
    std::optional<View> WaitForFirstWindow(int timeoutMs, QString* error);
    // The field up with no box over it.
    std::optional<View> WaitForField(int timeoutMs, QString* error);
    // A box up that is not `previous`; *also gets what else was up then.
    std::optional<View> WaitForBox(int timeoutMs, QString* error, qint64 previous = 0, Windows* also = nullptr);
    // Presses key in the box and waits until the box has gone.
    bool Answer(const View& box, const QString& key, QString* error);

    bool WaitForExit(int timeoutMs) { return process_.WaitForExit(timeoutMs); }
    bool Running() const { return process_.Running(); }
    int ExitCode() const { return process_.ExitCode(); }
    bool Crashed() const { return process_.Crashed(); }
    // Everything the game wrote there but the line sway's session makes Qt
    // write about the harness's own keyboards.
    QByteArray Stderr() { return SwaySession::LessOwnKeyboardLines(process_.Stderr()); }
    SwaySession& Session() const { return session_; }

private:
    SwaySession& session_;
    QStringList extraEnv_;
    QString program_;
    Child process_{QStringLiteral("tumblewick")};
};

}  // namespace waylandtest
