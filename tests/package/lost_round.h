// SPDX-License-Identifier: MIT
#pragma once
// What every copy of the game a person could end up with must do: open its
// window, lose a round with the lost-round picture on screen, and say
// nothing on stderr while it does.
#include <QString>

#include "harness/x11/fixture.h"

namespace packagetest {

// Starts program on the session and steers away from the open bin until a
// round is lost (a round won by a late steer is played again). True when
// the man showed the lost-round picture sunk into the bin and stderr stayed
// empty; the game is ended either way. *game gets it while it runs, for a
// caller that wants to look at its window first.
bool LoseARound(x11test::XSession& session, const x11test::Pictures& pictures, const QString& program, QString* error,
                const std::function<bool(x11test::Game&, const x11test::WindowInfo&, QString*)>& lookFirst = {});

}  // namespace packagetest
