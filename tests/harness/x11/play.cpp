// SPDX-License-Identifier: MIT
#include "harness/x11/play.h"

namespace x11test {

bool Shoot(const XSession& session, const WindowInfo& field, const QList<WindowInfo>& boxes, FieldShot* shot,
           QString* error) {
    // The frame buffer is read while the server may be drawing into it; two
    // reads in a row that agree show no drawing caught half done.
    QImage before;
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
    shot->covered = CoveredBy(field, boxes, row ? row->shadow : QMargins());
    return true;
}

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
    return WaitForShotBy([&](FieldShot* shot, QString* why) { return Shoot(session, field, {}, shot, why); }, condition,
                         timeoutMs, last, error);
}

bool BoxDrawn(const XSession& session, const WindowInfo& box, QString* why) {
    const QImage screen = session.Screenshot(why);
    if (screen.isNull()) return false;
    return LooksLikeABox(FieldOf(screen, box), why);
}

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

bool PressUntilGone(const std::function<bool(const QString& key, QString* why)>& press,
                    const std::function<bool()>& gone, const QString& key, const QString& boxDescription,
                    QString* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString why;
        if (!press(key, &why)) {
            if (gone()) return true;
            if (error) *error = why;
            continue;
        }
        if (WaitFor(gone, 6000)) return true;
    }
    if (error && error->isEmpty()) *error = QStringLiteral("the box stayed up after %1: ").arg(key) + boxDescription;
    return false;
}

QString PauseCoverFaults(const FieldShot& s, const QRect& manBox) {
    QStringList faults;
    const QImage& f = s.field;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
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

bool PlayRound(Game& game, const Pictures& pictures, const WindowInfo& field, const std::function<int(int)>& target,
               RoundReport* report, QString* error) {
    XSession& session = game.Session();
    QElapsedTimer clock;
    clock.start();

    // The bins: every shot is read as it comes, so the steering starts as
    // soon as the screen shows where the open bin is.
    FieldShot shot;
    Bins bins;
    const bool revealed = WaitForShot(
        session, field,
        [&](const FieldShot& s) {
            const auto man = FindMan(s.field, pictures);
            QList<QRect> skip;
            if (man) skip << man->box;
            bins = ReadBins(s.field, pictures, skip);
            return bins.Dealt();
        },
        12000, &shot, error);
    if (!revealed) {
        if (error)
            *error = QStringLiteral("the bins did not come (") + bins.describe() + QStringLiteral("): ") + *error;
        return false;
    }
    report->revealAfterMs = clock.elapsed();
    report->openLane = bins.OpenLane();
    report->steeredTo = target(report->openLane);
    const int moves = report->steeredTo - layout::kMiddleLane;
    if (moves != 0) {
        QStringList keys;
        for (int i = 0; i < std::abs(moves); ++i)
            keys << (moves < 0 ? QStringLiteral("Left") : QStringLiteral("Right"));
        if (!session.PressKeys(field.id, keys, error)) return false;
    }

    // The landing decides; the box that follows stands over the field.
    Game::Windows with;
    const auto box = game.WaitForBox(8000, error, 0, &with);
    if (!box) return false;
    report->box = *box;
    report->fieldUpWithBox = with.field.has_value();
    report->boxHasKeyboard = WaitFor([&] { return session.ActiveWindow() == box->id; }, 3000);
    if (WaitFor([&] { return BoxDrawn(session, *box, &report->boxNotDrawn); }, 3000)) report->boxNotDrawn.clear();
    if (!report->fieldUpWithBox) return true;

    // The field may catch up a moment after the box shows: look until it
    // shows him landed or sunk, or give the last look.
    FieldShot under;
    QString why;
    WaitFor(
        [&] {
            if (!Shoot(session, *with.field, with.boxes, &under, &why)) return false;
            report->man = FindMan(under.field, pictures, under.covered);
            return report->man && report->man->box.y() >= layout::kLandingTop;
        },
        3000, 10);
    report->shotWithBox = under;
    return true;
}

bool GoOnToNextRound(Game& game, const WindowInfo& first, const QString& firstKey, QList<BoxSeen>* later,
                     WindowInfo* field, QString* error) {
    if (!game.Answer(first, firstKey, error)) return false;
    // The round's field goes away first; only a field shown after that is
    // the next round's (the old one may still be on its way out just now).
    bool fieldGone = false;
    for (int step = 0; step < 6; ++step) {
        std::optional<WindowInfo> shown;
        std::optional<BoxSeen> box;
        WaitFor(
            [&] {
                const Game::Windows now = game.Look();
                if (!now.field) fieldGone = true;
                if (!now.boxes.isEmpty()) {
                    box = BoxSeen{now.boxes.first(), now.field.has_value()};
                    return true;
                }
                if (now.field && fieldGone) {
                    shown = now.field;
                    return true;
                }
                return !game.Running();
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
                    : fieldGone ? QStringLiteral("neither a box nor the field showed after a box was answered")
                                : QStringLiteral("the field stayed up, and no box, after a box was answered");
            return false;
        }
        if (later) later->append(*box);
        if (!game.Answer(box->box, QStringLiteral("Return"), error)) return false;
    }
    if (error) *error = QStringLiteral("box after box, and no field");
    return false;
}

bool LoseRound(Game& game, const Pictures& pictures, WindowInfo* field, RoundReport* round, QString* error) {
    auto away = [](int open) { return open == layout::kMiddleLane ? 0 : int(layout::kMiddleLane); };
    for (int played = 1; played <= 10; ++played) {
        *round = {};
        if (!PlayRound(game, pictures, *field, away, round, error)) return false;
        if (round->box.title != QStringLiteral("Tumblewick")) return true;
        // Steered too late and won: again.
        if (!GoOnToNextRound(game, round->box, QStringLiteral("Return"), nullptr, field, error)) return false;
    }
    if (error) *error = QStringLiteral("ten rounds and not one lost");
    return false;
}

}  // namespace x11test
