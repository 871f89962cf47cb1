// SPDX-License-Identifier: MIT
#pragma once
// One wake-up call booked to the microsecond. Qt's own timers count whole
// milliseconds and round up, which would make every timer tick a millisecond
// or two late; a timerfd watched by the event loop is not.
#include <functional>
#include <memory>

#include <QSocketNotifier>
#include <QTimer>

namespace host::qt {

class PreciseWakeup {
public:
    explicit PreciseWakeup(std::function<void()> wake);
    ~PreciseWakeup();
    PreciseWakeup(const PreciseWakeup&) = delete;
    PreciseWakeup& operator=(const PreciseWakeup&) = delete;

    void Arm(double waitMs);  // replaces any earlier booking
    void Disarm();

private:
    std::function<void()> wake_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;  // where no timerfd can be had
};

}  // namespace host::qt
