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
    // What the program calls itself at the start of every line it warns with.
    std::string name;
    // Builds the field's controls from its design table and gives each timer
    // its handler.
    std::function<std::unique_ptr<Form>(FormsHost&)> buildField;
    std::function<void()> load;
    std::function<void(Integer keyCode, Integer shift)> keyDown;
    std::function<void(Integer keyAscii)> keyPress;
};

class FormsHost final : public PlayClock {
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

    int MsgBox(std::string_view text, int buttons, std::string_view title);
    Single Rnd() { return backend_.NextRandom(); }
    void Randomize() { backend_.ReseedFromClock(); }
    Picture LoadPicture(const std::string& path);
    // A picture the program carries, by name; empty, with one warning, when
    // the program was built without it.
    Picture DesignPicture(std::string_view name);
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
    void RunEvent(const std::function<void()>& event);

    const Form* LoadedField() const { return field_.get(); }
    bool Busy() const { return busy_; }
    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

private:
    struct ProgramEnd {};
    template <class Handler>
    void Dispatch(Handler&& handler);
    void Finish(int exitStatus);
    void Warn(const std::string& what);

    Backend& backend_;
    ProgramDescription program_;
    std::unique_ptr<Form> field_;
    std::vector<std::unique_ptr<Form>> retired_;  // unloaded by the running handler
    double boxWaitMs_ = 0;                        // time spent while message boxes waited
    bool busy_ = false;
    bool closeRequested_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace host
