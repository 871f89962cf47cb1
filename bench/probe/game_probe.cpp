// SPDX-License-Identifier: MIT
// The game exactly as the desktop runs it: the same start-up as src/main.cpp
// (RunDesktopProgram, with the game's own identity), on X11 and on Wayland
// alike, with two hooks: the application is the probe's, and each timer
// handler is wrapped to log how late its tick ran against the play clock.
//
//   bench_game_probe [--play-ms N]
//   bench_game_probe --boxes [--memory-ms N] [--landings N]
//
// Without --play-ms the play window runs from the field's first frame to
// the start of the drop tick that lands the man, just before his first
// message box; the probe then prints its measurement and leaves. With
// --boxes it plays on, answering every box with its default button, and
// times each landing's first box from the drop tick that landed him to the
// end of the paint of the box's first button; VmHWM is read N ms after the
// first frame (10 s if not given), the first box's cost included.
#include <memory>
#include <string>

#include "field/form1_controls.h"
#include "field/tumblewick_program.h"
#include "host/qt/startup/desktop_program.h"
#include "identity.h"
#include "probe/probe_application.h"

namespace {

// Wraps a timer's handler to note how late each tick runs.
void Measure(host::Timer& timer, const char* name, bench::ProbeApplication& app, const host::FormsHost& host,
             bool endsThePlayWindow) {
    timer.OnTimer = [&app, &host, &timer, name, endsThePlayWindow, handler = std::move(timer.OnTimer),
                     lastScheduled = -1.0]() mutable {
        // The host has already moved this timer's schedule on by one
        // interval, so the tick now running was due an interval ago.
        const double scheduled = timer.DueMs() - timer.Interval;
        const double late = host.PlayNowMs() - scheduled;
        // A tick a whole interval late is run as if on time and the
        // schedule starts afresh: the gap shows it.
        const bool skipped = lastScheduled >= 0 && scheduled - lastScheduled > timer.Interval + 0.5;
        lastScheduled = scheduled;
        app.RecordTick(name, late, skipped);
        // The drop tick that lands the man ends the play window before its
        // message box appears.
        if (endsThePlayWindow) {
            app.MarkPlayEnd();
            app.MarkDropTick();
        }
        handler();  // the timer may be gone after this: the field may unload
    };
}

// The game with every field it builds getting its timers measured.
class MeasuredGame final : public host::ProgramInFront {
public:
    MeasuredGame(host::Program& game, bench::ProbeApplication& app) : ProgramInFront(game), app_(app) {}

    std::unique_ptr<host::Form> BuildField(host::FormsHost& h) override {
        std::unique_ptr<host::Form> built = ProgramInFront::BuildField(h);
        auto& f = static_cast<tumblewick::Form1Controls&>(*built);
        Measure(f.tmrfall, "tmrfall", app_, h, false);
        Measure(f.tmrShow, "tmrShow", app_, h, false);
        Measure(f.tmrEnd, "tmrEnd", app_, h, true);
        return built;
    }

private:
    bench::ProbeApplication& app_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const bench::ProbeOptions options = bench::ParseProbeOptions(argc, argv);
    bench::ProbeApplication* app = nullptr;
    std::unique_ptr<MeasuredGame> measured;  // outlives the program it stands in front of

    host::qt::DesktopHooks<tumblewick::TumblewickProgram> hooks;
    hooks.makeApplication = [&app, options](int& qtArgc, char** qtArgv) {
        auto made = std::make_unique<bench::ProbeApplication>(qtArgc, qtArgv, options);
        app = made.get();
        return std::unique_ptr<QApplication>(std::move(made));
    };
    hooks.beforeStart =
        [&app, &measured,
         options](host::HostedProgram<host::qt::QtBackend, tumblewick::TumblewickProgram>& game) -> host::Program& {
        host::FormsHost& host = game.host;
        auto field = [&host] { return static_cast<const tumblewick::Form1Controls*>(host.LoadedField()); };
        app->isWatchedWindow = [&game](const QObject* object) {
            const QWidget* window = game.backend.FieldWindow();
            return window && object == window;
        };
        app->manPosition = [field] {
            const tumblewick::Form1Controls* f = field();
            return f ? static_cast<double>(f->imgBarrel.Left) : -1.0;
        };
        app->endAtFirstBox = !options.boxes;
        measured = std::make_unique<MeasuredGame>(game.program, *app);
        return *measured;
    };

    return host::qt::RunDesktopProgram<tumblewick::TumblewickProgram>(argc, argv, tumblewick::Identity(),
                                                                      std::move(hooks));
}
