// SPDX-License-Identifier: MIT
#include "harness/wayland/wayland_play.h"

namespace waylandtest {

using x11test::WaitFor;

bool Shoot(const SwaySession& session, const View& field, const QList<View>& boxes, FieldShot* shot, QString* error) {
    // grim copies whole frames the compositor has put together, so one read
    // never catches a drawing half done.
    // sway may still move a window after it first lists it: where each
    // one stands is read again with every shot.
    View now = field;
    QList<WindowInfo> others;
    for (const View& v : session.Views()) {
        if (v.conId == field.conId) now = v;
        for (const View& b : boxes)
            if (v.conId == b.conId) others << session.InScreenPixels(v);
    }
    const QImage screen = session.Screenshot(error);
    if (screen.isNull()) return false;
    shot->window = session.InScreenPixels(now);
    shot->field = x11test::FieldOf(screen, shot->window);
    shot->covered = x11test::CoveredBy(shot->window, others);
    return true;
}

bool WaitForShot(const SwaySession& session, const View& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error) {
    return x11test::WaitForShotBy([&](FieldShot* shot, QString* why) { return Shoot(session, field, {}, shot, why); },
                                  condition, timeoutMs, last, error);
}

bool StartGame(SwaySession& session, const Pictures& pictures, StartedGame* started, QString* error,
               const QStringList& env) {
    started->game = std::make_unique<WaylandGame>(session, env);
    if (!started->game->Start(error)) return false;
    auto field = started->game->WaitForField(20000, error);
    if (!field) return false;
    started->field = *field;
    return x11test::WaitForManExactAtStart(
        [&](FieldShot* shot, QString* why) { return Shoot(session, *field, {}, shot, why); }, pictures, session.Scale(),
        10000, &started->first, error);
}

}  // namespace waylandtest
