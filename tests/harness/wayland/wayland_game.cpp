// SPDX-License-Identifier: MIT
#include "harness/wayland/wayland_game.h"
#include "harness/x11/play.h"

namespace waylandtest {

using x11test::WaitFor;

// Runs one copy of the game in a SwaySession and tells its windows apart by process id and size.
// After Start, the waiting methods poll sway's window list until the wanted window shows, the game
// ends or the time runs out, and Answer presses a key until a box is gone. The session is held by
// reference and must outlive this object; an empty program means the session's own copy.
WaylandGame::WaylandGame(SwaySession& session, QStringList extraEnv, QString program)
    : session_(session), extraEnv_(std::move(extraEnv)), program_(std::move(program)) {}

bool WaylandGame::Start(QString* error) {
    const QString program = program_.isEmpty() ? session_.Program(error) : program_;
    if (program.isEmpty()) return false;
    QProcessEnvironment env = session_.ClientEnvironment();
    for (const QString& pair : extraEnv_) {
        // Splits at the first equals sign, so A=b=c sets A to b=c. These pairs go in last and
        // override the session's values.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return session_.StartAsUser(process_, program, {}, env, error);
}

// A failed query also gives an empty list, so to callers it looks like a game with no windows.
QList<View> WaylandGame::ViewsOf() const {
    QList<View> mine;
    if (Pid() <= 0) return mine;
    for (const View& v : session_.Views())
        if (v.pid == Pid() && v.visible) mine << v;
    return mine;
}

WaylandGame::Windows WaylandGame::Look() const {
    Windows w;
    for (const View& v : ViewsOf()) {
        // Size alone decides: a view of exactly kFieldSize is the field, and further ones of that
        // size are only counted. Anything else is a box.
        if (v.inner.size() != kFieldSize)
            w.boxes << v;
        else if (!w.field)
            w.field = v;
        else
            ++w.others;
    }
    return w;
}

std::optional<View> WaylandGame::WaitForFirstWindow(int timeoutMs, QString* error) {
    std::optional<View> first;
    // A window is listed before its first frame has settled its size; it
    // counts once two looks in a row agree.
    std::optional<View> before;
    WaitFor(
        [&] {
            const QList<View> now = ViewsOf();
            // Looks at 0x0, 640x480 and 640x480 succeed on the third. Having no window or several
            // resets the comparison.
            if (now.size() == 1 && before && before->conId == now.first().conId && before->inner == now.first().inner &&
                !now.first().inner.isEmpty())
                first = now.first();
            before = now.size() == 1 ? std::optional<View>(now.first()) : std::nullopt;
            return first.has_value() || !process_.Running();
        },
        timeoutMs, 50);
    if (!first && error)
        *error = process_.Running() ? QStringLiteral("no window of the game showed within %1 ms").arg(timeoutMs)
                                    : QStringLiteral("the game ended (exit %1) before a window showed").arg(ExitCode());
    return first;
}

std::optional<View> WaylandGame::WaitForField(int timeoutMs, QString* error) {
    std::optional<View> field;
    Windows last;
    WaitFor(
        [&] {
            last = Look();
            // A field under an open box does not count yet; the last look is kept so the error can
            // name that box.
            if (last.field && last.boxes.isEmpty()) field = last.field;
            return field.has_value() || !process_.Running();
        },
        timeoutMs);
    if (!field && error) {
        if (!process_.Running())
            *error = QStringLiteral("the game ended (exit %1) before its field showed").arg(ExitCode());
        else if (!last.boxes.isEmpty())
            *error = QStringLiteral("a window stayed up over the field: ") + last.boxes.first().describe();
        else
            *error = QStringLiteral("no field window showed within %1 ms").arg(timeoutMs);
    }
    return field;
}

std::optional<View> WaylandGame::WaitForBox(int timeoutMs, QString* error, qint64 previous, Windows* also) {
    std::optional<View> box;
    WaitFor(
        [&] {
            const Windows now = Look();
            for (const View& b : now.boxes) {
                // The caller passes the box it has just answered as previous, so one still closing
                // is not taken for the next.
                if (b.conId != previous && !b.inner.isEmpty()) {
                    box = b;
                    if (also) *also = now;
                    return true;
                }
            }
            return !process_.Running();
        },
        timeoutMs);
    if (!box && error)
        *error = process_.Running()
                     ? QStringLiteral("no box showed within %1 ms").arg(timeoutMs)
                     : QStringLiteral("the game ended (exit %1) instead of showing a box").arg(ExitCode());
    return box;
}

bool WaylandGame::Answer(const View& box, const QString& key, QString* error) {
    // Gone means no longer among the game's visible windows, which is also true once the game has
    // ended.
    auto gone = [&] {
        for (const View& v : ViewsOf())
            if (v.conId == box.conId) return false;
        return true;
    };
    // Each press goes through PressKeys, which focuses the box again first.
    return x11test::PressUntilGone(
        [&](const QString& k, QString* why) { return session_.PressKeys(box.conId, {k}, why); }, gone, key,
        box.describe(), error);
}

}  // namespace waylandtest
