// SPDX-License-Identifier: MIT
#include "harness/x11/scaled_field.h"

namespace harness {

namespace L = layout;

bool FieldAtScale(const X11Desk& session, const DeskWindow& w, int scale, QString* why) {
    const QSize wanted(L::kWidth * scale, L::kHeight * scale);
    // At scale 2 the client area has to be exactly 624 x 950.
    if (w.inner.size() != wanted) {
        *why = QStringLiteral("the window is %1x%2, not %3x%4 (scale %5)")
                   .arg(w.inner.width())
                   .arg(w.inner.height())
                   .arg(wanted.width())
                   .arg(wanted.height())
                   .arg(scale);
        return false;
    }
    // A window is fixed only if it states both limits and both equal the wanted size; a missing
    // hint counts as a failure.
    if (!w.minSize || !w.maxSize || *w.minSize != wanted || *w.maxSize != wanted) {
        *why = QStringLiteral("not a fixed size:\n") + w.xprop;
        return false;
    }
    return Centred(w, session.ScreenSize(), why, scale);
}

bool ManInBlocks(const X11Desk& session, const Pictures& pictures, const DeskWindow& w, int scale, FieldShot* shot,
                 QString* why) {
    // At scale 2 this is (242,112), from the middle lane's left edge 121 and the top 56.
    const QPoint manAt(L::kLaneLeft[L::kMiddleLane] * scale, L::kManTop * scale);
    int compared = 0;
    QString error;
    const bool man = WaitForShot(
        session, w,
        [&](const FieldShot& f) { return Mismatches(f.field, pictures.man, manAt, {}, scale, &compared) == 0; }, 10000,
        shot, &error);
    // Mismatches leaves out pixels that fall outside the field, so zero differences could also
    // come from a man partly or wholly off it. The count has to reach the whole picture before the
    // match is believed.
    if (man && compared == pictures.man.width() * pictures.man.height()) return true;
    *why = QStringLiteral("the man is not drawn in %1 x %1 blocks at (%2,%3) (%4 of his pixels compared; %5); see %6")
               .arg(scale)
               .arg(manAt.x())
               .arg(manAt.y())
               .arg(compared)
               .arg(error)
               .arg(SaveForLater(shot->field, QStringLiteral("scale-%1-man").arg(scale)));
    return false;
}

bool StarsInScaledColumns(const FieldShot& shot, const Pictures& pictures, int scale, QString* why) {
    const QPoint manAt(L::kLaneLeft[L::kMiddleLane] * scale, L::kManTop * scale);
    const QRect manBox(manAt, pictures.man.size() * scale);
    const QRect label(L::kLabel.topLeft() * scale, L::kLabel.size() * scale);
    int stray = 0, starPixels = 0;
    for (int y = 0; y < shot.field.height(); ++y)
        for (int x = 0; x < shot.field.width(); ++x) {
            // Light means a grey value of 128 or more; the man and the label are light too, so
            // their scaled boxes are left out.
            if (manBox.contains(x, y) || label.contains(x, y) || qGray(shot.field.pixel(x, y)) < 128) continue;
            bool inColumn = false;
            // The right edge is exclusive: at scale 2 the column at 8 takes x from 16 to 33.
            // Height is not looked at, only the column.
            for (int left : L::kStarLeft) inColumn |= x >= left * scale && x < (left + L::kStarSide) * scale;
            (inColumn ? starPixels : stray) += 1;
        }
    // An outlined star has 7 x 7 white pixels, 49, the least a whole star shows. Six of them at
    // scale 2 need 6 * 49 * 4 = 1176 light pixels.
    if (stray == 0 && starPixels >= 6 * 49 * scale * scale) return true;
    *why = QStringLiteral("%1 light pixels outside the star columns, %2 in them; see %3")
               .arg(stray)
               .arg(starPixels)
               .arg(SaveForLater(shot.field, QStringLiteral("scale-%1-stars").arg(scale)));
    return false;
}

bool BinsInBlocks(const X11Desk& session, const Pictures& pictures, const DeskWindow& w, int scale, QString* why) {
    FieldShot reveal;
    Bins bins;
    QString error;
    // `bins` lives outside the condition so that the last reading is still there for the message
    // when the wait runs out.
    if (WaitForShot(
            session, w,
            [&](const FieldShot& f) {
                // Closed bins begin at row 344 of the unscaled field, so what is drawn higher is
                // skipped. At scale 2 the skipped rows are 0 to 686, ending one row short of the
                // bins' top at 688.
                bins = ReadBins(f.field, pictures, {QRect(0, 0, f.field.width(), 344 * scale - 1)}, scale);
                return bins.Dealt();
            },
            12000, &reveal, &error))
        return true;
    *why = QStringLiteral("no bins in %1 x %1 blocks: %2 (%3); see %4 and the whole screen in %5")
               .arg(scale)
               .arg(bins.describe(), error, SaveForLater(reveal.field, QStringLiteral("scale-%1-bins").arg(scale)),
                    SaveForLater(session.Screenshot(), QStringLiteral("scale-%1-bins-screen").arg(scale)));
    return false;
}

}  // namespace harness
