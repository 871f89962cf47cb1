// SPDX-License-Identifier: MIT
#pragma once
// The game as a running program on a session's display: its process, its
// windows as the window system lists them, and an installed copy of it.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "harness/x11/processes.h"
#include "harness/x11/x_session.h"

namespace x11test {

// Where the build put the game and its pictures (given at compile time).
QString BuiltProgram();
QString BuildDir();
QString PictureDir();  // all five pictures as the build drew them

// The game installed by `cmake --install` into a private prefix, removed
// with this object.
class InstalledCopy {
public:
    bool Install(QString* error);
    QString Prefix() const { return prefix_.path(); }
    QString Program() const { return prefix_.path() + QStringLiteral("/bin/tumblewick"); }
    QString PictureDir() const { return prefix_.path() + QStringLiteral("/share/tumblewick"); }

private:
    QTemporaryDir prefix_;
};

class Game {
public:
    // extraEnv: NAME=value pairs added to the session's client environment.
    Game(XSession& session, QString program, QStringList extraEnv = {});
    ~Game() { process_.Stop(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Start(QString* error);
    qint64 Pid() const { return process_.Pid(); }

    // The game's viewable top-level windows right now: the field (the one
    // window that is not a message box), if it is up, and any boxes.
    struct Windows {
        std::optional<WindowInfo> field;
        QList<WindowInfo> boxes;
        int others = 0;  // windows that are neither: more than one non-box
    };
    Windows Look() const;

    // The field up with no box over it.
    std::optional<WindowInfo> WaitForField(int timeoutMs, QString* error);
    // A box up that is not `previous`; *also gets what else was up then.
    std::optional<WindowInfo> WaitForBox(int timeoutMs, QString* error, quint64 previous = 0, Windows* also = nullptr);
    // Presses key in the box and waits until the box has gone.
    bool Answer(const WindowInfo& box, const QString& key, QString* error);

    bool WaitForExit(int timeoutMs) { return process_.WaitForExit(timeoutMs); }
    bool Running() const { return process_.Running(); }
    int ExitCode() const { return process_.ExitCode(); }
    bool Crashed() const { return process_.Crashed(); }
    QByteArray Stderr() { return process_.Stderr(); }
    XSession& Session() const { return session_; }
    const QString& Program() const { return program_; }

private:
    XSession& session_;
    QString program_;
    QStringList extraEnv_;
    Child process_{QStringLiteral("tumblewick")};
};

}  // namespace x11test
