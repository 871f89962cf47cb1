// SPDX-License-Identifier: MIT
#include "host/qt/backend/precise_wakeup.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace host::qt {

PreciseWakeup::PreciseWakeup(std::function<void()> wake) : wake_(std::move(wake)) {
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    // Connected in every case, but Arm starts it only when there is no timerfd.
    QObject::connect(&fallback_, &QTimer::timeout, &fallback_, [this] { wake_(); });

    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        std::uint64_t expirations = 0;
        // Reading clears the expiry count; left unread, the descriptor would stay readable and the
        // notifier would fire again and again. The read fails without waiting if Arm or Disarm has
        // reset the timer meanwhile, and then nothing wakes.
        if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
        wake_();
    });
}

PreciseWakeup::~PreciseWakeup() {
    // The notifier goes first so that it never watches a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void PreciseWakeup::Arm(double waitMs) {
    if (fd_ < 0) {
        const double wait = std::ceil(waitMs);
        fallback_.start(wait <= 0 ? 0 : wait >= INT_MAX ? INT_MAX : static_cast<int>(wait));
        return;
    }
    // A zero time would disarm the timer: what is due now wakes in a nanosecond.
    const double ns = waitMs <= 0 ? 1.0 : std::min(std::ceil(waitMs * 1e6), 1e15);
    // Split into seconds and a rest below one second, as timerfd requires: 1250.5 ms is
    // 1,250,500,000 ns, so 1 s and 250,500,000 ns. The repeat interval stays zero, so each booking
    // fires once.
    const auto whole = static_cast<long long>(ns);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(whole / 1'000'000'000LL);
    when.it_value.tv_nsec = static_cast<long>(whole % 1'000'000'000LL);
    timerfd_settime(fd_, 0, &when, nullptr);
}

void PreciseWakeup::Disarm() {
    fallback_.stop();
    if (fd_ < 0) return;
    itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    // A wake-up that fired but was not yet read must not come later.
    std::uint64_t expirations = 0;
    (void)!::read(fd_, &expirations, sizeof expirations);
}

}  // namespace host::qt
