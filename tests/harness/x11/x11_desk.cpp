// SPDX-License-Identifier: MIT
#include "harness/x11/x11_desk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "harness/builds.h"
#include "harness/x11/tool_output.h"
#include "harness/x11/xwd_reader.h"

namespace harness {

X11Desk::X11Desk(QSize screen, QString windowManager, int depth)
    : Desk(DeskChoice{.name = QStringLiteral("x11.") + windowManager, .screen = screen}),
      windowManager_(std::move(windowManager)), depth_(depth) {}

X11Desk::X11Desk(DeskChoice choice)
    : Desk(std::move(choice)), windowManager_(choice_.name.section(QLatin1Char('.'), 1, 1)) {}

X11Desk::~X11Desk() {
    game_.Stop();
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
    if (row && !tools.contains(row->program)) tools << row->program;
    for (const QString& tool : tools)
        if (!OnPath(tool)) missing << tool;
    if (row) missing += MissingCompanions(*row);
    return missing;
}

QString X11Desk::CannotRunHere() const { return harness::CannotRunHere(windowManager_); }

bool X11Desk::PlacesWindowsLate() const {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    return row && row->placesWindowsLate;
}

QString X11Desk::Owner() const {
    return ::geteuid() == 0 ? QStringLiteral("root") : QStringLiteral("the user running the tests");
}

bool X11Desk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    StopGame();
    program_ = copy ? copy->program : BuiltProgram();
    if (!QFileInfo(program_).isExecutable()) {
        *error = QStringLiteral("no program at ") + program_;
        return false;
    }
    QProcessEnvironment env = ClientEnvironment();
    for (const QString& pair : extraEnv) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return game_.Start(program_, {}, env, error);
}

GameWindows X11Desk::Look() const {
    GameWindows w;
    if (GamePid() <= 0) return w;
    for (quint64 id : VisibleWindowsOf(GamePid())) {
        std::optional<DeskWindow> info = Describe(id);
        if (!info || !info->viewable) continue;
        if (info->isBox())
            w.boxes << *info;
        else if (!w.field)
            w.field = *info;
        else
            ++w.others;
    }
    return w;
}

QString X11Desk::WindowsLeftBehind() const {
    QStringList left;
    for (quint64 id : WindowsNamed(QStringLiteral("Tumblewick"))) left << QStringLiteral("0x%1").arg(id, 0, 16);
    return left.join(QStringLiteral(", "));
}

bool X11Desk::Close(const DeskWindow& window, QString* error) {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    if (row && row->closeButton) return ClickAt(row->closeButton(window.inner, window.frame), error);
    return PressKeys(window.id, {QStringLiteral("alt+F4")}, error);
}

bool X11Desk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                         QString* error) const {
    QImage before;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QImage screen = Screenshot(error);
        if (screen.isNull()) return false;
        QImage now = FieldOf(screen, field);
        if (now == before) break;
        before = std::move(now);
    }
    shot->field = before;
    shot->window = field;
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    shot->covered = CoveredBy(field, boxes, row ? row->shadow : QMargins());
    return true;
}

bool X11Desk::Start(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    QDir dir(scratch_.path());
    for (const char* sub : {"home", "config", "run", "screen"}) dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return StartServer(error) && StartBus(error) && StartWindowManager(error);
}

QString X11Desk::BusAddress() const {
    return QStringLiteral("unix:path=") + QDir(scratch_.path()).filePath(QStringLiteral("run/bus"));
}

bool X11Desk::StartBus(QString* error) {
    // The desk's own session bus, ended with it. Without one, Qt has libdbus
    // autolaunch a dbus-launch and dbus-daemon pair for the display that
    // outlives the game and the test.
    const QString socket = QDir(scratch_.path()).filePath(QStringLiteral("run/bus"));
    if (!bus_.Start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                     QStringLiteral("--address=") + BusAddress()},
                    ClientEnvironment(), error, QDir(scratch_.path()).filePath(QStringLiteral("dbus-daemon.log"))))
        return false;
    if (!WaitFor([&] { return QFileInfo::exists(socket) || !bus_.Running(); }, 20000) || !bus_.Running()) {
        *error = QStringLiteral("dbus-daemon did not open the bus; its stderr: ") + Text(bus_.Stderr().right(600));
        return false;
    }
    return true;
}

bool X11Desk::StartServer(QString* error) {
    // Xvfb picks a free display number itself and writes it to this pipe,
    // so test programs running side by side never collide.
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = QStringLiteral("pipe: %1").arg(qt_error_string(errno));
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList args{
        QStringLiteral("-displayfd"),
        QString::number(fds[1]),
        QStringLiteral("-screen"),
        QStringLiteral("0"),
        QStringLiteral("%1x%2x%3").arg(choice_.screen.width()).arg(choice_.screen.height()).arg(depth_),
        QStringLiteral("-dpi"),
        QStringLiteral("96"),
        QStringLiteral("-fbdir"),
        QDir(scratch_.path()).filePath(QStringLiteral("screen")),
        QStringLiteral("-nocursor"),  // the pointer would show in the shots
        QStringLiteral("-nolisten"),
        QStringLiteral("tcp"),
        QStringLiteral("-noreset")};
    const bool started = xvfb_.Start(QStringLiteral("Xvfb"), args, env, error,
                                     QDir(scratch_.path()).filePath(QStringLiteral("Xvfb.log")));
    ::close(fds[1]);
    if (!started) {
        ::close(fds[0]);
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 20000) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready > 0) {
            char buf[32];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // Xvfb closed the pipe without a number: it failed
            number.append(buf, int(n));
        } else if (!xvfb_.Running()) {
            break;
        }
    }
    ::close(fds[0]);
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("Xvfb gave no display number; its stderr: ") + Text(xvfb_.Stderr().right(600));
        return false;
    }
    display_ = QStringLiteral(":%1").arg(display);
    return true;
}

bool X11Desk::StartWindowManager(QString* error) {
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    if (!row) {
        *error = QStringLiteral("no way known to start the window manager ") + windowManager_;
        return false;
    }
    if (const QString why = harness::CannotRunHere(*row); !why.isEmpty()) {
        *error = why;
        return false;
    }
    const QDir dir(scratch_.path());
    QStringList args;
    if (!row->arguments(scratch_.path(), &args, error)) return false;
    QProcessEnvironment env = ClientEnvironment();
    for (const QString& pair : row->environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QStringList command = QStringList{row->program} + args;
    if (row->needsUnprivilegedUser) {
        // Its own home and runtime folder, which the user owns.
        const QString own = dir.filePath(QStringLiteral("wm-user"));
        if (!QDir().mkpath(own) || !wmUser_.Prepare(own, error)) return false;
        QFile::setPermissions(scratch_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther);
        env.insert(QStringLiteral("HOME"), own + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own + QStringLiteral("/home/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own + QStringLiteral("/run"));
        command = wmUser_.Command(row->program, args);
    }
    if (!StartCompanions(*row, env, error)) return false;
    if (!wm_.Start(command.first(), command.mid(1), env, error, dir.filePath(windowManager_ + QStringLiteral(".log"))))
        return false;
    // The window manager is ready once it has claimed the screen: the root
    // window then holds the row's property.
    const bool up = WaitFor(
        [&] {
            if (!wm_.Running()) return true;
            const ToolResult r = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), row->readyProperty}, 3000);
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
        const bool serving =
            WaitFor([&] { return !child->Running() || OwnsBusName(companion.busName); }, 20000, 50) && child->Running();
        if (!serving) {
            *error = QStringLiteral("%1 did not take %2 on the session bus; its stderr: %3")
                         .arg(companion.program, companion.busName, Text(child->Stderr().right(600)));
            return false;
        }
        companions_.push_back(std::move(child));
    }
    return true;
}

bool X11Desk::RestartWindowManager(QString* error) {
    wm_.Stop();
    // The dead one's check window is still named on the root window.
    const WindowManagerRow* row = FindWindowManager(windowManager_);
    Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"),
                                  row ? row->readyProperty : QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return StartWindowManager(error);
}

QProcessEnvironment X11Desk::ClientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys()) {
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

ToolResult X11Desk::Run(const QString& tool, const QStringList& args, int timeoutMs) const {
    return RunTool(tool, args, ClientEnvironment(), timeoutMs);
}

QImage X11Desk::Screenshot(QString* error) const {
    QFile file(QDir(scratch_.path()).filePath(QStringLiteral("screen/Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("the frame buffer: ") + file.errorString();
        return {};
    }
    QString why;
    QImage image = ReadXwd(file.readAll(), &why);
    if (image.isNull() && error) *error = QStringLiteral("the frame buffer: ") + why;
    return image;
}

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
    const ToolResult props = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex}, 5000);
    if (!props.ok()) return std::nullopt;

    DeskWindow w;
    w.id = id;
    const QString g = Text(geo.out);
    bool ok = true;
    const int x = XwininfoNumber(g, QStringLiteral("Absolute upper-left X"), &ok);
    const int y = XwininfoNumber(g, QStringLiteral("Absolute upper-left Y"), &ok);
    const int width = XwininfoNumber(g, QStringLiteral("Width"), &ok);
    const int height = XwininfoNumber(g, QStringLiteral("Height"), &ok);
    if (!ok) return std::nullopt;
    w.inner = QRect(x, y, width, height);
    w.viewable = g.contains(QStringLiteral("Map State: IsViewable"));

    const QString p = Text(props.out);
    w.xprop = p;
    if (auto name = PropertyText(p, QStringLiteral("WM_NAME"))) w.wmName = Unquoted(*name);
    if (auto name = PropertyText(p, QStringLiteral("_NET_WM_NAME")))
        w.title = Unquoted(*name);
    else
        w.title = w.wmName;
    if (auto types = PropertyText(p, QStringLiteral("_NET_WM_WINDOW_TYPE")))
        for (const QString& t : types->split(QLatin1Char(','))) w.types << t.trimmed();
    w.transient = PropertyText(p, QStringLiteral("WM_TRANSIENT_FOR")).has_value();
    if (auto extents = PropertyText(p, QStringLiteral("_NET_FRAME_EXTENTS"))) {
        const QStringList v = extents->split(QLatin1Char(','));
        if (v.size() == 4)  // left, right, top, bottom
            w.frame = QMargins(v[0].trimmed().toInt(), v[2].trimmed().toInt(), v[1].trimmed().toInt(),
                               v[3].trimmed().toInt());
    }
    if (auto hints = PropertyText(p, QStringLiteral("WM_NORMAL_HINTS"))) {
        w.minSize = SizeHint(*hints, QStringLiteral("minimum size"));
        w.maxSize = SizeHint(*hints, QStringLiteral("maximum size"));
    }
    if (auto actions = PropertyText(p, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")))
        for (QString a : actions->split(QLatin1Char(',')))
            w.allowedActions << a.trimmed().remove(QStringLiteral("_NET_WM_ACTION_"));
    if (auto states = PropertyText(p, QStringLiteral("_NET_WM_STATE")))
        for (QString s : states->split(QLatin1Char(','), Qt::SkipEmptyParts))
            w.states << s.trimmed().remove(QStringLiteral("_NET_WM_STATE_"));
    if (auto motif = PropertyText(p, QStringLiteral("_MOTIF_WM_HINTS"))) {
        for (const QString& word : motif->split(QLatin1Char(','))) {
            bool good = false;
            const quint32 v = word.trimmed().toUInt(&good, 0);
            if (good) w.motifHints << v;
        }
    }
    return w;
}

quint64 X11Desk::ActiveWindow() const {
    const ToolResult r = Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, 5000);
    const QList<quint64> ids = Ids(r.out);
    return ids.isEmpty() ? 0 : ids.first();
}

quint64 X11Desk::FocusWindow() const {
    const ToolResult r = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, 5000);
    const QList<quint64> ids = Ids(r.out);
    return ids.isEmpty() ? 0 : ids.first();
}

bool X11Desk::Activate(quint64 window, QString* error) {
    const ToolResult r =
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool windowactivate: ") + r.describe();
    return r.ok();
}

bool X11Desk::PressKeys(quint64 window, const QStringList& keys, QString* error) {
    if (ActiveWindow() != window && !Activate(window, error)) return false;
    QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    args += keys;
    const ToolResult r = Run(QStringLiteral("xdotool"), args, 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool key: ") + r.describe();
    return r.ok();
}

bool X11Desk::HoldKey(quint64 window, const QString& key, int ms, QString* error) {
    if (ActiveWindow() != window && !Activate(window, error)) return false;
    const ToolResult r = Run(QStringLiteral("xdotool"),
                             {QStringLiteral("keydown"), key, QStringLiteral("sleep"),
                              QString::number(ms / 1000.0, 'f', 3), QStringLiteral("keyup"), key},
                             ms + 5000);
    if (!r.ok() && error) *error = QStringLiteral("xdotool keydown, keyup: ") + r.describe();
    return r.ok();
}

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

void X11DeskPool::StopGames() {
    for (const auto& [name, desk] : desks_) desk->StopGame();
}

X11Desk* X11DeskPool::Get(const QString& windowManager, QString* error) {
    if (auto found = desks_.find(windowManager); found != desks_.end()) return found->second.get();
    auto started = std::make_unique<X11Desk>(screen_, windowManager);
    if (!started->Start(error)) return nullptr;
    X11Desk* desk = started.get();
    desks_[windowManager] = std::move(started);
    return desk;
}

}  // namespace harness
