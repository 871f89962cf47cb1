// SPDX-License-Identifier: MIT
#include "baseline/baseline_window.h"

#include <chrono>

#include <QPainter>

namespace bench {

namespace {
// The squares' columns, in pixels from the left.
constexpr std::array<int, BaselineWindow::kSquares> kColumns = {8, 40, 72, 103, 135, 167, 199, 231, 262, 294};
}  // namespace

BaselineWindow::BaselineWindow()
    : random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    setWindowTitle(QStringLiteral("Baseline"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers the whole window
    font_.setPixelSize(11);
    ticker_.setInterval(kTickMs);
    // Like for like with the game, whose ticks run on precise timers.
    ticker_.setTimerType(Qt::PreciseTimer);
}

void BaselineWindow::Step() {
    for (int& top : tops_) top = height_(random_);
    update();
}

void BaselineWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (int k = 0; k < kSquares; ++k) painter.fillRect(kColumns[k], tops_[k], kSquareSide, kSquareSide, Qt::white);
    painter.setPen(Qt::white);
    painter.setFont(font_);
    painter.drawText(QRect(216, 16, 81, 17), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Lives  x  1"));
}

}  // namespace bench
