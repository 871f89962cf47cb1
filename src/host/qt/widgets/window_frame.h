// SPDX-License-Identifier: MIT
#pragma once
// The field's window frame: the flags its design asks for and, for a
// window of one size, the keepers that hold it at that size and place
// against window managers that would change them.
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <Qt>

#include "host/form.h"

class QWidget;

namespace host::qt {

// The window frame a form's design asks for, as Qt window flags.

// A frame with a title, the system menu and a close button, and the minimise
// and maximise buttons only when the form has them; no frame at all for a
// borderless form.
Qt::WindowFlags FrameFlagsOf(const Form& form);

// The field's window has one size. Most window managers keep it there from
// the size hints; some (icewm) still grant another program's request to
// resize it, so the window puts itself back.
class SizeKeeper final : public QObject {
public:
    // Keeps `window` at its fixed (minimum = maximum) size; owned by it.
    explicit SizeKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    // A desktop that insists on its size (a tiling one) wins after a few
    // rounds, rather than the two trading sizes for ever.
    int refused_ = 0;
};

// A window of one size has no full-screen or maximised state, but some
// window managers (xfwm4) offer full screen to every window and, as they
// fail to make a fixed-size window fill the screen, move it to the
// screen's corner and leave it there once full screen is over. The window
// turns such a request down itself: back to its normal state, at the place
// it had before the request.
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
