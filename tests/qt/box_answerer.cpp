// SPDX-License-Identifier: MIT
#include "box_answerer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace testing {

namespace {

constexpr int kPollMs = 5;
constexpr int kGiveUpMs = 5000;

void Poll(std::shared_ptr<BoxWatch> watch, std::function<void(QMessageBox&)> answer, int delayMs,
          int rescueMs, std::shared_ptr<QElapsedTimer> since) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        if (since->elapsed() > kGiveUpMs) return;
        QTimer::singleShot(kPollMs, [=] { Poll(watch, answer, delayMs, rescueMs, since); });
        return;
    }
    QPointer<QMessageBox> waiting(box);
    QTimer::singleShot(delayMs, [=] {
        if (!waiting) return;
        watch->seen = true;
        answer(*waiting);
        QTimer::singleShot(rescueMs, [=] {
            if (!waiting) return;
            watch->rescued = true;
            waiting->reject();
        });
    });
}

}  // namespace

std::shared_ptr<BoxWatch> WhenBoxWaits(std::function<void(QMessageBox&)> answer, int delayMs,
                                       int rescueMs) {
    auto watch = std::make_shared<BoxWatch>();
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QTimer::singleShot(0, [=] { Poll(watch, answer, delayMs, rescueMs, since); });
    return watch;
}

}  // namespace testing
