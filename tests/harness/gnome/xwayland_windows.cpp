// SPDX-License-Identifier: MIT
#include "harness/gnome/xwayland_windows.h"

#include <QPainter>
#include <QRegularExpression>

#include "harness/x11/tool_output.h"

namespace harness {

// Asks about X windows by running a small command-line tool for every question and parsing what it
// prints, so nothing is kept between calls but the environment. SetEnvironment has to come before
// the queries, since Run hands env_ to the tool it starts. Window ids tie the answers together:
// Screen walks the ids from Stacking, finds the caller's DeskWindow with the same id and paints
// what Pixels reads for it.
ToolResult XWaylandWindows::Run(const QString& tool, const QStringList& args, int timeoutMs) const {
    return RunTool(tool, args, env_, timeoutMs);
}

QList<quint64> XWaylandWindows::VisibleWindowsOf(qint64 pid) const {
    return Ids(Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--pid"), QString::number(pid)})
                   .out);
}

QList<quint64> XWaylandWindows::WindowsNamed(const QString& regex) const {
    return Ids(Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), regex}).out);
}

std::optional<DeskWindow> XWaylandWindows::Describe(quint64 id) const {
    const QString hex = QStringLiteral("0x%1").arg(id, 0, 16);
    const ToolResult geo = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex});
    if (!geo.ok()) return std::nullopt;  // gone meanwhile
    const ToolResult props = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex});
    if (!props.ok()) return std::nullopt;

    return DescribedWindow(id, Text(geo.out), Text(props.out));
}

quint64 XWaylandWindows::ActiveWindow() const {
    const QList<quint64> ids = Ids(Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out);
    // 0 stands for no active window; X gives no window that id.
    return ids.isEmpty() ? 0 : ids.first();
}

QList<quint64> XWaylandWindows::Stacking() const {
    const ToolResult r =
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // Base 16 accepts the 0x prefix, so "0x400003" becomes 4194307; the order of the property is
    // kept, which Screen's painting relies on.
    for (auto m = hex.globalMatch(Text(r.out)); m.hasNext();) ids << m.next().captured().toULongLong(nullptr, 16);
    return ids;
}

QString XWaylandWindows::PixelReader() {
#ifdef TUMBLEWICK_WINDOW_PIXELS
    return QStringLiteral(TUMBLEWICK_WINDOW_PIXELS);
#else
    return {};
#endif
}

QImage XWaylandWindows::Pixels(quint64 id, QString* error) const {
    const ToolResult r = Run(PixelReader(), {QString::number(id)});
    if (!r.ok()) {
        if (error) *error = QStringLiteral("tumblewick_window_pixels: ") + r.describe();
        return {};
    }
    QImage image = QImage::fromData(r.out, "PPM");
    if (image.isNull() && error) *error = QStringLiteral("tumblewick_window_pixels wrote no picture");
    // Converting a null image gives a null image, so callers can still test isNull() after a
    // failed read.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage XWaylandWindows::Screen(QSize size, const QList<DeskWindow>& windows, QString* error) const {
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    for (quint64 id : Stacking()) {
        for (const DeskWindow& w : windows) {
            if (w.id != id || !w.viewable) continue;
            const QImage pixels = Pixels(id, error);
            // A window can vanish between the listing and the read, and Describe tells that apart
            // from a real failure. A vanished window is skipped, though Pixels may have filled
            // error by then, so success is told by the returned image and not by an empty error.
            if (pixels.isNull() && !Describe(id)) continue;  // it went meanwhile
            if (pixels.isNull()) return {};
            painter.drawImage(w.inner.topLeft(), pixels);
        }
    }
    return screen;
}

}  // namespace harness
