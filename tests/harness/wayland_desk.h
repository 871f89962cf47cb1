// SPDX-License-Identifier: MIT
#pragma once
// A Wayland desk: sway on its headless backend, run as nobody when the
// tests run as root; the game native on it, or on its XWayland.
#include <memory>

#include "harness/desk.h"
#include "harness/wayland/wayland_game.h"

namespace harness {

class SwayDesk final : public Desk {
public:
    SwayDesk(DeskChoice choice, bool gameOnXWayland);

    QStringList MissingTools() const override;
    bool Start(QString* error) override;
    QString Owner() const override;

    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    void StopGame() override { game_.reset(); }
    QString GameProgram() const override { return program_; }
    GameWindows Look() const override;
    bool WaitForExit(int timeoutMs) override { return game_ && game_->WaitForExit(timeoutMs); }
    bool Running() const override { return game_ && game_->Running(); }
    int ExitCode() const override { return game_ ? game_->ExitCode() : -1; }
    bool Crashed() const override { return game_ && game_->Crashed(); }
    QByteArray Stderr() override { return game_ ? game_->Stderr() : QByteArray(); }
    QString WindowsLeftBehind() const override;

    QImage Screenshot(QString* error) const override { return session_.Screenshot(error); }
    bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, x11test::FieldShot* shot,
                    QString* error) const override;
    bool HasKeyboard(const DeskWindow& window) const override;
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override {
        return session_.PressKeys(qint64(window.id), keys, error);
    }
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override {
        return session_.HoldKey(qint64(window.id), key, ms, error);
    }
    // wtype types, but points nowhere: a test that clicks skips this desk.
    bool Click(QPoint, QString* error) override;
    bool Close(const DeskWindow& window, QString* error) override { return session_.Close(qint64(window.id), error); }

    waylandtest::SwaySession& Session() { return session_; }

private:
    bool xwayland_;
    waylandtest::SwaySession session_;
    std::unique_ptr<waylandtest::WaylandGame> game_;
    QString program_;
};

}  // namespace harness
