// SPDX-License-Identifier: MIT
#include "lost_round.h"

#include <QScopeGuard>

namespace packagetest {

using namespace harness;
namespace L = harness::layout;

// Plays one lost round with the given program and checks what the player would see. The steps run
// in order, start, optional look, play, then the box's title, the man's picture and place, and
// stderr, and the first that fails ends the run with *error saying why.
bool LoseARound(X11Desk& desk, const Pictures& pictures, const QString& program, QString* error,
                const std::function<bool(const DeskWindow&, QString*)>& lookFirst) {
    // The game ends with the round.
    const auto end = qScopeGuard([&] { desk.StopGame(); });
    StartedOnDesk g;
    // The guard above is already set, so a start that fails halfway is stopped too.
    const GameCopy copy{program, {}};
    if (!StartGame(desk, pictures, &g, error, {.copy = &copy})) return false;
    if (lookFirst && !lookFirst(g.field, error)) return false;

    // Played as on every desk: a round steered away from the open bin,
    // again while a late key lets him win.
    DeskWindow field = g.field;
    RoundOnDesk r;
    if (!LoseRound(desk, pictures, &field, &r, error)) return false;
    // Saved before the checks, so that a failure message can name the picture.
    const QString saved = SaveForLater(r.shotWithBox.field, QStringLiteral("package-lost-round"));
    if (r.box.title != QStringLiteral("Tumblewick!")) {
        *error = QStringLiteral("the box after a loss is titled \"%1\"").arg(r.box.title);
        return false;
    }
    if (!r.man || r.man->picture != QStringLiteral("dancing2") ||
        r.man->box.topLeft() != QPoint(L::kLaneLeft[r.ManLane()], L::kSunkTop)) {
        *error =
            QStringLiteral("after the loss the man did not show the lost-round picture sunk into the bin (%1); see %2")
                .arg(r.man ? r.man->picture : QStringLiteral("no man seen"), saved);
        return false;
    }
    // Read while the game is still held: after StopGame the desk returns an empty Stderr, and this
    // check would pass whatever was written.
    const QByteArray err = desk.Stderr();
    if (!err.isEmpty()) {
        *error = QStringLiteral("the game wrote on stderr: ") + QString::fromLocal8Bit(err);
        return false;
    }
    return true;
}

}  // namespace packagetest
