// SPDX-License-Identifier: MIT
#include "host/qt/widgets/size_keeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace host::qt {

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

}  // namespace host::qt
