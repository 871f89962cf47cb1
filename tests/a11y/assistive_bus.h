// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader stands on, for one test program: a session D-Bus of
// its own, the AT-SPI bus launched on it, and a client that reads a running
// program's accessible objects the way a screen reader does.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "harness/tools.h"
#include "harness/x11/x11_desk.h"

namespace a11ytest {

// One accessible object as AT-SPI names it.
struct Node {
    int depth = 0;  // the program itself is 0
    QString role;   // "frame", "label", "push button"... (read_tree.py names them by AT-SPI's enum)
    QString name;
};

struct Tree {
    QList<Node> nodes;  // depth first, as the client walked it
    // The first object with this role and name, if any.
    std::optional<qsizetype> Find(const QString& role, const QString& name) const;
    // Everything below nodes[at].
    Tree Under(qsizetype at) const;
    QString describe() const;
};

class AssistiveBus {
public:
    AssistiveBus() = default;
    ~AssistiveBus();
    AssistiveBus(const AssistiveBus&) = delete;
    AssistiveBus& operator=(const AssistiveBus&) = delete;

    // What this machine lacks for it; empty when all is there.
    static QStringList MissingTools();

    // Starts the session bus in the desk's scratch folder and the AT-SPI
    // bus on it, and waits until a client can reach the desktop.
    bool Start(const harness::X11Desk& desk, QString* error);
    // NAME=value pairs a program needs to be read through this bus.
    QStringList ClientEnv() const;
    // The accessible objects of the program with this process id; none if
    // it is not on the AT-SPI desktop (yet).
    std::optional<Tree> Read(qint64 pid, QString* error = nullptr) const;

private:
    const harness::X11Desk* desk_ = nullptr;
    QString address_;
    harness::Child sessionBus_{QStringLiteral("dbus-daemon")};
    harness::Child atspi_{QStringLiteral("at-spi-bus-launcher")};
};

}  // namespace a11ytest
