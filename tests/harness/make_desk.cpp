// SPDX-License-Identifier: MIT
// Every kind of desk by name, for the programs that run on any of them.
#include "harness/desk.h"
#include "harness/gnome/mutter_desk.h"
#include "harness/kde/kwin_desk.h"
#include "harness/wayland/sway_desk.h"
#include "harness/x11/x11_desk.h"

namespace harness {

// Turns a desk's dotted name into the object for that kind of desk, and can start it in the same
// call. The name is matched in full, kind by kind, and one that fits none leaves a null pointer
// and a reason in the error. Starting hands that reason on as the Setup's failure.
std::unique_ptr<Desk> MakeDesk(const DeskChoice& choice, QString* error) {
    const QStringList parts = choice.name.split(QLatin1Char('.'));
    if (parts.size() == 2 && parts[0] == QStringLiteral("x11")) {
        if (FindWindowManager(parts[1])) return std::make_unique<X11Desk>(choice);
        *error = QStringLiteral("no window manager row named ") + parts[1];
        return nullptr;
    }
    // wayland.sway has two parts and wayland.sway.xwayland three, so the count alone tells the
    // desk whether the game runs on XWayland.
    if (parts.size() >= 2 && parts[0] == QStringLiteral("wayland") && parts[1] == QStringLiteral("sway") &&
        (parts.size() == 2 || (parts.size() == 3 && parts[2] == QStringLiteral("xwayland"))))
        return std::make_unique<SwayDesk>(choice, parts.size() == 3);
    if (choice.name == QStringLiteral("wayland.mutter.xwayland")) return std::make_unique<MutterDesk>(choice);
    if (choice.name == QStringLiteral("wayland.kwin")) return std::make_unique<KwinDesk>(choice);
    *error = QStringLiteral("no desk named ") + choice.name;
    return nullptr;
}

Setup StartDesk(std::unique_ptr<Desk>* desk, const DeskChoice& choice, Pictures* pictures,
                const QStringList& alsoNeeded) {
    QString error;
    *desk = MakeDesk(choice, &error);
    if (!*desk) return Setup{.failure = error};
    return StartDesk(**desk, pictures, alsoNeeded);
}

}  // namespace harness
