// SPDX-License-Identifier: MIT
#pragma once
// The X windows on a compositor's XWayland, read with the small X tools as
// on an X desk (xdotool, xprop, xwininfo), and each window's own pixels
// (tumblewick_window_pixels): XWayland has no frame buffer of the whole
// screen to read, and refuses GetImage on its root and on any window
// another one covers in part.
#include <QImage>
#include <QList>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "harness/field.h"
#include "harness/tools.h"

namespace harness {

class XWaylandWindows {
public:
    // An environment naming the X display and its XAUTHORITY.
    void SetEnvironment(QProcessEnvironment env) { env_ = std::move(env); }

    ToolResult Run(const QString& tool, const QStringList& args, int timeoutMs = 5000) const;

    // Viewable top-level windows whose _NET_WM_PID is pid, by id.
    QList<quint64> VisibleWindowsOf(qint64 pid) const;
    // Every window (viewable or not) whose name matches the regular expression.
    QList<quint64> WindowsNamed(const QString& regex) const;
    std::optional<DeskWindow> Describe(quint64 id) const;
    quint64 ActiveWindow() const;
    // The window manager's client windows, bottom first.
    QList<quint64> Stacking() const;
    // The program that reads a window's pixels; empty where it was not built.
    static QString PixelReader();
    // The window's client area as the X server holds it, covered or not.
    QImage Pixels(quint64 id, QString* error) const;
    // The screen as the compositor stacks `windows`: each client area over
    // those below it on black; what the compositor draws itself (frames,
    // shadows) is left out.
    QImage Screen(QSize size, const QList<DeskWindow>& windows, QString* error) const;

private:
    QProcessEnvironment env_;
};

}  // namespace harness
