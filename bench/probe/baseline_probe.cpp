// SPDX-License-Identifier: MIT
// The bare window inside the probe application: the same stamps as the
// game's probe, with its ticker's timeout wrapped to log how late each
// tick ran.
//
//   bench_baseline_probe --play-ms N [--box-at M]
//
// The play window runs from the first frame for N ms (5400 if not given,
// about one round of the game up to its landing). With --box-at, M ms after
// the first frame the window asks a plain Qt question, with words on its
// buttons and no pictures, which the probe answers as it answers the
// game's, and M ms after that another: what a first box, and a later one,
// cost any Qt program.
#include <functional>
#include <memory>

#include <QMessageBox>
#include <QTimer>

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
    if (options.boxAtMs > 0) {
        // Two questions, M ms after the first frame and M ms after the first
        // is answered, each timed from its timer as the game's box is from
        // its landing tick.
        app.atFirstFrame = [&app, &window, at = static_cast<int>(options.boxAtMs)] {
            auto ask = std::make_shared<std::function<void(int)>>();
            *ask = [&app, &window, at, ask](int left) {
                QTimer::singleShot(at, Qt::PreciseTimer, &window, [&app, &window, ask, left] {
                    app.MarkDropTick();
                    QMessageBox box(&window);
                    box.setWindowTitle(QStringLiteral("Baseline"));
                    box.setText(QStringLiteral("Play again?"));
                    box.setDefaultButton(box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole));
                    box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
                    box.exec();
                    if (left > 1) (*ask)(left - 1);
                });
            };
            (*ask)(2);
        };
    }
    schedule.Start(bench::MonotonicMs());
    window.Start();
    window.show();
    return app.exec();
}
