// SPDX-License-Identifier: MIT
#include "assistive_bus.h"

#include <QDir>
#include <QFileInfo>

namespace a11ytest {

namespace {

// Debian's own interpreter: the AT-SPI bindings are Debian packages, and a
// python3 earlier on PATH (a virtualenv, pyenv) would not see them.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kReader = QStringLiteral(TUMBLEWICK_A11Y_READER);

}  // namespace

// Both role and name must match exactly; the first match in list order wins, and its index can be
// handed to Under().
std::optional<qsizetype> Tree::Find(const QString& role, const QString& name) const {
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].role == role && nodes[i].name == name) return i;
    return std::nullopt;
}

// The nodes form a flat list, parents before children, so a subtree is the unbroken run of deeper
// nodes after `at`. With depths 0, 1, 2, 2, 1 and `at` 1, it takes indexes 2 and 3 and stops at 4,
// a sibling. `at` must be a valid index; the node itself is left out, and depths stay those of the
// full tree.
Tree Tree::Under(qsizetype at) const {
    Tree below;
    for (qsizetype i = at + 1; i < nodes.size() && nodes[i].depth > nodes[at].depth; ++i) below.nodes << nodes[i];
    return below;
}

QString Tree::describe() const {
    QStringList lines;
    for (const Node& n : nodes)
        lines << QString(n.depth * 2, QLatin1Char(' ')) + QStringLiteral("[%1] \"%2\"").arg(n.role, n.name);
    return lines.join(QLatin1Char('\n'));
}

AssistiveBus::~AssistiveBus() {
    // The AT-SPI bus and its registry run in the launcher's process group.
    atspi_.Stop();
    // Last, because the launcher was started as a client of this bus.
    sessionBus_.Stop();
}

QStringList AssistiveBus::MissingTools() {
    QStringList missing;
    if (!harness::OnPath(QStringLiteral("dbus-daemon"))) missing << QStringLiteral("dbus-daemon (dbus)");
    if (!QFileInfo(kBusLauncher).isExecutable()) missing << QStringLiteral("at-spi-bus-launcher (at-spi2-core)");
    // Tried by a real import under the same interpreter that runs the reader, so a package that is
    // present but does not load counts as missing too.
    const harness::ToolResult bindings = harness::RunTool(
        kPython,
        {QStringLiteral("-c"),
         QStringLiteral("import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi")},
        QProcessEnvironment::systemEnvironment(), 20000);
    if (!bindings.ok())
        missing << QStringLiteral("the AT-SPI bindings for %1 (python3-gi, gir1.2-atspi-2.0)").arg(kPython);
    return missing;
}

// Brings up the session bus, then the AT-SPI launcher on it, each step needing the one before.
// `desk` is kept by pointer for Read(), so it must outlive those calls.
bool AssistiveBus::Start(const harness::X11Desk& desk, QString* error) {
    desk_ = &desk;
    const QString socket = QDir(desk.ScratchDir()).filePath(QStringLiteral("session-bus"));
    address_ = QStringLiteral("unix:path=") + socket;
    const QProcessEnvironment env = desk.ClientEnvironment();
    if (!sessionBus_.Start(QStringLiteral("dbus-daemon"),
                           {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                            QStringLiteral("--address=") + address_},
                           env, error, QDir(desk.ScratchDir()).filePath(QStringLiteral("session-bus.log"))))
        return false;
    // A started daemon may not be listening yet; its socket file is the sign that clients can
    // connect.
    if (!harness::WaitFor([&] { return QFileInfo::exists(socket); }, 10000)) {
        *error = QStringLiteral("the session bus did not come up: ") + QString::fromLocal8Bit(sessionBus_.Stderr());
        return false;
    }
    QProcessEnvironment busEnv = env;
    busEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    if (!atspi_.Start(kBusLauncher, {QStringLiteral("--launch-immediately")}, busEnv, error,
                      QDir(desk.ScratchDir()).filePath(QStringLiteral("at-spi.log"))))
        return false;
    // The desktop answers once the bus and its registry are up.
    QString why;
    const bool up = harness::WaitFor(
        [&] {
            // Process id 0 matches no program, so the reader's exit code 1 is the success here;
            // `why` keeps the last try's outcome for the error message.
            const harness::ToolResult r = harness::RunTool(kPython, {kReader, QStringLiteral("0")}, busEnv, 10000);
            why = r.describe();
            return r.finished && r.exitCode == 1;  // reached, and no program 0 on it
        },
        20000, 100);
    if (!up) *error = QStringLiteral("the AT-SPI desktop did not answer: ") + why;
    return up;
}

// For the program under test: the second setting has Qt expose its accessibility tree without
// waiting for an assistive tool to ask.
QStringList AssistiveBus::ClientEnv() const {
    return {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address_,
            QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
}

// Needs an earlier Start(), which sets the desk and address used here. Each call runs the reader
// afresh, so the tree is a snapshot.
std::optional<Tree> AssistiveBus::Read(qint64 pid, QString* error) const {
    QProcessEnvironment env = desk_->ClientEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    const harness::ToolResult r = harness::RunTool(kPython, {kReader, QString::number(pid)}, env, 15000);
    if (!r.ok()) {
        if (error) *error = QStringLiteral("the AT-SPI client: ") + r.describe();
        return std::nullopt;
    }
    Tree tree;
    for (const QByteArray& line : r.out.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A node is depth, role and name, split by tabs; other lines, such as the empty piece
        // after a final newline, are skipped.
        if (fields.size() != 3) continue;
        tree.nodes << Node{fields[0].toInt(), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])};
    }
    return tree;
}

}  // namespace a11ytest
