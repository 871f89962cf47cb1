// SPDX-License-Identifier: MIT
#include "host/qt/widgets/place_keeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace host::qt {

namespace {
constexpr Qt::WindowStates kLarger = Qt::WindowFullScreen | Qt::WindowMaximized;
constexpr int kMoveWithRequestMs = 250;
}  // namespace

PlaceKeeper::PlaceKeeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

bool PlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    if (event->type() == QEvent::Move && window_->isVisible() && !(window_->windowState() & kLarger) && !puttingBack_) {
        placeBefore_ = lastPlace_;
        lastPlace_ = window_->pos();
        sinceLastMove_.start();
        placed_ = true;
    } else if (event->type() == QEvent::WindowStateChange && (window_->windowState() & kLarger) && !puttingBack_) {
        puttingBack_ = true;
        // xfwm4 moves the window to the corner just before it marks it full
        // screen: a move that came with the request is not the window's place.
        normal_ = sinceLastMove_.isValid() && sinceLastMove_.elapsed() < kMoveWithRequestMs ? placeBefore_ : lastPlace_;
        // Not from inside the change itself: Qt is still taking it in.
        QTimer::singleShot(0, window_, [this] { PutBack(); });
    }
    return false;
}

void PlaceKeeper::PutBack() {
    window_->setWindowState(window_->windowState() & ~kLarger);
    // The window manager moves the window once it has left the state, a
    // moment after the request: the place is put back after that.
    QTimer::singleShot(150, window_, [this] {
        if (placed_) window_->move(normal_);
        puttingBack_ = false;
    });
}

}  // namespace host::qt
