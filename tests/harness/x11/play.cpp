// SPDX-License-Identifier: MIT
#include "harness/x11/play.h"

namespace x11test {

// Takes shots of the field and waits for them to show what a test expects. Shoot pairs a settled
// picture with the areas other windows cover, and WaitForShotBy polls any such shooting function
// until a condition holds, which WaitForShot and WaitForManExactAtStart build on. The remaining
// checks judge a single shot or image and explain a failure in words. PressUntilGone works through
// callbacks for pressing and for looking, so it needs no session itself.
bool Shoot(const XSession& session, const WindowInfo& field, const QList<WindowInfo>& boxes, FieldShot* shot,
           QString* error) {
    // The frame buffer is read while the server may be drawing into it; two
    // reads in a row that agree show no drawing caught half done.
    QImage before;
    // The first read is compared with a null image and cannot match, so at least two reads are
    // made. If 20 reads never agree, as with steady movement, the last one is used.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QImage screen = session.Screenshot(error);
        if (screen.isNull()) return false;
        QImage now = FieldOf(screen, field);
        if (now == before) break;
        before = std::move(now);
    }
    shot->field = before;
    shot->window = field;
    const harness::WindowManagerRow* row = harness::FindWindowManager(session.WindowManager());
    // A window manager without a row gets no shadow margin.
    shot->covered = CoveredBy(field, boxes, row ? row->shadow : QMargins());
    return true;
}

// `last` receives each shot before it is judged, so after a timeout it holds the latest one for
// messages. A failed shot does not end the wait, but its reason is then reported in place of the
// timeout text. `last` must not be null; `error` may be.
bool WaitForShotBy(const std::function<bool(FieldShot*, QString*)>& shoot,
                   const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                   QString* error) {
    QString why;
    const bool held = WaitFor(
        [&] {
            FieldShot shot;
            if (!shoot(&shot, &why)) return false;
            *last = shot;
            return condition(shot);
        },
        timeoutMs, 5);
    if (!held && error)
        *error = why.isEmpty() ? QStringLiteral("the screen did not show it within %1 ms").arg(timeoutMs) : why;
    return held;
}

bool WaitForShot(const XSession& session, const WindowInfo& field,
                 const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                 QString* error) {
    // No boxes are passed, so the shot's covered list is empty and the condition judges the entire
    // field as visible.
    return WaitForShotBy([&](FieldShot* shot, QString* why) { return Shoot(session, field, {}, shot, why); }, condition,
                         timeoutMs, last, error);
}

bool WaitForManExactAtStart(const std::function<bool(FieldShot*, QString*)>& shoot, const Pictures& pictures, int scale,
                            int timeoutMs, FieldShot* last, QString* error) {
    // The middle lane's left edge and the man's top, scaled: (121,56) at scale 1 and (242,112) at
    // scale 2.
    const QPoint at(layout::kLaneLeft[layout::kMiddleLane] * scale, layout::kManTop * scale);
    const int whole = pictures.man.width() * pictures.man.height();
    // A mismatch count still at -1 in the message shows that no shot was ever compared.
    int mismatches = -1, compared = 0;
    const bool shown = WaitForShotBy(
        shoot,
        [&](const FieldShot& shot) {
            mismatches = Mismatches(shot.field, pictures.man, at, {}, scale, &compared);
            // Nothing is skipped, so comparing fewer pixels than the picture has means part of it
            // lies outside the field, and that is not accepted.
            return mismatches == 0 && compared == whole;
        },
        timeoutMs, last, error);
    if (!shown && error)
        *error += QStringLiteral(": the man's picture, %1 x %1 a pixel, differs in %2 of %3 pixels at (%4,%5)")
                      .arg(scale)
                      .arg(mismatches)
                      .arg(compared)
                      .arg(at.x())
                      .arg(at.y());
    return shown;
}

bool BoxDrawn(const XSession& session, const WindowInfo& box, QString* why) {
    const QImage screen = session.Screenshot(why);
    if (screen.isNull()) return false;
    return LooksLikeABox(FieldOf(screen, box), why);
}

// Passes a face that is at least half light and has 30 or more dark pixels, so a blank light
// window fails. For 200 x 100 that means 10000 light pixels. Greys from 100 to 199 count as
// neither.
bool LooksLikeABox(const QImage& face, QString* why) {
    int light = 0, dark = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const int grey = qGray(face.pixel(x, y));
            light += grey >= 200;
            dark += grey < 100;
        }
    const int all = face.width() * face.height();
    if (all > 0 && light * 2 >= all && dark >= 30) return true;
    if (why) *why = QStringLiteral("the box shows %1 light and %2 dark pixels of %3").arg(light).arg(dark).arg(all);
    return false;
}

// Presses at most twice, waiting up to 6 s after each press that was sent. The second press covers
// a key that had no effect.
bool PressUntilGone(const std::function<bool(const QString& key, QString* why)>& press,
                    const std::function<bool()>& gone, const QString& key, const QString& boxDescription,
                    QString* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString why;
        if (!press(key, &why)) {
            // A press can fail because the box has already closed, which is the result wanted.
            if (gone()) return true;
            if (error) *error = why;
            continue;
        }
        if (WaitFor(gone, 6000)) return true;
    }
    // Keeps the reason of a failed press if there is one. Text already in *error on entry would
    // also suppress this message, so callers should pass an empty string.
    if (error && error->isEmpty()) *error = QStringLiteral("the box stayed up after %1: ").arg(key) + boxDescription;
    return false;
}

// Expects a light pink border one pixel wide around a black field and lists the first five pixels
// that differ, row by row. An empty string means none did. In a field 312 wide the border columns
// are x 0 and 311.
QString PauseCoverFaults(const FieldShot& s, const QRect& manBox) {
    QStringList faults;
    const QImage& f = s.field;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            // Skipped before the border test, so a window lying over the edge is not reported as a
            // wrong border.
            if (Inside(s.covered, x, y) || manBox.contains(x, y)) continue;
            const bool edge = x == 0 || y == 0 || x == f.width() - 1 || y == f.height() - 1;
            const QRgb c = f.pixel(x, y) | 0xff000000u;
            const QRgb want = edge ? layout::kLightPink : qRgb(0, 0, 0);
            if (c != want && faults.size() < 5)
                faults
                    << QStringLiteral("(%1,%2,%3) at (%4,%5)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(x).arg(y);
        }
    return faults.join(QStringLiteral(", "));
}

bool ManAtStart(const FieldShot& shot, const Pictures& pictures, const QString& picture, QString* why) {
    // Skipping the covered parts lets the man be recognised behind a box as long as at least half
    // of his picture shows. The search runs at scale 1, so this does not suit enlarged fields.
    const auto man = FindMan(shot.field, pictures, shot.covered);
    const QPoint want(layout::kLaneLeft[layout::kMiddleLane], layout::kManTop);
    if (man && man->picture == picture && man->box.topLeft() == want) return true;
    if (why) {
        *why = man ? QStringLiteral("the man shows %1 at (%2,%3)").arg(man->picture).arg(man->box.x()).arg(man->box.y())
                   : QStringLiteral("no picture of the man shows on the field");
        *why += QStringLiteral("; expected %1 at (%2,%3)").arg(picture).arg(want.x()).arg(want.y());
    }
    return false;
}

}  // namespace x11test
