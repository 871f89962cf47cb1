// SPDX-License-Identifier: MIT
#pragma once
// The game on a sway desktop as the Wayland-only tests see it: the field
// through grim, and a game started and waited for. Playing rounds is the
// shared desks' (harness/desk_play.h).
#include <functional>
#include <optional>

#include "harness/wayland/wayland_game.h"
#include "harness/x11/field_reading.h"
#include "harness/x11/play.h"

namespace waylandtest {

using x11test::FieldShot;
using x11test::ManSighting;
using x11test::Pictures;

// The field as the output shows it now (in device pixels), and what of it
// the boxes and their frames hide.
bool Shoot(const SwaySession& session, const View& field, const QList<View>& boxes, FieldShot* shot, QString* error);
bool WaitForShot(const SwaySession& session, const View& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error);

struct StartedGame {
    std::unique_ptr<WaylandGame> game;
    View field;
    FieldShot first;  // the first shot showing the man at the top
};
// Starts the game and waits for its field to show the man at the top.
bool StartGame(SwaySession& session, const Pictures& pictures, StartedGame* started, QString* error,
               const QStringList& env = {QStringLiteral("QT_QPA_PLATFORM=wayland")});

}  // namespace waylandtest
