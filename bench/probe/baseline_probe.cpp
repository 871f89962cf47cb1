// SPDX-License-Identifier: MIT
// The bare window inside the probe application: the same stamps as the
// game's probe, with its ticker's timeout wrapped to log how late each
// tick ran.
//
//   bench_baseline_probe --play-ms N
//
// The play window runs from the first frame for N ms (5400 if not given,
// about one round of the game up to its landing).
#include "baseline/baseline_window.h"
#include "probe/probe_application.h"

int main(int argc, char* argv[]) {
    bench::ProbeOptions options = bench::ParseProbeOptions(argc, argv);
    if (options.playMs <= 0) options.playMs = 5400;
    bench::ProbeApplication app(argc, argv, options);

    bench::BaselineWindow window;
    app.isWatchedWindow = [&window](const QObject* object) { return object == &window; };

    bench::TickSchedule schedule(window.Ticker().interval());
    QObject::connect(&window.Ticker(), &QTimer::timeout, &window, [&] {
        bool skipped = false;
        const double late = schedule.Fire(bench::MonotonicMs(), &skipped);
        app.RecordTick("tick", late, skipped);
        window.Step();
    });
    schedule.Start(bench::MonotonicMs());
    window.Start();
    window.show();
    return app.exec();
}
