// SPDX-License-Identifier: MIT
#include "harness/wayland_desk.h"

namespace harness {

// Puts a sway session and one game at a time behind the Desk interface. Start opens the session,
// StartGame puts a new game on it, and Look, ShootField and HasKeyboard translate between sway's
// views and DeskWindows. A DeskWindow's id is matched against a view's conId, and positions pass
// through InScreenPixels. The flag stored here decides whether Xwayland is a required tool,
// whether the session offers it and which Qt platform the game is told to use.
SwayDesk::SwayDesk(DeskChoice choice, bool gameOnXWayland) : Desk(std::move(choice)), xwayland_(gameOnXWayland) {}

QStringList SwayDesk::MissingTools() const {
    QStringList missing = waylandtest::SwaySession::MissingTools();
    if (xwayland_ && !x11test::OnPath(QStringLiteral("Xwayland"))) missing << QStringLiteral("Xwayland");
    return missing;
}

bool SwayDesk::Start(QString* error) {
    waylandtest::SwayOptions options;
    options.mode = choice_.screen;
    options.scale = choice_.scale;
    options.xwayland = xwayland_;
    return session_.Start(options, error);
}

QString SwayDesk::Owner() const {
    return harness::UnprivilegedUser::Switches() ? QStringLiteral("nobody")
                                                 : QStringLiteral("the user running the tests");
}

bool SwayDesk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    // Destroying the old game stops its process before a new one starts. If a step below fails,
    // game_ stays null, and Look() reports no windows.
    game_.reset();
    const QStringList platform{xwayland_ ? QStringLiteral("QT_QPA_PLATFORM=xcb")
                                         : QStringLiteral("QT_QPA_PLATFORM=wayland")};
    QString program = session_.Program(error);  // the session's own copy of the built game
    if (program.isEmpty()) return false;
    if (copy) {
        // Copied where the desk's user may run it, pictures and all.
        static int copies = 0;
        // The counter is shared by all desks in the test process and goes up before use, giving
        // copy-1, copy-2 and so on, so no folder name comes twice.
        program = session_.CopyOf(copy->program, copy->pictureDir, QStringLiteral("copy-%1").arg(++copies), error);
        if (program.isEmpty()) return false;
    }
    program_ = program;
    game_ = std::make_unique<waylandtest::WaylandGame>(session_, platform + extraEnv, program);
    return game_->Start(error);
}

GameWindows SwayDesk::Look() const {
    GameWindows w;
    if (!game_) return w;
    const waylandtest::WaylandGame::Windows now = game_->Look();
    if (now.field) w.field = session_.InScreenPixels(*now.field);
    for (const waylandtest::View& box : now.boxes) w.boxes << session_.InScreenPixels(box);
    w.others = now.others;
    return w;
}

QString SwayDesk::WindowsLeftBehind() const {
    QStringList left;
    if (game_)
        for (const waylandtest::View& v : session_.Views())
            if (v.pid == game_->Pid() || v.title.startsWith(QStringLiteral("Tumblewick"))) left << v.describe();
    return left.join(QStringLiteral(", "));
}

bool SwayDesk::HasKeyboard(const DeskWindow& window) const {
    for (const waylandtest::View& v : session_.Views())
        if (quint64(v.conId) == window.id) return v.focused;
    return false;
}

bool SwayDesk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, x11test::FieldShot* shot,
                          QString* error) const {
    // grim copies whole frames the compositor has put together, so one read
    // never catches a drawing half done; sway may still move a window after
    // it first lists it.
    DeskWindow now = field;
    QList<DeskWindow> others;
    for (const waylandtest::View& v : session_.Views()) {
        // If sway no longer lists the field, the position the caller passed in stays in use.
        if (quint64(v.conId) == field.id) now = session_.InScreenPixels(v);
        // Boxes that have closed since the caller looked are not in sway's list and so cover
        // nothing in this shot.
        for (const DeskWindow& b : boxes)
            if (quint64(v.conId) == b.id) others << session_.InScreenPixels(v);
    }
    const QImage screen = session_.Screenshot(error);
    // The shot is filled in only after this check, so a failed screenshot leaves the caller's as
    // it was.
    if (screen.isNull()) return false;
    shot->window = now;
    shot->field = x11test::FieldOf(screen, now);
    shot->covered = x11test::CoveredBy(now, others);
    return true;
}

bool SwayDesk::Click(QPoint, QString* error) {
    *error = QStringLiteral("this desk has no pointer to click with");
    return false;
}

}  // namespace harness
