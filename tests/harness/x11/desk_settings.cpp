// SPDX-License-Identifier: MIT
#include "harness/x11/desk_settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace harness {

namespace {

// The monitors xrandr lists that someone set, not the server's own.
QStringList SetByHand(const X11Desk& session, QString* error) {
    // The caller tells a failed listing from a display with no such monitors by *error, since both
    // return an empty list.
    const ToolResult r = session.Run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
    if (!r.ok()) {
        *error = QStringLiteral("xrandr --listmonitors: ") + r.describe();
        return {};
    }
    // " 0: *RIGHT 1280/339x1024/271+1280+0 " (no output name after it);
    // the server's own ones end with the output they show.
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+: [+*]*(\\S+) \\S+\\s*$"));
    QStringList names;
    // The pattern allows one word after the name, so the example above gives "RIGHT" with its mark
    // stripped, while a line that also names an output fails at the extra word. The "Monitors: 2"
    // heading fails too, as it does not begin with a number.
    for (const QString& l : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (m.hasMatch()) names << m.captured(1);
    }
    return names;
}

}  // namespace

bool SetMonitors(const X11Desk& session, const QList<Monitor>& monitors, QString* error) {
    // SetByHand reports failure through the text alone, so a message left over from an earlier
    // call would be taken for one.
    error->clear();
    const QStringList old = SetByHand(session, error);
    if (!error->isEmpty()) return false;
    // With an empty `monitors` the work ends after this loop, which leaves the server's own
    // monitors. A failure here or below returns at once and does not undo the changes already
    // made.
    for (const QString& name : old) {
        const ToolResult r = session.Run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), name});
        if (!r.ok()) {
            *error = QStringLiteral("xrandr --delmonitor %1: ").arg(name) + r.describe();
            return false;
        }
    }
    // An inch is 25.4 mm, so a pixel is 254/960 mm. Multiplying before the whole-number division
    // keeps the precision: 1280 pixels give 338 mm and 1024 give 270.
    for (const Monitor& m : monitors) {
        // A size in millimetres for 96 dpi, as a plain monitor would report.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(m.area.width())
                                     .arg(m.area.width() * 254 / 960)
                                     .arg(m.area.height())
                                     .arg(m.area.height() * 254 / 960)
                                     .arg(m.area.x())
                                     .arg(m.area.y());
        // xrandr reads a leading "*" as the mark of the primary monitor, not as part of the name.
        // The output "none" below ties the monitor to no output, which is how SetByHand recognises
        // it on the next call.
        const QString name = (m.primary ? QStringLiteral("*") : QString()) + m.name;
        const ToolResult r = session.Run(QStringLiteral("xrandr"),
                                         {QStringLiteral("--setmonitor"), name, geometry, QStringLiteral("none")});
        if (!r.ok()) {
            *error = QStringLiteral("xrandr --setmonitor %1 %2: ").arg(name, geometry) + r.describe();
            return false;
        }
    }
    return true;
}

bool MergeResources(const X11Desk& session, const QString& lines, QString* error) {
    QFile file(QDir(session.ScratchDir()).filePath(QStringLiteral("resources")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(lines.toUtf8() + '\n') < 0) {
        *error = QStringLiteral("resources file: ") + file.errorString();
        return false;
    }
    // QFile buffers its writes, so the file has to be closed before xrdb, another process, reads
    // it.
    file.close();
    // -nocpp hands the lines over without a preprocessor run, and -merge keeps resources already
    // in the database that these lines do not name.
    const ToolResult r =
        session.Run(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge"), file.fileName()});
    if (!r.ok()) *error = QStringLiteral("xrdb -merge: ") + r.describe();
    return r.ok();
}

}  // namespace harness
