// SPDX-License-Identifier: MIT
#pragma once
// Playing the game on a sway desktop as a person does: looking at the
// field through grim, steering through the one virtual keyboard, and
// answering the boxes that follow a landing.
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

// A light face with some dark writing on it, not a blank or black rectangle.
bool BoxDrawn(const SwaySession& session, const View& box, QString* why);

struct Round {
    int openLane = -1;  // read off the screen when the bins came
    int steeredTo = x11test::layout::kMiddleLane;
    View box;  // the box that followed the landing
    bool fieldUpWithBox = false;
    bool boxFocused = false;
    QString boxNotDrawn;
    std::optional<ManSighting> man;  // what the field showed of him under that box
    FieldShot shotWithBox;
    int ManLane() const { return man ? x11test::layout::LaneAt(man->box.x()) : -1; }
};

// From a field showing the man at the top: waits for the bins, reads the
// open lane, steers to target(openLane) and waits for the box that follows
// the landing, reading the field under it.
bool PlayRound(WaylandGame& game, const Pictures& pictures, const View& field, const std::function<int(int)>& target,
               Round* round, QString* error);

// Answers `first` with firstKey and every later box with Return until a
// new field shows with no box; *titles gets the later boxes' titles.
bool GoOnToNextRound(WaylandGame& game, const View& first, const QString& firstKey, QStringList* titles, View* field,
                     QString* error);

struct StartedGame {
    std::unique_ptr<WaylandGame> game;
    View field;
    FieldShot first;  // the first shot showing the man at the top
};
// Starts the game and waits for its field to show the man at the top.
bool StartGame(SwaySession& session, const Pictures& pictures, StartedGame* started, QString* error,
               const QStringList& env = {QStringLiteral("QT_QPA_PLATFORM=wayland")});

}  // namespace waylandtest
