// SPDX-License-Identifier: MIT
#pragma once
// Our forms host: owns the one field window, builds it from its design,
// runs the program's handlers one at a time and drives its timers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/form.h"

namespace host {

class FormsHost;

struct ProgramDescription {
    // Builds the field's controls from its design table.
    std::function<std::unique_ptr<Form>(FormsHost&)> buildField;
    std::function<void()> load;
    std::function<void(Integer keyCode, Integer shift)> keyDown;
    std::function<void(Integer keyAscii)> keyPress;
    struct TimerHandler {
        std::string_view timer;
        std::function<void()> handler;
    };
    std::vector<TimerHandler> timers;
};

class FormsHost final : public PlayClock {
public:
    explicit FormsHost(Backend& backend) : backend_(backend) {}
    FormsHost(const FormsHost&) = delete;
    FormsHost& operator=(const FormsHost&) = delete;

    // ---- for the program's handlers ----

    // The field, loaded first if it is not: asking an unloaded field for a
    // control brings it back. Never keep the reference across an unload.
    Form& Field() {
        if (!field_) LoadField();
        return *field_;
    }
    void LoadField();  // builds from the design and runs Load, hidden; a loaded field is left alone
    void ShowField();
    void UnloadField();  // the calling handler runs on
    [[noreturn]] void End();

    int MsgBox(std::string_view text, int buttons, std::string_view title);
    Single Rnd() { return backend_.NextRandom(); }
    void Randomize() { backend_.ReseedFromClock(); }
    Picture LoadPicture(const std::string& path);
    Picture DesignPictureOf(DesignPicture which) { return backend_.DesignPictureOf(which); }
    Single ScreenWidth() { return backend_.ScreenWidthTwips(); }
    Single ScreenHeight() { return backend_.ScreenHeightTwips(); }
    std::string AppPath() { return backend_.AppPath(); }

    // ---- for the backends ----

    // Loads and shows the start-up window.
    void Start(ProgramDescription program);
    double PlayNowMs() const override;
    std::optional<double> NextTimerDueMs() const;  // in play time
    void RunDueTimers();
    void KeyDown(Integer keyCode, Integer shift);
    void KeyPress(Integer keyAscii);
    void CloseRequested();  // the player closed the window
    // Runs any other event of the backend's (or a test's) as a handler:
    // one at a time, and End inside it ends the program.
    void RunEvent(const std::function<void()>& event) { Dispatch(event); }

    const Form* LoadedField() const { return field_.get(); }
    bool Busy() const { return busy_; }
    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

private:
    struct ProgramEnd {};
    template <class Handler> void Dispatch(Handler&& handler);
    void Finish(int exitStatus);
    const std::function<void()>* TimerHandlerFor(std::string_view timer) const;

    Backend& backend_;
    ProgramDescription program_;
    std::unique_ptr<Form> field_;
    std::vector<const std::function<void()>*> timerHandlers_;  // by the field's timer slot
    double boxWaitMs_ = 0;  // time spent while message boxes waited
    bool busy_ = false;
    bool closeRequested_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace host
