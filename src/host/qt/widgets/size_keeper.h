// SPDX-License-Identifier: MIT
#pragma once
// The field's window has one size. Most window managers keep it there from
// the size hints; some (icewm) still grant another program's request to
// resize it, so the window puts itself back.
#include <QObject>

class QWidget;

namespace host::qt {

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

}  // namespace host::qt
