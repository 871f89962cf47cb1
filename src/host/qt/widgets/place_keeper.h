// SPDX-License-Identifier: MIT
#pragma once
// A window of one size has no full-screen or maximised state, but some
// window managers (xfwm4) offer full screen to every window and, as they
// fail to make a fixed-size window fill the screen, move it to the
// screen's corner and leave it there once full screen is over. The window
// turns such a request down itself: back to its normal state, at the place
// it had before the request.
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>

class QWidget;

namespace host::qt {

class PlaceKeeper final : public QObject {
public:
    // Watches `window`, a fixed-size top-level; owned by it.
    explicit PlaceKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PutBack();

    QWidget* window_;
    // Where the window was while in its normal state, as far as it has been
    // seen (the desktop or the person may move it, and it stays put there),
    // and where it was before that.
    QPoint lastPlace_, placeBefore_;
    QElapsedTimer sinceLastMove_;
    bool lastMoveToCorner_ = false;  // the last move took it to its screen's corner
    QPoint normal_;                  // where it goes back to
    bool placed_ = false;
    bool puttingBack_ = false;
};

}  // namespace host::qt
