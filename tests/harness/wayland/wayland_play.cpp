// SPDX-License-Identifier: MIT
#include "harness/wayland/wayland_play.h"

namespace waylandtest {

namespace L = x11test::layout;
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

bool BoxDrawn(const SwaySession& session, const View& box, QString* why) {
    const QImage screen = session.Screenshot(why);
    if (screen.isNull()) return false;
    return x11test::LooksLikeABox(x11test::FieldOf(screen, session.InScreenPixels(box)), why);
}

bool PlayRound(WaylandGame& game, const Pictures& pictures, const View& field, const std::function<int(int)>& target,
               Round* round, QString* error) {
    SwaySession& session = game.Session();
    FieldShot shot;
    x11test::Bins bins;
    const bool revealed = WaitForShot(
        session, field,
        [&](const FieldShot& s) {
            const auto man = x11test::FindMan(s.field, pictures);
            QList<QRect> skip;
            if (man) skip << man->box;
            bins = x11test::ReadBins(s.field, pictures, skip);
            return bins.Dealt();
        },
        12000, &shot, error);
    if (!revealed) {
        if (error)
            *error = QStringLiteral("the bins did not come (") + bins.describe() + QStringLiteral("): ") + *error;
        return false;
    }
    round->openLane = bins.OpenLane();
    round->steeredTo = target(round->openLane);
    const int moves = round->steeredTo - L::kMiddleLane;
    if (moves != 0) {
        QStringList keys;
        for (int i = 0; i < std::abs(moves); ++i)
            keys << (moves < 0 ? QStringLiteral("Left") : QStringLiteral("Right"));
        if (!session.PressKeys(field.conId, keys, error)) return false;
    }

    WaylandGame::Windows with;
    const auto box = game.WaitForBox(8000, error, 0, &with);
    if (!box) return false;
    round->box = *box;
    round->fieldUpWithBox = with.field.has_value();
    round->boxFocused = WaitFor(
        [&] {
            for (const View& v : game.ViewsOf())
                if (v.conId == box->conId) return v.focused;
            return false;
        },
        3000);
    if (WaitFor([&] { return BoxDrawn(session, *box, &round->boxNotDrawn); }, 3000)) round->boxNotDrawn.clear();
    if (!round->fieldUpWithBox) return true;

    // The field may catch up a moment after the box shows: look until it
    // shows him landed or sunk, or keep the last look.
    FieldShot under;
    QString why;
    WaitFor(
        [&] {
            if (!Shoot(session, *with.field, with.boxes, &under, &why)) return false;
            round->man = x11test::FindMan(under.field, pictures, under.covered);
            return round->man && round->man->box.y() >= L::kLandingTop;
        },
        3000, 10);
    round->shotWithBox = under;
    return true;
}

bool GoOnToNextRound(WaylandGame& game, const View& first, const QString& firstKey, QStringList* titles, View* field,
                     QString* error) {
    if (!game.Answer(first, firstKey, error)) return false;
    // The round's field goes away first; only a field shown after that is
    // the next round's.
    bool fieldGone = false;
    for (int step = 0; step < 6; ++step) {
        std::optional<View> shown, box;
        WaitFor(
            [&] {
                const WaylandGame::Windows now = game.Look();
                if (!now.field) fieldGone = true;
                if (!now.boxes.isEmpty() && !now.boxes.first().inner.isEmpty()) {
                    box = now.boxes.first();
                    return true;
                }
                if (now.field && fieldGone) shown = now.field;
                return shown.has_value() || !game.Running();
            },
            15000);
        if (shown) {
            *field = *shown;
            return true;
        }
        if (!box) {
            if (error)
                *error =
                    !game.Running()
                        ? QStringLiteral("the game ended (exit %1) on its way to the next round").arg(game.ExitCode())
                        : QStringLiteral("neither a box nor a new field showed after a box was answered");
            return false;
        }
        if (titles) *titles << box->title;
        if (!game.Answer(*box, QStringLiteral("Return"), error)) return false;
    }
    if (error) *error = QStringLiteral("box after box, and no field");
    return false;
}

bool StartGame(SwaySession& session, const Pictures& pictures, StartedGame* started, QString* error,
               const QStringList& env) {
    started->game = std::make_unique<WaylandGame>(session, env);
    if (!started->game->Start(error)) return false;
    auto field = started->game->WaitForField(20000, error);
    if (!field) return false;
    started->field = *field;
    const int s = session.Scale();
    const QPoint at(L::kLaneLeft[L::kMiddleLane] * s, L::kManTop * s);
    const int whole = pictures.man.width() * pictures.man.height();
    int mismatches = -1, compared = 0;
    const bool shown = WaitForShot(
        session, *field,
        [&](const FieldShot& shot) {
            mismatches = x11test::Mismatches(shot.field, pictures.man, at, {}, s, &compared);
            return mismatches == 0 && compared == whole;
        },
        10000, &started->first, error);
    if (!shown && error)
        *error += QStringLiteral(": the man's picture, %1 x %1 a pixel, differs in %2 of %3 pixels at (%4,%5)")
                      .arg(s)
                      .arg(mismatches)
                      .arg(compared)
                      .arg(at.x())
                      .arg(at.y());
    return shown;
}

}  // namespace waylandtest
