// SPDX-License-Identifier: MIT
#pragma once
// Where this Qt keeps its platform plugins, and its Wayland one, whatever
// name its release gives that: libqwayland-generic.so in Qt 6.4 and 6.8,
// libqwayland.so in later ones (Qt 6.11 in Debian unstable).
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>

inline QString PlatformPlugin(const QString& file) {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/") + file;
}

// The Wayland platform plugin's path; empty when Qt has none.
inline QString WaylandPlatformPlugin() {
    for (const char* file : {"libqwayland-generic.so", "libqwayland.so"})
        if (QFileInfo::exists(PlatformPlugin(QLatin1String(file)))) return PlatformPlugin(QLatin1String(file));
    return {};
}
