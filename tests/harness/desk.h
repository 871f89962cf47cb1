// SPDX-License-Identifier: MIT
#pragma once
// A desk the game is played on, whatever its kind: an X server with a
// window manager (x11/x11_desk.h), or a Wayland compositor with the game
// native or on its XWayland (wayland/sway_desk.h). Each kind owns its
// servers and runs its tools itself (tools.h); what differs between desks
// (how windows are listed, how keys are typed, how a screenshot is taken,
// who runs the clients) lives there. Below the class, what a person does
// with the game on any desk: start it and wait for its field, look at the
// field, steer, and answer boxes only once they have the keyboard.
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "harness/builds.h"
#include "harness/field.h"
#include "harness/tools.h"

namespace harness {

// What the desk shows of the game now.
struct GameWindows {
    std::optional<DeskWindow> field;  // the one window that is not a box
    QList<DeskWindow> boxes;
    int others = 0;  // more windows that are neither
};
// What the windows `ids` are, each as `describe` tells it (nullopt for one
// gone meanwhile); those not viewable are left out.
GameWindows GameWindowsAmong(const QList<quint64>& ids,
                             const std::function<std::optional<DeskWindow>(quint64)>& describe);

// What a desk is made of. `name` says it all: "x11.openbox", "x11.icewm",
// "wayland.sway", "wayland.sway.xwayland" (the game on sway's XWayland).
struct DeskChoice {
    QString name = QStringLiteral("x11.openbox");
    QSize screen{1280, 1024};  // in device pixels
    int scale = 1;             // where the desk scales its output (sway)
};

// Another build of the game than the one this tree built (an installed
// one, say): its program and the folder its pictures are in.
struct GameCopy {
    QString program;
    QString pictureDir;
};

class Desk {
public:
    virtual ~Desk() = default;

    const QString& Name() const { return choice_.name; }
    int Scale() const { return choice_.scale; }
    // The programs this desk needs that the machine lacks; empty when all are there.
    virtual QStringList MissingTools() const = 0;
    // Why the desk cannot run here although its tools are installed (a
    // release that left out what the desk drives, as the tools themselves
    // tell); empty where it can. Asked before Start and again after it, for
    // what only a running desk shows.
    virtual QString CannotRunHere() const { return {}; }
    virtual bool Start(QString* error) = 0;
    // Who the desk's clients run as ("root" or "nobody", say).
    virtual QString Owner() const = 0;
    // The screen's size in device pixels.
    QSize ScreenSize() const { return choice_.screen; }
    // Whether a key typed at once may reach the game late: xdotool gives the
    // keyboard to a window through the window manager first, so a steering
    // key sent just as the bins come may land after the man has; a
    // compositor's own virtual keyboard types straight into the window.
    virtual bool KeysMayLandLate() const { return false; }
    // Whether a new window may move a moment after it shows, as the window
    // manager frames and places it (kwin does).
    virtual bool PlacesWindowsLate() const { return false; }

    // The game: started (NAME=value pairs added to its environment), its
    // windows, its end. One game at a time; starting another stops the last.
    // How it is started differs by kind; its process, once started, is the
    // same on every desk and kept here.
    virtual bool StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy = nullptr) = 0;
    void StopGame() { game_.Stop(); }
    // The program the desk started for the game (its own copy, on a desk
    // whose user could not run another), and its process id.
    QString GameProgram() const { return gameProgram_; }
    qint64 GamePid() const { return game_.Pid(); }
    virtual GameWindows Look() const = 0;
    bool WaitForExit(int timeoutMs) { return game_.WaitForExit(timeoutMs); }
    bool Running() const { return game_.Running(); }
    int ExitCode() const { return game_.ExitCode(); }
    bool Crashed() const { return game_.Crashed(); }
    // All the game wrote on stderr so far; a kind leaves out what its own
    // doing made the game say.
    virtual QByteArray Stderr() { return game_.Stderr(); }
    // Any window of the game's still known to the desk (mapped or not),
    // described; empty when none is.
    virtual QString WindowsLeftBehind() const = 0;

    // The whole screen as a person sees it.
    virtual QImage Screenshot(QString* error) const = 0;
    // The field as the screen shows it now, never caught half drawn, with
    // what of it `boxes` hide; where the desk may still move a window, where
    // it stands is read again.
    virtual bool ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                            QString* error) const = 0;
    // Whether `window` has the keyboard now.
    virtual bool HasKeyboard(const DeskWindow& window) const = 0;
    // Keys (X key names: Left, Return, alt+F4, p) to `window`, given the
    // keyboard first if it has not.
    virtual bool PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) = 0;
    // One key held down at `window` for `ms`, long enough to repeat, then
    // let go.
    virtual bool HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) = 0;
    // A click of the pointer, in screenshot pixels.
    virtual bool Click(QPoint at, QString* error) = 0;
    // What the frame's close button does.
    virtual bool Close(const DeskWindow& window, QString* error) = 0;
    // Whether the desk has the usual Alt+F4 to close a window.
    virtual bool HasAltF4() const { return false; }
    // Why a click on the close button of a window a box blocks does nothing
    // on this desk, by the desktop's own rule; empty where it closes it.
    virtual QString CloseUnderABoxRefused() const { return {}; }

protected:
    explicit Desk(DeskChoice choice) : choice_(std::move(choice)) {}
    // The last game stopped, and `program` started as the game by `command`
    // (the program itself, or it run as the desk's user) in `env` with
    // extraEnv's NAME=value pairs added.
    bool LaunchGame(const QString& program, const QStringList& command, QProcessEnvironment env,
                    const QStringList& extraEnv, QString* error);
    // The game copied into the folder `scratch` where every user may run it,
    // its pictures beside it as the build lays them out: this tree's build
    // once (game/, kept for every later game), `copy` anew each time
    // (copy-N/). Empty with *error said when it could not be copied.
    QString ReachableGame(const QString& scratch, const GameCopy* copy, QString* error);

    DeskChoice choice_;

private:
    // A kind's members go before these, so each kind's destructor stops
    // the game itself, before its servers.
    Child game_{QStringLiteral("tumblewick")};
    QString gameProgram_;
    QString ownCopy_;  // ReachableGame's copy of this tree's build
};

// The desk `choice` names, not yet started; null with *error for a name no
// kind knows (make_desk.cpp, in the library that links every kind).
std::unique_ptr<Desk> MakeDesk(const DeskChoice& choice, QString* error);

// The desk CTest asked for, on a screen of `screen` device pixels: the one
// the TUMBLEWICK_DESK environment variable names (x11.openbox when unset).
DeskChoice DeskFromEnvironment(QSize screen = {1280, 1024}, int scale = 1);

// What setting a test's desk up came to; both empty when it is ready. The
// test says it in its initTestCase:
//     const Setup setup = StartDesk(desk_, &pictures_);
//     if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
//     if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
struct Setup {
    QString skip;     // the tools the machine lacks, named
    QString failure;  // why the desk would not start, or the pictures not read
};
// Why a test of `desk` skips before the desk starts: the tools it or
// `alsoNeeded` (more tools the test drives) lack, named, or why it cannot
// run here; empty where it may start. For a test whose rows make their own
// desks, in its initTestCase:
//     if (const QString why = DeskSkip(X11Desk()); !why.isEmpty()) QSKIP(qPrintable(why));
QString DeskSkip(const Desk& desk, const QStringList& alsoNeeded = {});
// Starts `desk` unless DeskSkip says why not, and reads the pictures the
// build drew into *pictures when given.
Setup StartDesk(Desk& desk, Pictures* pictures = nullptr, const QStringList& alsoNeeded = {});
// The same for the desk `choice` names, made into *desk.
Setup StartDesk(std::unique_ptr<Desk>* desk, const DeskChoice& choice, Pictures* pictures = nullptr,
                const QStringList& alsoNeeded = {});

// ---- what a person does with the game, on any desk ----

// Waits until a fresh shot of `field` satisfies `condition`.
bool WaitForShot(const Desk& desk, const DeskWindow& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error);

// The field up with no box over it.
std::optional<DeskWindow> WaitForField(Desk& desk, int timeoutMs, QString* error);
// A box up that is not `previous`; *also gets what else was up then.
std::optional<DeskWindow> WaitForBox(Desk& desk, int timeoutMs, QString* error, quint64 previous = 0,
                                     GameWindows* also = nullptr);
// As a person answers a box: waits until it has the keyboard (a person
// sees which window has it), presses `key`, and waits until it has gone.
bool Answer(Desk& desk, const DeskWindow& box, const QString& key, QString* error);

// A desk that places windows late first shows a window where the game
// put it (or at the screen's corner) and moves and frames it a moment
// later, later still on a busy machine: this is `field` where it has come
// to rest, the same place and frame for half a second and three looks. On
// any other desk the first look is the place.
DeskWindow Settled(const Desk& desk, DeskWindow field);

// Starts the game and waits for its field to show the man at the top, the
// man.bmp picture exact at the desk's scale.
struct StartedOnDesk {
    DeskWindow field;
    FieldShot first;       // the first shot showing the man at the top
    qint64 shownAtMs = 0;  // on the clock given to StartGame, when the field first showed
};
// How the game is started, where not as the tree built it.
struct GameStart {
    QStringList env;                       // NAME=value pairs added to its environment
    const QElapsedTimer* clock = nullptr;  // what StartedOnDesk::shownAtMs is read off
    const GameCopy* copy = nullptr;        // another build of the game
    // A game told to draw itself n times over (QT_SCALE_FACTOR, a
    // desktop's dpi) on a desk that does not scale: its first shot is
    // taken as it comes, and the test reads the man's blocks itself.
    int gameScale = 1;
};
bool StartGame(Desk& desk, const Pictures& pictures, StartedOnDesk* started, QString* error, const GameStart& how = {});

// Whether the screen shows the box drawn: a light face with dark writing.
bool BoxDrawn(const Desk& desk, const DeskWindow& box, QString* why);

struct RoundOnDesk {
    int openLane = -1;  // read off the screen when the bins came
    int steeredTo = harness::layout::kMiddleLane;
    DeskWindow box;  // the box that followed the landing
    bool fieldUpWithBox = false;
    bool boxHasKeyboard = false;
    QString boxNotDrawn;             // why the box did not look drawn, if it did not
    std::optional<ManSighting> man;  // what the field showed of him under that box
    FieldShot shotWithBox;
    bool Won() const { return box.title == QStringLiteral("Tumblewick"); }
    int ManLane() const { return man ? harness::layout::LaneAt(man->box.x()) : -1; }
};

// From a field showing the man at the top: waits for the bins, reads the
// open lane, steers at once to target(openLane), and waits for the box
// that follows the landing, reading the field under it.
bool PlayRound(Desk& desk, const Pictures& pictures, const DeskWindow& field, const std::function<int(int)>& target,
               RoundOnDesk* round, QString* error);

// Rounds played from *field until one is lost (steered away from the open
// bin) or won (steered over it). The steering key may land too late, so a
// round that went the other way is answered and the next one played; *round
// is the round that went the wanted way.
bool LoseRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error);
bool WinRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error);

struct BoxOnDesk {
    DeskWindow box;
    bool fieldUp = false;
};
// Answers `first` with firstKey and every later box with Return until a
// new field shows with no box; *later gets the later boxes in order.
bool GoOnToNextRound(Desk& desk, const DeskWindow& first, const QString& firstKey, QList<BoxOnDesk>* later,
                     DeskWindow* field, QString* error);

}  // namespace harness
