// SPDX-License-Identifier: MIT
// Memory against message boxes: asks the player through the game's own box
// code over and over, each box answered as soon as a button of it has been
// painted, and prints VmRSS every so many boxes, one JSON line each.
//
//   bench_box_memory [BOXES [EVERY]]      (defaults 10000, 1000)
//
// Run on a real display (bench/box_memory starts an Xvfb for it): the
// figures depend on the platform's style and its icons.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "host/qt/backend/x11_watches.h"
#include "host/qt/boxes/message_box.h"
#include "proc_status.h"

namespace {

// Answers a box once something in it has been painted, so that whatever a
// shown box costs (pixmaps for its buttons, say) has been paid.
class Answerer : public QObject {
public:
    QPointer<QMessageBox> open;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && open && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == open.data() && watched != open.data())
            QMetaObject::invokeMethod(open.data(), "reject", Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const long boxes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    const long every = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    Answerer answerer;
    app.installEventFilter(&answerer);

    host::MessageBoxRequest yesNo;
    yesNo.text = "You lost.  Play again?";
    yesNo.buttons = host::kYesNo;
    yesNo.title = "Tumblewick!";
    host::MessageBoxRequest ok;
    ok.text = "Paused.";
    ok.buttons = host::kOkOnly;
    ok.title = "Tumblewick!";

    // Modal as the game's boxes are on this display.
    const host::qt::BlockedCloseWatch closes([](WId) { return false; });
    const host::qt::BoxModality modality = host::qt::BoxModalityWhere(closes.Watching());

    std::printf("{\"boxes\": 0, \"vmrss_kb\": %ld}\n", ProcStatusKb("VmRSS"));
    for (long box = 1; box <= boxes; ++box) {
        host::qt::AskPlayer(box % 2 ? yesNo : ok, nullptr, modality, answerer.open);
        if (box % every == 0) {
            std::printf("{\"boxes\": %ld, \"vmrss_kb\": %ld}\n", box, ProcStatusKb("VmRSS"));
            std::fflush(stdout);
        }
    }
    return 0;
}
