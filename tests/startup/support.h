// SPDX-License-Identifier: MIT
#pragma once
// What the start-up fault tests share: starting the game through a small
// script (for paths and stream set-ups QProcess cannot express), losing a
// round on purpose, and finding the processes a test desk leaves behind.
#include <QByteArray>
#include <QList>
#include <QString>

#include "harness/x11/x11_desk.h"

namespace startup {

// Writes an executable script at `path` that replaces itself with
// `command` (a shell command line, as raw bytes: it may name files whose
// names are not valid text). The game then runs under the script's id.
bool WriteLauncher(const QString& path, const QByteArray& command, QString* error);

// Single-quoted for the shell, bytes kept as they are.
QByteArray ShellQuoted(const QByteArray& word);

struct ProcessSeen {
    qint64 pid = 0;
    QString name;
    QString describe() const { return QStringLiteral("%1 (%2)").arg(name).arg(pid); }
};
// Live processes (zombies have no environment left) whose environment has
// exactly the entry `nameAndValue` (NAME=value).
QList<ProcessSeen> ProcessesWithEnvironment(const QByteArray& nameAndValue);

}  // namespace startup
