// SPDX-License-Identifier: MIT
#pragma once
// What the host needs from the world under it. The Qt backend is the real
// one; the simulated backend runs the same program on a virtual clock.
#include <string>
#include <string_view>

#include "host/form.h"
#include "host/host_events.h"
#include "host/message_box_request.h"
#include "host/numbers.h"
#include "host/picture.h"

namespace host {

class Backend {
public:
    virtual ~Backend() = default;

    // The host standing on this backend, whose field it shows and whose
    // handlers it wakes; the host attaches itself as it is made and goes
    // with null as it is destroyed, so the two are never half joined.
    virtual void Attach(HostEvents* host) = 0;

    // A monotonic clock in milliseconds; the host subtracts the time that
    // message boxes wait to get the time timers run on.
    virtual double MonotonicMs() const = 0;

    // Modal: waits for the player and returns kAnswerOk, kAnswerYes or kAnswerNo.
    virtual BoxAnswer ShowMessageBox(const MessageBoxRequest& box) = 0;

    // A Single in [0, 1), never 1.
    virtual Single NextRandom() = 0;
    virtual void ReseedFromClock() = 0;

    // An empty picture, with *error set to one line, when the file cannot be read.
    virtual Picture LoadPictureFile(const std::string& path, std::string* error) = 0;
    // A picture the program carries inside itself, by the name its design
    // gives it; empty, with *error set, when the program was built without it.
    virtual Picture LoadDesignPicture(std::string_view name, std::string* error) = 0;

    virtual Single ScreenWidthTwips() = 0;
    virtual Single ScreenHeightTwips() = 0;
    virtual std::string AppPath() = 0;  // the folder holding the executable

    // The field's window: made when the field loads (hidden), shown, gone.
    virtual void FieldLoaded(const Form&) {}
    virtual void FieldShown(const Form& form) = 0;
    virtual void FieldUnloaded() = 0;
    // After every handler: the screen catches up and the next timer is booked.
    virtual void AfterDispatch() = 0;
    virtual void ProgramEnded(int exitStatus) = 0;

    virtual void Warn(std::string_view line) = 0;
};

}  // namespace host
