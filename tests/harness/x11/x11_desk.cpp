// SPDX-License-Identifier: MIT
#include "harness/x11/x11_desk.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

#include "harness/builds.h"
#include "harness/x11/tool_output.h"
#include "harness/x11/xvfb_server.h"
#include "harness/x11/xwd_reader.h"

namespace harness {

// Runs a private X desk and drives the game on it. Start brings up Xvfb, a session bus, the window
// manager's companions and the window manager, in that order, and has to succeed before the desk
// is used. The display and the scratch folder it sets up go through ClientEnvironment to the game,
// the window manager and the command-line tools. Windows are found by xdotool and described by
// xwininfo and xprop, input is sent by xdotool, and pictures come from Xvfb's frame buffer.
// X11DeskPool keeps one started desk for each window manager asked of it.
X11Desk::X11Desk(QSize screen, QString windowManager, int depth)
    : Desk(DeskChoice{.name = QStringLiteral("x11.") + windowManager, .screen = screen}),
      windowManager_(std::move(windowManager)), depth_(depth) {}

// The window manager is the second part of the name: "x11.openbox" gives "openbox". It is read
// from choice_, which the base has already filled, since `choice` has been moved from by then.
X11Desk::X11Desk(DeskChoice choice)
    : Desk(std::move(choice)), windowManager_(choice_.name.section(QLatin1Char('.'), 1, 1)) {}

// Stops things in the reverse of the order they were started, so that the clients go before the
// bus and the X server they are connected to.
X11Desk::~X11Desk() {
    StopGame();
    wm_.Stop();
    for (const auto& companion : companions_) companion->Stop();
    bus_.Stop();
    xvfb_.Stop();
}

QStringList X11Desk::MissingTools() const {
    QStringList missing;
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    // dbus-send: whether a window manager's companion serves on the bus.
    QStringList tools{QStringLiteral("Xvfb"),     QStringLiteral("openbox"),  QStringLiteral("xdotool"),
                      QStringLiteral("xprop"),    QStringLiteral("xwininfo"), QStringLiteral("dbus-daemon"),
                      QStringLiteral("dbus-send")};
    // openbox is asked for whatever the desk's window manager is; the row's own program is added
    // only if the list lacks it.
    if (row && !tools.contains(row->program)) tools << row->program;
    for (const QString& tool : tools)
        if (!OnPath(tool)) missing << tool;
    if (row) missing += MissingCompanions(*row);
    return missing;
}

// The harness:: is needed: inside the class the bare name finds this member, which hides the free
// functions.
QString X11Desk::CannotRunHere() const { return harness::CannotRunHere(windowManager_); }

bool X11Desk::PlacesWindowsLate() const {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    return row && row->placesWindowsLate;
}

QString X11Desk::Owner() const {
    return ::geteuid() == 0 ? QStringLiteral("root") : QStringLiteral("the user running the tests");
}

// Ends a running game before anything is checked, so a failed start leaves the desk with no game.
// Without a `copy` the built program is run. `error` must not be null here.
bool X11Desk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    StopGame();
    const QString program = copy ? copy->program : BuiltProgram();
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("no program at ") + program;
        return false;
    }
    return LaunchGame(program, {program}, ClientEnvironment(), extraEnv, error);
}

// Windows are looked up by the game's process id, so with no game there is nothing to ask. One
// that goes away between the search and its description comes back from Describe as nullopt.
GameWindows X11Desk::Look() const {
    if (GamePid() <= 0) return {};
    return GameWindowsAmong(VisibleWindowsOf(GamePid()), [this](quint64 id) { return Describe(id); });
}

// Searches by title instead of process id, so it also finds windows whose game this desk no longer
// tracks, and, unlike VisibleWindowsOf, those that are not mapped.
QString X11Desk::WindowsLeftBehind() const {
    QStringList left;
    for (quint64 id : WindowsNamed(QStringLiteral("Tumblewick"))) left << QStringLiteral("0x%1").arg(id, 0, 16);
    return left.join(QStringLiteral(", "));
}

// True means that the click or the keys were sent, not that the window has gone. On openbox, a
// client area at (100, 100) of 400 by 300 with a frame of 1 left, 24 top, 1 right and 5 bottom has
// its outer right edge at 500 and top at 76, so the click lands on (490, 88).
bool X11Desk::Close(const DeskWindow& window, QString* error) {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    if (row && row->closeButton) return ClickAt(row->closeButton(window.inner, window.frame), error);
    return PressKeys(window.id, {QStringLiteral("alt+F4")}, error);
}

bool X11Desk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                         QString* error) const {
    // `shot` is written only after this has succeeded; on failure it keeps what it held.
    const std::optional<QImage> steady = SteadyField([this](QString* why) { return Screenshot(why); }, field, error);
    if (!steady) return false;
    shot->field = *steady;
    shot->window = field;
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    // The shadow widens what a box is taken to cover, as its compositor darkens the field beyond
    // the frame. A row without one, or an unknown window manager, adds nothing.
    shot->covered = CoveredBy(field, boxes, row ? row->shadow : QMargins());
    return true;
}

bool X11Desk::Start(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    QDir dir(scratch_.path());
    // home, config and run are the folders that ClientEnvironment names, so they must exist before
    // the first client starts.
    for (const char* sub : {"home", "config", "run", "screen"}) dir.mkpath(QString::fromLatin1(sub));
    // A runtime folder is expected to be open to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The order matters: the server fills in display_, which the bus and the window manager get in
    // their environment, and companions need the bus. The first failure ends the chain; what had
    // started by then is stopped by the destructor.
    return StartServer(error) && StartBus(error) && StartWindowManager(error);
}

// Worked out from the scratch path alone, so ClientEnvironment can name the bus even while
// StartBus is still bringing it up.
QString X11Desk::BusAddress() const { return SessionBusAddress(scratch_.path()); }

bool X11Desk::StartBus(QString* error) {
    // The desk's own session bus, ended with it. Without one, Qt has libdbus
    // autolaunch a dbus-launch and dbus-daemon pair for the display that
    // outlives the game and the test.
    const auto asItIs = [](const QString& program, const QStringList& args) { return QStringList{program} + args; };
    // The bus runs as the user of the tests, so its command is passed on unchanged.
    return StartSessionBus(bus_, asItIs, scratch_.path(), ClientEnvironment(), error);
}

bool X11Desk::StartServer(QString* error) {
    return StartXvfb(xvfb_, choice_.screen, depth_, scratch_.path(), &display_, error);
}

// Serves both the first start and RestartWindowManager. It returns true only once the window
// manager has claimed the screen, still runs and has had its settling time.
bool X11Desk::StartWindowManager(QString* error) {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    if (!row) {
        *error = QStringLiteral("no way known to start the window manager ") + windowManager_;
        return false;
    }
    // Asked before any process is started, so a program that cannot manage X fails with its own
    // reason and not after a long wait.
    if (const QString why = harness::CannotRunHere(*row); !why.isEmpty()) {
        *error = why;
        return false;
    }
    const QDir dir(scratch_.path());
    QStringList args;
    // Can be called unchecked: MakeRows gives every row without arguments of its own a function
    // that adds none.
    if (!row->arguments(scratch_.path(), &args, error)) return false;
    QProcessEnvironment env = ClientEnvironment();
    // Only the first '=' divides the pair, so "A=b=c" sets A to "b=c". The row's value replaces
    // one ClientEnvironment has set.
    for (const QString& pair : row->environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QStringList command = QStringList{row->program} + args;
    if (row->needsUnprivilegedUser) {
        // Its own home and runtime folder, which the user owns.
        const QString own = dir.filePath(QStringLiteral("wm-user"));
        if (!QDir().mkpath(own) || !wmUser_.Prepare(own, error)) return false;
        // Others may now enter and read the scratch folder but not write to it; the unprivileged
        // user has to pass through it to reach its own folder inside.
        QFile::setPermissions(scratch_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther);
        // Replaces the folders from ClientEnvironment, which belong to the user running the tests.
        env.insert(QStringLiteral("HOME"), own + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own + QStringLiteral("/home/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own + QStringLiteral("/run"));
        command = wmUser_.Command(row->program, args);
    }
    // Before the window manager, so that the names it relies on already have an owner when it
    // looks for them.
    if (!StartCompanions(*row, env, error)) return false;
    if (!wm_.Start(command.first(), command.mid(1), env, error, dir.filePath(windowManager_ + QStringLiteral(".log"))))
        return false;
    // The window manager is ready once it has claimed the screen: the root
    // window then holds the row's property.
    const bool up = WaitFor(
        [&] {
            // A window manager that has exited will never claim the screen, so the wait ends here
            // at once; the check after the loop tells this from success.
            if (!wm_.Running()) return true;
            const ToolResult r = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), row->readyProperty}, 3000);
            // xprop can end with status 0 for a property that is not there, so its text has to be
            // looked at as well.
            if (!r.ok() || r.out.contains("not found") || r.out.contains("no such atom")) return false;
            if (row->readySupports.isEmpty()) return true;
            const ToolResult supported =
                Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")}, 3000);
            return supported.ok() && supported.out.contains(row->readySupports.toLatin1());
        },
        20000, 50);
    if (!up || !wm_.Running()) {
        *error =
            windowManager_ + QStringLiteral(" did not take the screen; its stderr: ") + Text(wm_.Stderr().right(600));
        return false;
    }
    // Some start managing windows a while after they claim the screen.
    if (row->settleMs > 0) WaitFor([] { return false; }, row->settleMs, 50);
    return true;
}

// Asks the bus itself, and NameHasOwner does not make it start the service, so the question
// changes nothing. A call that fails or times out counts as not owned.
bool X11Desk::OwnsBusName(const QString& name) const {
    const ToolResult r = Run(QStringLiteral("dbus-send"),
                             {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                              QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                              QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name},
                             3000);
    return r.ok() && r.out.contains("boolean true");
}

bool X11Desk::StartCompanions(const WindowManagerRow& row, const QProcessEnvironment& env, QString* error) {
    for (const BusCompanion& companion : row.companions) {
        const QString path = CompanionPath(companion);
        if (path.isEmpty()) continue;                  // the bus starts one itself, or MissingTools said so
        if (OwnsBusName(companion.busName)) continue;  // still there from before a restart
        // As the window manager's own user, where that is another one.
        const QStringList command = row.needsUnprivilegedUser ? wmUser_.Command(path, {}) : QStringList{path};
        auto child = std::make_unique<Child>(companion.program);
        if (!child->Start(command.first(), command.mid(1), env, error,
                          QDir(scratch_.path()).filePath(companion.program + QStringLiteral(".log"))))
            return false;
        // Stops waiting when the daemon dies as well as when the name is taken, so Running is
        // asked once more to tell the two apart.
        const bool serving =
            WaitFor([&] { return !child->Running() || OwnsBusName(companion.busName); }, 20000, 50) && child->Running();
        if (!serving) {
            *error = QStringLiteral("%1 did not take %2 on the session bus; its stderr: %3")
                         .arg(companion.program, companion.busName, Text(child->Stderr().right(600)));
            return false;
        }
        // Kept only once it serves. From here the desk holds it until the destructor; a restart of
        // the window manager leaves it running.
        companions_.push_back(std::move(child));
    }
    return true;
}

// Only the window manager is replaced: the server, the bus, the companions and the game stay up.
bool X11Desk::RestartWindowManager(QString* error) {
    wm_.Stop();
    // The dead one's check window is still named on the root window.
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    // Left in place, the old property would meet the readiness check in StartWindowManager before
    // the new window manager had claimed anything.
    Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"),
                                  row ? row->readyProperty : QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return StartWindowManager(error);
}

// Built afresh on each call from the environment of the tests, so it has the display only after
// StartServer has filled in display_.
QProcessEnvironment X11Desk::ClientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys()) {
        // Takes out what ties a client to the session the tests were started from: its Qt
        // settings, Wayland display, X authority, session manager, bus and XDG folders. This must
        // come before the inserts below, or it would remove QT_QPA_PLATFORM and the XDG folders
        // they set.
        if (key.startsWith(QStringLiteral("QT_")) || key == QStringLiteral("WAYLAND_DISPLAY") ||
            key == QStringLiteral("XAUTHORITY") || key == QStringLiteral("SESSION_MANAGER") ||
            key == QStringLiteral("DBUS_SESSION_BUS_ADDRESS") || key.startsWith(QStringLiteral("XDG_")))
            env.remove(key);
    }
    const QDir dir(scratch_.path());
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress());
    return env;
}

// Gives the tools the game's own environment, so that they talk to this desk's display and bus and
// not to those of the user's session.
ToolResult X11Desk::Run(const QString& tool, const QStringList& args, int timeoutMs) const {
    return RunTool(tool, args, ClientEnvironment(), timeoutMs);
}

QImage X11Desk::Screenshot(QString* error) const { return XvfbFrameBuffer(scratch_.path(), error); }

// xdotool's search walks every window on the screen. It says "none" with
// status 1, and a search that was killed for overrunning its time (on a
// busy machine, beside a window manager with many windows of its own) or
// that met an X error says nothing either: that is no answer, and the
// search is made again, where taking it for "no window" would make the
// field seem gone from under a box.
QList<quint64> X11Desk::Search(const QStringList& args) const {
    ToolResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + args, 5000);
        // The exit status is left out of the test, since status 1 is also a proper answer of no
        // windows. With three tries of 5 seconds each, a search can take about 15 seconds; after
        // the last one, whatever ids it printed are returned.
        if (r.finished && !r.err.contains("X Error")) break;
    }
    return Ids(r.out);
}

QList<quint64> X11Desk::VisibleWindowsOf(qint64 pid) const {
    return Search({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
}

QList<quint64> X11Desk::WindowsNamed(const QString& regex) const { return Search({QStringLiteral("--name"), regex}); }

std::optional<DeskWindow> X11Desk::Describe(quint64 id) const {
    const QString hex = QStringLiteral("0x%1").arg(id, 0, 16);
    const ToolResult geo = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex}, 5000);
    if (!geo.ok()) return std::nullopt;  // gone meanwhile
    // A separate call from the one above, so the window can vanish in between; that too gives
    // nullopt instead of half a description.
    const ToolResult props = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex}, 5000);
    if (!props.ok()) return std::nullopt;

    return DescribedWindow(id, Text(geo.out), Text(props.out));
}

// The window that the window manager says is active, by its property on the root window; 0 when
// xdotool gives no id.
quint64 X11Desk::ActiveWindow() const {
    const ToolResult r = Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, 5000);
    const QList<quint64> ids = Ids(r.out);
    return ids.isEmpty() ? 0 : ids.first();
}

// Asks the X server which window has the input focus, which can differ for a moment from the one
// the window manager calls active. 0 stands for none here too.
quint64 X11Desk::FocusWindow() const {
    const ToolResult r = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, 5000);
    const QList<quint64> ids = Ids(r.out);
    return ids.isEmpty() ? 0 : ids.first();
}

// --sync makes xdotool wait until the window is active, so keys sent next reach it; the 5 seconds
// bound that wait. Here and in the input methods below, `error` may be null.
bool X11Desk::Activate(quint64 window, QString* error) {
    const ToolResult r =
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool windowactivate: ") + r.describe();
    return r.ok();
}

bool X11Desk::PressKeys(quint64 window, const QStringList& keys, QString* error) {
    // The keys are sent to whichever window has the focus, as no window is named to xdotool, so
    // the right one must be active first. One that is active already is not activated again.
    if (ActiveWindow() != window && !Activate(window, error)) return false;
    QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    args += keys;
    const ToolResult r = Run(QStringLiteral("xdotool"), args, 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool key: ") + r.describe();
    return r.ok();
}

// Press, pause and release are one xdotool command, so the time to start a second process does not
// lengthen the hold. 1500 ms is passed as "1.500" seconds. The time limit grows with `ms`, since a
// run cut off before keyup would leave the key down.
bool X11Desk::HoldKey(quint64 window, const QString& key, int ms, QString* error) {
    if (ActiveWindow() != window && !Activate(window, error)) return false;
    const ToolResult r = Run(QStringLiteral("xdotool"),
                             {QStringLiteral("keydown"), key, QStringLiteral("sleep"),
                              QString::number(ms / 1000.0, 'f', 3), QStringLiteral("keyup"), key},
                             ms + 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool keydown, keyup: ") + r.describe();
    return r.ok();
}

// The pointer is first put at x 0, or at x 1 when the target's x is 0, so the second move always
// changes its place; with no change, --sync would have nothing to see.
bool X11Desk::ClickAt(QPoint at, QString* error) {
    const ToolResult r = Run(QStringLiteral("xdotool"),
                             // --sync waits for the pointer to move, so it starts off from elsewhere.
                             {QStringLiteral("mousemove"), QString::number(at.x() == 0 ? 1 : 0), QStringLiteral("0"),
                              QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")},
                             5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool click: ") + r.describe();
    return r.ok();
}

// Ends the games only; the desks stay up for the next Get.
void X11DeskPool::StopGames() {
    for (const auto& [name, desk] : desks_) desk->StopGame();
}

// Starting a desk is slow, so a running one is handed out again. The pool owns it, and the caller
// must not delete the pointer.
X11Desk* X11DeskPool::Get(const QString& windowManager, QString* error) {
    if (auto found = desks_.find(windowManager); found != desks_.end()) return found->second.get();
    auto started = std::make_unique<X11Desk>(screen_, windowManager);
    // A desk that fails to start is not stored: it is destroyed here, which stops what had come
    // up, and the next call tries afresh.
    if (!started->Start(error)) return nullptr;
    // Taken before the move below, which leaves `started` empty.
    X11Desk* desk = started.get();
    desks_[windowManager] = std::move(started);
    return desk;
}

}  // namespace harness
