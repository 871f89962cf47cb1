// SPDX-License-Identifier: MIT
#pragma once
// What a backend calls on the host standing on it: the play clock, the
// timers it wakes the host for, and the player's keys and closes it hands
// on. A call that runs a handler runs it as every handler runs: one at a
// time, never re-entered, and End inside it ends the program.
#include <functional>
#include <optional>

#include "host/controls.h"
#include "host/form.h"
#include "host/numbers.h"

namespace host {

// The play clock is the one the timers read (PlayClock); the host is that
// clock to its timers and to its backend alike, so it inherits it once.
class HostEvents : public virtual PlayClock {
public:
    // When the next enabled timer falls due, in play time; none when no timer is on.
    virtual std::optional<double> NextTimerDueMs() const = 0;
    virtual void RunDueTimers() = 0;
    // KeyDown first, then a KeyPress for each character the key typed.
    virtual void KeyDown(Integer keyCode, Integer shift) = 0;
    virtual void KeyPress(Integer keyAscii) = 0;
    virtual void CloseRequested() = 0;  // the player closed the window
    // The shown field has reached the screen. From its show until then the
    // play clock stands still: a round the player cannot see yet has not
    // begun, however long the desktop takes to put its window up.
    virtual void FieldOnScreen() = 0;
    // Runs any other event of the backend's (or a test's) as a handler.
    virtual void RunEvent(const std::function<void()>& event) = 0;

    virtual const Form* LoadedField() const = 0;
    virtual bool Busy() const = 0;  // a handler is running
    virtual bool Ended() const = 0;

protected:
    ~HostEvents() = default;
};

}  // namespace host
