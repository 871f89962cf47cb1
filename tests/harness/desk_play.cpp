// SPDX-License-Identifier: MIT
#include "harness/desk_play.h"

#include <QProcessEnvironment>

namespace harness {

namespace L = x11test::layout;
using x11test::WaitFor;

// Drives the game on a desk by polling: it looks at the windows or shoots the field again and
// again until a condition holds, the game ends or the time is up. StartGame launches the game,
// gets the window from WaitForField and then checks shots of it for the man's picture. Boxes go
// through WaitForBox and then Answer, which tells one box from another by window id. Failure comes
// back as false or an empty optional, with the reason in *error.
DeskSpec DeskFromEnvironment(QSize screen, int scale) {
    DeskSpec spec;
    const QString name = qEnvironmentVariable("TUMBLEWICK_DESK");
    if (!name.isEmpty()) spec.name = name;
    spec.screen = screen;
    spec.scale = scale;
    return spec;
}

bool WaitForShot(const Desk& desk, const DeskWindow& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error) {
    return x11test::WaitForShotBy([&](FieldShot* shot, QString* why) { return desk.ShootField(field, {}, shot, why); },
                                  condition, timeoutMs, last, error);
}

std::optional<DeskWindow> WaitForField(Desk& desk, int timeoutMs, QString* error) {
    std::optional<DeskWindow> field;
    GameWindows last;
    const bool up = WaitFor(
        [&] {
            last = desk.Look();
            // A field still under a box, or one with an empty inner rectangle, is not taken, so
            // the wait goes on until the box has gone.
            if (last.field && last.boxes.isEmpty() && !last.field->inner.isEmpty()) field = last.field;
            // Stopping when the game has ended saves the rest of the timeout, but it means the
            // wait can end without a field; that is why `field` is tested below before `up`.
            return field.has_value() || !desk.Running();
        },
        timeoutMs, 50);
    if (field) return field;
    if (error) {
        if (!desk.Running()) *error = QStringLiteral("the game ended (exit %1) before its field showed").arg(desk.ExitCode());
        else if (!up && !last.boxes.isEmpty()) *error = QStringLiteral("a box stayed up over the field: ") + last.boxes.first().describe();
        else *error = QStringLiteral("no field window showed within %1 ms").arg(timeoutMs);
    }
    return std::nullopt;
}

std::optional<DeskWindow> WaitForBox(Desk& desk, int timeoutMs, QString* error, quint64 previous, GameWindows* also) {
    std::optional<DeskWindow> box;
    WaitFor(
        [&] {
            const GameWindows now = desk.Look();
            // The loop does not stop at the first match, so with several new boxes in one look the
            // last in the list is returned.
            for (const DeskWindow& b : now.boxes)
                if (b.id != previous && !b.inner.isEmpty()) {
                    box = b;
                    if (also) *also = now;
                }
            return box.has_value() || !desk.Running();
        },
        timeoutMs, 50);
    if (!box && error)
        *error = desk.Running() ? QStringLiteral("no box showed within %1 ms").arg(timeoutMs)
                                : QStringLiteral("the game ended (exit %1) before a box showed").arg(desk.ExitCode());
    return box;
}

bool Answer(Desk& desk, const DeskWindow& box, const QString& key, QString* error) {
    // Compares ids only, so another box that comes up in this one's place does not count as this
    // one still being there.
    auto gone = [&] {
        for (const DeskWindow& b : desk.Look().boxes)
            if (b.id == box.id) return false;
        return true;
    };
    // Only once the box has the keyboard: a key sent before would go to
    // whichever window had it, as it would from a person too quick to look.
    if (!WaitFor([&] { return desk.HasKeyboard(box) || gone(); }, 5000)) {
        if (error) *error = QStringLiteral("the box never got the keyboard: ") + box.describe();
        return false;
    }
    return x11test::PressUntilGone([&](const QString& k, QString* why) { return desk.PressKeys(box, {k}, why); }, gone,
                                   key, box.describe(), error);
}

bool StartGame(Desk& desk, const Pictures& pictures, StartedOnDesk* started, QString* error, const QStringList& env) {
    if (!desk.StartGame(env, error)) return false;
    const auto field = WaitForField(desk, 20000, error);
    if (!field) return false;
    started->field = *field;
    const int s = desk.Scale();
    const QPoint at(L::kLaneLeft[L::kMiddleLane] * s, L::kManTop * s);
    // Counted in picture pixels, not device pixels, because Mismatches counts each picture pixel
    // once whatever the scale.
    const int whole = pictures.man.width() * pictures.man.height();
    int mismatches = -1, compared = 0;
    const bool shown = WaitForShot(
        desk, *field,
        [&](const FieldShot& shot) {
            mismatches = x11test::Mismatches(shot.field, pictures.man, at, {}, s, &compared);
            // Zero mismatches alone would also hold for a field too small to contain the man, so
            // the whole picture must have been compared.
            return mismatches == 0 && compared == whole;
        },
        10000, &started->first, error);
    if (!shown && error)
        *error += QStringLiteral(": the man's picture, %1 x %1 a pixel, differs in %2 of %3 pixels at (%4,%5)")
                      .arg(s).arg(mismatches).arg(compared).arg(at.x()).arg(at.y());
    return shown;
}

}  // namespace harness
