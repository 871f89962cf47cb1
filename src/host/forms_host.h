// SPDX-License-Identifier: MIT
#pragma once
// Our forms host: owns the one field window, builds it from its design,
// runs the program's handlers one at a time and drives its timers. Its
// public face is what the program's handlers call; its backend drives it
// through HostEvents, and it calls the program through host::Program.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/form.h"
#include "host/host_events.h"
#include "host/program.h"

namespace host {

class FormsHost final : public virtual PlayClock, private HostEvents {
public:
    explicit FormsHost(Backend& backend) : backend_(backend) { backend_.Attach(this); }
    ~FormsHost() override { backend_.Attach(nullptr); }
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
    // Ends the program from inside a handler: it throws, so no statement
    // after it runs, and the host, which catches it around every handler,
    // unloads the field and tells the backend. Never call it outside one.
    [[noreturn]] void End();

    BoxAnswer MsgBox(std::string_view text, BoxButtons buttons, std::string_view title);
    Single Rnd() { return backend_.NextRandom(); }
    void Randomize() { backend_.ReseedFromClock(); }
    Picture LoadPicture(const std::string& path);
    // A picture the program carries, by name; empty, with one warning, when
    // the program was built without it.
    Picture DesignPicture(std::string_view name);
    Single ScreenWidth() { return backend_.ScreenWidthTwips(); }
    Single ScreenHeight() { return backend_.ScreenHeightTwips(); }
    std::string AppPath() { return backend_.AppPath(); }
    double PlayNowMs() const override;

    // ---- for whoever owns the host ----

    // Loads and shows the start-up window of `program`, which outlives the host's use of it.
    void Start(Program& program);
    // The host as its backend drives it; a test drives it the same way.
    HostEvents& Events() { return *this; }
    // Runs an event of the owner's as a handler: one at a time, and End
    // inside it ends the program.
    void RunEvent(const std::function<void()>& event) override;

    const Form* LoadedField() const override { return field_.get(); }
    bool Busy() const override { return busy_; }
    bool Ended() const override { return ended_; }
    int ExitStatus() const { return exitStatus_; }

private:
    // HostEvents
    std::optional<double> NextTimerDueMs() const override;
    void RunDueTimers() override;
    void KeyDown(Integer keyCode, Integer shift) override;
    void KeyPress(Integer keyAscii) override;
    void CloseRequested() override;
    void FieldOnScreen() override;

    struct ProgramEnd {};
    template <class Handler>
    void Dispatch(Handler&& handler);
    void Finish(int exitStatus);
    void Warn(const std::string& what);
    // The play clock stands still while anything stops it (a box waits, a
    // shown field is not on the screen yet); stops may overlap.
    void StopClock();
    void RunClock();
    struct ClockStop {
        explicit ClockStop(FormsHost& host) : host_(host) { host_.StopClock(); }
        ~ClockStop() { host_.RunClock(); }
        ClockStop(const ClockStop&) = delete;
        ClockStop& operator=(const ClockStop&) = delete;
        FormsHost& host_;
    };

    Backend& backend_;
    Program* program_ = nullptr;
    std::unique_ptr<Form> field_;
    std::vector<std::unique_ptr<Form>> retired_;  // unloaded by the running handler
    double stoppedMs_ = 0;  // time the play clock stood still: boxes waited, fields were on their way
    double stoppedAtMs_ = 0;
    int stops_ = 0;
    bool fieldOnItsWay_ = false;  // shown, not on the screen yet
    bool busy_ = false;
    bool closeRequested_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace host
