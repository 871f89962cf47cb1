// SPDX-License-Identifier: MIT
#pragma once
// Settings a desktop makes for the programs it starts, made on a test's own
// display before the game starts: the monitors the screen is split into
// (xrandr) and X resources such as the desktop's font resolution (xrdb).
#include <QList>
#include <QRect>
#include <QString>

#include "harness/x11/x11_desk.h"

namespace harness {

struct Monitor {
    QString name;
    QRect area;  // in screen pixels
    bool primary = false;
};

// Replaces the monitors set on the display earlier with these (empty: back
// to the one the server started with).
bool SetMonitors(const X11Desk& session, const QList<Monitor>& monitors, QString* error);

// Merges resource lines ("Xft.dpi: 144") into the display's resource
// database, as a desktop's settings daemon does.
bool MergeResources(const X11Desk& session, const QString& lines, QString* error);

}  // namespace harness
