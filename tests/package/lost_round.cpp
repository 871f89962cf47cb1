// SPDX-License-Identifier: MIT
#include "lost_round.h"

#include "harness/desk_play.h"
#include "harness/x11_desk.h"

namespace packagetest {

using namespace x11test;
namespace L = x11test::layout;

// Starts the game, has a round lost on it and checks what the player is then shown. An optional
// look at the fresh game comes first, and the session is then wrapped as a desk so that the shared
// round-playing code can steer it. The first thing that is not as expected ends the run with its
// reason in *error.
bool LoseARound(XSession& session, const Pictures& pictures, const QString& program, QString* error,
                const std::function<bool(Game&, const WindowInfo&, QString*)>& lookFirst) {
    StartedGame g;
    if (!StartGame(session, pictures, program, &g, error)) return false;
    Game& game = *g.game;
    if (lookFirst && !lookFirst(game, g.field, error)) return false;

    // Played as on every desk: a round steered away from the open bin,
    // again while a late key lets him win.
    harness::X11Desk desk(game);
    WindowInfo field = g.field;
    harness::RoundOnDesk r;
    if (!harness::LoseRound(desk, pictures, &field, &r, error)) return false;
    // Saved before the checks, so that a failure message can name the picture.
    const QString saved = SaveForLater(r.shotWithBox.field, QStringLiteral("package-lost-round"));
    if (r.box.title != QStringLiteral("Tumblewick!")) {
        *error = QStringLiteral("the box after a loss is titled \"%1\"").arg(r.box.title);
        return false;
    }
    // Testing r.man first keeps the later parts from reading a man who was not found.
    if (!r.man || r.man->picture != QStringLiteral("dancing2") ||
        r.man->box.topLeft() != QPoint(L::kLaneLeft[r.ManLane()], L::kSunkTop)) {
        *error =
            QStringLiteral("after the loss the man did not show the lost-round picture sunk into the bin (%1); see %2")
                .arg(r.man ? r.man->picture : QStringLiteral("no man seen"), saved);
        return false;
    }
    // Read last, so that output from the whole round counts; a single byte fails it.
    const QByteArray err = game.Stderr();
    if (!err.isEmpty()) {
        *error = QStringLiteral("the game wrote on stderr: ") + QString::fromLocal8Bit(err);
        return false;
    }
    return true;
}

}  // namespace packagetest
