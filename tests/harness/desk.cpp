// SPDX-License-Identifier: MIT
#include "harness/desk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include "harness/builds.h"
#include "harness/unprivileged_user.h"

namespace harness {

namespace L = layout;

// Plays the game through a Desk by looking at its windows and pixels and sending keys. StartGame
// hands over a settled field, PlayRound reads the bins, steers and returns with the result box
// still up, and GoOnToNextRound answers boxes until a new field stands. A DeskWindow describes one
// look at one window, so *field is replaced after each round that is followed by another. The
// waits for a field or a box also end when the game exits, so that is told apart from a timeout.
GameWindows GameWindowsAmong(const QList<quint64>& ids,
                             const std::function<std::optional<DeskWindow>(quint64)>& describe) {
    GameWindows w;
    for (quint64 id : ids) {
        const std::optional<DeskWindow> info = describe(id);
        if (!info || !info->viewable) continue;
        // The order of ids matters: the first viewable window that is no box becomes the field,
        // and later ones only raise the count in others.
        if (info->isBox())
            w.boxes << *info;
        else if (!w.field)
            w.field = *info;
        else
            ++w.others;
    }
    return w;
}

bool Desk::LaunchGame(const QString& program, const QStringList& command, QProcessEnvironment env,
                      const QStringList& extraEnv, QString* error) {
    // Stopped before game_ is used again, since one Child serves every game this desk starts.
    StopGame();
    gameProgram_ = program;
    for (const QString& pair : extraEnv) {
        // Splits at the first equals sign, so A=b=c sets A to b=c. A pair replaces a variable of
        // the same name already in env.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return game_.Start(command.first(), command.mid(1), env, error);
}

QString Desk::ReachableGame(const QString& scratch, const GameCopy* copy, QString* error) {
    const QDir dir(scratch);
    if (copy) {
        // Static, so it counts across all desks of the process and no two copies share a folder
        // name, even in the same scratch folder.
        static int copies = 0;
        return CopyGameReachable(dir.filePath(QStringLiteral("copy-%1").arg(++copies)), copy->program, copy->pictureDir,
                                 error);
    }
    // A failed copy leaves ownCopy_ empty, so the next call tries again. After a success the kept
    // path is returned whatever scratch is then given.
    if (ownCopy_.isEmpty())
        ownCopy_ = CopyGameReachable(dir.filePath(QStringLiteral("game")), BuiltProgram(),
                                     QStringLiteral(TUMBLEWICK_LOST_ROUND_PICTURES_DIR), error);
    return ownCopy_;
}

DeskChoice DeskFromEnvironment(QSize screen, int scale) {
    DeskChoice choice;
    const QString name = qEnvironmentVariable("TUMBLEWICK_DESK");
    if (!name.isEmpty()) choice.name = name;
    choice.screen = screen;
    choice.scale = scale;
    return choice;
}

QString DeskSkip(const Desk& desk, const QStringList& alsoNeeded) {
    QStringList missing = desk.MissingTools();
    for (const QString& tool : alsoNeeded)
        if (!OnPath(tool) && !missing.contains(tool)) missing << tool;
    if (!missing.isEmpty())
        return QStringLiteral("these tests need %1 (scripts/install-deps test installs them)")
            .arg(missing.join(QStringLiteral(", ")));
    return desk.CannotRunHere();
}

Setup StartDesk(Desk& desk, Pictures* pictures, const QStringList& alsoNeeded) {
    if (const QString why = DeskSkip(desk, alsoNeeded); !why.isEmpty()) return Setup{.skip = why};
    Setup setup;
    if (!desk.Start(&setup.failure)) return setup;
    // Asked a second time because some limits show only on a running desk; such a desk makes the
    // test skip, not fail.
    if (const QString why = desk.CannotRunHere(); !why.isEmpty()) return Setup{.skip = why};
    if (pictures && !pictures->Load(PictureDir(), &setup.failure)) return setup;
    // Callers take any text in failure as a failure, so whatever a step that succeeded may have
    // written there is dropped.
    setup.failure.clear();
    return setup;
}

bool WaitForShot(const Desk& desk, const DeskWindow& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error) {
    return WaitForShotBy([&](FieldShot* shot, QString* why) { return desk.ShootField(field, {}, shot, why); },
                         condition, timeoutMs, last, error);
}

std::optional<DeskWindow> WaitForField(Desk& desk, int timeoutMs, QString* error) {
    std::optional<DeskWindow> field;
    GameWindows last;
    const bool up = WaitFor(
        [&] {
            last = desk.Look();
            // A field under a box or with an empty inner area does not count yet, and the wait
            // goes on. The last look is kept to choose the message below.
            if (last.field && last.boxes.isEmpty() && !last.field->inner.isEmpty()) field = last.field;
            return field.has_value() || !desk.Running();
        },
        timeoutMs, 50);
    if (field) return field;
    if (error) {
        if (!desk.Running())
            *error = QStringLiteral("the game ended (exit %1) before its field showed").arg(desk.ExitCode());
        else if (!up && !last.boxes.isEmpty())
            *error = QStringLiteral("a box stayed up over the field: ") + last.boxes.first().describe();
        else
            *error = QStringLiteral("no field window showed within %1 ms").arg(timeoutMs);
    }
    return std::nullopt;
}

std::optional<DeskWindow> WaitForBox(Desk& desk, int timeoutMs, QString* error, quint64 previous, GameWindows* also) {
    std::optional<DeskWindow> box;
    WaitFor(
        [&] {
            const GameWindows now = desk.Look();
            // The loop runs on after a match, so with several new boxes up the last one listed is
            // returned. *also comes from that same look, so box and field are known to have been
            // up together.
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
    // Goes by window id: a different box that takes this one's place still counts as this one
    // gone.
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
    return PressUntilGone([&](const QString& k, QString* why) { return desk.PressKeys(box, {k}, why); }, gone, key,
                          box.describe(), error);
}

DeskWindow Settled(const Desk& desk, DeskWindow field) {
    // Where windows are placed at once the field is returned as given, without another look.
    if (!desk.PlacesWindowsLate()) return field;
    constexpr qint64 kRestMs = 500;
    QElapsedTimer still;
    still.start();
    int looks = 0;
    WaitFor(
        [&] {
            const GameWindows now = desk.Look();
            // While the field is missing or another window stands in its place, nothing is
            // updated. If that lasts until the timeout, the last place seen is returned.
            if (!now.field || now.field->id != field.id) return false;
            if (now.field->inner != field.inner || now.field->frame != field.frame) {
                // Both conditions start over at any change of place or frame: a window that last
                // moved 300 ms in is at rest no sooner than 800 ms in.
                still.restart();
                looks = 0;
            }
            field = *now.field;
            // The count guards against slow looks, where 500 ms could pass with hardly any look
            // taken in between.
            return ++looks >= 3 && still.elapsed() >= kRestMs;
        },
        5000, 100);
    return field;
}

bool StartGame(Desk& desk, const Pictures& pictures, StartedOnDesk* started, QString* error, const GameStart& how) {
    if (!desk.StartGame(how.env, error, how.copy)) return false;
    auto field = WaitForField(desk, 20000, error);
    if (!field) return false;
    *field = Settled(desk, *field);
    started->field = *field;
    // Read after Settled, so on a desk that places windows late the time includes the wait for the
    // window to rest.
    if (how.clock) started->shownAtMs = how.clock->elapsed();
    // The exact match below is made at the desk's scale, which a game drawing itself larger would
    // not meet.
    if (how.gameScale != 1) return desk.ShootField(*field, {}, &started->first, error);
    return WaitForManExactAtStart([&](FieldShot* shot, QString* why) { return desk.ShootField(*field, {}, shot, why); },
                                  pictures, desk.Scale(), 10000, &started->first, error);
}

bool BoxDrawn(const Desk& desk, const DeskWindow& box, QString* why) {
    const QImage screen = desk.Screenshot(why);
    if (screen.isNull()) return false;
    return LooksLikeABox(FieldOf(screen, box), why);
}

bool PlayRound(Desk& desk, const Pictures& pictures, const DeskWindow& field, const std::function<int(int)>& target,
               RoundOnDesk* round, QString* error) {
    // The bins: every shot is read as it comes, so the steering starts as
    // soon as the screen shows where the open bin is.
    FieldShot shot;
    // Declared outside the wait so that the reading that ended it is still there for steering, or
    // for the error message.
    Bins bins;
    const bool revealed = WaitForShot(
        desk, field,
        [&](const FieldShot& s) {
            const auto man = FindMan(s.field, pictures);
            // The man's own box is left out of the reading, so that his pixels are not taken for
            // part of a bin.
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
    round->openLane = bins.OpenLane();
    round->steeredTo = target(round->openLane);
    // The man starts in the middle lane, so the difference gives direction and count: a target one
    // lane left gives -1 and one Left, and the middle itself gives 0 and no key.
    const int moves = round->steeredTo - L::kMiddleLane;
    if (moves != 0) {
        QStringList keys;
        for (int i = 0; i < std::abs(moves); ++i)
            keys << (moves < 0 ? QStringLiteral("Left") : QStringLiteral("Right"));
        if (!desk.PressKeys(field, keys, error)) return false;
    }

    // The landing decides; the box that follows stands over the field.
    GameWindows with;
    const auto box = WaitForBox(desk, 8000, error, 0, &with);
    if (!box) return false;
    round->box = *box;
    round->fieldUpWithBox = with.field.has_value();
    // Only recorded: a box without the keyboard does not fail the round here, and the caller
    // decides what it means.
    round->boxHasKeyboard = WaitFor([&] { return desk.HasKeyboard(*box); }, 3000);
    // Each look that fails leaves its reason in boxNotDrawn, so it is cleared once the box does
    // look drawn.
    if (WaitFor([&] { return BoxDrawn(desk, *box, &round->boxNotDrawn); }, 3000)) round->boxNotDrawn.clear();
    // With no field there is nothing to read under the box: man stays empty, and ManLane() gives
    // -1.
    if (!round->fieldUpWithBox) return true;

    // The field may catch up a moment after the box shows: look until it
    // shows him landed or sunk, or keep the last look.
    FieldShot under;
    QString why;
    WaitFor(
        [&] {
            if (!desk.ShootField(*with.field, with.boxes, &under, &why)) return false;
            round->man = FindMan(under.field, pictures, under.covered);
            // He may still be seen falling, so a sighting counts only once his top edge has
            // reached kLandingTop.
            return round->man && round->man->box.y() >= L::kLandingTop;
        },
        3000, 10);
    round->shotWithBox = under;
    return true;
}

namespace {

// Returns with the last round's box still unanswered, so the caller has to answer it before
// playing on. *field then names the window of that round.
bool PlayUntil(Desk& desk, const Pictures& pictures, DeskWindow* field, bool win, RoundOnDesk* round, QString* error) {
    // To lose, he is sent to lane 0 when the open bin is the middle one, and otherwise left in the
    // middle, which takes no key and so cannot come too late.
    auto target = [win](int open) { return win ? open : (open == L::kMiddleLane ? 0 : int(L::kMiddleLane)); };
    for (int played = 1; played <= 10; ++played) {
        *round = {};
        if (!PlayRound(desk, pictures, *field, target, round, error)) return false;
        // Judged by the title of the box that came, not by where he was steered.
        if (round->Won() == win) return true;
        // The steering key came too late: again.
        if (!GoOnToNextRound(desk, round->box, QStringLiteral("Return"), nullptr, field, error)) return false;
    }
    if (error)
        *error = QStringLiteral("ten rounds and not one %1").arg(win ? QStringLiteral("won") : QStringLiteral("lost"));
    return false;
}

}  // namespace

bool LoseRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error) {
    return PlayUntil(desk, pictures, field, false, round, error);
}

bool WinRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error) {
    return PlayUntil(desk, pictures, field, true, round, error);
}

bool GoOnToNextRound(Desk& desk, const DeskWindow& first, const QString& firstKey, QList<BoxOnDesk>* later,
                     DeskWindow* field, QString* error) {
    if (!Answer(desk, first, firstKey, error)) return false;
    // The round's field goes away first; only a field shown after that is
    // the next round's (the old one may still be on its way out just now).
    bool fieldGone = false;
    // Each step ends in a field, a box or a failure. Five later boxes can be answered and the
    // field still found in the sixth step; a sixth box uses up the last step and ends in the error
    // below.
    for (int step = 0; step < 6; ++step) {
        std::optional<DeskWindow> shown;
        std::optional<BoxOnDesk> box;
        WaitFor(
            [&] {
                const GameWindows now = desk.Look();
                if (!now.field) fieldGone = true;
                // Boxes are looked for before the field, so a new field with a box over it is not
                // handed back until that box is answered.
                if (!now.boxes.isEmpty() && !now.boxes.first().inner.isEmpty()) {
                    box = BoxOnDesk{now.boxes.first(), now.field.has_value()};
                    return true;
                }
                if (now.field && fieldGone && !now.field->inner.isEmpty()) {
                    shown = now.field;
                    return true;
                }
                return !desk.Running();
            },
            15000);
        if (shown) {
            *field = Settled(desk, *shown);
            return true;
        }
        if (!box) {
            if (error)
                *error =
                    !desk.Running()
                        ? QStringLiteral("the game ended (exit %1) on its way to the next round").arg(desk.ExitCode())
                    : fieldGone ? QStringLiteral("neither a box nor the field showed after a box was answered")
                                : QStringLiteral("the field stayed up, and no box, after a box was answered");
            return false;
        }
        // Noted before it is answered, so *later holds this box even when the answer fails.
        if (later) later->append(*box);
        if (!Answer(desk, box->box, QStringLiteral("Return"), error)) return false;
    }
    if (error) *error = QStringLiteral("box after box, and no field");
    return false;
}

}  // namespace harness
