// SPDX-License-Identifier: MIT
#pragma once
// Playing the game as a person does: looking at the field, waiting for the
// bins, steering, and answering the boxes that follow a landing.
#include <QElapsedTimer>

#include <functional>

#include "harness/x11/field_reading.h"
#include "harness/x11/game.h"

namespace x11test {

// The field as the screen shows it now, and what covers it.
struct FieldShot {
    QImage field;
    WindowInfo window;
    QList<QRect> covered;  // field coordinates hidden by the boxes
};
bool Shoot(const XSession& session, const WindowInfo& field, const QList<WindowInfo>& boxes, FieldShot* shot,
           QString* error);

// Waits until a fresh shot of the field, taken by `shoot`, satisfies
// `condition`; any desktop's harness shoots its own way.
bool WaitForShotBy(const std::function<bool(FieldShot*, QString*)>& shoot,
                   const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                   QString* error);
bool WaitForShot(const XSession& session, const WindowInfo& field,
                 const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                 QString* error);

// Whether the screen shows the box drawn: a light face with some dark
// writing on it, not a blank or black rectangle.
bool BoxDrawn(const XSession& session, const WindowInfo& box, QString* why);
bool LooksLikeABox(const QImage& face, QString* why);

// Presses `key` until `gone` holds, once more if the first press found the
// box not yet ready for keys.
bool PressUntilGone(const std::function<bool(const QString& key, QString* why)>& press,
                    const std::function<bool()>& gone, const QString& key, const QString& boxDescription,
                    QString* error);

// What of the field's edges is not the pause cover's pink, and what of its
// inside (the man aside) is not black, where nothing covers it; empty when
// the shot shows the cover whole.
QString PauseCoverFaults(const FieldShot& shot, const QRect& manBox);

// The man where a round starts: in the middle lane at the top.
bool ManAtStart(const FieldShot& shot, const Pictures& pictures, const QString& picture, QString* why);

struct RoundReport {
    int openLane = -1;          // read off the screen when the bins came
    qint64 revealAfterMs = -1;  // from the start of the wait to the bins on screen
    int steeredTo = layout::kMiddleLane;
    WindowInfo box;  // the box that followed the landing
    bool fieldUpWithBox = false;
    bool boxHasKeyboard = false;     // the window manager made the box the active window
    QString boxNotDrawn;             // why the box did not look drawn, if it did not
    std::optional<ManSighting> man;  // what the field showed of him under that box
    FieldShot shotWithBox;
    int ManLane() const { return man ? layout::LaneAt(man->box.x()) : -1; }
};

// From a field showing the man at the top: waits for the bins, reads the
// open lane, steers at once to target(openLane), and waits for the box
// that follows the landing, reading the field under it.
bool PlayRound(Game& game, const Pictures& pictures, const WindowInfo& field, const std::function<int(int)>& target,
               RoundReport* report, QString* error);

// Plays rounds steered away from the open bin until one is lost, with
// *field the round to start from: the steering key may land too late, and
// a man who falls into the open bin by that bad luck wins, so that round is
// answered and the next one played. *round is the lost round's.
bool LoseRound(Game& game, const Pictures& pictures, WindowInfo* field, RoundReport* round, QString* error);

struct BoxSeen {
    WindowInfo box;
    bool fieldUp = false;
};
// Answers `first` with firstKey and every later box with Return until the
// field shows again with no box; *later gets the later boxes in order.
bool GoOnToNextRound(Game& game, const WindowInfo& first, const QString& firstKey, QList<BoxSeen>* later,
                     WindowInfo* field, QString* error);

}  // namespace x11test
