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
// Waits until the shots show the man where a round starts, man.bmp exact
// with `scale` screen pixels a picture pixel; *last gets the last shot.
bool WaitForManExactAtStart(const std::function<bool(FieldShot*, QString*)>& shoot, const Pictures& pictures, int scale,
                            int timeoutMs, FieldShot* last, QString* error);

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

}  // namespace x11test
