// SPDX-License-Identifier: MIT
#pragma once
// What the two probes share: an application that timestamps, from inside
// the event loop, the end of the watched window's first paint, every key
// press that reaches the program and the end of the paint that follows it;
// logs of how late each tick ran; and the CPU and memory used over a window
// of play. Everything measured is printed as JSON lines on stdout, for
// run_bench to read.
//
// Timestamps are CLOCK_MONOTONIC, shared by every process on the machine,
// so the driver can subtract the moment it spawned the program.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

class QWindow;

namespace bench {

// CLOCK_MONOTONIC, in milliseconds and in nanoseconds.
double MonotonicMs();
long long MonotonicNs();
// A field of /proc/self/status in kB (VmHWM, VmRSS), or -1.

struct ProbeOptions {
    // How long after the first frame the play window ends; 0 leaves it to
    // the program (the game ends it at its first message box).
    double playMs = 0;
    // Play on through the boxes after the landings: each box is answered
    // with its default button once a button of it has painted, VmHWM is
    // read `memoryMs` after the first frame, and the run ends once that is
    // read and `landings` landings have shown their first box.
    bool boxes = false;
    double memoryMs = 10000;
    int landings = 2;
    // The baseline only: a plain Qt message box this long after the first
    // frame, answered as the game's are, to show what a first box costs
    // any Qt program.
    double boxAtMs = 0;
};
// Reads --play-ms N, --boxes, --memory-ms N, --landings N and --box-at N;
// anything else is left for Qt.
ProbeOptions ParseProbeOptions(int argc, char** argv);

// One timer's ticks: how late each ran against its schedule, in ms.
struct TickLog {
    std::vector<double> lateMs;
    int skipped = 0;  // ticks dropped because one ran a whole interval late
};

// The schedule of a plain repeating timer, for a program with no play clock
// of its own: the same rule as the game's host, where a tick a whole
// interval late starts the schedule afresh instead of bursting.
class TickSchedule {
public:
    explicit TickSchedule(double intervalMs) : intervalMs_(intervalMs) {}
    void Start(double nowMs) { dueMs_ = nowMs + intervalMs_; }
    // Returns how late this tick is; *skipped tells whether ticks were dropped.
    double Fire(double nowMs, bool* skipped);

private:
    double intervalMs_;
    double dueMs_ = 0;
};

class ProbeApplication final : public QApplication {
public:
    ProbeApplication(int& argc, char** argv, ProbeOptions options);

    // The window whose paints count. The game makes a new one every round,
    // so it is asked about each paint.
    std::function<bool(const QObject*)> isWatchedWindow;
    // Where the man stands; a key counts toward "key to screen" only when
    // it moved him. Unset: keys are counted, never timed.
    std::function<double()> manPosition;
    // End the play window when the first message box shows, at the last
    // point marked with MarkPlayEnd (or then, if none was marked).
    bool endAtFirstBox = false;
    // Called once, at the end of the first frame.
    std::function<void()> atFirstFrame;
    const ProbeOptions& Options() const { return options_; }

    void RecordTick(const std::string& timer, double lateMs, bool skipped);
    // The start of a drop tick: if it lands the man, the next box to paint
    // is the landing's.
    void MarkDropTick();
    // A candidate end of the play window, taken before the work that follows.
    void MarkPlayEnd();
    // Prints the whole measurement and leaves the process at once.
    [[noreturn]] void FinishPlay();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct Sample {
        double wallMs = 0;
        double cpuMs = 0;
        long vmHwmKb = -1;
        long vmRssKb = -1;
        long wakeups = 0;  // voluntary context switches, every thread's
    };
    struct PendingKey {
        double arrivalMs;
        int key;
    };
    struct KeySample {
        int key;
        double arrivalMs;
        double paintMs;  // key arrival to the end of the paint that shows the move
        double flushMs;  // ... to the end of that frame's trip to the screen
    };

    static Sample Take();
    void FirstFrame(QObject* window, double paintEndMs, long long paintEndNs);
    // A button of a message box has painted: the box is on the screen.
    void BoxButtonPainted(QWidget& button, double paintEndMs);
    [[noreturn]] void FinishBoxes();

    ProbeOptions options_;
    bool firstFrameSeen_ = false;
    Sample playStart_;
    std::optional<Sample> playEnd_;
    std::map<std::string, TickLog> ticks_;
    // Device pixels each paint of the watched window covered, after the first.
    std::vector<double> paintedPixels_;

    int keyDepth_ = 0;
    int keysSeen_ = 0;
    int keysUnmoved_ = 0;
    std::optional<PendingKey> pendingKey_;
    std::optional<double> paintInsideKey_;  // the end of a paint made while a key was delivered
    std::vector<KeySample> keys_;
    std::optional<std::size_t> awaitingFlush_;  // a key sample whose frame is on its way
    int updateDepth_ = 0;
    QWindow* watchedWindowHandle_ = nullptr;

    // The boxes' run.
    std::optional<double> dropTickMs_;  // the latest drop tick with no box painted since
    std::vector<double> landingBoxMs_;  // each landing's tick to its first box painted
    std::optional<Sample> memoryAt_;    // read memoryMs after the first frame
    int landingsBeforeMemory_ = 0;      // landing boxes painted by then
};

}  // namespace bench
