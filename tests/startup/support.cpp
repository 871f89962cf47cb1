// SPDX-License-Identifier: MIT
#include "support.h"

#include <QDir>
#include <QFile>

namespace startup {

bool WriteLauncher(const QString& path, const QByteArray& command, QString* error) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = path + QStringLiteral(": ") + script.errorString();
        return false;
    }
    // The command goes in unquoted so the shell can split it into words; callers quote each path
    // themselves.
    script.write("#!/bin/sh\nexec " + command + "\n");
    // Closing flushes the text, and Linux refuses to execute a file still open for writing.
    script.close();
    if (!script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = path + QStringLiteral(": cannot make it executable");
        return false;
    }
    return true;
}

QByteArray ShellQuoted(const QByteArray& word) {
    QByteArray quoted = word;
    // Nothing can be escaped inside single quotes, so each one ends the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

QList<ProcessSeen> ProcessesWithEnvironment(const QByteArray& nameAndValue) {
    QList<ProcessSeen> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : pids) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // /proc also holds folders that are not processes, such as sys.
        if (!number) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly)) continue;  // gone, or not ours to read
        // Entries end in NUL; comparing whole ones keeps A=1 from matching A=10.
        if (!environ.readAll().split('\0').contains(nameAndValue)) continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        ProcessSeen seen;
        seen.pid = pid;
        // A process that ends between the two reads is still listed, as "?".
        seen.name =
            comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QStringLiteral("?");
        found << seen;
    }
    return found;
}

}  // namespace startup
