// SPDX-License-Identifier: MIT
#pragma once
// What /proc says about another process: its resident memory and the CPU
// time it has used. Zero when the process is gone.
#include <QFile>
#include <QString>

#include <unistd.h>

// A field of /proc/PID/status given in kB ("VmRSS:", "VmHWM:"); `pid`
// may be "self".
inline long long StatusKb(const QString& pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// VmRSS in kB.
inline long long ResidentKb(qint64 pid) { return StatusKb(QString::number(pid), "VmRSS:"); }

// User and system time together, in milliseconds.
inline double CpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces; the fields after it do not.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}
