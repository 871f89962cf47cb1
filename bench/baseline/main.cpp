// SPDX-License-Identifier: MIT
// The bare window on its own, as a user would run it.
#include <QApplication>

#include "baseline/baseline_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    bench::BaselineWindow window;
    QObject::connect(&window.Ticker(), &QTimer::timeout, &window, &bench::BaselineWindow::Step);
    window.Start();
    window.show();
    return app.exec();
}
