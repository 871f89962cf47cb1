// SPDX-License-Identifier: MIT
#pragma once
// An X desk: Xvfb, its own session bus, and a window manager from the rows
// of harness::WindowManagers().
#include <memory>

#include "harness/desk.h"
#include "harness/x11/game.h"

namespace harness {

class X11Desk final : public Desk {
public:
    explicit X11Desk(DeskChoice choice);
    // The desk as seen by a test that started `game` on an X session of
    // its own (with its own program, folders or environment): both stay
    // the test's, already started, and outlive this.
    explicit X11Desk(x11test::Game& game);

    QStringList MissingTools() const override;
    bool Start(QString* error) override;
    QString Owner() const override;
    bool KeysMayLandLate() const override { return true; }
    bool HasAltF4() const override { return true; }
    bool PlacesWindowsLate() const override;

    bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) override;
    void StopGame() override {
        ownGame_.reset();
        game_ = nullptr;
    }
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
                    QString* error) const override {
        return x11test::Shoot(session_, field, boxes, shot, error);
    }
    bool HasKeyboard(const DeskWindow& window) const override { return session_.ActiveWindow() == window.id; }
    bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) override {
        return session_.PressKeys(window.id, keys, error);
    }
    bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) override {
        return session_.HoldKey(window.id, key, ms, error);
    }
    bool Click(QPoint at, QString* error) override { return session_.ClickAt(at, error); }
    bool Close(const DeskWindow& window, QString* error) override;

    x11test::XSession& Session() { return session_; }

private:
    std::unique_ptr<x11test::XSession> ownSession_;
    x11test::XSession& session_;
    std::unique_ptr<x11test::Game> ownGame_;
    x11test::Game* game_ = nullptr;
    QString program_;
};

}  // namespace harness
