// SPDX-License-Identifier: MIT
#include "host/qt/startup/wayland_exit.h"

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

namespace host::qt {

// Ends the process on platforms named wayland or wayland-something, flushing stdio first because
// _Exit runs no destructors or atexit handlers and may leave buffers unwritten.
void EndBeforeWaylandTeardown(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace host::qt
