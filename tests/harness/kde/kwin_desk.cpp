// SPDX-License-Identifier: MIT
#include "harness/kde/kwin_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

#include "harness/builds.h"
#include "harness/x11/window_managers.h"
#include "harness/x11/xvfb_server.h"

namespace harness {

namespace {

// Brings up a nested KDE desk in a scratch folder and lets tests look at it and act on it. Start
// brings up Xvfb, the session bus, kwin and the input helper in that order, each needing something
// from those before it. Questions about windows go through RunScript, which has kwin print the
// answer into its log and reads it back from there; Windows parses that, and ToDeskWindow gives
// every window a number kept in ids_, by which later calls know it again. Keys and clicks go as
// orders to the input helper, while pictures come from the Xvfb's frame buffer.
constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// Used in three places that must agree: kwin's --socket, the clients' WAYLAND_DISPLAY, and the
// file under run/ that StartKwin waits for.
const QString kWaylandDisplay = QStringLiteral("tumblewick-kwin");
constexpr int kLeftButton = 0x110;  // evdev's BTN_LEFT

QString FakeInputProgram() {
#ifdef TUMBLEWICK_FAKE_INPUT
    return QStringLiteral(TUMBLEWICK_FAKE_INPUT);
#else
    return {};
#endif
}

// kwin 5 calls them clients, kwin 6 windows; a window's client area is its
// buffer where kwin draws the frame (kwin 5 has no clientGeometry).
const QString kScriptHead = QStringLiteral(
    "const list = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
    "const active = workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;\n"
    "function activate(w) { if (workspace.activeWindow !== undefined) workspace.activeWindow = w;"
    " else workspace.activeClient = w; }\n");

}  // namespace

// Named keys come from the table, single letters from their place in a keyboard row: "p" is at
// index 9 of the first row, so 16 + 9 = 25, and "d" at index 2 of the second, so 30 + 2 = 32. Case
// is ignored here, and PressKeys adds the Shift for a capital. A name found in neither, such as a
// digit, gives nullopt.
std::optional<int> EvdevCode(const QString& name) {
    static const QHash<QString, int> codes{
        {QStringLiteral("Escape"), 1}, {QStringLiteral("Return"), 28}, {QStringLiteral("space"), 57},
        {QStringLiteral("Tab"), 15},   {QStringLiteral("Left"), 105},  {QStringLiteral("Right"), 106},
        {QStringLiteral("Up"), 103},   {QStringLiteral("Down"), 108},  {QStringLiteral("shift"), 42},
        {QStringLiteral("ctrl"), 29},  {QStringLiteral("alt"), 56},    {QStringLiteral("F4"), 62}};
    if (const auto found = codes.find(name); found != codes.end()) return *found;
    // The letters, where a US keyboard has them.
    static const QString rows[] = {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"),
                                   QStringLiteral("zxcvbnm")};
    static const int firsts[] = {16, 30, 44};
    if (name.size() == 1)
        for (int r = 0; r < 3; ++r)
            if (const qsizetype at = rows[r].indexOf(name[0].toLower()); at >= 0) return firsts[r] + int(at);
    return std::nullopt;
}

KwinDesk::KwinDesk(DeskChoice choice) : Desk(std::move(choice)) {}

// Stops things in the reverse of the order they were started, so that clients go before the server
// they are connected to. scratch_ is the first member declared and so is destroyed last, after the
// processes whose files lie in it.
KwinDesk::~KwinDesk() {
    StopGame();
    input_.Stop();
    kwin_.Stop();
    bus_.Stop();
    xvfb_.Stop();
}

QString KwinDesk::Owner() const { return UnprivilegedUser::Who(); }

QStringList KwinDesk::MissingTools() const {
    QStringList missing;
    for (const char* tool : {"kwin_wayland", "Xvfb", "dbus-daemon", "dbus-send"})
        if (!OnPath(QLatin1String(tool))) missing << QLatin1String(tool);
    if (UnprivilegedUser::Switches() && !OnPath(QStringLiteral("setpriv"))) missing << QStringLiteral("setpriv");
    // The path is compiled in, so an empty one means the helper was not built; it is reported like
    // a missing tool.
    if (FakeInputProgram().isEmpty())
        missing << QStringLiteral("tumblewick_fake_input (built with libwayland-dev and plasma-wayland-protocols)");
    return missing;
}

QString KwinDesk::BusAddress() const { return SessionBusAddress(scratch_.path()); }

QProcessEnvironment KwinDesk::ClientEnvironment() const {
    QProcessEnvironment env = OffTheCallersDesktop(scratch_.path(), {QStringLiteral("KDE_")});
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(scratch_.path()).filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress());
    // Points clients at the nested kwin. DISPLAY is not set here: StartKwin adds it for kwin
    // alone, which needs it to open its output on the Xvfb.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandDisplay);
    return env;
}

ToolResult KwinDesk::AsUser(const QString& tool, const QStringList& args, int timeoutMs) const {
    const QStringList command = user_.Command(tool, args);
    // Command gives the whole command line with the program first, so it must be split before
    // RunTool can take it.
    return RunTool(command.first(), command.mid(1), ClientEnvironment(), timeoutMs);
}

bool KwinDesk::Start(QString* error) {
    if (!scratch_.isValid()) {
        *error = QStringLiteral("no scratch folder: ") + scratch_.errorString();
        return false;
    }
    QDir(scratch_.path()).mkpath(QStringLiteral("screen"));
    // The chain stops at the first step that fails and leaves that step's message in error. The
    // order matters: StartServer fills xDisplay_, which StartKwin passes on, and the input helper
    // needs kwin's socket. error must not be null here, unlike in the methods that test it.
    return user_.Prepare(scratch_.path(), error) && StartServer(error) && StartBus(error) && StartKwin(error) &&
           StartInput(error);
}

bool KwinDesk::StartServer(QString* error) {
    return StartXvfb(xvfb_, choice_.screen, 24, scratch_.path(), &xDisplay_, error);
}

bool KwinDesk::StartBus(QString* error) {
    const auto asUser = [this](const QString& program, const QStringList& args) {
        return user_.Command(program, args);
    };
    return StartSessionBus(bus_, asUser, scratch_.path(), ClientEnvironment(), error);
}

bool KwinDesk::StartKwin(QString* error) {
    const QDir dir(scratch_.path());
    // A copy carries no file capability, which Debian 12's kwin_wayland
    // has and a container may refuse to run.
    const QString kwin = dir.filePath(QStringLiteral("kwin_wayland"));
    if (!CopyReachable(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), kwin, true, error)) return false;
    QProcessEnvironment env = ClientEnvironment();
    env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    // Its fake input for any client, and its scripts' print() in its log.
    env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kwin_scripting=true"));
    const QStringList command =
        user_.Command(kwin, {QStringLiteral("--x11-display"), xDisplay_, QStringLiteral("--socket"), kWaylandDisplay,
                             QStringLiteral("--width"), QString::number(choice_.screen.width()),
                             QStringLiteral("--height"), QString::number(choice_.screen.height()),
                             QStringLiteral("--no-lockscreen"), QStringLiteral("--no-global-shortcuts")});
    if (!kwin_.Start(command.first(), command.mid(1), env, error, dir.filePath(QStringLiteral("kwin.log"))))
        return false;
    // Ready once its script engine answers.
    QString why;
    // A kwin that has died also ends the wait, rather than using up the 30 seconds, which is why
    // Running() is asked again afterwards. The socket file is looked for first because a script
    // run is far dearer than a file check. RunScript gives back an empty list on failure, so the
    // one line "up" is enough to show that loading, running and reading the log all work.
    const bool up = WaitFor(
        [&] {
            if (!kwin_.Running()) return true;
            if (!QFileInfo::exists(dir.filePath(QStringLiteral("run/") + kWaylandDisplay))) return false;
            return !RunScript(QStringLiteral("say('up');"), &why).isEmpty();
        },
        30000, 100);
    if (!up || !kwin_.Running()) {
        *error = QStringLiteral("kwin_wayland did not come up (%1); its log: %2")
                     .arg(why, QString::fromLocal8Bit(kwin_.Stderr().right(1200)));
        return false;
    }
    return true;
}

// Must come after StartKwin: the helper connects to the Wayland display as soon as it starts and
// exits if there is none.
bool KwinDesk::StartInput(QString* error) {
    const QDir dir(scratch_.path());
    const QString program = dir.filePath(QStringLiteral("tumblewick_fake_input"));
    if (!CopyReachable(FakeInputProgram(), program, true, error)) return false;
    return input_.Start(user_.Command(program, {}), ClientEnvironment(), 10000, error);
}

bool KwinDesk::Input(const QString& order, QString* error) { return input_.Order(order, error); }

QStringList KwinDesk::RunScript(const QString& body, QString* error) const {
    // Each run is a script of its own, loaded, started and unloaded; what
    // it prints reaches kwin's log, between marks of its own.
    const int n = ++scripts_;
    const QString name = QStringLiteral("tumblewick-%1").arg(n);
    // The colon closes the number, so that the mark of script 1, "tumblewick-1:", is not found
    // inside "tumblewick-12:". The log keeps the output of earlier scripts, and the mark is what
    // separates one run from another.
    const QString mark = QStringLiteral("tumblewick-%1:").arg(n);
    const QString path = QDir(scratch_.path()).filePath(name + QStringLiteral(".js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("could not write ") + path;
        return {};
    }
    QString source = kScriptHead;
    source += QStringLiteral("function say(s) { print('%1' + s); }\n").arg(mark);
    // arg() applies to this last literal and not to body, so a percent sign in body stays as it
    // is. The end mark is printed even when body says nothing, which tells an empty answer from a
    // script that broke off: an exception in body keeps this line from running.
    source += body + QStringLiteral("\nprint('%1end');\n").arg(mark);
    file.write(source.toUtf8());
    file.close();
    // Set after closing, when the text is fully written; kwin may run as another user than the
    // harness and has to be able to read the file.
    file.setPermissions(kReadable);
    const QString dest = QStringLiteral("--dest=org.kde.KWin");
    const ToolResult loaded = AsUser(QStringLiteral("dbus-send"),
                                     {QStringLiteral("--session"), QStringLiteral("--print-reply"), dest,
                                      QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting.loadScript"),
                                      QStringLiteral("string:") + path, QStringLiteral("string:") + name});
    if (!loaded.ok()) {
        if (error) *error = QStringLiteral("kwin's loadScript: ") + loaded.describe();
        return {};
    }
    // The reply is not looked at, since the end mark in the log shows whether the script ran to
    // its end.
    AsUser(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"), dest,
                                         QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting.start")});
    QStringList said;
    bool ended = false;
    WaitFor(
        [&] {
            // Every poll reads the log again from its beginning, so the lines gathered by the
            // previous poll must go or they would be listed twice. This also drops a line that was
            // caught half written.
            said.clear();
            const QByteArray log = const_cast<Child&>(kwin_).Stderr();
            for (const QByteArray& raw : log.split('\n')) {
                const QString line = QString::fromUtf8(raw);
                // The mark may stand anywhere in the line, so a prefix put there by the logging
                // does no harm. A log line without it is passed over, so a body must keep what it
                // says to one line, as JSON.stringify does by escaping line breaks.
                const qsizetype at = line.indexOf(mark);
                if (at < 0) continue;
                const QString text = line.mid(at + mark.size());
                // A body must not say a bare "end" itself, or its output would be cut off there.
                if (text == QStringLiteral("end")) {
                    ended = true;
                    break;
                }
                said << text;
            }
            return ended;
        },
        5000, 10);
    // Done whether or not the end mark came, so that a script that broke off does not stay loaded.
    AsUser(QStringLiteral("dbus-send"),
           {QStringLiteral("--session"), QStringLiteral("--print-reply"), dest, QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting.unloadScript"), QStringLiteral("string:") + name});
    QFile::remove(path);
    // Without the end mark the lines gathered so far may be incomplete, so they are dropped. An
    // empty list can thus mean a failure or a body that printed nothing, and error is what tells
    // them apart.
    if (!ended) {
        if (error) *error = QStringLiteral("kwin's script said nothing");
        return {};
    }
    return said;
}

QList<KwinWindow> KwinDesk::Windows(QString* error) const {
    static const QString body = QStringLiteral(
        "for (const w of list) {\n"
        "  const g = w.clientGeometry || w.bufferGeometry, f = w.frameGeometry;\n"
        "  say(JSON.stringify({id: String(w.internalId), pid: w.pid, caption: w.captionNormal !== undefined ? "
        "w.captionNormal : w.caption, dialog: w.dialog,\n"
        "    transient: w.transient, modal: w.modal, active: w === active, minimizable: w.minimizable,\n"
        "    maximizable: w.maximizable, normal: w.normalWindow, x: g.x, y: g.y, w: g.width, h: g.height,\n"
        "    fx: f.x, fy: f.y, fw: f.width, fh: f.height}));\n"
        "}");
    QList<KwinWindow> windows;
    // If the script fails this loop has nothing to go through, and the result looks like a desk
    // without windows; a caller that must know the difference has to pass error.
    for (const QString& line : RunScript(body, error)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        // A line that does not parse as a JSON object yields an empty one and is skipped.
        if (o.isEmpty()) continue;
        KwinWindow w;
        w.internalId = o.value(QStringLiteral("id")).toString();
        w.pid = o.value(QStringLiteral("pid")).toInteger();
        // kwin tells a second window of the same title from the first by
        // " <2>" (and a left-to-right mark) after it, which the game did
        // not write.
        static const QRegularExpression suffix(QStringLiteral(" <\\d+>\\x{200e}?$"));
        // "Tumblewick <2>" becomes "Tumblewick". The pattern is tied to the end of the title, so
        // the same characters further inside are kept.
        w.caption = o.value(QStringLiteral("caption")).toString().remove(suffix);
        w.dialog = o.value(QStringLiteral("dialog")).toBool();
        w.transient = o.value(QStringLiteral("transient")).toBool();
        w.modal = o.value(QStringLiteral("modal")).toBool();
        w.active = o.value(QStringLiteral("active")).toBool();
        w.minimizable = o.value(QStringLiteral("minimizable")).toBool();
        w.maximizable = o.value(QStringLiteral("maximizable")).toBool();
        // JSON numbers arrive as doubles and can carry fractions, while QRect takes whole pixels:
        // 10.6 becomes 11. A missing key counts as 0.
        auto number = [&](const char* key) { return qRound(o.value(QLatin1String(key)).toDouble()); };
        w.client = QRect(number("x"), number("y"), number("w"), number("h"));
        w.frame = QRect(number("fx"), number("fy"), number("fw"), number("fh"));
        windows << w;
    }
    return windows;
}

DeskWindow KwinDesk::ToDeskWindow(const KwinWindow& w) const {
    DeskWindow d;
    // Numbers are given in the order windows are first seen, starting at 1, and entries are not
    // taken out again. So size() + 1 is always a new number, a window keeps its number from call
    // to call, and 0 stays free to mean an unknown window.
    if (!ids_.contains(w.internalId)) ids_.insert(w.internalId, quint64(ids_.size() + 1));
    d.id = ids_.value(w.internalId);
    d.title = w.caption;
    d.inner = w.client;
    // QRect's right() is left + width - 1, and bottom() is alike; the 1 cancels out as both
    // rectangles have it. A client at x 104 and 600 wide ends at 703, a frame at x 100 and 608
    // wide ends at 707, so both side margins are 4.
    d.frame = QMargins(w.client.left() - w.frame.left(), w.client.top() - w.frame.top(),
                       w.frame.right() - w.client.right(), w.frame.bottom() - w.client.bottom());
    d.viewable = true;
    d.transient = w.transient;
    // kwin's flags are turned into the X11 names DeskWindow carries, so that checks can treat both
    // kinds of desk alike. Maximizing is two actions there, one for each direction.
    if (w.dialog) d.types << QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG");
    if (w.minimizable) d.allowedActions << QStringLiteral("MINIMIZE");
    if (w.maximizable) d.allowedActions << QStringLiteral("MAXIMIZE_HORZ") << QStringLiteral("MAXIMIZE_VERT");
    return d;
}

GameWindows KwinDesk::Look() const {
    GameWindows g;
    if (GamePid() <= 0) return g;
    for (const KwinWindow& w : Windows()) {
        if (w.pid != GamePid()) continue;
        // By its size, as on sway: kwin calls a box transient only while
        // the window it stands for is up, and the game's boxes outlive the
        // field at a round's end.
        const DeskWindow d = ToDeskWindow(w);
        // A window of another size than the field is a box. The first window of exactly the
        // field's size becomes the field, and a second one is counted in others.
        if (d.inner.size() != QSize(layout::kWidth, layout::kHeight))
            g.boxes << d;
        else if (!g.field)
            g.field = d;
        else
            ++g.others;
    }
    return g;
}

QString KwinDesk::WindowsLeftBehind() const {
    QStringList left;
    // A window counts by its process or by the start of its title, so one that shows the game's
    // title under another pid is reported too.
    if (GamePid() > 0)
        for (const KwinWindow& w : Windows())
            if (w.pid == GamePid() || w.caption.startsWith(QStringLiteral("Tumblewick"))) left << w.caption;
    return left.join(QStringLiteral(", "));
}

QImage KwinDesk::Screenshot(QString* error) const { return XvfbFrameBuffer(scratch_.path(), error); }

bool KwinDesk::ShootField(const DeskWindow& field, const QList<DeskWindow>& boxes, FieldShot* shot,
                          QString* error) const {
    // Where each window stands is read again: kwin may still move one.
    DeskWindow now = field;
    QList<DeskWindow> over;
    const GameWindows look = Look();
    // The number ToDeskWindow gave the window makes this match possible. If the field is not found
    // under it, the place the caller passed is used.
    if (look.field && look.field->id == field.id) now = *look.field;
    for (const DeskWindow& box : boxes) {
        bool found = false;
        for (const DeskWindow& b : look.boxes)
            if (b.id == box.id) {
                over << b;
                found = true;
            }
        // A box kwin no longer lists still counts as covering the field, at the place the caller
        // knew. Boxes that are new since then are not added.
        if (!found) over << box;
    }
    // The frame buffer is read while kwin may be drawing into it: two reads
    // in a row that agree show no drawing caught half done.
    const std::optional<QImage> steady = SteadyField([this](QString* why) { return Screenshot(why); }, now, error);
    if (!steady) return false;
    shot->field = *steady;
    shot->window = now;
    // Breeze's shadow, as on kwin's X11 frame.
    const WindowManagerRow* row = FindWindowManager(QStringLiteral("kwin_x11"));
    // The shadow reaches beyond a box's frame and darkens field pixels there, so it belongs to the
    // covered part. Without a row for this window manager no shadow is allowed for.
    shot->covered = CoveredBy(now, over, row ? row->shadow : QMargins());
    return true;
}

bool KwinDesk::HasKeyboard(const DeskWindow& window) const {
    for (const KwinWindow& w : Windows())
        if (ids_.value(w.internalId) == window.id) return w.active;
    return false;
}

bool KwinDesk::Activate(const DeskWindow& window, QString* error) {
    if (HasKeyboard(window)) return true;
    const QString id = ids_.key(window.id);
    // This body prints nothing, so an empty list is its normal result and says nothing about
    // success. Whether it worked is found by asking kwin again below.
    RunScript(QStringLiteral("for (const w of list) if (String(w.internalId) === '%1') activate(w);").arg(id), error);
    const bool active = WaitFor([&] { return HasKeyboard(window); }, 3000);
    if (!active && error) *error = QStringLiteral("kwin did not activate ") + window.describe();
    return active;
}

bool KwinDesk::Key(const QString& key, bool down, QString* error) {
    const auto code = EvdevCode(key);
    if (!code) {
        if (error) *error = QStringLiteral("no key code known for the key ") + key;
        return false;
    }
    // Pressing "p" sends "key 25 1", and releasing it "key 25 0".
    return Input(QStringLiteral("key %1 %2").arg(*code).arg(down ? 1 : 0), error);
}

bool KwinDesk::PressKeys(const DeskWindow& window, const QStringList& keys, QString* error) {
    // The window is activated once, before the first key. If one of the keys moves the focus, the
    // keys after it go to whichever window then has it.
    if (!Activate(window, error)) return false;
    for (int i = 0; i < keys.size(); ++i) {
        // A condition that is never true turns WaitFor into a plain pause, here 40 ms between one
        // chord and the next.
        if (i > 0) WaitFor([] { return false; }, 40, 10);
        QStringList chord = keys[i].split(QLatin1Char('+'));
        // A capital is its letter with Shift.
        if (chord.last().size() == 1 && chord.last()[0].isUpper()) {
            chord.last() = chord.last().toLower();
            // Shift goes right before the letter: "ctrl+Q" becomes ctrl, shift, q.
            chord.insert(chord.size() - 1, QStringLiteral("shift"));
        }
        for (const QString& k : chord)
            if (!Key(k, true, error)) return false;
        // Released in reverse, so that the modifiers are still down when the letter goes up.
        for (qsizetype k = chord.size() - 1; k >= 0; --k)
            if (!Key(chord[k], false, error)) return false;
    }
    return true;
}

// The key goes to Key whole, so unlike in PressKeys a "+" is not split and a capital gets no
// Shift.
bool KwinDesk::HoldKey(const DeskWindow& window, const QString& key, int ms, QString* error) {
    if (!Activate(window, error) || !Key(key, true, error)) return false;
    WaitFor([] { return false; }, ms, 10);
    return Key(key, false, error);
}

// The pointer has to arrive before the button goes down, since kwin gives the click to whatever
// lies under it. The && keeps that order and stops at the first order that fails.
bool KwinDesk::Click(QPoint at, QString* error) {
    return Input(QStringLiteral("move %1 %2").arg(at.x()).arg(at.y()), error) &&
           Input(QStringLiteral("button %1 1").arg(kLeftButton), error) &&
           Input(QStringLiteral("button %1 0").arg(kLeftButton), error);
}

bool KwinDesk::Close(const DeskWindow& window, QString* error) {
    // The same Breeze frame as kwin draws on X.
    const std::optional<QPoint> at = CloseButtonOf(QStringLiteral("kwin_x11"), window.inner, window.frame, error);
    return at && Click(*at, error);
}

bool KwinDesk::StartGame(const QStringList& extraEnv, QString* error, const GameCopy* copy) {
    // A desk runs one game at a time, and a second one would confuse Look, which sorts windows by
    // a single pid.
    StopGame();
    const QString program = ReachableGame(scratch_.path(), copy, error);
    if (program.isEmpty()) return false;
    // No QT_QPA_PLATFORM and no DISPLAY: the game goes native, as on KDE.
    return LaunchGame(program, user_.Command(program, {}), ClientEnvironment(), extraEnv, error);
}

}  // namespace harness
