// SPDX-License-Identifier: MIT
#include "harness/gnome/mutter_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include "harness/builds.h"
#include "harness/x11/window_managers.h"

namespace harness {

namespace {

constexpr QFile::Permissions kRunnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// The desk's own Wayland socket, in its own runtime folder.
const QString kWaylandDisplay = QStringLiteral("tumblewick-mutter");

// A python that has GObject's introspection (python3-gi), for the remote
// desktop session; empty when none has.
QString PythonWithGi() {
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        if (!OnPath(python) && !QFileInfo(python).isExecutable()) continue;
        if (RunTool(python, {QStringLiteral("-c"), QStringLiteral("from gi.repository import Gio")},
                    QProcessEnvironment::systemEnvironment())
                .ok())
            return python;
    }
    return {};
}

}  // namespace

MutterDesk::MutterDesk(DeskChoice choice) : Desk(std::move(choice)) {}

MutterDesk::~MutterDesk() {
    StopGame();
    mutter_.Stop();
    bus_.Stop();
}

QString MutterDesk::Owner() const { return UnprivilegedUser::Who(); }

QStringList MutterDesk::MissingTools() const {
    QStringList missing;
    for (const char* tool : {"mutter", "Xwayland", "dbus-daemon", "xdotool", "xprop", "xwininfo"})
        if (!OnPath(QLatin1String(tool))) missing << QLatin1String(tool);
    if (PythonWithGi().isEmpty()) missing << QStringLiteral("python3-gi");
    if (XWaylandWindows::PixelReader().isEmpty())
        missing << QStringLiteral("tumblewick_window_pixels (built with libxcb-composite0-dev)");
    if (UnprivilegedUser::Switches() && !OnPath(QStringLiteral("setpriv"))) missing << QStringLiteral("setpriv");
    return missing;
}

QString MutterDesk::BusAddress() const { return SessionBusAddress(scratch_.path()); }

QProcessEnvironment MutterDesk::ClientEnvironment() const {
    QProcessEnvironment env = OffTheCallersDesktop(scratch_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(scratch_.path()).filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandDisplay);
    if (!xDisplay_.isEmpty()) env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    if (!xAuthority_.isEmpty()) env.insert(QStringLiteral("XAUTHORITY"), xAuthority_);
    return env;
}

bool MutterDesk::Start(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    return user_.Prepare(scratch_.path(), error) && StartBus(error) && StartMutter(error) && StartInput(error);
}

bool MutterDesk::StartInput(QString* error) {
    // The script where the desk's user may read it.
    const QString script = QDir(scratch_.path()).filePath(QStringLiteral("remote_desktop.py"));
    if (!CopyReachable(QStringLiteral(TUMBLEWICK_REMOTE_DESKTOP_SCRIPT), script, false, error)) return false;
    return input_.Start(user_.Command(PythonWithGi(), {script}), ClientEnvironment(), error);
}

bool MutterDesk::StartBus(QString* error) {
    // The session's own bus, as the desk's user: mutter serves its D-Bus
    // interfaces there, and the game finds it as it would in a session.
    const auto asUser = [this](const QString& program, const QStringList& args) {
        return user_.Command(program, args);
    };
    return StartSessionBus(bus_, asUser, scratch_.path(), ClientEnvironment(), error);
}

QString MutterDesk::CloseUnderABoxRefused() const {
    // Seen on 48.7 and not on 43.8: with a box up, the field's close button
    // does nothing (the game hears no close), while a pager's close
    // (_NET_CLOSE_WINDOW) still ends the game and, with no box, the same
    // click does too; on X11 mutter 48 closes it. The releases between
    // were not tried.
    if (mutterMajor_ <= 43) return {};
    return QStringLiteral(
               "mutter %1 on Wayland does nothing when the close button of a window that a modal box "
               "blocks is clicked (its XWayland frame; a pager's close still works)")
        .arg(mutterMajor_);
}

bool MutterDesk::StartMutter(QString* error) {
    const QDir dir(scratch_.path());
    static const QRegularExpression version(QStringLiteral("mutter (\\d+)\\."));
    if (const auto m = version.match(QString::fromLocal8Bit(
            RunTool(QStringLiteral("mutter"), {QStringLiteral("--version")}, ClientEnvironment()).out));
        m.hasMatch())
        mutterMajor_ = m.captured(1).toInt();
    const QStringList command =
        user_.Command(QStringLiteral("mutter"),
                      {QStringLiteral("--wayland"), QStringLiteral("--headless"), QStringLiteral("--virtual-monitor"),
                       QStringLiteral("%1x%2").arg(choice_.screen.width()).arg(choice_.screen.height()),
                       QStringLiteral("--wayland-display=") + kWaylandDisplay});
    if (!mutter_.Start(command.first(), command.mid(1), ClientEnvironment(), error,
                       dir.filePath(QStringLiteral("mutter.log"))))
        return false;
    // mutter picks its XWayland's display number itself and says which;
    // X clients get in with the cookie it leaves in the runtime folder.
    static const QRegularExpression said(QStringLiteral("Using public X11 display (:\\d+)"));
    const QDir run(dir.filePath(QStringLiteral("run")));
    WaitFor(
        [&] {
            if (!mutter_.Running()) return true;
            if (xDisplay_.isEmpty())
                if (const auto m = said.match(QString::fromLocal8Bit(mutter_.Stderr())); m.hasMatch())
                    xDisplay_ = m.captured(1);
            const QStringList cookies =
                run.entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
            if (!cookies.isEmpty()) xAuthority_ = run.filePath(cookies.first());
            return !xDisplay_.isEmpty() && !xAuthority_.isEmpty();
        },
        30000, 50);
    if (!mutter_.Running() || xDisplay_.isEmpty() || xAuthority_.isEmpty()) {
        *error = QStringLiteral("mutter came up with no XWayland (display \"%1\", cookie \"%2\"); its stderr: %3")
                     .arg(xDisplay_, xAuthority_, QString::fromLocal8Bit(mutter_.Stderr().right(1200)));
        return false;
    }
    x_.SetEnvironment(ClientEnvironment());
    // Ready once mutter manages its XWayland's windows: it names its check
    // window on the root window, and says it activates windows.
    const bool managing = WaitFor(
        [&] {
            if (!mutter_.Running()) return true;
            const ToolResult r =
                x_.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                 QStringLiteral("_NET_SUPPORTED")});
            return r.ok() && r.out.contains("window id") && r.out.contains("_NET_ACTIVE_WINDOW");
        },
        30000, 50);
    if (!managing || !mutter_.Running()) {
        *error = QStringLiteral("mutter did not manage its XWayland's windows; its stderr: ") +
                 QString::fromLocal8Bit(mutter_.Stderr().right(1200));
        return false;
    }
    return true;
}

bool MutterDesk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    StopGame();
    const QString program = ReachableGame(scratch_.path(), copy, error);
    if (program.isEmpty()) return false;
    return LaunchGame(program, user_.Command(program, {}), ClientEnvironment(), extraEnv, error);
}

GameWindows MutterDesk::Look() const {
    if (GamePid() <= 0) return {};
    return GameWindowsAmong(x_.VisibleWindowsOf(GamePid()), [this](quint64 id) { return x_.Describe(id); });
}

QString MutterDesk::WindowsLeftBehind() const {
    QStringList left;
    for (quint64 id : x_.WindowsNamed(QStringLiteral("Tumblewick"))) left << QStringLiteral("0x%1").arg(id, 0, 16);
    return left.join(QStringLiteral(", "));
}

QImage MutterDesk::Screenshot(QString* error) const {
    const GameWindows now = Look();
    QList<DeskWindow> windows = now.boxes;
    if (now.field) windows.prepend(*now.field);
    return x_.Screen(choice_.screen, windows, error);
}

bool MutterDesk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                            QString* error) const {
    // Where each window stands is read again: mutter may still move one.
    DeskWindow now = field;
    QList<DeskWindow> over;
    for (const DeskWindow& box : boxes)
        if (auto moved = x_.Describe(box.id)) over << *moved;
    if (auto moved = x_.Describe(field.id)) now = *moved;
    const auto screen = [&](QString* why) { return x_.Screen(choice_.screen, QList<DeskWindow>{now} + over, why); };
    const std::optional<QImage> steady = SteadyField(screen, now, error);
    if (!steady) return false;
    shot->field = *steady;
    shot->window = now;
    // Nothing but the client areas is drawn, so no shadow darkens the field.
    shot->covered = CoveredBy(now, over);
    return true;
}

bool MutterDesk::Activate(quint64 window, QString* error) {
    if (x_.ActiveWindow() == window) return true;
    const ToolResult r =
        x_.Run(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool windowactivate: ") + r.describe();
    return r.ok();
}

bool MutterDesk::PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) {
    return Activate(window.id, error) && input_.Type(keys, 40, error);
}

bool MutterDesk::HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) {
    if (!Activate(window.id, error) || !input_.Press(key, true, error)) return false;
    WaitFor([] { return false; }, ms, 10);
    return input_.Press(key, false, error);
}

bool MutterDesk::Click(QPoint at, QString* error) { return input_.Click(at, error); }

bool MutterDesk::Close(const DeskWindow& window, QString* error) {
    // mutter draws the same frame on its XWayland as on X.
    const std::optional<QPoint> at = CloseButtonOf(QStringLiteral("mutter"), window.inner, window.frame, error);
    return at && Click(*at, error);
}

}  // namespace harness
