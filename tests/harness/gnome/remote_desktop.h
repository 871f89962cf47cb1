// SPDX-License-Identifier: MIT
#pragma once
// A person's keyboard and pointer on a GNOME desk: mutter's RemoteDesktop
// session, held by remote_desktop.py for the desk's life (mutter ends the
// session with the D-Bus connection that made it).
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

#include "harness/tools.h"

namespace harness {

// The X keysym a key name (Left, Return, p, F4, alt) stands for.
std::optional<quint32> Keysym(const QString& name);

class RemoteDesktop {
public:
    // Runs `command` (the python and its arguments, as the desk's user)
    // and waits for the session; then gives the seat its keyboard, which
    // the headless seat has only once a key came: a Shift, alone.
    bool Start(const QStringList& command, const QProcessEnvironment& env, QString* error);
    // Each key (a name, or modifiers and a name: alt+F4) pressed and
    // released in order, `gapMs` apart.
    bool Type(const QStringList& keys, int gapMs, QString* error);
    bool Press(const QString& key, bool down, QString* error);
    // A left click at `at`, on a screen the pointer cannot leave: first to
    // its top left corner, then there.
    bool Click(QPoint at, QString* error);

private:
    bool Order(const QString& line, QString* error);
    OrderedHelper helper_{QStringLiteral("mutter's remote desktop")};
};

}  // namespace harness
