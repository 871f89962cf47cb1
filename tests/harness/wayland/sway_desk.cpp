// SPDX-License-Identifier: MIT
#include "harness/wayland/sway_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

#include <unistd.h>

#include "harness/builds.h"
#include "support/platform_plugins.h"

namespace harness {

namespace {

QRect RectOf(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return {o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
            o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt()};
}

void CollectViews(const QJsonObject& node, bool floating, QList<View>* views) {
    if (node.contains(QStringLiteral("pid")) && node.value(QStringLiteral("pid")).toInteger() > 0) {
        View v;
        v.conId = node.value(QStringLiteral("id")).toInteger();
        v.pid = node.value(QStringLiteral("pid")).toInteger();
        v.shell = node.value(QStringLiteral("shell")).toString();
        v.appId = node.value(QStringLiteral("app_id")).toString();
        if (v.appId.isEmpty())
            v.appId =
                node.value(QStringLiteral("window_properties")).toObject().value(QStringLiteral("class")).toString();
        v.title = node.value(QStringLiteral("name")).toString();
        const QRect outer = RectOf(node.value(QStringLiteral("rect")));
        const QRect window = RectOf(node.value(QStringLiteral("window_rect")));
        v.inner = QRect(outer.topLeft() + window.topLeft(), window.size());
        // The title bar sits above the rectangle sway gives as the window's.
        const int titleBar = RectOf(node.value(QStringLiteral("deco_rect"))).height();
        v.outer = outer.adjusted(0, -titleBar, 0, 0);
        v.focused = node.value(QStringLiteral("focused")).toBool();
        v.visible = node.value(QStringLiteral("visible")).toBool();
        v.floating = floating;
        views->append(v);
    }
    for (const QJsonValue& child : node.value(QStringLiteral("nodes")).toArray())
        CollectViews(child.toObject(), floating, views);
    for (const QJsonValue& child : node.value(QStringLiteral("floating_nodes")).toArray())
        CollectViews(child.toObject(), true, views);
}

constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

}  // namespace

QString View::describe() const {
    return QStringLiteral("[%1] \"%2\" app id \"%3\" %4 %5x%6+%7+%8%9%10")
        .arg(conId)
        .arg(title, appId, shell)
        .arg(inner.width())
        .arg(inner.height())
        .arg(inner.x())
        .arg(inner.y())
        .arg(floating ? QStringLiteral(" floating") : QString(), focused ? QStringLiteral(" focused") : QString());
}

SwayDesk::SwayDesk(SwayOptions options)
    : Desk(DeskChoice{.name = QStringLiteral("wayland.sway"), .screen = options.mode, .scale = options.scale}),
      options_(options) {}

SwayDesk::SwayDesk(DeskChoice choice, bool gameOnXWayland)
    : Desk(std::move(choice)), options_{choice_.screen, choice_.scale, gameOnXWayland},
      gameOnXWayland_(gameOnXWayland) {}

SwayDesk::~SwayDesk() {
    StopGame();
    launcher_.Stop();
}

QString SwayDesk::Owner() const { return UnprivilegedUser::Who(); }

bool SwayDesk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    const QStringList platform{gameOnXWayland_ ? QStringLiteral("QT_QPA_PLATFORM=xcb")
                                               : QStringLiteral("QT_QPA_PLATFORM=wayland")};
    // The desk's own copy of the built game, or one of `copy`, where the
    // desk's user may run it, pictures and all.
    const QString program = ReachableGame(scratch_.path(), copy, error);
    if (program.isEmpty()) return false;
    return StartProgram(program, platform + extraEnv, error);
}

bool SwayDesk::StartProgram(const QString& program, const QStringList& extraEnv, QString* error) {
    return LaunchGame(program, AsUser(program, {}), ClientEnvironment(), extraEnv, error);
}

QList<View> SwayDesk::GameViews() const {
    QList<View> mine;
    if (GamePid() <= 0) return mine;
    for (const View& v : Views())
        if (v.pid == GamePid() && v.visible) mine << v;
    return mine;
}

GameWindows SwayDesk::Look() const {
    GameWindows w;
    for (const View& v : GameViews()) {
        if (v.inner.size() != kFieldSize)
            w.boxes << InScreenPixels(v);
        else if (!w.field)
            w.field = InScreenPixels(v);
        else
            ++w.others;
    }
    return w;
}

std::optional<View> SwayDesk::WaitForFirstWindow(int timeoutMs, QString* error) {
    std::optional<View> first;
    // A window is listed before its first frame has settled its size; it
    // counts once two looks in a row agree.
    std::optional<View> before;
    WaitFor(
        [&] {
            const QList<View> now = GameViews();
            if (now.size() == 1 && before && before->conId == now.first().conId && before->inner == now.first().inner &&
                !now.first().inner.isEmpty())
                first = now.first();
            before = now.size() == 1 ? std::optional<View>(now.first()) : std::nullopt;
            return first.has_value() || !Running();
        },
        timeoutMs, 50);
    if (!first && error)
        *error = Running() ? QStringLiteral("no window of the game showed within %1 ms").arg(timeoutMs)
                           : QStringLiteral("the game ended (exit %1) before a window showed").arg(ExitCode());
    return first;
}

QString SwayDesk::WindowsLeftBehind() const {
    QStringList left;
    if (GamePid() > 0)
        for (const View& v : Views())
            if (v.pid == GamePid() || v.title.startsWith(QStringLiteral("Tumblewick"))) left << v.describe();
    return left.join(QStringLiteral(", "));
}

bool SwayDesk::HasKeyboard(const DeskWindow& window) const {
    for (const View& v : Views())
        if (quint64(v.conId) == window.id) return v.focused;
    return false;
}

bool SwayDesk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                          QString* error) const {
    DeskWindow now = field;
    QList<DeskWindow> others;
    for (const View& v : Views()) {
        if (quint64(v.conId) == field.id) now = InScreenPixels(v);
        for (const DeskWindow& b : boxes)
            if (quint64(v.conId) == b.id) others << InScreenPixels(v);
    }
    const QImage screen = Screenshot(error);
    if (screen.isNull()) return false;
    shot->window = now;
    shot->field = FieldOf(screen, now);
    shot->covered = CoveredBy(now, others);
    return true;
}

bool SwayDesk::Click(QPoint at, QString* error) {
    // sway's own seat cursor, moved and pressed as a pointer would be: the
    // headless backend brings no pointer device.
    const QPoint logical = at / options_.scale;
    const QString seat = QStringLiteral("seat seat0 cursor ");
    const QStringList steps{seat + QStringLiteral("set %1 %2").arg(logical.x()).arg(logical.y()),
                            seat + QStringLiteral("press button1"), seat + QStringLiteral("release button1")};
    for (const QString& step : steps) {
        const ToolResult r = Run(QStringLiteral("swaymsg"), {step});
        if (!r.ok()) {
            if (error) *error = QStringLiteral("swaymsg %1: ").arg(step) + r.describe();
            return false;
        }
    }
    return true;
}

QStringList SwayDesk::MissingTools() const {
    QStringList missing;
    for (const char* tool : {"python3", "sway", "swaymsg", "grim", "wtype", "Xwayland"})
        if (!OnPath(QLatin1String(tool))) missing << QLatin1String(tool);
    if (::geteuid() == 0 && !OnPath(QStringLiteral("setpriv"))) missing << QStringLiteral("setpriv");
    // The X window that tries which keys arrive (Start), and the other way to type at it.
    if (options_.xwayland)
        for (const char* tool : {"xev", "xdotool"})
            if (!OnPath(QLatin1String(tool))) missing << QLatin1String(tool);
    if (WaylandPlatformPlugin().isEmpty()) missing << QStringLiteral("the Qt Wayland platform plugin (qt6-wayland)");
    return missing;
}

QStringList SwayDesk::AsUser(const QString& program, const QStringList& args) const {
    return user_.Command(program, args);
}

bool SwayDesk::PrepareFolders(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    return user_.Prepare(scratch_.path(), error);
}

bool SwayDesk::Start(QString* error) {
    if (!PrepareFolders(error)) return false;
    // sway, its keyboard and its XWayland are started by the one launcher
    // the benchmark starts its sway with too; it says what it started in
    // desk.env once all of them answer, and keeps them up until it is ended.
    const QDir dir(scratch_.path());
    QStringList args{QStringLiteral(TUMBLEWICK_SWAY_LAUNCHER),
                     QStringLiteral("--dir"),
                     scratch_.path(),
                     QStringLiteral("--mode"),
                     QStringLiteral("%1x%2").arg(options_.mode.width()).arg(options_.mode.height()),
                     QStringLiteral("--scale"),
                     QString::number(options_.scale),
                     QStringLiteral("--focus-on-activation"),
                     QStringLiteral("--attempts"),
                     QStringLiteral("3")};
    if (options_.xwayland) args << QStringLiteral("--xwayland");
    if (!launcher_.Start(QStringLiteral("python3"), args, QProcessEnvironment::systemEnvironment(), error,
                         dir.filePath(QStringLiteral("launcher.log"))))
        return false;
    const QString ready = dir.filePath(QStringLiteral("desk.env"));
    WaitFor([&] { return QFileInfo::exists(ready) || !launcher_.Running(); }, 180000, 10);
    QFile said(ready);
    if (!launcher_.Running() || !said.open(QIODevice::ReadOnly)) {
        QString log;
        const QStringList logs = dir.entryList({QStringLiteral("sway*.log")}, QDir::Files, QDir::Time);
        if (!logs.isEmpty()) {
            QFile last(dir.filePath(logs.first()));
            if (last.open(QIODevice::ReadOnly)) log = QString::fromLocal8Bit(last.readAll().right(1500));
        }
        *error = QStringLiteral("sway did not come up: ") + QString::fromLocal8Bit(launcher_.Stderr().trimmed()) +
                 QStringLiteral("; its log: ") + log;
        return false;
    }
    for (const QByteArray& line : said.readAll().split('\n')) {
        const QString pair = QString::fromLocal8Bit(line);
        const QString name = pair.section(QLatin1Char('='), 0, 0), value = pair.section(QLatin1Char('='), 1);
        if (name == QStringLiteral("WAYLAND_DISPLAY")) waylandDisplay_ = value;
        if (name == QStringLiteral("SWAYSOCK")) swaySock_ = value;
        if (name == QStringLiteral("DISPLAY")) xDisplay_ = value;
    }
    return xDisplay_.isEmpty() || ChooseXKeys(error);
}

namespace {

// The title of the desk's own X window that tries the keyboard.
constexpr const char* kKeyProbeTitle = "tumblewick-key-probe";

}  // namespace

bool SwayDesk::KeyArrives(QProcess& probe, QByteArray* seen, const QString& key, const QString& tool,
                          QString* arrived) const {
    const qsizetype from = seen->size();
    QStringList xdotool{QStringLiteral("key")};
    // The X server reads the first key of a keyboard that was not the
    // last to type on the keymap of the one that was: after the wtype
    // before it, xdotool's first key arrives as another key (Escape on
    // sway 1.10) or as none (1.12). A Shift, typed first, takes that.
    if (tool == QStringLiteral("xdotool")) xdotool << QStringLiteral("Shift_L");
    const bool sent = tool == QStringLiteral("wtype")
                          ? Run(QStringLiteral("wtype"), OneKeymap() + QStringList{QStringLiteral("-k"), key}).ok()
                          : Run(QStringLiteral("xdotool"), xdotool << key).ok();
    if (!sent) {
        *arrived = QStringLiteral("nothing (%1 failed)").arg(tool);
        return false;
    }
    // xev: "KeyRelease event, ..." then "... keycode 113 (keysym 0xff51, Left), ...".
    static const QRegularExpression release(
        QStringLiteral("KeyRelease event.*?keycode (\\d+) \\(keysym 0x[0-9a-f]+, ([^)]+)\\)"),
        QRegularExpression::DotMatchesEverythingOption);
    *arrived = QStringLiteral("nothing");
    return WaitFor(
        [&] {
            *seen += probe.readAllStandardOutput();
            for (const QRegularExpressionMatch& m : release.globalMatch(QString::fromLocal8Bit(seen->mid(from)))) {
                if (m.captured(2) == key) return true;
                if (m.captured(2) != QStringLiteral("Shift_L"))
                    *arrived = QStringLiteral("key code %1 (%2)").arg(m.captured(1), m.captured(2));
            }
            return false;
        },
        5000);
}

bool SwayDesk::ChooseXKeys(QString* error) {
    // sway 1.12's XWayland reads every key a wtype keyboard sends as X key
    // code 9 (Escape), whatever its keymap says; xdotool's keys, typed in
    // the X server itself, arrive. Which of them this desk's keys take is
    // seen, not guessed from a version.
    QProcess probe;
    probe.setProcessEnvironment(ClientEnvironment());
    const QStringList command =
        AsUser(QStringLiteral("xev"), {QStringLiteral("-name"), QLatin1String(kKeyProbeTitle), QStringLiteral("-event"),
                                       QStringLiteral("keyboard"), QStringLiteral("-event"), QStringLiteral("focus")});
    probe.start(command.first(), command.mid(1));
    if (!probe.waitForStarted(10000)) {
        *error = QStringLiteral("xev: ") + probe.errorString();
        return false;
    }
    const auto end = qScopeGuard([&] {
        probe.kill();
        probe.waitForFinished(5000);
    });
    QByteArray seen;
    const QString criteria = QStringLiteral("[title=\"^%1$\"] focus").arg(QLatin1String(kKeyProbeTitle));
    const bool focused = WaitFor(
        [&] {
            seen += probe.readAllStandardOutput();
            if (seen.contains("FocusIn")) return true;
            Run(QStringLiteral("swaymsg"), {criteria});  // fails until sway has the window
            return false;
        },
        20000, 100);
    if (!focused) {
        *error = QStringLiteral("the desk's own X window never got the keyboard; xev said: ") +
                 QString::fromLocal8Bit(seen.right(400) + probe.readAllStandardError().right(400));
        return false;
    }
    QString byWtype, byXdotool;
    if (KeyArrives(probe, &seen, QStringLiteral("Left"), QStringLiteral("wtype"), &byWtype)) return true;
    xKeysByXdotool_ = KeyArrives(probe, &seen, QStringLiteral("Left"), QStringLiteral("xdotool"), &byXdotool);
    if (!xKeysByXdotool_)
        xKeysLost_ = QStringLiteral(
                         "no keys reach an X window whole on this sway's XWayland: Left typed by wtype "
                         "arrived as %1, by xdotool as %2")
                         .arg(byWtype, byXdotool);
    return true;
}

bool SwayDesk::IsXWindow(qint64 conId) const {
    for (const View& v : Views())
        if (v.conId == conId) return v.shell == QStringLiteral("xwayland");
    return false;
}

QProcessEnvironment SwayDesk::ClientEnvironment() const {
    QProcessEnvironment env = OffTheCallersDesktop(scratch_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(scratch_.path()).filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay_);
    env.insert(QStringLiteral("SWAYSOCK"), swaySock_);
    if (!xDisplay_.isEmpty()) env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    // No session bus here, and none to autolaunch for the X display: one
    // would outlive the desk.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return env;
}

QString SwayDesk::CopyGame(const QString& folder, QString* error) const {
    return CopyGameReachable(folder, BuiltProgram(), QStringLiteral(TUMBLEWICK_LOST_ROUND_PICTURES_DIR), error);
}

QString SwayDesk::Program(QString* error) { return ReachableGame(scratch_.path(), nullptr, error); }

QString SwayDesk::ProgramWithoutWaylandPlugin(QString* error) {
    if (!programWithoutWayland_.isEmpty()) return programWithoutWayland_;
    const QDir dir(scratch_.path());
    const QString program = CopyGame(dir.filePath(QStringLiteral("game-without-wayland")), error);
    if (program.isEmpty()) return {};
    // Every plugin folder as it is, but platforms/ without the Wayland ones.
    const QDir system(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    const QString plugins = dir.filePath(QStringLiteral("plugins"));
    QDir().mkpath(plugins + QStringLiteral("/platforms"));
    for (const QString& sub : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub != QStringLiteral("platforms")) QFile::link(system.filePath(sub), plugins + QStringLiteral("/") + sub);
    const QDir platforms(system.filePath(QStringLiteral("platforms")));
    for (const QString& name : platforms.entryList(QDir::Files))
        if (!name.contains(QStringLiteral("wayland")))
            QFile::link(platforms.filePath(name), plugins + QStringLiteral("/platforms/") + name);
    for (const QString& folder : {plugins, plugins + QStringLiteral("/platforms")})
        QFile::setPermissions(folder, kRunnable);
    QFile conf(QFileInfo(program).path() + QStringLiteral("/qt.conf"));
    if (!conf.open(QIODevice::WriteOnly) ||
        conf.write(QStringLiteral("[Paths]\nPlugins=%1\n").arg(plugins).toUtf8()) < 0) {
        *error = QStringLiteral("qt.conf: ") + conf.errorString();
        return {};
    }
    conf.close();
    conf.setPermissions(kReadable);
    programWithoutWayland_ = program;
    return program;
}

bool SwayDesk::StartAsUser(Child& child, const QString& program, const QStringList& args,
                           const QProcessEnvironment& env, QString* error, const QString& logFile) const {
    const QStringList command = AsUser(program, args);
    return child.Start(command.first(), command.mid(1), env, error, logFile);
}

ToolResult SwayDesk::Run(const QString& tool, const QStringList& args, int timeoutMs) const {
    const QStringList command = AsUser(tool, args);
    return RunTool(command.first(), command.mid(1), ClientEnvironment(), timeoutMs);
}

QImage SwayDesk::Screenshot(QString* error) const {
    const ToolResult r =
        Run(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-")});
    QImage image;
    if (r.ok()) image = QImage::fromData(r.out, "PNG");
    if (image.isNull() && error) *error = QStringLiteral("grim: ") + r.describe();
    return image.convertToFormat(QImage::Format_RGB32);
}

QList<View> SwayDesk::Views(QString* error) const {
    const ToolResult r =
        Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")});
    QList<View> views;
    if (!r.ok()) {
        if (error) *error = QStringLiteral("swaymsg get_tree: ") + r.describe();
        return views;
    }
    CollectViews(QJsonDocument::fromJson(r.out).object(), false, &views);
    return views;
}

bool SwayDesk::Focus(qint64 conId, QString* error) {
    const ToolResult r = Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] focus").arg(conId)});
    if (!r.ok()) {
        if (error) *error = QStringLiteral("swaymsg focus: ") + r.describe();
        return false;
    }
    const bool focused = WaitFor(
        [&] {
            for (const View& v : Views())
                if (v.conId == conId) return v.focused;
            return false;
        },
        3000);
    if (!focused && error) *error = QStringLiteral("window %1 did not take the focus").arg(conId);
    return focused;
}

namespace {

// The keys the game and its boxes answer to, in a fixed order: the first
// keys of every keyboard wtype makes for an X program (SwayDesk::PressKeys).
const QStringList kKeysOfEveryKeymap{QStringLiteral("Left"), QStringLiteral("Right"),  QStringLiteral("p"),
                                     QStringLiteral("P"),    QStringLiteral("Return"), QStringLiteral("Escape"),
                                     QStringLiteral("y"),    QStringLiteral("n"),      QStringLiteral("space")};

}  // namespace

QStringList SwayDesk::OneKeymap() const {
    QStringList args;
    if (!xDisplay_.isEmpty()) {
        // Each wtype is a keyboard of its own, whose keymap holds only the
        // keys named on its command line, from the first key code up: alone,
        // Left in one and Right in the next are both X key code 9. XWayland
        // takes each new keymap as soon as sway sends it, and an X program
        // reads a key with the keymap it holds when it gets to the key, so a
        // Left still on its way when the next wtype comes arrives as a Right.
        // A person's keyboard keeps one keymap: so does every wtype here,
        // by naming the same keys first. Releasing a key that is not down
        // is all it costs, and the X server drops such a release unseen.
        for (const QString& key : kKeysOfEveryKeymap) args << QStringLiteral("-p") << key;
    }
    return args;
}

bool SwayDesk::PressKeys(qint64 conId, const QStringList& keys, QString* error) {
    if (!Focus(conId, error)) return false;
    if (xKeysByXdotool_ && IsXWindow(conId)) {
        const ToolResult r =
            Run(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
        if (!r.ok() && error)
            *error = QStringLiteral("xdotool key %1: ").arg(keys.join(QLatin1Char(' '))) + r.describe();
        return r.ok();
    }
    QStringList args = OneKeymap();
    for (int i = 0; i < keys.size(); ++i) {
        if (i > 0) args << QStringLiteral("-s") << QStringLiteral("40");
        args << QStringLiteral("-k") << keys[i];
    }
    const ToolResult r = Run(QStringLiteral("wtype"), args);
    if (!r.ok() && error) *error = QStringLiteral("wtype %1: ").arg(keys.join(QLatin1Char(' '))) + r.describe();
    return r.ok();
}

bool SwayDesk::HoldKey(qint64 conId, const QString& key, int ms, QString* error) {
    if (!Focus(conId, error)) return false;
    if (xKeysByXdotool_ && IsXWindow(conId)) {
        const ToolResult r = Run(QStringLiteral("xdotool"),
                                 {QStringLiteral("keydown"), key, QStringLiteral("sleep"), QString::number(ms / 1000.0),
                                  QStringLiteral("keyup"), key},
                                 ms + 10000);
        if (!r.ok() && error) *error = QStringLiteral("xdotool keydown %1 keyup %1: ").arg(key) + r.describe();
        return r.ok();
    }
    const QStringList args =
        OneKeymap() +
        QStringList{QStringLiteral("-P"), key, QStringLiteral("-s"), QString::number(ms), QStringLiteral("-p"), key};
    const ToolResult r = Run(QStringLiteral("wtype"), args, ms + 10000);
    if (!r.ok() && error) *error = QStringLiteral("wtype -P %1 -p %1: ").arg(key) + r.describe();
    return r.ok();
}

QByteArray SwayDesk::LessOwnKeyboardLines(const QByteArray& said) {
    // The only keyboards of this desktop are the harness's wtypes (the
    // headless backend brings no devices), and each leaves once its keys
    // are typed. When a keyboard types after the one that typed last has
    // gone, sway 1.10 first sends its clients a keymap of no format
    // (wl_keyboard.keymap, format 0: no_keymap) and then the newcomer's, and
    // Qt 6.8's Wayland plugin answers the first with this line (read off
    // WAYLAND_DEBUG: keymap(0, fd, 0), the line, keymap(1, ...), the key).
    // The keys arrive all the same. It is Qt's word on what the compositor
    // sent, and the game passes Qt's words on: where a keyboard really came
    // with a keymap Qt cannot read, a player ought to hear of it. Here it is
    // the harness's own doing, so that exact line goes; any other, about a
    // keymap or not, stays to fail the test that reads it.
    static const QByteArray kOwnKeyboardsGone = QByteArrayLiteral("qt.qpa.wayland: unknown keymap format: 0");
    QList<QByteArray> lines = said.split('\n');
    lines.removeIf([](const QByteArray& line) { return line == kOwnKeyboardsGone; });
    return lines.join('\n');
}

bool SwayDesk::Close(qint64 conId, QString* error) {
    const ToolResult r = Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] kill").arg(conId)});
    if (!r.ok() && error) *error = QStringLiteral("swaymsg kill: ") + r.describe();
    return r.ok();
}

DeskWindow SwayDesk::InScreenPixels(const View& view) const {
    DeskWindow w;
    w.id = quint64(view.conId);
    w.title = view.title;
    const int s = options_.scale;
    w.inner = QRect(view.inner.topLeft() * s, view.inner.size() * s);
    const QRect outer(view.outer.topLeft() * s, view.outer.size() * s);
    w.frame = QMargins(w.inner.left() - outer.left(), w.inner.top() - outer.top(), outer.right() - w.inner.right(),
                       outer.bottom() - w.inner.bottom());
    w.viewable = view.visible;
    return w;
}

}  // namespace harness
