// SPDX-License-Identifier: MIT
#include "harness/x11/window_managers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "harness/tools.h"

namespace harness {
namespace {

bool NoArguments(const QString&, QStringList*, QString*) { return true; }

// Writes `text` to scratch/name and gives its path.
bool WriteSettings(const QString& scratch, const QString& name, const QByteArray& text, QString* path, QString* error) {
    QFile file(QDir(scratch).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        *error = name + QStringLiteral(": ") + file.errorString();
        return false;
    }
    *path = file.fileName();
    return true;
}

// The close button at the right end of the title bar, as openbox,
// icewm's default theme and xfwm4's default theme all draw it.
QPoint CloseAtTheRightOfTheTitle(const QRect& inner, const QMargins& frame) {
    const QRect outer = inner.marginsAdded(frame);
    return QPoint(outer.right() - frame.right() - 9, outer.top() + frame.top() / 2);
}

// The close button at the right end of a title bar that has no frame
// beside it, `fromRight` pixels from the window's right edge to the
// button's middle, half way down the title: Breeze's on kwin, mutter's own.
std::function<QPoint(const QRect&, const QMargins&)> CloseFromTheRight(int fromRight) {
    return [fromRight](const QRect& inner, const QMargins& frame) {
        const QRect outer = inner.marginsAdded(frame);
        return QPoint(outer.right() - frame.right() - fromRight, outer.top() + frame.top() / 2);
    };
}

// mutter 51 (GNOME 49 and later) is a Wayland compositor only: it has no
// --x11 and stops at once with "Unknown option --x11". Its own list of
// options says so before any desk is started.
QString MutterWithoutX11() {
    const ToolResult help =
        RunTool(QStringLiteral("mutter"), {QStringLiteral("--help")}, QProcessEnvironment::systemEnvironment());
    const QString options = QString::fromLocal8Bit(help.out + help.err);
    // Only a list of options that has its Wayland ones tells anything.
    if (!help.finished || !options.contains(QStringLiteral("--wayland"))) return {};
    static const QRegularExpression x11Option(QStringLiteral("(^|\\s)--x11(\\s|=|,|$)"),
                                              QRegularExpression::MultilineOption);
    if (x11Option.match(options).hasMatch()) return {};
    return QStringLiteral(
        "this mutter has no X11 window manager: its --help lists no --x11 (mutter --x11 says \"Unknown option "
        "--x11\"; GNOME 49 and later run on Wayland only, where wayland.mutter.xwayland is GNOME's desk)");
}

QList<WindowManagerRow> MakeRows() {
    QList<WindowManagerRow> rows;
    // Without a session manager to talk to.
    rows.append({.name = QStringLiteral("openbox"),
                 .program = QStringLiteral("openbox"),
                 .arguments =
                     [](const QString&, QStringList* args, QString*) {
                         *args << QStringLiteral("--sm-disable");
                         return true;
                     },
                 .closeButton = CloseAtTheRightOfTheTitle,
                 .package = QStringLiteral("openbox")});
    // Unlike openbox, icewm draws a frame by the window's Motif hints. Its
    // task bar would only add a clock that changes between shots.
    rows.append(
        {.name = QStringLiteral("icewm"),
         .program = QStringLiteral("icewm"),
         .arguments =
             [](const QString& scratch, QStringList* args, QString* error) {
                 QString prefs;
                 if (!WriteSettings(scratch, QStringLiteral("icewm-preferences"), "ShowTaskBar=0\n", &prefs, error))
                     return false;
                 *args << QStringLiteral("--config=") + prefs;
                 return true;
             },
         .closeButton = CloseAtTheRightOfTheTitle,
         .package = QStringLiteral("icewm")});
    // KDE's. --replace takes the screen from whatever holds it; on the
    // desk's fresh display it is the first. Its own compositing off: Xvfb
    // has no GL, and the frame is what counts. Without kwin-style-breeze it
    // draws no frame at all.
    rows.append({.name = QStringLiteral("kwin_x11"),
                 .program = QStringLiteral("kwin_x11"),
                 .arguments =
                     [](const QString&, QStringList* args, QString*) {
                         *args << QStringLiteral("--replace");
                         return true;
                     },
                 .readySupports = QStringLiteral("_NET_ACTIVE_WINDOW"),
                 .settleMs = 5000,
                 .environment = {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("KWIN_COMPOSE=N")},
                 .closeButton = CloseFromTheRight(17),
                 .placesWindowsLate = true,
                 // Its shortcuts, Alt+F4 among them: kwin 6 (Debian 13)
                 // needs kglobalacceld running; kwin 5 (Debian 12) has the
                 // bus start kglobalaccel5.
                 .companions = {{.program = QStringLiteral("kglobalacceld"),
                                 .busName = QStringLiteral("org.kde.kglobalaccel"),
                                 .package = QStringLiteral("kglobalacceld")}},
                 .package = QStringLiteral("kwin-x11 kwin-style-breeze"),
                 .desktop = QStringLiteral("KDE")});
    // GNOME's, as an X11 window manager. It always composites on X, and
    // its shadow round a box darkens the field as far as about 18 pixels
    // above the box's frame (a little further below it, where the shadow
    // falls).
    rows.append({.name = QStringLiteral("mutter"),
                 .program = QStringLiteral("mutter"),
                 .arguments =
                     [](const QString&, QStringList* args, QString*) {
                         *args << QStringLiteral("--x11") << QStringLiteral("--replace");
                         return true;
                     },
                 .readySupports = QStringLiteral("_NET_ACTIVE_WINDOW"),
                 .settleMs = 500,
                 .closeButton = CloseFromTheRight(18),
                 .shadow = QMargins(20, 20, 20, 24),
                 .package = QStringLiteral("mutter"),
                 .desktop = QStringLiteral("GNOME"),
                 .cannotManageX = MutterWithoutX11});
    // Xfce's, with its compositor off (no GL on Xvfb). It keeps its
    // settings in xfconfd, which the desk's session bus starts for it:
    // xfwm4 4.20 (Debian 13) exits at once without a session bus.
    rows.append({.name = QStringLiteral("xfwm4"),
                 .program = QStringLiteral("xfwm4"),
                 .arguments =
                     [](const QString&, QStringList* args, QString*) {
                         *args << QStringLiteral("--replace") << QStringLiteral("--compositor=off");
                         return true;
                     },
                 .readySupports = QStringLiteral("_NET_ACTIVE_WINDOW"),
                 .settleMs = 500,
                 .closeButton = CloseAtTheRightOfTheTitle,
                 .package = QStringLiteral("xfwm4"),
                 .desktop = QStringLiteral("Xfce")});
    for (WindowManagerRow& row : rows)
        if (!row.arguments) row.arguments = NoArguments;
    return rows;
}

}  // namespace

QString CompanionPath(const BusCompanion& companion) {
    QStringList folders{QStringLiteral("/usr/libexec")};
    // Debian's multiarch folders: /usr/lib/x86_64-linux-gnu/libexec.
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& triplet : lib.entryList({QStringLiteral("*-linux-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders << lib.filePath(triplet + QStringLiteral("/libexec"));
    for (const QString& folder : folders) {
        const QFileInfo program(QDir(folder).filePath(companion.program));
        if (program.isFile() && program.isExecutable()) return program.filePath();
    }
    return {};
}

bool BusActivates(const QString& busName) {
    const QByteArray line = "Name=" + busName.toUtf8();
    for (const char* folder : {"/usr/share/dbus-1/services", "/usr/local/share/dbus-1/services"}) {
        const QDir services(QString::fromLatin1(folder));
        for (const QString& name : services.entryList({QStringLiteral("*.service")}, QDir::Files)) {
            QFile file(services.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& l : file.readAll().split('\n'))
                if (l.trimmed() == line) return true;
        }
    }
    return false;
}

QStringList MissingCompanions(const WindowManagerRow& row) {
    QStringList missing;
    for (const BusCompanion& companion : row.companions)
        if (CompanionPath(companion).isEmpty() && !BusActivates(companion.busName))
            missing << QStringLiteral("%1 (%2)").arg(companion.program, companion.package);
    return missing;
}

QString CannotRunHere(const WindowManagerRow& row) {
    if (!row.cannotManageX || !OnPath(row.program)) return {};
    static QHash<QString, QString> said;
    if (const auto known = said.constFind(row.name); known != said.cend()) return *known;
    return said[row.name] = row.cannotManageX();
}

QString CannotRunHere(const QString& name) {
    const WindowManagerRow* row = FindWindowManager(name);
    return row ? CannotRunHere(*row) : QString();
}

const QList<WindowManagerRow>& WindowManagers() {
    static const QList<WindowManagerRow> rows = MakeRows();
    return rows;
}

QList<WindowManagerRow> DesktopWindowManagers() {
    QList<WindowManagerRow> rows;
    for (const WindowManagerRow& row : WindowManagers())
        if (!row.desktop.isEmpty()) rows.append(row);
    return rows;
}

const WindowManagerRow* FindWindowManager(const QString& name) {
    for (const WindowManagerRow& row : WindowManagers())
        if (row.name == name) return &row;
    return nullptr;
}

std::optional<QPoint> CloseButtonOf(const QString& name, const QRect& inner, const QMargins& frame, QString* error) {
    const WindowManagerRow* row = FindWindowManager(name);
    if (row && row->closeButton) return row->closeButton(inner, frame);
    if (error) *error = QStringLiteral("no close button known for %1's frame").arg(name);
    return std::nullopt;
}

}  // namespace harness
