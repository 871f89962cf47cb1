// SPDX-License-Identifier: MIT
#include "game/module1.h"

#include <limits>

#include "host/backend.h"

namespace tumblewick {

using host::False;
using host::True;

void Module1::UpdateLevel(Integer L) {
    if (Level == 0) Level = 1;  // the first setup after start-up
    if (RoundWon == True) {
        NewLevel = static_cast<Integer>(L + 1);
        Level = NewLevel;
    }
    if (Level == 11) {
        host_.MsgBox("You beat the game!", host::kOkOnly, "Tumblewick!");
        host_.End();
    }
}

void Module1::UpdateLives(Integer V) {
    V = Level;  // the lives always start again from the level
    if (RoundLost == False) Lives = V;
    if (RoundLost == True) {
        // A run of more than 32,767 losses stops counting rather than wrap.
        if (LossCount < std::numeric_limits<Integer>::max()) ++LossCount;
        Lives = static_cast<Integer>(V - LossCount);
    }
}

}  // namespace tumblewick
