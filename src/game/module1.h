// SPDX-License-Identifier: MIT
#pragma once
// Game-wide state: the only state that outlives the play field between
// rounds, and the two procedures that turn a round's outcome into the level
// and the lives of the next one.
#include "host/forms_host.h"
#include "host/numbers.h"

namespace tumblewick {

using host::Integer;

class Module1 {
public:
    explicit Module1(host::FormsHost& host) : host_(host) {}

    Integer Level = 0;      // 1 to 10 in play; 11 only on the way out
    Integer RoundWon = 0;   // flag: the next setup advances the level
    Integer Lives = 0;      // may be 0 or negative
    Integer RoundLost = 0;  // flag: the next setup charges a lost round

    // Called once per setup, in this order, before the flags go back to rest.
    void UpdateLevel(Integer L);  // may end the program
    void UpdateLives(Integer V);

    Integer LossCountSoFar() const { return LossCount; }

private:
    host::FormsHost& host_;
    Integer LossCount = 0;  // every lost round of the whole run; never reset
    Integer NewLevel = 0;
};

}  // namespace tumblewick
