// SPDX-License-Identifier: MIT
#include "host/forms_host.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace host {

// ---- the field's lifecycle ----

void FormsHost::LoadField() {
    if (field_) return;
    if (!program_) throw std::logic_error("FormsHost::LoadField: no program started");
    field_ = program_->BuildField(*this);
    field_->FinishPlacing();
    backend_.FieldLoaded(*field_);
    program_->Load();
}

void FormsHost::ShowField() {
    Form& field = Field();
    if (!field.Visible) {
        field.Visible = true;
        fieldOnItsWay_ = true;
        StopClock();
    }
    backend_.FieldShown(field);
}

void FormsHost::FieldOnScreen() {
    if (!fieldOnItsWay_) return;
    fieldOnItsWay_ = false;
    RunClock();
}

void FormsHost::UnloadField() {
    if (!field_) return;
    FieldOnScreen();  // a field that goes before it showed holds the clock no longer
    backend_.FieldUnloaded();
    // A handler that unloads its own field runs on inside it (a timer's
    // handler lives in its timer): the field goes once the handler is done.
    if (busy_)
        retired_.push_back(std::move(field_));
    else
        field_.reset();
}

void FormsHost::End() { throw ProgramEnd{}; }

void FormsHost::Finish(int exitStatus) {
    UnloadField();
    ended_ = true;
    exitStatus_ = exitStatus;
    backend_.ProgramEnded(exitStatus);
}

// ---- services ----

BoxAnswer FormsHost::MsgBox(std::string_view text, BoxButtons buttons, std::string_view title) {
    // While a box waits nothing ticks, and the wait does not count toward any
    // timer's interval: a field loaded behind a box starts its countdown when
    // the box closes.
    const BoxAnswer answer = [&] {
        const ClockStop waiting(*this);
        return backend_.ShowMessageBox({std::string(text), buttons, std::string(title)});
    }();
    // The player closed the window while the box waited: that ends the program
    // here, before the handler takes another step.
    if (closeRequested_) End();
    return answer;
}

Picture FormsHost::LoadPicture(const std::string& path) {
    std::string error;
    Picture picture = backend_.LoadPictureFile(path, &error);
    if (picture.IsEmpty()) Warn("cannot read picture " + path + (error.empty() ? "" : ": " + error));
    return picture;
}

Picture FormsHost::DesignPicture(std::string_view name) {
    if (name.empty()) return {};
    std::string error;
    Picture picture = backend_.LoadDesignPicture(name, &error);
    if (picture.IsEmpty())
        Warn("the program was built without its picture " + std::string(name) + (error.empty() ? "" : ": " + error));
    return picture;
}

void FormsHost::Warn(const std::string& what) {
    const std::string_view name = program_ ? program_->Name() : std::string_view();
    backend_.Warn(name.empty() ? what : std::string(name) + ": " + what);
}

// ---- events ----

template <class Handler>
void FormsHost::Dispatch(Handler&& handler) {
    if (ended_ || busy_) return;  // one handler at a time, never re-entered
    busy_ = true;
    try {
        handler();
    } catch (const ProgramEnd&) {
        busy_ = false;
        retired_.clear();
        Finish(0);
        return;
    } catch (const std::exception& e) {
        busy_ = false;
        retired_.clear();
        Warn(std::string("internal error: ") + e.what());
        Finish(1);
        return;
    }
    busy_ = false;
    retired_.clear();
    if (closeRequested_) {
        Finish(0);
        return;
    }
    backend_.AfterDispatch();
}

void FormsHost::RunEvent(const std::function<void()>& event) { Dispatch(event); }

void FormsHost::Start(Program& program) {
    program_ = &program;
    Dispatch([this] {
        LoadField();
        ShowField();
    });
}

double FormsHost::PlayNowMs() const { return (stops_ > 0 ? stoppedAtMs_ : backend_.MonotonicMs()) - stoppedMs_; }

void FormsHost::StopClock() {
    if (stops_++ == 0) stoppedAtMs_ = backend_.MonotonicMs();
}

void FormsHost::RunClock() {
    if (--stops_ == 0) stoppedMs_ += backend_.MonotonicMs() - stoppedAtMs_;
}

namespace {

// The enabled timer due first; on a tie, the one the design lists first.
// Its slot, or timers.size() when none is on.
inline std::size_t EarliestTimer(const std::vector<Timer*>& timers) {
    std::size_t next = timers.size();
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const Timer& t = *timers[i];
        if (!t.Enabled || t.Interval <= 0) continue;
        if (next == timers.size() || t.DueMs() < timers[next]->DueMs()) next = i;
    }
    return next;
}

}  // namespace

std::optional<double> FormsHost::NextTimerDueMs() const {
    // Nothing comes due on a clock that stands still.
    if (!field_ || ended_ || stops_ > 0) return std::nullopt;
    const auto& timers = field_->Timers();
    const std::size_t next = EarliestTimer(timers);
    if (next == timers.size()) return std::nullopt;
    return timers[next]->DueMs();
}

void FormsHost::RunDueTimers() {
    while (!busy_ && !ended_ && field_) {
        const auto& timers = field_->Timers();
        const std::size_t next = EarliestTimer(timers);
        const double now = PlayNowMs();
        if (next == timers.size() || timers[next]->DueMs() > now) return;
        Timer& timer = *timers[next];
        // A machine that stalled for longer than an interval gets one tick,
        // not a burst of them.
        const double firedAt = now - timer.DueMs() >= timer.Interval ? now : timer.DueMs();
        timer.ScheduleNextAfter(firedAt);
        // The handler may unload the field; the timer lives on until the
        // handler is done.
        if (timer.OnTimer) Dispatch(std::as_const(timer.OnTimer));
    }
}

void FormsHost::KeyDown(Integer keyCode, Integer shift) {
    if (!field_ || !field_->Visible || !field_->KeyPreview) return;
    Dispatch([&] { program_->KeyDown(keyCode, shift); });
}

void FormsHost::KeyPress(Integer keyAscii) {
    if (!field_ || !field_->Visible || !field_->KeyPreview) return;
    Dispatch([&] { program_->KeyPress(keyAscii); });
}

void FormsHost::CloseRequested() {
    if (ended_) return;
    if (busy_) {
        closeRequested_ = true;  // the running handler ends at its next box
        return;
    }
    Finish(0);
}

}  // namespace host
