// SPDX-License-Identifier: MIT
#include "host/qt/widgets/window_frame.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace host::qt {

Qt::WindowFlags FrameFlagsOf(const Form& form) {
    if (form.BorderStyle == Border::None) return Qt::Window | Qt::FramelessWindowHint;
    // Customised, so that the desktop adds no button the form lacks.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.MinButton) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

namespace {
constexpr int kMostRefusals = 3;
}

SizeKeeper::SizeKeeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

bool SizeKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Resize) return false;
    const QSize fixed = window_->minimumSize();
    if (fixed != window_->maximumSize() || window_->size() == fixed) {
        refused_ = 0;
        return false;
    }
    if (refused_ >= kMostRefusals) return false;
    ++refused_;
    // Not from inside the resize itself: Qt is still taking the new size in.
    QTimer::singleShot(0, window_, [window = window_] { window->resize(window->minimumSize()); });
    return false;
}

namespace {
constexpr Qt::WindowStates kLarger = Qt::WindowFullScreen | Qt::WindowMaximized;
constexpr int kMoveWithRequestMs = 250;

// The states as the window system last reported them. The widget keeps a
// copy of its own, and Qt 6.8 clears that copy on the resize that follows
// a full-screen request while the window is still full screen: a widget
// asked to leave a state it thinks it is not in does nothing.
Qt::WindowStates StatesOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->windowStates() : window.windowState();
}

}  // namespace

PlaceKeeper::PlaceKeeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

bool PlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    if (event->type() == QEvent::Move && window_->isVisible() && !(StatesOf(*window_) & kLarger) && !puttingBack_) {
        placeBefore_ = lastPlace_;
        lastPlace_ = window_->pos();
        sinceLastMove_.start();
        const QScreen* screen = window_->screen();
        const QPoint corner = screen ? screen->geometry().topLeft() : QPoint();
        // Its frame there, or (where the frame is already gone) the window itself.
        lastMoveToCorner_ = screen && (lastPlace_ == corner || window_->geometry().topLeft() == corner);
        placed_ = true;
    } else if (event->type() == QEvent::WindowStateChange && (StatesOf(*window_) & kLarger) && !puttingBack_) {
        puttingBack_ = true;
        // xfwm4 moves the window to its screen's corner just before it marks
        // it full screen: a move there that came with the request is not the
        // window's place. Any other move is the player's, however close to
        // the request it came (openbox tells only where a drag ended).
        const bool movedByRequest =
            lastMoveToCorner_ && sinceLastMove_.isValid() && sinceLastMove_.elapsed() < kMoveWithRequestMs;
        normal_ = movedByRequest ? placeBefore_ : lastPlace_;
        // Not from inside the change itself: Qt is still taking it in.
        QTimer::singleShot(0, window_, [this] { PutBack(); });
    }
    return false;
}

void PlaceKeeper::PutBack() {
    // Through the window, which knows the state it is in.
    if (QWindow* handle = window_->windowHandle()) handle->setWindowStates(handle->windowStates() & ~kLarger);
    // The window manager moves the window once it has left the state, a
    // moment after the request: the place is put back after that.
    QTimer::singleShot(150, window_, [this] {
        if (placed_) window_->move(normal_);
        puttingBack_ = false;
    });
}

}  // namespace host::qt
