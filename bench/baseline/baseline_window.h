// SPDX-License-Identifier: MIT
#pragma once
// The yardstick for the game: a bare Qt window of the field's inner size,
// black, with ten white 9x9 squares that jump to random heights every
// 100 ms and one line of text. Nothing else: no model, no host, no pictures.
#include <array>
#include <random>

#include <QFont>
#include <QTimer>
#include <QWidget>

namespace bench {

class BaselineWindow final : public QWidget {
public:
    static constexpr int kWidth = 312;
    static constexpr int kHeight = 475;
    static constexpr int kSquares = 10;
    static constexpr int kSquareSide = 9;
    static constexpr int kTickMs = 100;

    BaselineWindow();

    // The 100 ms ticker. Whoever runs the window connects its timeout to
    // Step(); Start() sets it going.
    QTimer& Ticker() { return ticker_; }
    void Start() { ticker_.start(); }
    // Moves every square to a new random height and asks for a repaint.
    void Step();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, kSquares> tops_{};
    std::minstd_rand random_;
    std::uniform_int_distribution<int> height_{0, kHeight};
    QFont font_;
    QTimer ticker_;
};

}  // namespace bench
