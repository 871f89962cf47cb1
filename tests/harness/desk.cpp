// SPDX-License-Identifier: MIT
#include "harness/desk.h"

#include "harness/wayland_desk.h"
#include "harness/x11_desk.h"

namespace harness {

std::unique_ptr<Desk> MakeDesk(const DeskSpec& spec, QString* error) {
    const QStringList parts = spec.name.split(QLatin1Char('.'));
    if (parts.size() == 2 && parts[0] == QStringLiteral("x11")) {
        if (FindWindowManager(parts[1])) return std::make_unique<X11Desk>(spec);
        *error = QStringLiteral("no window manager row named ") + parts[1];
        return nullptr;
    }
    if (parts.size() >= 2 && parts[0] == QStringLiteral("wayland") && parts[1] == QStringLiteral("sway") &&
        (parts.size() == 2 || (parts.size() == 3 && parts[2] == QStringLiteral("xwayland"))))
        return std::make_unique<SwayDesk>(spec, parts.size() == 3);
    *error = QStringLiteral("no desk named ") + spec.name;
    return nullptr;
}

}  // namespace harness
