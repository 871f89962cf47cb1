// SPDX-License-Identifier: MIT
// The game exactly as the desktop runs it (the same backend, host and
// program as src/main.cpp), inside the probe application, with each timer
// handler wrapped to log how late its tick ran against the play clock.
//
//   bench_game_probe [--play-ms N]
//
// Without --play-ms the play window runs from the field's first frame to
// the start of the drop tick that lands the man, just before his first
// message box; the probe then prints its measurement and leaves.
#include <string>

#include "field/form1_controls.h"
#include "field/program.h"
#include "host/forms_host.h"
#include "host/qt/display_guard.h"
#include "host/qt/qt_backend.h"
#include "probe/probe_application.h"

namespace {

const host::Timer* TimerNamed(const tumblewick::Form1Controls& field, const std::string& name) {
    if (name == "tmrfall") return &field.tmrfall;
    if (name == "tmrShow") return &field.tmrShow;
    if (name == "tmrEnd") return &field.tmrEnd;
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bench::ProbeOptions options = bench::ParseProbeOptions(argc, argv);
    host::qt::DisplayGuard guard("tumblewick");
    bench::ProbeApplication app(argc, argv, options);
    guard.Release();

    host::qt::QtBackend backend;
    host::FormsHost host(backend);
    backend.Attach(host);
    tumblewick::Program program(host);

    auto field = [&host] { return static_cast<const tumblewick::Form1Controls*>(host.LoadedField()); };
    app.isWatchedWindow = [&backend](const QObject* object) {
        const QWidget* window = backend.FieldWindow();
        return window && object == window;
    };
    app.manPosition = [field] {
        const tumblewick::Form1Controls* f = field();
        return f ? static_cast<double>(f->imgBarrel.Left) : -1.0;
    };
    app.endAtFirstBox = true;

    host::ProgramDescription description = program.Description();
    for (host::ProgramDescription::TimerHandler& timer : description.timers) {
        const std::string name(timer.timer);
        timer.handler = [&app, &host, field, name, handler = std::move(timer.handler),
                         lastScheduled = -1.0]() mutable {
            // The host has already moved this timer's schedule on by one
            // interval, so the tick now running was due an interval ago.
            if (const tumblewick::Form1Controls* f = field()) {
                if (const host::Timer* t = TimerNamed(*f, name)) {
                    const double scheduled = t->DueMs() - t->Interval;
                    const double late = host.PlayNowMs() - scheduled;
                    // A tick a whole interval late is run as if on time and
                    // the schedule starts afresh: the gap shows it.
                    const bool skipped = lastScheduled >= 0 && scheduled - lastScheduled > t->Interval + 0.5;
                    lastScheduled = scheduled;
                    app.RecordTick(name, late, skipped);
                }
            }
            // The drop tick that lands the man ends the play window before
            // its message box appears.
            if (name == "tmrEnd") app.MarkPlayEnd();
            handler();
        };
    }

    host.Start(std::move(description));
    if (host.Ended()) return host.ExitStatus();
    return app.exec();
}
