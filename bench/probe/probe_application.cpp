// SPDX-License-Identifier: MIT
#include "probe/probe_application.h"

#include <sys/resource.h>

#include <time.h>
#include "proc_status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace bench {

// Reads the system-wide monotonic clock, so stamps such as mono_ns can be compared with those
// another process on the same machine takes from it.
long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

double MonotonicMs() { return static_cast<double>(MonotonicNs()) / 1e6; }

// Tests each argument by itself and ignores unknown ones. A value is read from the argument after
// its option, so the last argument can only act as a flag. Text that is not a number reads as 0,
// which for --play-ms means no time limit in FirstFrame.
ProbeOptions ParseProbeOptions(int argc, char** argv) {
    ProbeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option(argv[i]);
        if (option == "--boxes") options.boxes = true;
        if (i + 1 == argc) break;
        if (option == "--play-ms") options.playMs = std::atof(argv[i + 1]);
        if (option == "--memory-ms") options.memoryMs = std::atof(argv[i + 1]);
        if (option == "--landings") options.landings = std::atoi(argv[i + 1]);
        if (option == "--box-at") options.boxAtMs = std::atof(argv[i + 1]);
    }
    return options;
}

// A tick less than one interval late keeps the original grid, so lateness does not add up. With an
// interval of 100 and a tick due at 1000, firing at 1030 gives 30 and makes 1100 the next due
// time. Firing then at 1250 gives 150, sets skipped and restarts the grid at 1350. The skipped
// pointer must not be null.
double TickSchedule::Fire(double nowMs, bool* skipped) {
    const double late = nowMs - dueMs_;
    *skipped = late >= intervalMs_;
    dueMs_ = *skipped ? nowMs + intervalMs_ : dueMs_ + intervalMs_;
    return late;
}

ProbeApplication::ProbeApplication(int& argc, char** argv, ProbeOptions options)
    : QApplication(argc, argv), options_(options) {}

// Fills in only the clock, CPU and wakeup figures; callers that report memory add it to the sample
// afterwards.
ProbeApplication::Sample ProbeApplication::Take() {
    Sample sample;
    sample.wallMs = MonotonicMs();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process
    sample.cpuMs =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // Each time a thread blocks and is woken again counts one.
    sample.wakeups = usage.ru_nvcsw;
    return sample;
}

void ProbeApplication::RecordTick(const std::string& timer, double lateMs, bool skipped) {
    TickLog& log = ticks_[timer];
    // Room is set aside at a timer's first tick, so the next ones do not reallocate in the middle
    // of the measurement.
    if (log.lateMs.capacity() == 0) log.lateMs.reserve(1024);
    log.lateMs.push_back(lateMs);
    if (skipped) ++log.skipped;
}

namespace {

void PrintNumbers(const std::vector<double>& values) {
    std::fputc('[', stdout);
    for (std::size_t i = 0; i < values.size(); ++i) std::printf(i ? ",%.4f" : "%.4f", values[i]);
    std::fputc(']', stdout);
}

const char* KeyName(int key) {
    switch (key) {
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    default: return "other";
    }
}

}  // namespace

// The stamp waits for the next message box button to be painted, which uses it up; another call
// before then replaces it.
void ProbeApplication::MarkDropTick() { dropTickMs_ = MonotonicMs(); }

// Does nothing before the first frame, as there is no start to measure from. Once playEnd_ is set,
// the Paint case in notify stops collecting painted pixels.
void ProbeApplication::MarkPlayEnd() {
    if (!firstFrameSeen_) return;
    Sample sample = Take();
    sample.vmHwmKb = ProcStatusKb("VmHWM");
    sample.vmRssKb = ProcStatusKb("VmRSS");
    playEnd_ = sample;
}

void ProbeApplication::FirstFrame(QObject* window, double paintEndMs, long long paintEndNs) {
    firstFrameSeen_ = true;
    playStart_ = Take();
    // Play time counts from the end of the paint itself, not from the slightly later moment when
    // Take read the clock.
    playStart_.wallMs = paintEndMs;
    unsigned long long windowId = 0;
    if (auto* widget = qobject_cast<QWidget*>(window)) windowId = widget->winId();
    // The platform Qt runs on, so the driver can tell what a run measured.
    const QByteArray platform = platformName().toLatin1();
    std::printf("{\"event\":\"first_frame\",\"mono_ns\":%lld,\"window\":%llu,\"platform\":\"%s\"}\n", paintEndNs,
                windowId, platform.constData());
    // Output to a pipe is buffered, so without the flush a reader would not see this line until
    // much later.
    std::fflush(stdout);
    if (atFirstFrame) atFirstFrame();
    if (options_.boxes) {
        // The timer fires inside a box's wait as well: a box runs an event
        // loop of its own.
        QTimer::singleShot(static_cast<int>(options_.memoryMs), Qt::PreciseTimer, this, [this] {
            Sample sample = Take();
            sample.vmHwmKb = ProcStatusKb("VmHWM");
            sample.vmRssKb = ProcStatusKb("VmRSS");
            memoryAt_ = sample;
            landingsBeforeMemory_ = static_cast<int>(landingBoxMs_.size());
            // A box run ends only when it has both the memory sample and enough landings. Either
            // may come last, so BoxButtonPainted makes the same test.
            if (static_cast<int>(landingBoxMs_.size()) >= options_.landings) FinishBoxes();
        });
    } else if (options_.playMs > 0) {
        QTimer::singleShot(static_cast<int>(options_.playMs), Qt::PreciseTimer, this, [this] {
            MarkPlayEnd();
            FinishPlay();
        });
    }
}

void ProbeApplication::BoxButtonPainted(QWidget& button, double paintEndMs) {
    auto* box = qobject_cast<QMessageBox*>(button.window());
    // The property marks a box as dealt with, because a box may have several buttons and each may
    // be painted more than once.
    if (!box || box->property("benchAnswered").toBool()) return;
    box->setProperty("benchAnswered", true);
    // Only the first box after a drop tick is timed: a stamp of 5000 and a paint ending at 5042
    // record 42 ms. Clearing the stamp keeps later boxes out of the list.
    if (dropTickMs_) {
        landingBoxMs_.push_back(paintEndMs - *dropTickMs_);
        dropTickMs_.reset();
    }
    if (memoryAt_ && static_cast<int>(landingBoxMs_.size()) >= options_.landings) FinishBoxes();
    // Answered as a player who reads it at once would: its default button.
    QTimer::singleShot(0, box, [box] {
        // This runs from the event loop, after the paint has returned, and is dropped if the box
        // is destroyed first. A box without a default button stays open.
        if (QPushButton* answer = box->defaultButton()) answer->click();
    });
}

void ProbeApplication::FinishBoxes() {
    const Sample end = memoryAt_.value_or(Take());
    std::printf(
        "{\"event\":\"done\",\"play_ms\":%.3f,\"vmhwm_kb\":%ld,\"vmrss_kb\":%ld,"
        "\"landings_before_memory\":%d,\"landing_box_ms\":",
        end.wallMs - playStart_.wallMs, end.vmHwmKb, end.vmRssKb, landingsBeforeMemory_);
    PrintNumbers(landingBoxMs_);
    std::printf(",\"ticks\":{}}\n");
    std::fflush(stdout);
    // Ends the process at once, even from inside a box's own event loop. No destructors run and
    // stdio is not flushed, so the fflush before it is needed.
    std::_Exit(0);
}

// An end already marked is kept, so work done between that mark and this call stays out of the
// figures. CPU time, wakeups and play time are differences from playStart_, while the memory
// figures are absolute.
void ProbeApplication::FinishPlay() {
    if (!playEnd_) MarkPlayEnd();
    const Sample end = playEnd_.value_or(Take());
    std::printf(
        "{\"event\":\"done\",\"play_ms\":%.3f,\"cpu_ms\":%.3f,\"wakeups\":%ld,\"vmhwm_kb\":%ld,"
        "\"vmrss_kb\":%ld,\"painted_px\":",
        end.wallMs - playStart_.wallMs, end.cpuMs - playStart_.cpuMs, end.wakeups - playStart_.wakeups, end.vmHwmKb,
        end.vmRssKb);
    PrintNumbers(paintedPixels_);
    std::printf(",\"ticks\":{");
    bool first = true;
    for (const auto& [name, log] : ticks_) {
        std::printf("%s\"%s\":{\"skipped\":%d,\"late_ms\":", first ? "" : ",", name.c_str(), log.skipped);
        PrintNumbers(log.lateMs);
        std::fputc('}', stdout);
        first = false;
    }
    std::printf("},\"landing_box_ms\":");
    PrintNumbers(landingBoxMs_);
    std::printf(",\"keys_seen\":%d,\"keys_unmoved\":%d,\"keys\":[", keysSeen_, keysUnmoved_);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        std::printf("%s{\"key\":\"%s\",\"paint_ms\":%.4f,\"flush_ms\":%.4f}", i ? "," : "", KeyName(keys_[i].key),
                    keys_[i].paintMs, keys_[i].flushMs);
    std::printf("]}\n");
    std::fflush(stdout);
    std::_Exit(0);
}

// Qt delivers events through here, so reading the clock on either side of the base call times
// their handling. Each path that returns must pass the event on exactly once and hand back the
// base result.
bool ProbeApplication::notify(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key is delivered to the window first and then to its focus
        // widget; it arrives when the outermost delivery begins.
        if (keyDepth_ > 0) return QApplication::notify(receiver, event);
        const double arrival = MonotonicMs();
        const int key = static_cast<QKeyEvent*>(event)->key();
        const double before = manPosition ? manPosition() : 0;
        // Cleared so that only a paint during this delivery counts. The raised keyDepth_ tells the
        // Paint case that it is running inside a key, and lets nested deliveries of the same key
        // pass through uncounted.
        paintInsideKey_.reset();
        ++keyDepth_;
        const bool result = QApplication::notify(receiver, event);
        --keyDepth_;
        const double delivered = MonotonicMs();
        ++keysSeen_;
        // Without a manPosition hook, every key counts as unmoved.
        if (manPosition && manPosition() != before) {
            // A program that paints as it handles the key has shown the
            // move already; one that leaves it to the event loop shows it
            // at the next paint.
            if (paintInsideKey_)
                keys_.push_back({key, arrival, *paintInsideKey_ - arrival, delivered - arrival});
            else
                pendingKey_ = PendingKey{arrival, key};
        } else {
            ++keysUnmoved_;
        }
        return result;
    }
    case QEvent::Paint: {
        if ((options_.boxes || options_.boxAtMs > 0) && firstFrameSeen_ && qobject_cast<QPushButton*>(receiver) &&
            qobject_cast<QMessageBox*>(static_cast<QWidget*>(receiver)->window())) {
            const bool result = QApplication::notify(receiver, event);
            BoxButtonPainted(*static_cast<QWidget*>(receiver), MonotonicMs());
            return result;
        }
        if (!isWatchedWindow || !isWatchedWindow(receiver)) return QApplication::notify(receiver, event);
        // The first frame is left out, as are paints after the play window. Region sizes are in
        // logical pixels, so the ratio applies to both sides: 100 by 50 at ratio 2 counts as
        // 20000.
        if (firstFrameSeen_ && !playEnd_) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            const double ratio = widget ? widget->devicePixelRatioF() : 1.0;
            double pixels = 0;
            for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(part.width()) * part.height();
            paintedPixels_.push_back(pixels * ratio * ratio);
        }
        const bool result = QApplication::notify(receiver, event);
        const long long endNs = MonotonicNs();
        const double endMs = static_cast<double>(endNs) / 1e6;
        // Kept for the UpdateRequest case, where the receiver may be the native window instead of
        // the widget.
        if (auto* widget = qobject_cast<QWidget*>(receiver)) watchedWindowHandle_ = widget->windowHandle();
        if (!firstFrameSeen_) FirstFrame(receiver, endMs, endNs);
        if (keyDepth_ > 0) {
            // Painted (and, outside an update request, flushed) inside the
            // key's own delivery.
            paintInsideKey_ = endMs;
        } else if (pendingKey_) {
            // The flush time starts out equal to the paint time. For a key arriving at 1000 and a
            // paint ending at 1012 both are 12; if the surrounding update request ends at 1015,
            // the flush becomes 15.
            const double paint = endMs - pendingKey_->arrivalMs;
            keys_.push_back({pendingKey_->key, pendingKey_->arrivalMs, paint, paint});
            // Painted inside an update request: the frame reaches the screen
            // when the request is done.
            if (updateDepth_ > 0) awaitingFlush_ = keys_.size() - 1;
            pendingKey_.reset();
        }
        return result;
    }
    case QEvent::UpdateRequest: {
        const bool watched = (isWatchedWindow && isWatchedWindow(receiver)) ||
                             (watchedWindowHandle_ && receiver == watchedWindowHandle_);
        if (!watched) return QApplication::notify(receiver, event);
        ++updateDepth_;
        const bool result = QApplication::notify(receiver, event);
        --updateDepth_;
        // Only the end of the outermost request counts as the flush. The sample is held by index
        // because keys_ may reallocate as it grows.
        if (awaitingFlush_ && updateDepth_ == 0) {
            KeySample& sample = keys_[*awaitingFlush_];
            sample.flushMs = MonotonicMs() - sample.arrivalMs;
            awaitingFlush_.reset();
        }
        return result;
    }
    case QEvent::Show:
        // FinishPlay does not return, so the run ends before the box's show event is delivered.
        if (endAtFirstBox && firstFrameSeen_ && qobject_cast<QMessageBox*>(receiver)) FinishPlay();
        return QApplication::notify(receiver, event);
    default: return QApplication::notify(receiver, event);
    }
}

}  // namespace bench
