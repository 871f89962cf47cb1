// SPDX-License-Identifier: MIT
#include "harness/x11_desk.h"

#include <unistd.h>

namespace harness {
namespace {

// Puts an x11test session and the game on it behind the Desk interface, mostly by passing calls on
// to session_ and game_. A desk either makes its own session from a choice or works on the session
// of a game handed to it, and the methods treat both alike. XDeskOf takes the window manager from
// the part of the choice's name after the first dot, so "x11.icewm" gives "icewm". What depends on
// the window manager is looked up by that name in its row, with a fallback where there is no row.
x11test::Desk XDeskOf(const DeskChoice& choice) {
    return x11test::Desk{choice.screen, choice.name.section(QLatin1Char('.'), 1, 1)};
}

}  // namespace

// The session is built from choice_, the base's copy, because the parameter has been moved from by
// then. session_ refers to *ownSession_, which therefore must be initialised first.
X11Desk::X11Desk(DeskChoice choice)
    : Desk(std::move(choice)), ownSession_(std::make_unique<x11test::XSession>(XDeskOf(choice_))),
      session_(*ownSession_) {}

// The game and its session are only referred to here, so both must outlive the desk.
X11Desk::X11Desk(x11test::Game& game)
    : Desk(DeskChoice{.name = QStringLiteral("x11.") + game.Session().WindowManager(),
                      .screen = game.Session().ScreenSize()}),
      session_(game.Session()), game_(&game), program_(game.Program()) {}

QStringList X11Desk::MissingTools() const {
    const WindowManagerRow* row = FindWindowManager(session_.WindowManager());
    // A name without a row still gets the session's own tools checked.
    if (!row) return x11test::XSession::MissingTools();
    return x11test::XSession::MissingTools({row->program}) + MissingCompanions(*row);
}

bool X11Desk::Start(QString* error) { return session_.Start(error); }

bool X11Desk::PlacesWindowsLate() const {
    const WindowManagerRow* row = FindWindowManager(session_.WindowManager());
    return row && row->placesWindowsLate;
}

QString X11Desk::Owner() const {
    return ::geteuid() == 0 ? QStringLiteral("root") : QStringLiteral("the user running the tests");
}

bool X11Desk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    StopGame();
    program_ = copy ? copy->program : x11test::BuiltProgram();
    // game_ is set before Start, so after a failed start it points to this new game, not to the
    // one before.
    ownGame_ = std::make_unique<x11test::Game>(session_, program_, extraEnv);
    game_ = ownGame_.get();
    return game_->Start(error);
}

GameWindows X11Desk::Look() const {
    GameWindows w;
    // Before a game is there, the answer is an empty GameWindows, not an error.
    if (!game_) return w;
    const x11test::Game::Windows now = game_->Look();
    w.field = now.field;
    w.boxes = now.boxes;
    w.others = now.others;
    return w;
}

QString X11Desk::WindowsLeftBehind() const {
    QStringList left;
    // The search is by name, so it does not need game_. Ids are listed in hexadecimal, 26 as
    // "0x1a", and no match gives an empty string.
    for (quint64 id : session_.WindowsNamed(QStringLiteral("Tumblewick")))
        left << QStringLiteral("0x%1").arg(id, 0, 16);
    return left.join(QStringLiteral(", "));
}

bool X11Desk::Close(const DeskWindow& window, QString* error) {
    // A click on the frame's close button where the row knows where it is;
    // else the window manager's own key for it.
    const WindowManagerRow* row = FindWindowManager(session_.WindowManager());
    if (row && row->closeButton) return session_.ClickAt(row->closeButton(window.inner, window.frame), error);
    return session_.PressKeys(window.id, {QStringLiteral("alt+F4")}, error);
}

}  // namespace harness
