// SPDX-License-Identifier: MIT
#pragma once
// What every copy of the game a person could end up with must do: open its
// window, lose a round with the lost-round picture on screen, and say
// nothing on stderr while it does.
#include <QString>

#include "harness/x11/x11_desk.h"

namespace packagetest {

// Starts program on the session and steers away from the open bin until a
// round is lost (a round won by a late steer is played again). True when
// the man showed the lost-round picture sunk into the bin and stderr stayed
// empty; the game is ended either way. *game gets it while it runs, for a
// caller that wants to look at its window first.
bool LoseARound(harness::X11Desk& desk, const harness::Pictures& pictures, const QString& program, QString* error,
                const std::function<bool(const harness::DeskWindow&, QString*)>& lookFirst = {});

}  // namespace packagetest
